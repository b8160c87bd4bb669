// The little behaviours the flow's screens are made of: a label bound to an observable
// value, a pulsing hint, the loading mask's surround, and the shop gallery's grid.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIGallery.h"
#include "framework/values/Values.h"
#include "game/flow/SkinShop.h"

namespace content {

/// Shows `format` with "{0}" replaced by the value, refreshed on every change while enabled.
template <class T>
class BasicValueLabel : public engine::Behaviour {
 public:
  Framework::ObservableValue<T>* value = nullptr;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Text> shadow;  ///< the text's drop shadow, if any: it reads the same
  std::string format = "{0}";
  bool metricPrefix = false;  ///< large counts as "12.35M"

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Show(const T& v);
};
using ValueLabel = BasicValueLabel<int>;
/// The coin total: 64 bits, shown in full.
using CoinsLabel = BasicValueLabel<int64_t>;

/// Pulses the opacity of the texts on and below its object (unscaled time, so it also
/// pulses under a pause).
class PulsingText : public engine::Behaviour {
 public:
  float period = 1.2f;  ///< seconds per pulse
  void Start() override;
  void Update() override;

 private:
  std::vector<engine::Ref<engine::Text>> _texts;
  std::vector<float> _alphas;  // each text's own opacity at full pulse
};

/// Covers the screen around the loading mask's hole: four bars follow the mask's rectangle
/// as it scales, and `closedContent` shows only while the hole is (nearly) shut.
class LoadingMaskFrame : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> mask;
  engine::Ref<engine::GameObject> bars[4];  ///< left, right, bottom, top
  engine::Ref<engine::GameObject> closedContent;
  void LateUpdate() override;
};

/// Lays the gallery's item views out in a grid and fills each with its item's title, its
/// colour and what the shop says of it: the price, "OWNED" or "EQUIPPED" (views are made
/// from one template).
class ShopGalleryGrid : public engine::Behaviour {
 public:
  engine::Ref<Framework::UIGallery> gallery;
  const SkinShop* shop = nullptr;      ///< the state of each card; none: titles and colours only
  std::function<glm::vec4(const Skin&)> swatch;  ///< each card's colour, asked every frame
  engine::Ref<engine::Image> actionButton;  ///< coloured by what it does for the selected card
  int columns = 2;
  glm::vec2 cell{380.0f, 300.0f};
  void LateUpdate() override;

  /// What a card says under its title.
  static std::string CardState(const SkinShop& shop, const Skin& skin);
};

}  // namespace content
