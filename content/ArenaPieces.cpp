/*
 * Puts together arena objects as small trees: a plain root carries the layer, the collider or
 * rigid body and the game component, while child objects carry the meshes and the label. A group
 * is made first and its tiles are then built under its transform, so the tiles' colliders move
 * with the group's body. Walls and the floor stand apart from any group. Sizes come from ArenaLook
 * and neighbour distances from the tile grid step, so a change to either must keep the tile width
 * below the step or neighbours overlap.
 */
#include "content/ArenaPieces.h"

#include <memory>
#include <string>

#include "content/ArenaArt.h"
#include "content/Billboard.h"
#include "content/FightOddsLabel.h"
#include "content/Layers.h"
#include "content/UnitTemplates.h"
#include "engine/camera/CameraImpulseSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextComponent.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/arena/Tile.h"
#include "game/arena/TileSlot.h"
#include "game/shared/Team.h"

namespace content {

using engine::GameObject;
using engine::Transform;

namespace {

// The slot sits at the tile-local centre of a neighbouring cell, so it follows the tile when the
// group moves.
TileSlot* MakeSlot(Transform* tile, const char* name, glm::vec3 local) {
  GameObject* go = GameObject::Create(name, tile);
  go->transform()->SetLocalPosition(local);
  return go->AddComponent<TileSlot>();
}

// The cast is unchecked: it holds for objects made with CreateWith<engine::RectTransform>, and an
// object from plain Create must not be passed here.
engine::RectTransform* Rect(GameObject* go) { return static_cast<engine::RectTransform*>(go->transform()); }

// A static box on the walls' layer with its look.
void BuildWall(Transform* parent, const char* name, glm::vec3 centre, glm::vec3 size) {
  // The root keeps a scale of one and the collider takes the size directly; the scale goes to the
  // child that is drawn. Scaling the root as well would apply the size twice.
  GameObject* go = GameObject::Create(name, parent);
  go->SetLayer(Layers::kWalls);
  go->transform()->SetLocalPosition(centre);
  go->AddComponent<engine::BoxCollider>()->SetSize(size);
  GameObject* look = GameObject::Create("Look", go->transform());
  look->transform()->SetLocalScale(size);
  look->AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(engine::PrimitiveType::Box), WallMaterial());
}

}  // namespace

// Tiles keep the address of this template, so it is a function static that outlives them and is
// shared by all of them.
const engine::ObjectTemplate& TileSlotTemplate() {
  static const engine::ObjectTemplate slot{"TileSlot", [](GameObject& root) { root.AddComponent<TileSlot>(); }};
  return slot;
}

