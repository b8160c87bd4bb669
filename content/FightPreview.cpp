/*
 * On a press over an enemy tile, puts up a small panel comparing the player group's level with
 * that tile's. Update is the driver: a press goes through EnemyTileAt to Show, which fills in the
 * texts and restarts the countdown, and the same Update then places the panel. Later frames only
 * move it with the tile and count down. BuildFightPreview makes the panel and hands its pieces to
 * the component, which draws nothing without them.
 */
#include "content/FightPreview.h"

#include <algorithm>
#include <string>

#include "content/FightOddsLabel.h"
#include "content/Layers.h"
#include "content/Texts.h"
#include "content/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/arena/Tile.h"
#include "game/levels/LevelManager.h"
#include "game/shared/Team.h"

namespace content {

using engine::GameObject;
using namespace ui;

namespace {

// Used both to build the panel and to clamp it to the screen, so the two stay in step.
constexpr glm::vec2 kPanelSize{560.0f, 190.0f};
constexpr float kAboveTile = 200.0f;  // canvas units from the tile's centre up to the panel's

PlayerTileGroup* PlayerGroup() { return engine::Engine::Current()->scene().FindObjectOfType<PlayerTileGroup>(); }

}  // namespace

// Casts a ray from the camera through `pixel` against the tiles' layer only. The first tile hit
// decides: one with no team, not an enemy or no longer registered gives null.
Tile* FightPreview::EnemyTileAt(glm::vec2 pixel) {
  engine::Camera* camera = engine::Camera::main();
  Tarnkit::LevelManager* lm = Tarnkit::LevelManager::Instance;
  if (!camera || !lm) return nullptr;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(camera->ScreenPointToRay(pixel), hit, 1000.0f, engine::LayerMask::GetMask(Layers::kTiles))) {
    return nullptr;
  }
  engine::Collider* collider = hit.collider.get();
  Tile* tile = collider ? collider->gameObject()->GetComponent<Tile>() : nullptr;
  if (!tile || !tile->Team() || !tile->Team()->IsEnemy() || !lm->IsRegistered(tile)) return nullptr;
  return tile;
}

// Levels are read once here, so the panel keeps the numbers of the press even if the group grows.
// Equal levels count as a win: 5 against 5 is green, 4 against 5 red.
void FightPreview::Show(const Tile& tile) {
  const PlayerTileGroup* group = PlayerGroup();
  if (!group || !panel || !groupPlate) return;
  _tile = const_cast<Tile*>(&tile);
  _left = kShowSeconds;
  groupLevel->SetText(Tx(TextId::kLevelShortFormat, std::to_string(group->Level)));
  groupPlate->SetColor(FightOddsLabel::GroupWins(group->Level, tile.Level) ? FightOddsLabel::kCanWin
                                                                           : FightOddsLabel::kWouldLose);
  tileLevel->SetText(Tx(TextId::kLevelShortFormat, std::to_string(tile.Level)));
  panel->SetActive(true);
}

void FightPreview::Start() {
  if (panel) panel->SetActive(false);
}

void FightPreview::Update() {
  if (!panel) return;
  // A press on an enemy tile while the player steers: a fight may follow.
  if (engine::Input::GetPointerDown() && PlayerTileGroup::_canMove) {
    if (Tile* tile = EnemyTileAt(engine::Input::pointerPosition())) Show(*tile);
  }
  if (!panel->activeSelf()) return;
  // Unscaled time, so the countdown runs on even while the game's time scale is zero.
  _left -= engine::Time::unscaledDeltaTime();
  Tile* tile = _tile.get();
  engine::Camera* camera = engine::Camera::main();
  // A tile that leaves the level manager's register closes the panel before its time is up.
  if (_left <= 0.0f || !tile || !camera || !Tarnkit::LevelManager::Instance ||
      !Tarnkit::LevelManager::Instance->IsRegistered(tile)) {
    panel->SetActive(false);
    return;
  }
  // Over the tile, kept whole on the screen.
  const float unitsPerPixel = 1920.0f / static_cast<float>(std::max(1, engine::Screen::height()));
  const glm::vec3 at = camera->WorldToScreenPoint(tile->transform()->position());
  const glm::vec2 canvas(static_cast<float>(engine::Screen::width()) * unitsPerPixel, 1920.0f);
  glm::vec2 centre = glm::vec2(at.x, at.y) * unitsPerPixel + glm::vec2(0.0f, kAboveTile);
  // On a 1080 by 2400 screen a unit is 1.25 pixels and the canvas 864 by 1920. A tile at pixel
  // (100, 1000) asks for (80, 1000), and x is raised to 280, half the panel's width.
  centre = glm::clamp(centre, kPanelSize * 0.5f, canvas - kPanelSize * 0.5f);
  Rect(panel)->SetAnchoredPosition(centre);
}

FightPreview* BuildFightPreview(engine::Transform* canvas) {
  GameObject* root = Box("FightPreview", canvas, {0.0f, 0.0f}, {0.0f, 0.0f}, kPanelSize);
  // Anchored at the canvas corner with a central pivot, so Update's clamped centre can be used
  // directly as the position.
  Rect(root)->SetPivot({0.5f, 0.5f});
  Fill(root, {0.05f, 0.07f, 0.14f, 0.88f})->SetRaycastTarget(false);
  // On the canvas, which stays up: the panel itself is hidden between touches.
  auto* preview = canvas->gameObject()->AddComponent<FightPreview>();
  preview->panel = root;
  const float half = kPanelSize.x * 0.5f;
  Label(Box("YouCaption", root->transform(), {0.5f, 1.0f}, {-half * 0.5f - 20.0f, -38.0f}, {220.0f, 50.0f}),
        Tx(TextId::kYourGroup), 36.0f, palette::kGrey * 0.5f + 0.5f);
  Label(Box("EnemyCaption", root->transform(), {0.5f, 1.0f}, {half * 0.5f + 20.0f, -38.0f}, {220.0f, 50.0f}),
        Tx(TextId::kEnemyTile), 36.0f, palette::kGrey * 0.5f + 0.5f);
  // The group's level on a plate of the fight's outcome, as the enemy labels show it.
  GameObject* group = Box("GroupLevel", root->transform(), {0.5f, 0.0f}, {-half * 0.5f - 20.0f, 65.0f}, {220.0f, 90.0f});
  // Colour and "LVL 1" texts are placeholders; Show sets them before the panel appears.
  preview->groupPlate = Fill(group, FightOddsLabel::kWouldLose);
  preview->groupPlate->SetRaycastTarget(false);
  preview->groupLevel = Label(Stretch("Text", group->transform()), "LVL 1", 60.0f);
  Label(Box("Versus", root->transform(), {0.5f, 0.0f}, {0.0f, 65.0f}, {80.0f, 90.0f}), Tx(TextId::kVersus), 44.0f);
  preview->tileLevel =
      Label(Box("TileLevel", root->transform(), {0.5f, 0.0f}, {half * 0.5f + 20.0f, 65.0f}, {240.0f, 90.0f}), "LVL 1", 64.0f);
  return preview;
}

}  // namespace content
