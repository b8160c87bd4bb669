// Where things go on the screen, for every phone shape. The safe area is the screen less a
// margin (rounded corners, notches, the system's gesture strip); the HUD, the menu's title
// and the coin box live in a band along its top, the menu's buttons, its hint and the stick
// in a band along its bottom, and the camera frames the arena in what is left, so no box
// ever covers a tile. The advert banner keeps the strip under the safe area: nothing the
// player presses sits under it. Canvas units: the screen is 1920 high, its width follows the aspect.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "sdk/ads/AdsPanel.h"

namespace content {

struct ScreenLayout {
  static constexpr float kSafeMargin = 24.0f;   ///< safe area inset from every screen edge
  static constexpr float kBottomInset = kSafeMargin + sdk::AdsPanel::kBannerHeight;  ///< from the bottom edge
  static constexpr float kTopBand = 340.0f;     ///< HUD band, down from the safe area's top
  static constexpr float kBottomBand = 350.0f;  ///< buttons and stick, up from its bottom
  static constexpr float kArenaGap = 16.0f;     ///< between the arena and the bands or sides

  /// The virtual stick at rest: its ring's diameter and its centre above the safe area's
  /// bottom, in the middle of the bottom band.
  static constexpr float kStickDiameter = 300.0f;
  static constexpr float kStickRestHeight = 175.0f;

  /// The part of a `width` x `height` pixel screen where the arena is framed, in viewport
  /// units: (x0, y0) lower-left and (x1, y1) upper-right corners, 0..1, y up.
  static glm::vec4 ArenaViewport(int width, int height);

  /// A node under the screen canvas `canvas` that fills its safe area: the HUD's boxes
  /// anchor to its corners.
  static engine::GameObject* MakeSafeArea(engine::Transform* canvas);
};

}  // namespace content
