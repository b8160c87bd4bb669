/*
 * Builds a fixed scene by hand that puts the main kinds of drawing side by side: lit and tile
 * materials, particles, screen text and images, and a world-space label. BuildRenderTestScene
 * makes the camera and light first, then the floor, tiles, unit and particles, and ends with
 * AddOverlayProbe for the canvases. Positions are literal numbers that depend on one another, so
 * moving the tile grid means moving the label, unit and sparks too.
 */
#include "app/TestScene.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/MainCameraProjection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeImages.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextComponent.h"
#include "engine/ui/UISystem.h"

namespace app {

using namespace engine;

namespace {

// The cast is unchecked: pass only objects made with CreateWith<RectTransform>, as all the callers
// here do.
RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// The canvas layer: a title, a picture, and a world-space label over the middle tile.
void AddOverlayProbe(Engine& engine) {
  // The result is dropped; the call is made for its effect, ahead of the first canvas.
  engine.GetSubsystem<UISystem>();
  UseMainCameraForWorldCanvases();

  GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
  canvasObject->AddComponent<Canvas>();

  GameObject* title = GameObject::CreateWith<RectTransform>("Title", canvasObject->transform());
  auto* text = title->AddComponent<Text>();
  text->SetText("Tile Legion\nrender check");
  text->SetFontSize(90);
  text->SetColor({0.1f, 0.15f, 0.3f, 1.0f});
  text->SetAlignment(TextAnchor::MiddleCenter);
  // Both anchors sit on the same point, the top centre, so the size delta is the full size and the
  // negative y offset moves the title down from the top edge.
  Rect(title)->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  Rect(title)->SetSizeDelta({1000.0f, 260.0f});
  Rect(title)->SetAnchoredPosition({0.0f, -200.0f});

  GameObject* badge = GameObject::CreateWith<RectTransform>("Badge", canvasObject->transform());
  auto* image = badge->AddComponent<Image>();
  image->SetSprite(Sprite{&ShapeImages::Disc(), {}});
  image->SetColor({0.95f, 0.75f, 0.15f, 1.0f});
  // Anchored to the bottom centre instead, so here a positive y offset moves the badge up into the
  // screen.
  Rect(badge)->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  Rect(badge)->SetSizeDelta({220.0f, 220.0f});
  Rect(badge)->SetAnchoredPosition({0.0f, 260.0f});

  GameObject* label = GameObject::CreateWith<RectTransform>("Label");
  auto* labelCanvas = label->AddComponent<Canvas>();
  labelCanvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
  Rect(label)->SetSizeDelta({300.0f, 100.0f});
  // World canvases measure in world units: at 0.01 the 300 by 100 rectangle becomes 3 by 1,
  // slightly wider than a 2.3-unit tile.
  label->transform()->SetLocalScale(glm::vec3(0.01f));
  // Shares x and z with the tile in column 3 of row 1: (3 - 2) * 2.5 = 2.5 and 8 - 2.5 = 5.5. A
  // change to the grid below must be repeated here.
  label->transform()->SetPosition({2.5f, 0.6f, 5.5f});
  label->transform()->SetRotation(EulerToQuat({50.0f, 0.0f, 0.0f}));  // faces the camera
  GameObject* labelText = GameObject::CreateWith<RectTransform>("Text", label->transform());
  auto* lvl = labelText->AddComponent<TextComponent>();
  lvl->SetText("LVL 3");
  lvl->SetFontSize(80);
  lvl->SetColor({0.1f, 0.1f, 0.15f, 1.0f});
  lvl->SetAlignment(TextAnchor::MiddleCenter);
  Rect(labelText)->SetStretch();
}

}  // namespace

void BuildRenderTestScene(Engine& engine) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 60.0f;
  camera->backgroundColor = {0.55f, 0.75f, 0.95f, 1.0f};
  // From height 15 and pitched 50 degrees down, the view's centre meets the ground about 12.6
  // units ahead, near z = 5.1, which lies between the first and last tile rows.
  cam->transform()->SetPosition({0.0f, 15.0f, -7.5f});
  cam->transform()->SetRotation(EulerToQuat({50.0f, 0.0f, 0.0f}));

