#include "game/arena/Tile.h"
#include "game/shared/Captions.h"
#include "game/shared/Feedback.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextComponent.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/arena/TilePositions.h"
#include "game/arena/TileSlot.h"
#include "game/combat/HealthSystem.h"
#include "game/combat/Unit.h"
#include "game/levels/LevelManager.h"
#include "game/shared/Team.h"

namespace {

std::string LevelLabel(int level) { return Captions::Get(Caption::LevelShortFormat, std::to_string(level)); }

}  // namespace

void Tile::Awake() {
  _lvlText = _lvlHolder ? _lvlHolder->GetComponentInChildren<engine::TextComponent>(true) : nullptr;
  if (_lvlText) _lvlText->SetText(LevelLabel(Level));
  _assignedUnit = gameObject()->GetComponentInChildren<Unit>();
  _rigidbody = gameObject()->GetComponent<engine::Rigidbody>();
  _boxCollider = gameObject()->GetComponent<engine::BoxCollider>();
  _meshRenderer = gameObject()->GetComponentInChildren<engine::MeshRenderer>();
  if (!_team) {
    std::fprintf(stderr, "Tile '%s': no team set; it shows no side colour\n", gameObject()->name().c_str());
    return;
  }
  SetTeam(_team, true);
}

void Tile::Start() {
  if (!_team || _team->ID == 1) return;
  if (Tarnkit::LevelManager::Instance) Tarnkit::LevelManager::Instance->AddTile(this);
}

glm::vec3 Tile::worldPos() const { return _positions ? _positions->PositionOf(*this) : _worldPos; }

void Tile::OnEnable() { engine::Engine::Current()->GetSubsystem<TilePositions>().Add(this); }

void Tile::OnDisable() {
  if (engine::Engine* e = engine::Engine::Current()) {
    if (auto* positions = e->FindSubsystem<TilePositions>()) positions->Remove(this);
  }
}

void Tile::OnTransformChanged(engine::Transform&) {
  if (_positions) _positions->MarkChanged(this);
}

void Tile::OnDestroy() {
  ReleaseLandingPlace(false);
  if (Tarnkit::LevelManager::Instance) Tarnkit::LevelManager::Instance->Forget(this);
}

void Tile::Spawn() {
  if (!model) return;
  engine::Tweens::KillTweensOf(model);
  model->SetLocalScale(glm::vec3(0.0f));
  engine::Tweens::Scale(model, 1.0f, 0.5f).SetEase(engine::Ease::OutElastic, 0.5f);
}

void Tile::SnapATile(Tile* tileToSnap) {
  if (!tileToSnap || tileToSnap == this) return;
  const glm::vec3 from = tileToSnap->transform()->position();
  // Right first; a later slot wins only when strictly nearer. A side whose slot was
  // removed by the probe is passed over.
  TileSlot* const order[] = {rightTileSlot, leftTileSlot, forwardTileSlot, backwardTileSlot};
  TileSlot* chosen = nullptr;
  float best = 0.0f;
  for (TileSlot* slot : order) {
    if (!slot) continue;
    const float d = glm::distance(from, slot->transform()->position());
    if (!chosen || d < best) {
      chosen = slot;
      best = d;
    }
  }
  if (chosen) chosen->SnapTile(tileToSnap);
}

void Tile::SnapToTransform(engine::Transform* t) {
  if (!t) return;
  if (_boxCollider) _boxCollider->SetEnabled(false);
  // Fixed in the parent's space, so the tile lands on the slot while the group moves.
  engine::Transform* parent = transform()->parent();
  auto toParent = [parent](glm::vec3 world) { return parent ? parent->InverseTransformPoint(world) : world; };
  glm::vec3 target = toParent(t->position());
  // A slot moves with its tile: on a neighbour that is still snapping it is off the grid
  // by what the neighbour has left to go, so it counts from the neighbour's landing place.
  Tile* owner = t->parent() ? t->parent()->gameObject()->GetComponent<Tile>() : nullptr;
  if (owner && owner != this && owner->_snapping && owner->transform()->parent() == parent) {
    target += owner->_snapTarget - toParent(owner->transform()->position());
  }
  _snapping = true;
  _snapTarget = target;
  HoldLandingPlace(parent, target);
  engine::Tweens::LocalMove(transform(), target, 0.35f)
      .SetEase(engine::Ease::InExpo)
      .OnComplete([this] { OnSnapFinished(); });
}

glm::vec3 Tile::RestLocalPosition() const { return _snapping ? _snapTarget : transform()->localPosition(); }

void Tile::HoldLandingPlace(engine::Transform* parent, glm::vec3 target) {
  if (!_boxCollider) return;
  engine::GameObject* holder = _standIn.get();
  if (!holder) {
    holder = engine::GameObject::Create(gameObject()->name() + ".landing", parent);
    holder->AddComponent<engine::BoxCollider>();
    _standIn = holder;
  }
  holder->SetLayer(gameObject()->layer());
  engine::Transform* h = holder->transform();
  h->SetLocalPosition(target);
  h->SetLocalRotation(transform()->localRotation());
  h->SetLocalScale(transform()->localScale());
  auto* box = holder->GetComponent<engine::BoxCollider>();
  box->SetSize(_boxCollider->size());
  box->SetCenter(_boxCollider->center());
  box->SetIsTrigger(_boxCollider->isTrigger());
}

