#include "game/arena/TileGroup.h"

#include <algorithm>
#include <cstdio>

#include "engine/camera/CameraImpulseSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/arena/Tile.h"
#include "game/levels/LevelManager.h"
#include "game/shared/Team.h"

void TileGroup::Awake() {
  _rigidbody = gameObject()->GetComponent<engine::Rigidbody>();
  _tiles = gameObject()->GetComponentsInChildren<Tile>();
  _impulseSource = gameObject()->GetComponent<engine::CameraImpulseSource>();
  if (!_rigidbody) std::fprintf(stderr, "TileGroup '%s': no rigid body\n", gameObject()->name().c_str());
  if (_tiles.empty()) {
    std::fprintf(stderr, "TileGroup '%s': no active tile below it\n", gameObject()->name().c_str());
    return;
  }
  for (Tile* tile : _tiles) {
    Level += tile->Level;
    tile->HideLeveel(false);
  }
  // Only the first tile keeps a label, and it shows the group's total.
  _tiles[0]->SetLevel(Level);
  _tiles[0]->HideLeveel(true);
}

void TileGroup::Start() {
  if (!_tiles.empty()) _team = _tiles[0]->Team();
}

void TileGroup::OnCollisionEnter(const engine::Collision& collision) {
  if (!PlayerTileGroup::_canMove) return;
  // Any contact while gliding (tile, wall, anything) bounces the group once it rests.
  if (PlayerTileGroup::_moving && !_bounce.IsRunning()) _bounce = StartCoroutine(ColisionBounce());

  engine::GameObject* other = collision.gameObject();
  Tile* tile = other ? other->GetComponent<Tile>() : nullptr;
  if (!tile || std::find(_tiles.begin(), _tiles.end(), tile) != _tiles.end()) return;
  if (tile->Team() && tile->Team()->ID == 2) {
    StartFight(tile);
    return;
  }
  AddTile(tile);
  tile->SetTeam(_team, false);
  tile->Bounce();
}

void TileGroup::StartFight(Tile*) {
  // FIGHT SEAM: the fight against an enemy tile comes with the combat work. Until then the
  // enemy tile is left alone (not captured, not recoloured).
}

engine::Routine TileGroup::ColisionBounce() {
  co_await engine::WaitUntil{[] { return !PlayerTileGroup::_moving; }};
  // Tiles captured while waiting bounce too.
  for (size_t i = 0; i < _tiles.size(); ++i) _tiles[i]->Bounce();
  if (_impulseSource) _impulseSource->GenerateImpulse();
  _bounce = {};
}

void TileGroup::AddImpulseForce(glm::vec3 direction) {
  if (!_rigidbody) return;
  _rigidbody->SetVelocity(glm::vec3(0.0f));
  _rigidbody->AddForce(direction, engine::ForceMode::Impulse);
}

void TileGroup::AddTile(Tile* addedTile) {
  if (!addedTile || _tiles.empty()) return;
  // Nearest by last frame's positions; equal distances keep the earlier tile.
  Tile* nearest = _tiles[0];
  float best = glm::distance(nearest->worldPos, addedTile->worldPos);
  for (Tile* tile : _tiles) {
    const float d = glm::distance(tile->worldPos, addedTile->worldPos);
    if (d < best) {
      nearest = tile;
      best = d;
    }
  }
  addedTile->transform()->SetParent(transform(), true);
  nearest->SnapATile(addedTile);
  addedTile->HideLeveel(false);
  if (Tarnkit::LevelManager::Instance) Tarnkit::LevelManager::Instance->CheckWin(addedTile);
  // Still done when the capture above has just won the level.
  _tiles.push_back(addedTile);
  Level += addedTile->Level;
  _tiles[0]->SetLevel(Level);
}
