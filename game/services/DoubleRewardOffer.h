// On the win window: offers a rewarded video that doubles the level's coin reward. The
// button shows only when a rewarded video can play; the extra coins are credited once,
// when the video grants its reward, and the reward label then shows the doubled amount.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/values/Values.h"

class DoubleRewardOffer : public engine::Behaviour {
 public:
  std::string placement = "DoubleReward";
  Framework::Int64Value* money = nullptr;  ///< the wallet credited
  engine::Ref<engine::GameObject> offer;  ///< the button's object, shown while the offer stands
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> rewardLabel;  ///< optional: rewritten with the doubled amount
  /// Raised after an offer has credited its extra coins (the counter bursts its pieces).
  static inline engine::Event<> credited;

  /// A new offer each time the window opens, for the level just won.
  void OnEnable() override;
  void OnDisable() override;
  /// The button: asks the ads manager for the video.
  void Watch();

 private:
  void OnRewardGranted(const std::string& grantedPlacement);

  int _reward = 0;
  bool _waiting = false;
  bool _credited = false;
};