void Tile::ReleaseLandingPlace(bool now) {
  // At once when the tile has landed (a capture-heavy frame would otherwise carry every
  // finished stand-in to its end); at the end of the frame when the tile itself goes, as
  // its group may be going down around it.
  if (engine::GameObject* holder = _standIn.get()) now ? engine::DestroyImmediate(holder) : engine::Destroy(holder);
  _standIn.Reset();
}

void Tile::OnSnapFinished() {
  _snapping = false;
  ReleaseLandingPlace(true);
  if (_boxCollider) _boxCollider->SetEnabled(true);
  if (model) engine::Tweens::PunchScale(model, glm::vec3(0.1f), 0.5f, 10, 1.0f);
  Tarnkit::Feedback::Sound(Tarnkit::Feedback::Sounds::kSnap);
}

void Tile::UpdateTileSlotsAvailability() {
  struct Side {
    TileSlot** field;
    glm::vec3 offset;
  };
  const Side sides[] = {{&rightTileSlot, {kGridStep, 0, 0}},
                        {&leftTileSlot, {-kGridStep, 0, 0}},
                        {&forwardTileSlot, {0, 0, kGridStep}},
                        {&backwardTileSlot, {0, 0, -kGridStep}}};
  const glm::vec3 centre = transform()->position();
  for (const Side& side : sides) {
    const glm::vec3 point = centre + side.offset;
    if (!engine::Physics::OverlapSphere(point, 0.1f, tileLayerMask).empty()) {
      // Taken by a neighbour: the slot goes, and the field forgets it so nothing snaps there.
      if (*side.field) engine::Destroy(*side.field);
      *side.field = nullptr;
      continue;
    }
    if (!tileSlotPrefab) {
      std::fprintf(stderr, "Tile '%s': no tileSlotPrefab; a free side gets no slot\n",
                   gameObject()->name().c_str());
      continue;
    }
    engine::GameObject* go =
        engine::Instantiate(*tileSlotPrefab, point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), transform());
    TileSlot* slot = go ? go->GetComponent<TileSlot>() : nullptr;
    if (!slot) {
      std::fprintf(stderr, "Tile '%s': tileSlotPrefab '%s' carries no TileSlot\n", gameObject()->name().c_str(),
                   tileSlotPrefab->name.c_str());
      continue;
    }
    *side.field = slot;
  }
}

void Tile::Bounce() {
  if (!model) return;
  if (!(std::fabs(bounceStrenght) > 0.0f) || !std::isfinite(bounceStrenght)) {
    std::fprintf(stderr, "Tile '%s': bounceStrenght must be a non-zero number (got %g); no bounce\n",
                 gameObject()->name().c_str(), static_cast<double>(bounceStrenght));
    return;
  }
  engine::Tweens::KillTweensOf(model);
  // The tile's own scale, not the model's: a bounce cut short by another starts from rest.
  const glm::vec3 rest = transform()->localScale();
  engine::Tweens::ScaleX(model, rest.x * bounceStrenght, stretchDuration);
  engine::Tweens::ScaleZ(model, rest.z / bounceStrenght, stretchDuration);
  engine::Tweens::Scale(model, rest, shrinkDuration).SetDelay(stretchDuration).SetEase(engine::Ease::Linear);
}

void Tile::ChangeColor(glm::vec4 color, bool instant) {
  if (!_meshRenderer) {
    std::fprintf(stderr, "Tile '%s': no mesh renderer; colour not shown\n", gameObject()->name().c_str());
    return;
  }
  engine::Material* material = _meshRenderer->material();
  if (instant) {
    material->SetColor("_EmptyColor", color);
    return;
  }
  material->SetColor("_FillColor", color);
  // The border is never reset: after the first fill, new colours show at once.
  engine::Tweens::MaterialFloat(_meshRenderer, material, "_ProgressBorder", 1.0f, 0.3f).SetEase(engine::Ease::InSine);
}

void Tile::SetTeam(const ::Team* t, bool instant) {
  _team = t;
  if (!t) return;
  ChangeColor(t->color, instant);
  // The health layer carries the side: opponents find and hit it there.
  if (HealthSystem* hs = HealthLayer()) hs->SetTeam(t);
}

HealthSystem* Tile::HealthLayer() {
  // The one found last, while it is still where a look-up finds it (alive, active, below
  // this tile): a unit comes with its tile and stays, and every side change would walk all
  // of the tile's parts again. Otherwise it is looked up anew, so a unit put on the tile
  // later, or in place of one that went, is found.
  HealthSystem* hs = _healthSystem.get();
  if (hs && !hs->destroyPending() && hs->gameObject()->activeInHierarchy() && hs->transform()->IsChildOf(transform())) {
    return hs;
  }
  hs = gameObject()->GetComponentInChildren<HealthSystem>();
  _healthSystem = hs;
  return hs;
}

void Tile::SetLevel(int l) {
  Level = l;
  if (_lvlText) _lvlText->SetText(LevelLabel(l));
}

void Tile::HideLeveel(bool val) {
  if (_lvlHolder) _lvlHolder->SetActive(val);
}

Unit* Tile::Fight(const ::Team* EnemyTeam) {
  Unit* unit = gameObject()->GetComponentInChildren<Unit>();
  if (unit) unit->GetClosestTarget(EnemyTeam);
  return unit;
}

void Tile::Respawn() {
  if (!PlayerTileGroup::_canMove) return;  // the level has just ended: units stay as they fell
  if (Unit* unit = gameObject()->GetComponentInChildren<Unit>()) {
    unit->Revive();
    unit->Stop();
  }
}

Unit* Tile::AssignedUnit() const { return _assignedUnit.get(); }
