// A tile's level label as the arena camera sees it, for every side, level width and unit:
// one line that fits the tile, readable on the side's colour, and clear of the unit
// standing on the tile (a turret aiming at the player included).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/ArenaCamera.h"
#include "content/ArenaPieces.h"
#include "content/Assets.h"
#include "content/Layers.h"
#include "content/TeamTint.h"
#include "content/UnitCatalogue.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/MainCameraProjection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextComponent.h"
#include "game/arena/Tile.h"
#include "game/combat/Turret.h"
#include "game/shared/Team.h"

namespace content {
namespace {

// Screen-space box in pixels.
struct Box {
  glm::vec2 min{1e9f};
  glm::vec2 max{-1e9f};
  void Add(glm::vec2 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  float Area() const { return std::max(0.0f, max.x - min.x) * std::max(0.0f, max.y - min.y); }
};

float Overlap(const Box& a, const Box& b) {
  Box i{glm::max(a.min, b.min), glm::min(a.max, b.max)};
  return i.Area();
}

// WCAG relative luminance and contrast ratio.
float Luminance(glm::vec3 c) {
  auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(glm::vec3 a, glm::vec3 b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

class TileLabel : public testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetSize(540, 960);
    engine.GetSubsystem<engine::PhysicsWorld>();
    Layers::ConfigureCollisionMatrix();
    engine::UseMainCameraForWorldCanvases();
    engine::GameObject* rig = engine::GameObject::Create("CameraRig");
    pitch = rig->AddComponent<ArenaCamera>()->pitchDegrees;
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 50.0f;
    // The arena camera's view of a tile, from a typical distance.
    const glm::quat look = engine::EulerToQuat({pitch, 0.0f, 0.0f});
    cam->transform()->SetPositionAndRotation(-(look * glm::vec3(0.0f, 0.0f, 1.0f)) * 30.0f, look);
  }

  Box Project(const glm::mat4& toWorld, glm::vec3 centre, glm::vec3 extents) const {
    Box box;
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner = centre + extents * glm::vec3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
      box.Add(glm::vec2(camera->WorldToScreenPoint(glm::vec3(toWorld * glm::vec4(corner, 1.0f)))));
    }
    return box;
  }
  // Where the unit on `tile` shows: every part of it, the tile's own body left out.
  Box UnitOnScreen(Tile* tile) const {
    Box box;
    auto* tint = tile->gameObject()->GetComponentInChildren<TeamTint>();
    for (engine::MeshRenderer* r : tint->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
      const Box part = Project(r->transform()->localToWorldMatrix(), r->mesh()->boundsCenter(), r->mesh()->boundsExtents());
      box.Add(part.min);
      box.Add(part.max);
    }
    return box;
  }
  static Box LabelOnScreen(const engine::Camera& camera, Tile* tile) {
    Box box;
    glm::vec3 corners[4];
    static_cast<engine::RectTransform*>(tile->_lvlHolder->transform())->GetWorldCorners(corners);
    for (const glm::vec3& c : corners) box.Add(glm::vec2(camera.WorldToScreenPoint(c)));
    return box;
  }
  // The colour under the text: the label's own plate (if any) over the tile's colour.
  static glm::vec3 Backdrop(Tile* tile, glm::vec3 tileColour) {
    glm::vec3 c = tileColour;
    for (engine::Image* plate : tile->_lvlHolder->GetComponentsInChildren<engine::Image>()) {
      const glm::vec4 p = plate->color();
      c = glm::vec3(p) * p.a + c * (1.0f - p.a);
    }
    return c;
  }

  engine::Engine engine;
  engine::Camera* camera = nullptr;
  float pitch = 0.0f;
};

TEST_F(TileLabel, OneLineThatFitsTheTileReadableOnEverySideAndClearOfItsUnit) {
  const char* units[] = {nullptr, "soldier", "turret2", "turret4"};
  for (const Team* team : {&Teams::Ally(), &Teams::Enemy(), &Teams::Neutral()}) {
    for (const char* unit : units) {
      for (int level : {1, 9, 18, 99, 250}) {
        SCOPED_TRACE(std::string("team ") + std::to_string(team->ID) + ", unit " + (unit ? unit : "none") +
                     ", level " + std::to_string(level));
        Tile* tile = nullptr;
        {
          engine::BuildScope build(engine);
          tile = BuildTile(nullptr, {0.0f, 0.0f, 0.0f}, team, level, unit ? UnitCatalogue::Find(unit) : nullptr);
        }
        if (unit && std::string(unit).rfind("turret", 0) == 0) {
          // A turret aims at the player, who comes from the camera's side: barrels towards it.
          tile->gameObject()->GetComponentInChildren<Turret>()->rotatingPart->SetRotation(
              engine::EulerToQuat({0.0f, 180.0f, 0.0f}));
        }
        engine.Tick(1.0f / 60.0f);  // the labels turn to the camera after the frame's Update
        engine::TextComponent* text = tile->levelText();
        ASSERT_NE(text, nullptr);
        ASSERT_NE(text->font(), nullptr) << "no font: install fonts-dejavu-core";
        EXPECT_EQ(text->text(), "LVL " + std::to_string(level));

        const engine::TextLayoutResult& layout = text->GetLayout();
        EXPECT_EQ(layout.lineCount, 1);
        const engine::Rect rect = text->rectTransform()->rect();
        EXPECT_LE(layout.width, rect.width() + 0.5f);
        EXPECT_LE(layout.height, rect.height() + 0.5f);
        // The label itself no wider than the tile.
        glm::vec3 corners[4];
        static_cast<engine::RectTransform*>(tile->_lvlHolder->transform())->GetWorldCorners(corners);
        EXPECT_LE(glm::distance(corners[0], corners[3]), ArenaLook::kTileSize + 1e-3f);
        // And big enough to read: its letters at least a fifth of the tile's width.
        EXPECT_GE(text->renderedFontSize() * tile->_lvlHolder->transform()->lossyScale().x, ArenaLook::kTileSize * 0.2f);

        // Readable: WCAG's 4.5 for text, on the side's colour and on it in the tile's shade.
        const glm::vec3 side(team->color);
        for (float shade : {1.0f, 0.55f}) {
          EXPECT_GE(Contrast(glm::vec3(text->color()), Backdrop(tile, side * shade)), 4.5f) << "shade " << shade;
        }

        // Clear of the unit: at most a tenth of the label over the unit's picture.
        if (unit) {
          const Box label = LabelOnScreen(*camera, tile);
          EXPECT_LE(Overlap(label, UnitOnScreen(tile)), 0.1f * label.Area());
        }
        engine::DestroyImmediate(tile->gameObject());
      }
    }
  }
}

}  // namespace
}  // namespace content
