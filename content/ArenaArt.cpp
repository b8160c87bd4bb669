/*
 * Builds the arena's surfaces in code, including the floor's picture, which is computed texel by
 * texel. The tile mesh, tile and wall materials and picture are function-local statics, made on
 * first call and shared afterwards, so editing one changes it for every holder. Floor materials
 * are made afresh per call but point at the one shared picture.
 */
#include "content/ArenaArt.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Shader.h"

namespace content {

std::shared_ptr<engine::Mesh> TileMesh() {
  static std::shared_ptr<engine::Mesh> mesh = engine::Mesh::CreateRoundedBox(glm::vec3(1.0f), ArenaArt::kTileCorner);
  return mesh;
}

std::shared_ptr<engine::Material> TileMaterial() {
  static std::shared_ptr<engine::Material> m = [] {
    auto mat = std::make_shared<engine::Material>(engine::Shader::Find("Tile"));
    mat->SetColor("_EmptyColor", {0.8f, 0.8f, 0.8f, 1.0f});
    // Same as the empty colour, so a tile looks uniform at any fill until its colours are changed.
    mat->SetColor("_FillColor", {0.8f, 0.8f, 0.8f, 1.0f});
    mat->SetFloat("_ProgressBorder", 0.0f);
    mat->SetFloat("_Bevel", ArenaArt::kTileBevel);
    return mat;
  }();
  return m;
}

std::shared_ptr<engine::Material> WallMaterial() {
  static std::shared_ptr<engine::Material> m = [] {
    // The tile shader without a fill: walls get the same rounded rim and darker foot.
    auto mat = std::make_shared<engine::Material>(engine::Shader::Find("Tile"));
    mat->SetColor("_EmptyColor", ArenaArt::kWall);
    mat->SetColor("_FillColor", ArenaArt::kWall);
    mat->SetFloat("_Bevel", 0.25f);
    return mat;
  }();
  return m;
}

std::shared_ptr<engine::Material> FloorMaterial(glm::vec2 repeats) {
  // Not cached, because the texture scale depends on the caller's floor size.
  auto mat = std::make_shared<engine::Material>(engine::Shader::Find("Lit"));
  mat->SetColor(ArenaArt::kFloor);
  mat->SetMainTexture(&FloorPicture());
  mat->SetMainTextureScale(repeats);
  return mat;
}

const engine::Image2D& FloorPicture() {
  static const engine::Image2D picture = [] {
    constexpr int kSize = 64;  // two cells of 32 texels
    engine::Image2D img(kSize, kSize);
    const int cell = kSize / 2;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // Cells alternate like a chessboard: texel (40, 10) lies in cell (1, 0), sum 1, odd; (40,
        // 40) lies in (1, 1), sum 2, even.
        const bool odd = ((x / cell) + (y / cell)) % 2 == 1;
        // Distance to the cell's edge in texels: a soft groove along the border.
        const int cx = x % cell;
        const int cy = y % cell;
        const float edge = static_cast<float>(std::min({cx, cy, cell - 1 - cx, cell - 1 - cy}));
        // The border texel gives 0, the next 0.5 and the rest 1, so brightness is scaled by 0.86,
        // 0.93 and 1.
        const float groove = std::clamp(edge / 2.0f, 0.0f, 1.0f);
        // Cheap hash grain, fixed so every run draws the same floor.
        const unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
        // The remainder runs from 0 to 16, so grain spans -0.5 to 0.5 and shifts brightness by at
        // most 0.0125.
        const float grain = static_cast<float>((h >> 5) % 17) / 16.0f - 0.5f;
        float v = (odd ? 0.95f : 1.0f) + grain * 0.025f;
        v *= 0.86f + 0.14f * groove;
        // An even cell with full grain reaches 1.0125, about 258 of 255, which would not fit in a
        // byte without the clamp.
        const auto c = static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f);
        img.SetPixel(x, y, c, c, c, 255);
      }
    }
    // Two cells per side keep the alternation unbroken where one repeat meets the next.
    img.repeat = true;
    img.name = "FloorPicture";
    return img;
  }();
  return picture;
}

}  // namespace content
