// The shop window: a gallery of items, opened and closed with the window.
#pragma once

#include "engine/core/Object.h"
#include "framework/ui/UIGallery.h"
#include "framework/windows/Window.h"

class ShopWindow : public Framework::Window {
 public:
  engine::Ref<Framework::UIGallery> m_uiGallery;  ///< the shop's browsable content

  /// Reads nothing; always succeeds.
  bool Initialize(Framework::WindowOpenMode openMode, const Framework::ParameterContainer& parameters,
                  bool refreshed) override;
  /// The window's opening, then the gallery's.
  void Open(const std::string& analyticsSource, bool playSound, bool animate) override;
  /// The window's closing, then the gallery's.
  void Close(Framework::WindowCloseMode closeMode, bool animate) override;
};