// The root holds what physics and game code use, and the model, unit, label and slots are its
// separate children. Bouncing the model therefore moves neither the collider, the slots nor the
// label. A null team is accepted and gives a tile without a fight label.
Tile* BuildTile(Transform* parent, glm::vec3 localPosition, const Team* team, int level, const UnitBlueprint* unit) {
  GameObject* go = GameObject::Create("Tile", parent);
  go->SetLayer(Layers::kTiles);
  go->transform()->SetLocalPosition(localPosition);
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->SetSize({ArenaLook::kTileSize, ArenaLook::kTileHeight, ArenaLook::kTileSize});

  // The model stays at scale one and the body below it carries the tile's dimensions, so an
  // animation can scale the model around 1 without knowing the tile's size.
  GameObject* model = GameObject::Create("Model", go->transform());
  GameObject* body = GameObject::Create("Body", model->transform());
  body->transform()->SetLocalScale({ArenaLook::kTileSize, ArenaLook::kTileHeight, ArenaLook::kTileSize});
  body->AddComponent<engine::MeshRenderer>(TileMesh(), TileMaterial());
  // Beside the model, not in it: the tile's pop-in and bounce scale the model.
  if (unit) BuildUnit(go->transform(), *unit);

  // The label's canvas is 100 units per world unit; its text shrinks to stay on one line.
  constexpr float kUnitsPerWorld = 100.0f;
  GameObject* label = GameObject::CreateWith<engine::RectTransform>("Label", go->transform());
  auto* canvas = label->AddComponent<engine::Canvas>();
  canvas->SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
  canvas->raycasting = false;  // a label is only read, never pressed
  // The plate is 2.3 by 0.8 world units, so the canvas becomes 230 by 80 units and the scale of
  // 0.01 below brings it back to world size. Both must use the same factor.
  Rect(label)->SetSizeDelta(glm::vec2(ArenaLook::kLabelWidth, ArenaLook::kLabelHeight) * kUnitsPerWorld);
  label->transform()->SetLocalPosition({0.0f, ArenaLook::kLabelLift, ArenaLook::kLabelFront});
  label->transform()->SetLocalScale(glm::vec3(1.0f / kUnitsPerWorld));
  label->AddComponent<Billboard>();
  GameObject* plate = GameObject::CreateWith<engine::RectTransform>("Plate", label->transform());
  Rect(plate)->SetStretch();
  auto* plateImage = plate->AddComponent<engine::Image>();
  plateImage->SetColor(ArenaLook::kLabelPlate);
  plateImage->SetRaycastTarget(false);
  GameObject* textObject = GameObject::CreateWith<engine::RectTransform>("Text", label->transform());
  // Text is made after the plate so that it draws over it: siblings on a canvas are drawn in
  // order.
  auto* text = textObject->AddComponent<engine::TextComponent>();
  text->SetColor(ArenaLook::kLabelText);
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  text->SetWordWrap(false);
  text->SetEnableAutoSizing(true);
  text->SetFontSizeRange(20.0f, 70.0f);
  text->SetFontSize(70.0f);
  Rect(textObject)->SetStretch();
  // On a stretched rectangle the size delta is added to the parent's size, so the text gets 230 -
  // 16 = 214 by 80 - 6 = 74 units, a margin of 8 at each side and 3 above and below.
  Rect(textObject)->SetSizeDelta({-16.0f, -6.0f});

  Tile* tile = go->AddComponent<Tile>();
  tile->_lvlHolder = label;
  tile->Level = level;
  tile->model = model->transform();
  // The mask names the same layer the root was put on above; change both together or tiles no
  // longer find each other.
  tile->tileLayerMask = engine::LayerMask::GetMask(Layers::kTiles);
  tile->tileSlotPrefab = &TileSlotTemplate();
  const float step = Tile::kGridStep;
  tile->rightTileSlot = MakeSlot(go->transform(), "RightSlot", {step, 0.0f, 0.0f});
  tile->leftTileSlot = MakeSlot(go->transform(), "LeftSlot", {-step, 0.0f, 0.0f});
  tile->forwardTileSlot = MakeSlot(go->transform(), "ForwardSlot", {0.0f, 0.0f, step});
  tile->backwardTileSlot = MakeSlot(go->transform(), "BackwardSlot", {0.0f, 0.0f, -step});
  tile->stretchDuration = 0.12f;
  tile->shrinkDuration = 0.25f;
  tile->bounceStrenght = 1.2f;
  tile->_team = team;
  // An enemy's label tells whether the group would win the fight.
  if (team && team->IsEnemy()) {
    auto* odds = go->AddComponent<FightOddsLabel>();
    // The label shares the plate image made above and gets its normal colour too, so the two
    // colour settings must stay equal.
    odds->plate = plateImage;
    odds->restingPlate = ArenaLook::kLabelPlate;
  }
  return tile;
}

