#include "game/arena/TileGroup.h"

#include <cmath>
#include <cstdio>

#include "engine/camera/CameraImpulseSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/arena/ArenaEvents.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/arena/Tile.h"
#include "game/arena/TilePositions.h"
#include "game/combat/Bullet.h"
#include "game/combat/Unit.h"
#include "game/levels/LevelManager.h"
#include "game/shared/Feedback.h"
#include "game/shared/Team.h"

void TileGroup::Awake() {
  _rigidbody = gameObject()->GetComponent<engine::Rigidbody>();
  _tiles = gameObject()->GetComponentsInChildren<Tile>();
  _members.insert(_tiles.begin(), _tiles.end());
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
  if (!tile && PlayerTileGroup::_moving && HitsSideways(collision)) {
    // A wall: the floor meets the group from below, walls from the side.
    Tarnkit::Feedback::Sound(Tarnkit::Feedback::Sounds::kBounce);
    Tarnkit::Feedback::Pulse(Tarnkit::Feedback::Haptic::LightImpact, 0.1f);
  }
  if (!tile || _members.contains(tile)) return;
  if (tile->Team() && tile->Team()->ID == 2) {
    // _canMove gates this already; the check keeps a second fight out should anything
    // switch movement back on mid-fight.
    if (!_fight.IsRunning()) _fight = StartCoroutine(Fight(tile));
    return;
  }
  Tarnkit::Feedback::Sound(Tarnkit::Feedback::Sounds::kCapture);
  Tarnkit::Feedback::Pulse(Tarnkit::Feedback::Haptic::Selection);
  AddTile(tile);
  tile->SetTeam(_team, false);
  tile->Bounce();
  ArenaEvents::tileCaptured.Invoke(*this, *tile, tile->Level);
}

bool TileGroup::HitsSideways(const engine::Collision& collision) {
  for (const engine::ContactPoint& c : collision.contacts()) {
    if (std::abs(c.normal.y) < 0.7f) return true;
  }
  return false;
}

bool TileGroup::FightOver() const {
  // A unit that has gone (destroyed) counts as fallen.
  const Unit* enemy = Enemy.get();
  if (!enemy || !enemy->Alive()) return true;
  for (const engine::Ref<Unit>& u : _player) {
    if (u && u->Alive()) return false;
  }
  return true;
}

bool TileGroup::NobodyAiming() const {
  // Dead turrets still fire at what they hold, so the dead count too.
  if (const Unit* enemy = Enemy.get(); enemy && enemy->target()) return false;
  for (const engine::Ref<Unit>& u : _player) {
    if (u && u->target()) return false;
  }
  return true;
}

