// World coins and the coin counter on the virtual clock: bursts under the manager, banking
// and flights to the point the current camera sees near its upper-right corner, the
// counter's text (in 64 bits) as they land and after they settle, the haptic per arrival,
// and the counter's burst of pieces: timing, a burst during a burst, a burst before the
// first frame.
#include <limits>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/hud/Coin.h"
#include "game/hud/CoinManager.h"
#include "game/hud/CurrencyHUD.h"
#include "game/levels/SaveManager.h"
#include "game/services/CameraController.h"
#include "game/services/CameraManager.h"
#include "sdk/haptics/Haptics.h"

namespace {

using engine::GameObject;

engine::RectTransform* UiObject(const std::string& name, engine::Transform* parent) {
  return static_cast<engine::RectTransform*>(GameObject::CreateWith<engine::RectTransform>(name, parent)->transform());
}

// GoogleTest builds a fresh fixture for each test, but the static members of CoinManager,
// SaveManager and Haptics live on and have to be reset by hand. Time moves in Frames, so whatever
// a test checks straight after a call happened inside that call.
class CoinsTest : public ::testing::Test {
 protected:
  // Thirty frames make one second, which is how the tests turn flight times into frame counts:
  // 0.75 s is 22.5 frames and 1.25 s is 37.5.
  static constexpr float kFrame = 1.0f / 30.0f;
  engine::Engine engine;
  engine::ObjectTemplate coinTemplate{"Coin", [](GameObject& root) {
                                        root.AddComponent<engine::Rigidbody>();
                                        root.AddComponent<engine::BoxCollider>();
                                        root.AddComponent<Coin>()->scaleCurve =
                                            engine::AnimationCurve({{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.1f, 0.0f, 0.0f}});
                                      }};
  engine::ObjectTemplate pieceTemplate{"Piece", [](GameObject&) {}, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                       glm::vec3(1.0f), [](const std::string& n, engine::Transform* parent) {
                                         return GameObject::CreateWith<engine::RectTransform>(n, parent);
                                       }};
  engine::Camera* camera = nullptr;
  CoinManager* manager = nullptr;

  CoinsTest() {
    engine.GetSubsystem<engine::UISystem>();
    engine::Screen::SetSize(540, 960);
    Tarnkit::SaveManager::ResetStatics();
    sdk::Haptics::ResetRecord();
    CoinManager::totalCoinsNumber = 0;
    GameObject* rig = GameObject::Create("Rig");
    rig->transform()->SetPosition({0.0f, 10.0f, -10.0f});
    camera = GameObject::Create("Camera", rig->transform())->AddComponent<engine::Camera>();
    auto* controller = rig->AddComponent<Tarnkit::CameraController>();
    engine::BuildScope build(engine);  // the camera manager wakes with its default set
    auto* cameras = GameObject::Create("Cameras")->AddComponent<Tarnkit::CameraManager>();
    cameras->defaultCameraController = controller;
    manager = GameObject::Create("Coins")->AddComponent<CoinManager>();
    manager->prefabCoin = &coinTemplate;
  }
  ~CoinsTest() override { Tarnkit::SaveManager::ResetStatics(); }

