// What the ads SDK stand-in puts on screen, and its clock: a persistent canvas over
// everything with the full-screen advert and the banner, and the frame step that raises
// the SDK's due events and ends an advert after its unscaled seconds.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sdk {

class AdsPanel : public engine::Behaviour {
 public:
  static constexpr int kSortingOrder = 1000;  ///< over every game canvas

  /// The driver, made (kept across scene loads) when there is none and a scene to make it in.
  static AdsPanel* Ensure();
  static AdsPanel* Existing() { return _instance.get(); }

  void Awake() override;
  void Update() override;

  void BeginFullscreen();
  void EndFullscreen();
  /// Shows or hides the banner as the SDK wants it.
  void Refresh();

 private:
  void Build();

  static inline engine::Ref<AdsPanel> _instance;
  engine::Ref<engine::GameObject> _fullscreen;
  engine::Ref<engine::Text> _title;
  engine::Ref<engine::Text> _countdown;
  engine::Ref<engine::GameObject> _banner;
  engine::Ref<engine::Image> _bannerFill;
  float _remaining = 0.0f;
};

}  // namespace sdk