engine::Routine TileGroup::Fight(Tile* collidedTile) {
  const engine::Ref<Tile> enemyTile = collidedTile;
  PlayerTileGroup::_canMove = false;
  _player.clear();
  int unarmed = 0;
  for (size_t i = 0; i < _tiles.size(); ++i) {
    if (Unit* u = _tiles[i]->Fight(collidedTile->Team())) {
      _player.emplace_back(u);
    } else {
      ++unarmed;
    }
  }
  Enemy = collidedTile->Fight(_team);
  if (unarmed > 0 || !Enemy) {
    // Level content should give every tile a unit; the fight still settles by level.
    std::fprintf(stderr, "TileGroup '%s': fight with '%s': %d group tile(s) without a unit (left out)%s\n",
                 gameObject()->name().c_str(), collidedTile->gameObject()->name().c_str(), unarmed,
                 Enemy ? "" : "; the enemy tile has no unit (counts as fallen)");
  }
  // Tested once per frame. A fight in which nobody holds a target any more (soldiers do
  // not look again, and the survivors may stand out of each other's reach) would hold the
  // game forever with movement off: after kStalemateSeconds of that it settles as well.
  // The outcome is the levels' either way.
  float stalemate = 0.0f;
  while (!FightOver()) {
    stalemate = NobodyAiming() ? stalemate + engine::Time::deltaTime() : 0.0f;
    if (stalemate >= kStalemateSeconds) {
      std::fprintf(stderr, "TileGroup '%s': nobody can reach anybody in the fight; it settles by level\n",
                   gameObject()->name().c_str());
      break;
    }
    co_await engine::NextFrame{};
  }

  // The fight is over for everybody in it, whatever comes next (a capture, a loss, the
  // end of the level): nobody keeps a target (a fallen turret would go on firing, at its
  // new side once captured) and no shot still in the air lands after it.
  if (Unit* enemy = Enemy.get()) enemy->Stop();
  for (const engine::Ref<Unit>& u : _player) {
    if (u) u->Stop();
  }
  Bullet::StopAllInFlight();
  PlayerTileGroup::_canMove = true;
  Tile* tile = enemyTile.get();
  Enemy.Reset();
  _player.clear();
  if (!tile) {
    std::fprintf(stderr, "TileGroup '%s': the enemy tile went during the fight; nothing is settled\n",
                 gameObject()->name().c_str());
    co_return;
  }
  const bool won = Level >= tile->Level;
  if (Tarnkit::LevelManager::Instance) Tarnkit::LevelManager::Instance->RecordFight(won);
  Tarnkit::Feedback::Sound(won ? Tarnkit::Feedback::Sounds::kFightWon : Tarnkit::Feedback::Sounds::kFightLost);
  Tarnkit::Feedback::Pulse(won ? Tarnkit::Feedback::Haptic::MediumImpact : Tarnkit::Feedback::Haptic::HeavyImpact);
  if (won) {
    tile->SetTeam(_team, false);
    tile->Bounce();
    AddTile(tile);  // may win the level, which turns movement off: then nobody is revived
    for (size_t i = 0; i < _tiles.size(); ++i) _tiles[i]->Respawn();
    ArenaEvents::tileCaptured.Invoke(*this, *tile, tile->Level);
    ArenaEvents::fightEnded.Invoke(*this, *tile, true);
    co_return;
  }
  _team = tile->Team();
  for (size_t i = 0; i < _tiles.size(); ++i) {
    _tiles[i]->SetTeam(_team, false);
    _tiles[i]->Bounce();
  }
  // The swallowed tile may be the last registered one: that capture must not win (nor
  // advance the saved level) a second before the loss.
  AdoptTile(tile, false);
  if (Tarnkit::LevelManager::Instance) Tarnkit::LevelManager::Instance->Lose();
  ArenaEvents::fightEnded.Invoke(*this, *tile, false);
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

size_t TileGroup::NearestTile(glm::vec3 place) {
  engine::Engine* engine = engine::Engine::Current();
  const TilePositions* positions = engine ? engine->FindSubsystem<TilePositions>() : nullptr;
  const uint64_t stamp = positions ? positions->stamp() : 0;
  if (stamp != _filedStamp || _filed.size() > _tiles.size()) {
    _filed.Clear();
    _filedStamp = stamp;
  }
  for (size_t i = _filed.size(); i < _tiles.size(); ++i) _filed.Add(_tiles[i]->worldPos());
  return static_cast<size_t>(_filed.Nearest(place));
}

void TileGroup::AddTile(Tile* addedTile) { AdoptTile(addedTile, true); }

void TileGroup::AdoptTile(Tile* addedTile, bool mayWin) {
  if (!addedTile || _tiles.empty()) return;
  Tile* nearest = _tiles[NearestTile(addedTile->worldPos())];
  addedTile->transform()->SetParent(transform(), true);
  nearest->SnapATile(addedTile);
  addedTile->HideLeveel(false);
  if (Tarnkit::LevelManager::Instance) Tarnkit::LevelManager::Instance->CheckWin(addedTile, mayWin);
  // Still done when the capture above has just won the level.
  _tiles.push_back(addedTile);
  _members.insert(addedTile);
  Level += addedTile->Level;
  _tiles[0]->SetLevel(Level);
}