  // The counter as content lays it out, optionally without its first frame yet.
  CurrencyHUD* MakeCounter() {
    // The scope holds back waking until the function returns, so the counter finds its text, icon,
    // piece template and curves already set.
    engine::BuildScope build(engine);
    GameObject* root = GameObject::CreateWith<engine::RectTransform>("Counter");
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasGroup>();
    auto* hud = root->AddComponent<CurrencyHUD>();
    hud->enabledOnAwake = true;
    hud->totalCoinsText = UiObject("Amount", root->transform())->gameObject()->AddComponent<engine::Text>();
    hud->parentCoinAnimation = UiObject("Pieces", root->transform());
    engine::RectTransform* icon = UiObject("Icon", root->transform());
    icon->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    icon->SetAnchoredPosition({-60.0f, -60.0f});
    hud->endPositionCoins = icon;
    hud->piecePrefab = &pieceTemplate;
    hud->animCurveDisplay = engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    hud->animCurveMove = engine::AnimationCurve({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});
    return hud;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }
  static std::string Shown(const CurrencyHUD* hud) { return hud->totalCoinsText.get()->text(); }
  // Counts a piece by its own active flag, not by whether its parents are active, so the number
  // still means something after the whole counter has been switched off and on.
  static int Visible(const CurrencyHUD* hud) {
    int n = 0;
    for (const auto& c : hud->liCurrentCoin) n += c.CoinRect.get()->gameObject()->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(CoinsTest, ABurstListsItsCoinsUnderTheManagerEachThrownUpAndALittleSideways) {
  manager->transform()->SetPosition({2.0f, 1.0f, 3.0f});
  manager->CreateNewCoins(0);
  EXPECT_TRUE(CoinManager::listCoins.empty());
  manager->CreateNewCoins(3);
  ASSERT_EQ(CoinManager::listCoins.size(), 3u);
  for (const engine::Ref<Coin>& ref : CoinManager::listCoins) {
    const Coin* coin = ref.get();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->transform()->parent(), manager->transform());
    EXPECT_EQ(coin->transform()->position(), glm::vec3(2.0f, 1.0f, 3.0f));
    ASSERT_NE(coin->rb.get(), nullptr) << "its own body, taken on creation";
    EXPECT_NE(coin->coll.get(), nullptr);
    // Velocity times mass gives back the impulse, so the bounds hold whatever the body's mass is.
    // With no tick in between, gravity has not changed it yet.
    const glm::vec3 v = coin->rb.get()->velocity() * coin->rb.get()->mass();
    EXPECT_GE(v.y, 5.0f);
    EXPECT_LE(v.y, 8.0f);
    EXPECT_LE(std::abs(v.x), 1.0f);
    EXPECT_LE(std::abs(v.z), 1.0f);
  }
}

TEST_F(CoinsTest, CollectingBanksTheCoinsOnceAndTheyFlyToTheCurrentCamerasCorner) {
  CurrencyHUD* hud = MakeCounter();
  Tarnkit::SaveManager::saveContainer.progression.coins = 100;
  Frames(1);
  EXPECT_EQ(Shown(hud), "100");
  manager->CreateNewCoins(4);
  Frames(10);  // they tumble
  int banked = 0;
  CoinManager::coinsBanked.Add(this, [&] { ++banked; });
  // Viewport coordinates run from 0 to 1 across the screen, and the third value is the distance in
  // front of the camera. Projecting the point back, a few lines down, checks that the target
  // really lies near the corner.
  const glm::vec3 target = camera->ViewportToWorldPoint({0.95f, 0.95f, 1.0f});
  EXPECT_EQ(manager->FlightTarget(), target);
  const glm::vec3 seen = camera->WorldToViewportPoint(target);
  EXPECT_NEAR(seen.x, 0.95f, 1e-3f);
  EXPECT_NEAR(seen.y, 0.95f, 1e-3f);
  EXPECT_NEAR(seen.z, 1.0f, 1e-3f);
  // A copy, because the routine empties the manager's list as it starts and these references are
  // needed to see when the coins are gone.
  std::vector<engine::Ref<Coin>> coins = CoinManager::listCoins;
  engine::RoutineHandle collect = manager->StartCoroutine(manager->Collect3DCoins());
  // The first part of the routine runs inside StartCoroutine. The save jumps to 104 at once, while
  // the running count starts from the old total of 100 and gets there as the coins land.
  EXPECT_EQ(CoinManager::totalCoinsNumber, 100);
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, 104);
  EXPECT_EQ(banked, 1);
  EXPECT_TRUE(CoinManager::listCoins.empty());
  EXPECT_EQ(CoinManager::CoinsInFlight(), 4);

  // 0.75 s at the earliest: nobody is there yet; the counter counts from the old total.
  Frames(22);
  // 22 frames are 0.733 s, just short of the shortest flight.
  EXPECT_EQ(CoinManager::totalCoinsNumber, 100);
  for (const auto& c : coins) ASSERT_TRUE(c) << "still flying";
  // 1.25 s at the latest, plus the arrival's frame.
  Frames(18);
  EXPECT_FALSE(collect.IsRunning()) << "the routine itself ends after 1.25 s";
  Frames(2);
  for (const auto& c : coins) EXPECT_FALSE(c) << "arrived and gone";
  EXPECT_EQ(CoinManager::totalCoinsNumber, 104);
  EXPECT_EQ(Shown(hud), "104");
  EXPECT_EQ(sdk::Haptics::Count(sdk::HapticType::LightImpact), 4) << "one light pulse per arrival";
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, 104) << "banked once";

  // Nothing listed: nothing saved, nothing banked.
  engine::RoutineHandle empty = manager->StartCoroutine(manager->Collect3DCoins());
  EXPECT_FALSE(empty.IsRunning());
  EXPECT_EQ(banked, 1);
  // The event is static and the handler refers to the local banked, so it has to be removed before
  // the test returns.
  CoinManager::coinsBanked.Remove(this);
}

