// The drawing (and pressing) order of the game's screen canvases, in one place: a canvas
// with a higher order draws over, and takes presses before, every lower one.
#pragma once

namespace content {

struct CanvasOrder {
  static constexpr int kGame = 0;          ///< the game's own canvas: the load messages
  static constexpr int kHud = 5;           ///< the gameplay HUD
  static constexpr int kJuice = 7;         ///< capture pop-ups and the fights' flash, over the HUD
  static constexpr int kFlow = 10;         ///< the menu, the play layer's buttons, the wallet
  static constexpr int kStream = 12;       ///< the live-stream overlay: it frames the game, under a level's panel and the windows
  static constexpr int kLevelPanel = 20;   ///< a level's own panel (the unplayable stand-in): over the menu's touch area
  static constexpr int kWindows = 30;      ///< every window: over anything a level or the menu shows
  static constexpr int kScreens = 32;      ///< the settings screen (its rate popup one over)
  static constexpr int kCounter = 35;      ///< the coin counter: the win's coins land in it over the windows
  static constexpr int kConfetti = 40;     ///< the win window's confetti, over the windows
  static constexpr int kFade = 45;         ///< the full-screen fade of a level's end, over the counter
  static constexpr int kNotices = 50;      ///< the save's notices, over everything of the game
  static constexpr int kLoading = 100;     ///< the loading screen
  static constexpr int kBoot = 200;        ///< the boot overlay
  // The ads SDK's stand-in draws its adverts and banner at 1000, over all of these.
};

}  // namespace content
