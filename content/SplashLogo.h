// The splash screen's logo: a small board of bevelled tiles in the sides' colours (the
// player's blue legion taking an L from red and white) over a sky gradient.
#pragma once

#include "engine/core/Transform.h"
#include "engine/render/Image2D.h"

namespace content {

/// A white rounded tile with its bevel baked in greys (light rim above, dark below), to be
/// tinted by the image colour.
const engine::Image2D& LogoTilePicture();
/// A vertical gradient picture from `top` to `bottom` colour, to stretch over a screen.
engine::Image2D MakeGradientPicture(glm::vec4 top, glm::vec4 bottom, int height = 128);

/// Builds the logo board centred at `centre` (canvas units from the parent's centre),
/// `tile` units per tile.
void BuildSplashLogo(engine::Transform* parent, glm::vec2 centre, float tile);

}  // namespace content