// Drives one coin directly, without the manager's collecting, so the flight is set to 1 s. The
// reference turns false when the coin is destroyed; the limit of 100 frames ends the loop if that
// does not happen.
TEST_F(CoinsTest, AFlightLandsOnItsTargetOnItsLastFrameAndCountsOneFrameLater) {
  manager->CreateNewCoins(1);
  engine::Ref<Coin> coin = CoinManager::listCoins.front();
  const glm::vec3 target{1.0f, 2.0f, 3.0f};
  coin.get()->LerpToAndDestroy(target, 1.0f);
  int frames = 0;
  while (coin && frames < 100) {
    Frames(1);
    ++frames;
    // Catches the frame in which the coin has arrived but is neither counted nor destroyed.
    // Comparing exactly demands that the last step puts the coin on the target itself, not on an
    // interpolated point close to it.
    if (coin && CoinManager::totalCoinsNumber == 0 && frames >= 30) {
      EXPECT_EQ(coin.get()->transform()->position(), target);
    }
  }
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 32) << "about 30 frames of flight at 30 fps, then the arrival";
  EXPECT_EQ(CoinManager::totalCoinsNumber, 1);
}

// On its way to the counter a coin is no longer part of the world: a body on its line is
// not pushed aside, and the shrinking coin costs the physics nothing.
TEST_F(CoinsTest, AFlyingCoinPassesThroughWhatIsOnItsWay) {
  manager->CreateNewCoins(1);
  engine::Ref<Coin> coin = CoinManager::listCoins.front();
  Frames(2);
  const glm::vec3 from = coin.get()->transform()->position();
  const glm::vec3 target = from + glm::vec3(0.0f, 0.0f, 12.0f);
  GameObject* crate = GameObject::Create("Crate");
  // Halfway along the line: the box is 3 wide, so it fills z from 4.5 to 7.5 of the 12 units,
  // right across the coin's path.
  crate->transform()->SetPosition(from + glm::vec3(0.0f, 0.0f, 6.0f));
  crate->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(3.0f));
  auto* body = crate->AddComponent<engine::Rigidbody>();
  body->SetUseGravity(false);
  const glm::vec3 crateAt = crate->transform()->position();
  coin.get()->LerpToAndDestroy(target, 0.5f);
  while (coin) Frames(1);
  EXPECT_EQ(crate->transform()->position(), crateAt);
  EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
}

TEST_F(CoinsTest, TheEndAndResetHandlersActOnlyOnTheirSideOfTheResult) {
  manager->CreateNewCoins(2);
  // The end handler collects after a win and the reset handler clears after a defeat, so these two
  // calls, with the opposite value, do nothing.
  manager->GameManager_OnGameEnd(false);
  manager->GameManager_OnGameReset(true);
  EXPECT_EQ(CoinManager::listCoins.size(), 2u) << "a defeat's end and a victory's reset leave them";
  manager->GameManager_OnGameReset(false);
  EXPECT_TRUE(CoinManager::listCoins.empty());
  Frames(1);
  EXPECT_EQ(CoinManager::totalCoinsNumber, 0) << "removed uncounted";

  Tarnkit::SaveManager::saveContainer.progression.coins = 50;
  // The running count and the save are far apart here: 7 plus three coins is 10, while counting
  // from the save would end near 50.
  CoinManager::totalCoinsNumber = 7;
  manager->CreateNewCoins(3);
  manager->GameManager_OnGameEnd(true);
  Frames(45);
  EXPECT_EQ(CoinManager::totalCoinsNumber, 10) << "counted on from the running count";
  EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, 50) << "paid by someone else: nothing saved";
}

