// The shop window: a gallery of skins, opened and closed with the window. A card selects a
// skin; the action button buys it (BUY and its price), wears it (EQUIP) or shows that it is
// worn (EQUIPPED); the message line says what happened ("NOT ENOUGH COINS").
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIGallery.h"
#include "framework/windows/Window.h"
#include "game/flow/SkinShop.h"

class ShopWindow : public Framework::Window {
 public:
  engine::Ref<Framework::UIGallery> m_uiGallery;  ///< the shop's browsable content: one item per skin id

  // The selling; all optional (without a shop the window only browses).
  SkinShop* m_skinShop = nullptr;
  engine::Ref<engine::Button> m_actionButton;
  engine::Ref<engine::Text> m_actionLabel;   ///< the button's caption
  engine::Ref<engine::Text> m_messageLabel;  ///< what the last press did
  glm::vec4 m_goodNewsColour{0.45f, 0.95f, 0.5f, 1.0f};  ///< the message after a purchase or an equip
  glm::vec4 m_badNewsColour{0.95f, 0.3f, 0.28f, 1.0f};   ///< the message when nothing happened

  /// Reads nothing; always succeeds.
  bool Initialize(Framework::WindowOpenMode openMode, const Framework::ParameterContainer& parameters,
                  bool refreshed) override;
  /// The window's opening, then the gallery's; the message line starts empty.
  void Open(const std::string& analyticsSource, bool playSound, bool animate) override;
  /// The window's closing, then the gallery's.
  void Close(Framework::WindowCloseMode closeMode, bool animate) override;
  /// Subscribes the action button and the gallery's selection (OnDisable unsubscribes).
  void OnEnable() override;
  void OnDisable() override;

  /// The caption the action button shows for `skin`: "BUY <price>", "EQUIP" or "EQUIPPED".
  static std::string ActionCaption(const SkinShop& shop, const Skin& skin);
  /// What the press did last (Bought after a purchase, ...); Unknown before any press.
  SkinShop::Result lastResult() const { return _lastResult; }

 private:
  const Skin* SelectedSkin() const;
  void OnAction();
  void OnSelected(const Framework::UIGalleryItem& item);
  void Refresh();
  void Say(const std::string& message);
  SkinShop::Result _lastResult = SkinShop::Result::Unknown;
};