// The position is in world space, unlike that of BuildTile, which is local to its parent. A tile
// at local zero therefore lands exactly on the group's position.
GameObject* BuildGroupObject(Transform* parent, glm::vec3 position, bool player, const Steering& steering) {
  GameObject* go = GameObject::Create(player ? "PlayerGroup" : "TileGroup", parent);
  go->SetLayer(Layers::kTiles);
  go->transform()->SetPosition(position);
  auto* body = go->AddComponent<engine::Rigidbody>();
  body->SetMass(1.0f);
  body->SetDrag(1.2f);  // a throw glides a few cells and then comes to rest
  body->SetAngularDrag(5.0f);
  body->SetUseGravity(false);
  // Groups move on the floor's plane and never turn: the grid must stay aligned.
  body->SetConstraints(engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation);
  auto* impulse = go->AddComponent<engine::CameraImpulseSource>();
  impulse->strength = 0.35f;
  impulse->duration = 0.3f;
  if (player) {
    auto* group = go->AddComponent<PlayerTileGroup>();
    // Exactly one way of steering is chosen, but the settings of both are filled in, so the type
    // alone decides which apply.
    group->movementType = steering.joystick ? MovementType::Joystick : MovementType::Swipe;
    group->joystickRef = steering.joystickRef;
    group->joystickSpeed = 12.0f;
    group->rotatingSpeed = 8.0f;
    group->minimalSwipeDelta = 40.0f;
    group->swipeSpeed = 30.0f;
    group->faceMovingDirection = false;
  } else {
    // A group the player has not got yet: it holds still until something pushes it.
    body->SetIsKinematic(true);
    go->AddComponent<TileGroup>();
  }
  return go;
}

void BuildWallBlock(Transform* parent, glm::vec3 centre) {
  // As wide as a tile, so a group bumps it on the same line as it would bump a tile there.
  BuildWall(parent, "WallBlock", centre, {ArenaLook::kTileSize, ArenaLook::kWallHeight, ArenaLook::kTileSize});
}

// The half extents describe the free space inside, and the walls stand wholly outside it. With
// half (10, 20) and a thickness of 1, the side walls are centred at x = -10.5 and 10.5 and are 42
// long, which covers the corners; the front and back walls are 20 wide and fit between them.
void BuildArenaWalls(Transform* parent, glm::vec2 half) {
  constexpr float kThickness = ArenaLook::kWallThickness;
  constexpr float kHeight = ArenaLook::kWallHeight;
  struct Wall {
    const char* name;
    glm::vec3 centre;
    glm::vec3 size;
  };
  const Wall walls[] = {
      {"WallLeft", {-half.x - kThickness * 0.5f, 0.0f, 0.0f}, {kThickness, kHeight, 2.0f * half.y + 2.0f * kThickness}},
      {"WallRight", {half.x + kThickness * 0.5f, 0.0f, 0.0f}, {kThickness, kHeight, 2.0f * half.y + 2.0f * kThickness}},
      {"WallBack", {0.0f, 0.0f, -half.y - kThickness * 0.5f}, {2.0f * half.x, kHeight, kThickness}},
      {"WallFront", {0.0f, 0.0f, half.y + kThickness * 0.5f}, {2.0f * half.x, kHeight, kThickness}},
  };
  for (const Wall& w : walls) BuildWall(parent, w.name, w.centre, w.size);
  // The floor is only seen: a collider under the groups would touch them all the time.
  GameObject* floor = GameObject::Create("Floor", parent);
  // The centre lies half a thickness below the wanted top: -0.2 - 0.1 = -0.3, which puts the top
  // level with the tiles' undersides.
  floor->transform()->SetLocalPosition({0.0f, ArenaLook::kFloorTop - ArenaLook::kFloorThickness * 0.5f, 0.0f});
  floor->transform()->SetLocalScale(
      {2.0f * (half.x + kThickness), ArenaLook::kFloorThickness, 2.0f * (half.y + kThickness)});
  // Dividing the floor's size by the width of one picture in world units gives the number of
  // repeats on each axis, so the picture keeps its scale on the grid whatever the arena's size.
  const glm::vec2 floorSize(2.0f * (half.x + kThickness), 2.0f * (half.y + kThickness));
  auto* floorLook = floor->AddComponent<engine::MeshRenderer>(
      engine::Mesh::Primitive(engine::PrimitiveType::Box),
      FloorMaterial(floorSize / (Tile::kGridStep * ArenaArt::kFloorPictureCells)));
  floorLook->castsShadows = false;  // it only receives them
}

}  // namespace content