// A won level's reward is in the save already; its coins only count the counter up to it,
// even when the reward is larger than the coins shown and the total is past 2^31.
TEST_F(CoinsTest, ARewardsCoinsCountTheCounterUpToTheSavedTotalPastThirtyTwoBits) {
  CurrencyHUD* hud = MakeCounter();
  struct Case {
    int64_t savedAfterWin, reward;
    size_t coinsShown;
  };
  // The first case crosses the 32-bit limit: the total before is 2'147'483'647, the largest int32,
  // and 20 coins take it past. In the second, 30 coins carry a reward of 65, so they cannot all
  // count for one and the sum still has to be exact. The last two stay below a million, where the
  // text shows each digit.
  const Case cases[] = {{2'147'483'647 + int64_t{20}, 20, 20}, {5'000'000'065, 65, 30}, {1234 + 1, 1, 1}, {999'990, 20, 20}};
  for (const Case& c : cases) {
    Tarnkit::SaveManager::saveContainer.progression.coins = c.savedAfterWin;
    Frames(1);
    manager->StartCoroutine(manager->ShowReward(c.reward));
    EXPECT_EQ(Shown(hud), CurrencyHUD::FormatTotal(c.savedAfterWin - c.reward)) << "counts up from the total before";
    EXPECT_EQ(CoinManager::listCoins.size(), c.coinsShown);
    hud->ShowSavedTotal();  // the money re-read meanwhile: the counter keeps counting
    EXPECT_EQ(Shown(hud), CurrencyHUD::FormatTotal(c.savedAfterWin - c.reward));
    Frames(20);  // tumbling, then flying
    EXPECT_TRUE(CoinManager::listCoins.empty());
    Frames(45);
    EXPECT_EQ(CoinManager::CoinsInFlight(), 0);
    // Totals in the billions are rounded to two decimals, so 2'147'483'647 and 2'147'483'667 both
    // read 2.15G; this check on the number is the one that tells them apart.
    EXPECT_EQ(CoinManager::totalCoinsNumber, c.savedAfterWin);
    EXPECT_EQ(Shown(hud), CurrencyHUD::FormatTotal(c.savedAfterWin)) << "settled on what the save holds";
    EXPECT_EQ(Tarnkit::SaveManager::saveContainer.progression.coins, c.savedAfterWin);
  }
}

TEST_F(CoinsTest, CoinsGoneBeforeTheyLandStillSettleTheCounterOnTheSave) {
  CurrencyHUD* hud = MakeCounter();
  Tarnkit::SaveManager::saveContainer.progression.coins = 500;
  Frames(1);
  manager->StartCoroutine(manager->ShowReward(30));
  // Long enough for the whole reward to be in the air and too short for a first landing, so the
  // text still reads 500 minus 30.
  Frames(25);
  EXPECT_EQ(CoinManager::CoinsInFlight(), 30);
  EXPECT_EQ(Shown(hud), "470");
  // Coins are children of the manager and are destroyed with it. No frame runs before the checks,
  // so the in-flight count and the text must be put right during the destruction.
  engine::DestroyImmediate(manager->gameObject());  // the coins go with their manager
  EXPECT_EQ(CoinManager::CoinsInFlight(), 0);
  EXPECT_EQ(Shown(hud), "500");
}

TEST_F(CoinsTest, TenCoinsLandingOnOneFrameGiveTenLightPulses) {
  manager->CreateNewCoins(10);
  // Equal durations started together make the landings fall on one frame: 0.5 s is 15 frames, and
  // the 16th counts the arrivals. The ten pulses must not merge into one.
  for (const auto& c : CoinManager::listCoins) c.get()->LerpToAndDestroy(glm::vec3(0.0f), 0.5f);
  CoinManager::listCoins.clear();
  Frames(16);
  EXPECT_EQ(sdk::Haptics::Count(sdk::HapticType::LightImpact), 10);
  Tarnkit::SaveManager::saveContainer.settings.isVibrationsOn = false;
  manager->CreateNewCoins(2);
  manager->GameManager_OnGameEnd(true);
  Frames(40);
  EXPECT_EQ(sdk::Haptics::Count(sdk::HapticType::LightImpact), 10) << "vibration off";
}

TEST_F(CoinsTest, TheCounterShowsTheSavedTotalAndABurstPopsFliesAndHidesItsThirtyPieces) {
  Tarnkit::SaveManager::saveContainer.progression.coins = 1234;
  CurrencyHUD* hud = MakeCounter();
  Frames(1);
  EXPECT_EQ(Shown(hud), "1234");
  ASSERT_EQ(hud->liCurrentCoin.size(), 30u);
  EXPECT_EQ(Visible(hud), 0);
  // Set by hand to what the counter shows, because the end handler counts on from this number and
  // does not take it from the save: 1234 plus one coin gives 1235.
  CoinManager::totalCoinsNumber = 1234;
  Tarnkit::SaveManager::saveContainer.progression.coins = 1235;  // its payer credited it
  manager->CreateNewCoins(1);
  manager->GameManager_OnGameEnd(true);
  hud->ShowSavedTotal();
  EXPECT_EQ(Shown(hud), "1234") << "held while the coin flies";
  Frames(40);
  EXPECT_EQ(Shown(hud), "1235");

  hud->StartCoroutine(hud->CoinMoveAnimation());
  EXPECT_EQ(Visible(hud), 30);
  std::vector<glm::vec2> places;
  for (const auto& c : hud->liCurrentCoin) {
    const glm::vec2 p = c.CoinRect.get()->anchoredPosition();
    places.push_back(p);
    EXPECT_LE(std::abs(p.x), 500.0f);
    EXPECT_LE(std::abs(p.y), 500.0f);
    EXPECT_GE(c.MoveDuration, 0.3f);
    EXPECT_LE(c.MoveDuration, 1.0f);
    EXPECT_GE(c.DisplayDuration, 0.1f);
    EXPECT_LE(c.DisplayDuration, 0.5f);
  }
  EXPECT_TRUE(hud->bursting());
  // A second burst while this one runs changes nothing in flight.
  hud->StartCoroutine(hud->CoinMoveAnimation());
  for (size_t i = 0; i < places.size(); ++i) EXPECT_EQ(hud->liCurrentCoin[i].CoinRect.get()->anchoredPosition(), places[i]);
  // 30 appear waits and 30 move waits of a frame each, then a second per move.
  Frames(60);
  EXPECT_GT(Visible(hud), 0) << "the last moves are still on their way";
  const glm::vec3 end = hud->endPositionCoins.get()->position();
  const engine::RectTransform* first = hud->liCurrentCoin.front().CoinRect.get();
  // The first piece sets off about 30 frames in and its second ends about now, so it may already
  // be hidden; the checks apply only while it is still shown.
  if (first->gameObject()->activeSelf()) {
    EXPECT_LT(glm::distance(first->position(), end), 1.0f) << "waits at the counter until its second is over";
    EXPECT_NEAR(first->localScale().x, 0.5f, 1e-4f);
  }
  // 92 frames in all: the last piece leaves at about frame 60 and needs 30 more, which leaves two
  // to spare.
  Frames(32);
  EXPECT_EQ(Visible(hud), 0);
  EXPECT_FALSE(hud->bursting());

  // The next burst reuses the same pieces, with new places.
  hud->StartCoroutine(hud->CoinMoveAnimation());
  ASSERT_EQ(hud->liCurrentCoin.size(), 30u);
  int moved = 0;
  for (size_t i = 0; i < places.size(); ++i) moved += hud->liCurrentCoin[i].CoinRect.get()->anchoredPosition() != places[i];
  EXPECT_GT(moved, 25);
}

TEST_F(CoinsTest, ABurstCutShortByHidingTheCounterDoesNotBlockTheNextOne) {
  CurrencyHUD* hud = MakeCounter();
  Frames(1);
  hud->StartCoroutine(hud->CoinMoveAnimation());
  Frames(10);
  ASSERT_TRUE(hud->bursting());
  hud->gameObject()->SetActive(false);  // the lose state hides the wallet
  hud->gameObject()->SetActive(true);
  EXPECT_FALSE(hud->bursting());
  // The pieces' own flags are counted, so this shows that they were switched off themselves and do
  // not come back with the counter when it is reactivated.
  EXPECT_EQ(Visible(hud), 0);
  hud->StartCoroutine(hud->CoinMoveAnimation());
  EXPECT_EQ(Visible(hud), 30) << "a new burst runs";
}

TEST_F(CoinsTest, ABurstBeforeTheFirstFrameBuildsItsPiecesFirst) {
  CurrencyHUD* hud = MakeCounter();
  ASSERT_TRUE(hud->liCurrentCoin.empty());
  hud->StartCoroutine(hud->CoinMoveAnimation());
  ASSERT_EQ(hud->liCurrentCoin.size(), 30u);
  EXPECT_EQ(Visible(hud), 30);
  Frames(1);
  EXPECT_EQ(hud->liCurrentCoin.size(), 30u) << "the first frame builds no second set";
  // Counts the objects as well as the list: a second set that replaced the list would leave 60
  // children.
  EXPECT_EQ(hud->parentCoinAnimation.get()->childCount(), 30);
}

}  // namespace

TEST(CoinCounterText, EveryDigitBelowAMillionThenTheMetricPrefix) {
  // 12'345'678 is 12.345678 million and rounds to 12.35M, whole values drop their decimals, and
  // the largest int64, about 9.223 times 10 to the 18th, reads 9.22E. The pair 999'999 and
  // 1'000'000 sits on either side of the switch to a prefix.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"}, {1234, "1234"}, {999'999, "999999"}, {1'000'000, "1M"}, {12'345'678, "12.35M"},
      {3'000'000'000, "3G"}, {std::numeric_limits<int64_t>::max(), "9.22E"}};
  for (auto [total, text] : cases) EXPECT_EQ(CurrencyHUD::FormatTotal(total), text) << total;
}
