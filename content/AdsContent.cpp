/*
 * Sets up adverts from one settings object that is loaded on first use and kept for the whole
 * process. InstallAds hands it to the monetization and SDK managers, starts the SDK and creates
 * the ads manager. The interstitial hook looks that manager up when it fires, so it does nothing
 * in a game without adverts.
 */
#include "content/AdsContent.h"
#include "content/Texts.h"

#include <cstdio>
#include <optional>

#include "content/Assets.h"
#include "content/FlowData.h"
#include "content/UiKit.h"
#include "engine/core/Engine.h"
#include "framework/states/StateMachineRunner.h"
#include "game/flow/GameWindowDirectory.h"
#include "game/services/AdsManager.h"
#include "game/services/AdsSettings.h"
#include "game/services/DoubleRewardOffer.h"
#include "game/services/MonetizationManager.h"
#include "game/services/SdkManager.h"
#include "game/shared/JsonAsset.h"
#include "sdk/ads/AdsSdk.h"

namespace content {

namespace {

const AdsSettings* Settings() {
  static std::optional<AdsSettings> settings;
  static bool tried = false;
  if (!tried) {
    // Set before loading, so a failed load is neither repeated nor reported again; later calls
    // just return null.
    tried = true;
    try {
      settings = AdsSettings::Load(AssetPath("ads.json"));
    } catch (const AssetError& e) {
      std::fprintf(stderr, "%s; the game runs without adverts\n", e.what());
    }
  }
  return settings ? &*settings : nullptr;
}

}  // namespace

void InstallAds() {
  const AdsSettings* settings = Settings();
  // A second call stops here, before the SDK could be started again.
  if (!settings || AdsManager::HasInstance()) return;
  Tarnkit::Monetization::MonetizationManager::UseSettings(settings);
  Tarnkit::SDKs::Manager::UseSettings(settings);
  sdk::AdsSdk::Init(settings->sdk);
  engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>(*settings);
}

void ShowInterstitialsAtLevelChanges(Framework::StateMachineRunner& runner) {
  runner.stateChanged.Add(&runner, [](Framework::State*, Framework::State* to) {
    // States are compared by address, so only entering the flow's own idle object counts.
    if (to != &Flow().idle) return;
    if (AdsManager* ads = AdsManager::Instance()) ads->TryShowInterstitial("LevelChange", "level_change");
  });
}

void AddDoubleRewardOffer(engine::GameObject& panel, engine::Text* rewardLabel) {
  using namespace ui;
  auto* offer = panel.AddComponent<DoubleRewardOffer>();
  offer->money = &Flow().money;
  offer->rewardLabel = rewardLabel;
  engine::Button* button =
      MakeButton("DoubleRewardButton", panel.transform(), {0.5f, 0.0f}, {0.0f, 295.0f}, {560.0f, 100.0f},
                 Tx(TextId::kDoubleReward), palette::kBlue, GameWindowDirectory::kWinScreen, nullptr);
  // The offer keeps both the button and its game object, which can only be filled in once the
  // button exists.
  offer->button = button;
  offer->offer = button->gameObject();
}

}  // namespace content
