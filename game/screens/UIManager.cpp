/*
 * Routes show and hide requests to registered screens and plays the end-of-level sequence. The
 * static look-up works through the live instance, so callers need no reference to it. The start
 * and end of play are passed on to analytics and the step track.
 */
#include "game/screens/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/RoutineRegistry.h"
#include "engine/core/Scene.h"
#include "game/hud/CurrencyHUD.h"
#include "game/hud/HUD.h"
#include "game/hud/ScreenEnd.h"
#include "game/levels/AnalyticsManager.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelSettings.h"
#include "game/screens/ScreenFade.h"
#include "game/screens/ScreenUI.h"

namespace Tarnkit {

namespace {
// The fade replaces the alpha while painting, so just the colour part counts.
constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
}

void UIManager::Awake() {
  static const bool registered = [] {
    engine::RoutineRegistry::Register("CollectEndScreenCoroutine", &UIManager::CollectEndScreenCoroutine);
    return true;
  }();
  (void)registered;
  Instance = this;
  UIManagerBase::Awake();
}

void UIManager::Start() {
  ClearScreens();
  fadeScreen = gameObject()->scene() ? gameObject()->scene()->FindObjectOfType<ScreenFade>() : nullptr;
}

void UIManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  UIManagerBase::OnDestroy();
}

void UIManager::ClearScreens() {
  // Works on the registered manager even when called on another one, and on this one if none is
  // registered.
  UIManager* live = Instance ? Instance : this;
  const std::vector<engine::Ref<ScreenUI>> list = live->screens;  // a screen may edit the list
  for (const auto& s : list) {
    if (ScreenUI* screen = s.get()) screen->ShowScreen(false);
  }
}

void UIManager::StaticShowScreen(bool _b, const std::string& _s) {
  if (!Instance) return;
  for (const auto& s : Instance->screens) {
    ScreenUI* screen = s.get();
    if (screen && screen->screenName == _s) {
      screen->ShowScreen(_b);
      // Leaving at once also avoids iterating further over a list that the screen may have
      // changed.
      return;
    }
  }
}

engine::Routine UIManager::CollectEndScreenCoroutine(bool) {
  // Started without waiting, so the count runs while the coin animation below is awaited.
  if (ScreenEnd* end = ScreenEnd::Instance(); end) StartCoroutine(end->CollectCoinsCoutdownEnd());
  if (CurrencyHUD* counter = CurrencyHUD::Instance(); counter) co_await counter->StartCoroutine(counter->CoinMoveAnimation());
  co_await engine::WaitForSeconds{0.5f};
  // The reference is read again after the waits, since the fade may go while the routine is
  // suspended. At time scale 1 the steps after the coins take about 0.5 + 0.5 + 0.1 + 0.5 = 1.6
  // seconds.
  if (ScreenFade* fade = fadeScreen.get(); fade) co_await StartCoroutine(fade->FadeOut(0.5f, kBlack));
  co_await engine::WaitForSeconds{0.1f};
  if (ScreenFade* fade = fadeScreen.get(); fade) co_await StartCoroutine(fade->FadeIn(0.5f, kBlack));
}

void UIManager::UIStartGame() { Analytics::AnalyticsManager::LevelProgressionEvent(Analytics::ProgressionStatus::Start); }

void UIManager::UIEndGame(bool _b_succes) {
  if (!_b_succes) {
    Analytics::AnalyticsManager::LevelProgressionEvent(Analytics::ProgressionStatus::Fail);
    return;
  }
  const LevelManager* levels = LevelManager::Instance;
  if (levels && levels->levelSettings &&
      levels->levelSettings->levelProgressionTypeOnGameplay == LevelSettings::LevelProgressionType::Step && HUD::Instance) {
    HUD::Instance->SetCompleteCurrentStep();
  }
}

}  // namespace Tarnkit
