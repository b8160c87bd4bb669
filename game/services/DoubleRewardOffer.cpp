/*
 * Carries one offer from the window's opening to the credit: OnEnable takes the reward and
 * subscribes to the button and the ads manager, Watch requests the video, and OnRewardGranted
 * pays. Two flags link these steps: _waiting marks a video asked for, _credited an offer already
 * paid. Both are cleared on the next enable, which starts a fresh offer.
 */
#include "game/services/DoubleRewardOffer.h"

#include <climits>

#include "engine/core/GameObject.h"
#include "framework/loading/LoadingManager.h"
#include "game/flow/EndGameWindow.h"
#include "game/flow/GameLevelInfo.h"
#include "game/services/AdsManager.h"
#include "game/shared/Saturating.h"

namespace {

int CurrentLevelReward() {
  const Framework::LoadingManager* loading = Framework::LoadingManager::Instance();
  // The cast gives null for a level that is not a GameLevelInfo, so it counts as reward 0 and
  // OnEnable hides the offer.
  const auto level = loading ? std::dynamic_pointer_cast<GameLevelInfo>(loading->currentLevel()) : nullptr;
  return level ? level->CoinsReward() : 0;
}

}  // namespace

void DoubleRewardOffer::OnEnable() {
  _reward = CurrentLevelReward();
  _waiting = false;
  _credited = false;
  AdsManager* ads = AdsManager::Instance();
  if (engine::GameObject* o = offer.get()) o->SetActive(_reward > 0 && ads && ads->CanDisplayRewarded());
  if (engine::Button* b = button.get()) b->onClick.Add(this, &DoubleRewardOffer::Watch);
  if (ads) ads->RewardGranted.Add(this, &DoubleRewardOffer::OnRewardGranted);
}

void DoubleRewardOffer::OnDisable() {
  if (engine::Button* b = button.get()) b->onClick.Remove(this, &DoubleRewardOffer::Watch);
  if (AdsManager* ads = AdsManager::Instance()) ads->RewardGranted.Remove(this, &DoubleRewardOffer::OnRewardGranted);
}

void DoubleRewardOffer::Watch() {
  AdsManager* ads = AdsManager::Instance();
  if (_waiting || _credited || !ads) return;
  if (!ads->TryShowRewardVideo(placement, placement)) return;
  _waiting = true;
  if (engine::GameObject* o = offer.get()) o->SetActive(false);
}

void DoubleRewardOffer::OnRewardGranted(const std::string& grantedPlacement) {
  // One credit per offer, and only for the video this offer asked for.
  if (!_waiting || _credited || grantedPlacement != placement) return;
  _waiting = false;
  _credited = true;
  if (money) {
    // Adds the reward once, not twice: for a reward of 50 the wallet gains 50 here, while the
    // label below shows 100.
    money->SetValue(Tarnkit::SaturatingAdd<int64_t>(money->value(), _reward));
  }
  if (engine::Text* label = rewardLabel.get()) label->SetText(EndGameWindow::FormatReward(2 * _reward));
  credited.Invoke();
}