  GameObject* sun = GameObject::Create("Directional Light");
  sun->AddComponent<Light>()->intensity = 0.9f;
  sun->transform()->SetRotation(EulerToQuat({50.0f, -30.0f, 0.0f}));

  auto floorMat = std::make_shared<Material>(Shader::Find("Lit"));
  floorMat->SetColor({0.85f, 0.83f, 0.78f, 1.0f});
  GameObject* floor = GameObject::Create("Floor");
  floor->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box), floorMat);
  floor->transform()->SetPosition({0.0f, -0.3f, 2.0f});
  floor->transform()->SetLocalScale({16.0f, 0.4f, 22.0f});

  // Rows of tiles on the 2.5-unit grid: blue allies at the back, red enemies in front, the
  // fill border stepping from 0 to 1 across each row.
  auto tileMat = std::make_shared<Material>(Shader::Find("Tile"));
  // Set once on the material passed to every tile; the values that differ per tile go through the
  // renderer's material() in the loop.
  tileMat->SetColor("_EmptyColor", {0.92f, 0.92f, 0.92f, 1.0f});
  const glm::vec4 sides[2] = {{0.20f, 0.45f, 0.95f, 1.0f}, {0.92f, 0.25f, 0.22f, 1.0f}};
  const int columns = 5;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < columns; ++col) {
      GameObject* tile = GameObject::Create("Tile");
      auto* r = tile->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box), tileMat);
      Material* m = r->material();
      m->SetColor("_FillColor", sides[row < 2 ? 0 : 1]);
      // Five columns give 0, 0.25, 0.5, 0.75 and 1. The casts avoid integer division, and columns
      // must stay above 1 or the divisor is zero.
      m->SetFloat("_ProgressBorder", static_cast<float>(col) / static_cast<float>(columns - 1));
      // The 2 is the middle column's index, so x runs from -5 to 5 around zero; another column
      // count needs another middle. Rows go towards the camera at z = 8, 5.5, 3 and 0.5.
      tile->transform()->SetPosition({(static_cast<float>(col) - 2.0f) * 2.5f, 0.1f, 8.0f - 2.5f * static_cast<float>(row)});
      tile->transform()->SetLocalScale({2.3f, 0.2f, 2.3f});
    }
  }

  // A unit standing on a tile, and a small fountain of particles.
  auto unitMat = std::make_shared<Material>(Shader::Find("Lit"));
  unitMat->SetColor({0.95f, 0.8f, 0.2f, 1.0f});
  GameObject* unit = GameObject::Create("Unit");
  unit->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Capsule), unitMat);
  // Same x and z as the tile in column 2 of row 2, the first red row.
  unit->transform()->SetPosition({0.0f, 0.7f, 3.0f});
  unit->transform()->SetLocalScale({0.6f, 0.5f, 0.6f});

  GameObject* fx = GameObject::Create("Sparks");
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->startColor = {1.0f, 0.9f, 0.3f, 1.0f};
  // The end colour has zero alpha, so sparks fade out while turning from yellow to red.
  ps->endColor = {1.0f, 0.3f, 0.1f, 0.0f};
  ps->emissionRate = 40.0f;
  ps->startSpeed = 4.0f;
  ps->gravityModifier = 0.5f;
  // A fixed seed keeps the random draws from differing between runs, which makes pictures easier
  // to compare.
  ps->randomSeed = 7;
  fx->transform()->SetPosition({0.0f, 1.3f, 3.0f});
  fx->transform()->SetRotation(EulerToQuat({-90.0f, 0.0f, 0.0f}));  // forward points up

  // Runs after the main camera has been created and tagged, since the label's world canvas is set
  // up to use that camera.
  AddOverlayProbe(engine);
}

}  // namespace app
