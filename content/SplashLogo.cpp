#include "content/SplashLogo.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/UiKit.h"
#include "engine/ui/Image.h"

namespace content {

using namespace ui;

const engine::Image2D& LogoTilePicture() {
  static const engine::Image2D picture = [] {
    constexpr int kSize = 96;
    constexpr float kRadius = 18.0f;  // corner
    constexpr float kRim = 9.0f;      // bevel band
    engine::Image2D img(kSize, kSize, 0);
    const float half = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // Signed distance to the rounded square (negative inside).
        const float px = std::abs(x + 0.5f - half) - (half - kRadius);
        const float py = std::abs(y + 0.5f - half) - (half - kRadius);
        const float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f)) + std::min(std::max(px, py), 0.0f);
        const float d = outside - kRadius;
        const float alpha = std::clamp(0.5f - d, 0.0f, 1.0f);
        // Within the rim the face rolls off: lit towards the top (pictures keep row 0 at
        // the bottom, as the screen does), shaded towards the bottom.
        const float rim = std::clamp((d + kRim) / kRim, 0.0f, 1.0f);
        const float up = (y + 0.5f) / kSize;  // 1 at the top
        float v = 0.9f + rim * glm::mix(-0.4f, 0.12f, glm::smoothstep(0.3f, 0.7f, up));
        v -= 0.08f * (1.0f - up);  // a soft fall-off down the face
        const auto c = static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f);
        img.SetPixel(x, y, c, c, c, static_cast<uint8_t>(alpha * 255.0f));
      }
    }
    img.name = "LogoTile";
    return img;
  }();
  return picture;
}

engine::Image2D MakeGradientPicture(glm::vec4 top, glm::vec4 bottom, int height) {
  engine::Image2D img(1, height);
  for (int y = 0; y < height; ++y) {
    const glm::vec4 c = glm::mix(bottom, top, (y + 0.5f) / static_cast<float>(height));  // row 0: bottom
    img.SetPixel(0, y, static_cast<uint8_t>(c.r * 255.0f), static_cast<uint8_t>(c.g * 255.0f),
                 static_cast<uint8_t>(c.b * 255.0f), static_cast<uint8_t>(c.a * 255.0f));
  }
  img.name = "Gradient";
  return img;
}

void BuildSplashLogo(engine::Transform* parent, glm::vec2 centre, float tile) {
  // 'b' the player's legion, 'r' the enemy, 'w' free tiles; rows from the top.
  constexpr const char* kBoard[3] = {"wrr", "bbr", "bbw"};
  const glm::vec4 colours[3] = {palette::kBlue, palette::kRed, {0.95f, 0.95f, 0.97f, 1.0f}};
  const float step = tile * 1.12f;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const char k = kBoard[row][col];
      const glm::vec4 c = colours[k == 'b' ? 0 : k == 'r' ? 1 : 2];
      const glm::vec2 at = centre + glm::vec2((col - 1) * step, (1 - row) * step);
      const std::string name = "LogoTile" + std::to_string(row * 3 + col);
      // A soft shadow under each tile lifts the board off the sky.
      Fill(Box(name + "Shadow", parent, {0.5f, 0.5f}, at + glm::vec2(tile * 0.06f, -tile * 0.1f), glm::vec2(tile)),
           {0.02f, 0.05f, 0.16f, 0.35f})
          ->SetSprite(&LogoTilePicture());
      engine::Image* face = Fill(Box(name, parent, {0.5f, 0.5f}, at, glm::vec2(tile)), c);
      face->SetSprite(&LogoTilePicture());
      face->SetRaycastTarget(false);
    }
  }
}

}  // namespace content
