#include "content/ArenaJuice.h"

#include "content/CanvasOrder.h"
#include "content/CombatPieces.h"
#include "content/LevelPopUp.h"
#include "content/PooledEffect.h"
#include "content/ScreenFlash.h"
#include "content/UiKit.h"
#include "engine/camera/CameraImpulseSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/math/Rotation.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/arena/ArenaEvents.h"
#include "game/arena/Tile.h"
#include "game/arena/TileGroup.h"
#include "game/combat/PEDestoryTimed.h"
#include "game/shared/Team.h"

namespace content {

using engine::GameObject;

namespace {

constexpr int kBurstPool = 8;
constexpr int kCaptureSparks = 26;
constexpr int kFightSparks = 48;
constexpr glm::vec4 kWonFlash{1.0f, 0.95f, 0.7f, 0.42f};
constexpr glm::vec4 kLostFlash{0.9f, 0.08f, 0.05f, 0.5f};
constexpr glm::vec3 kFightShake{0.0f, -2.6f, 0.0f};  // times the group's impulse strength

// Chunky confetti-like sparks thrown up and out of a tile, falling back: big enough to read
// on a phone (a tile is about 40 pixels across there).
const engine::ObjectTemplate& BurstTemplate() {
  static const engine::ObjectTemplate t{"CaptureBurst", [](GameObject& root) {
    root.AddComponent<PooledEffect>();
    root.AddComponent<PEDestoryTimed>();
    auto* ps = root.AddComponent<engine::ParticleSystem>();
    ps->looping = false;
    ps->playOnAwake = false;
    ps->duration = 0.8f;
    ps->emissionRate = 0.0f;
    ps->startLifetime = 0.75f;
    ps->bursts = {engine::ParticleBurst{0.0f, kCaptureSparks}};
    ps->maxParticles = kFightSparks;
    ps->shape = engine::ParticleShape::Sphere;
    ps->shapeRadius = 0.9f;
    ApplyLook(ps, {6.5f, 0.85f, 0.45f, 55.0f, 1.3f, glm::vec4(1.0f), {1.0f, 1.0f, 1.0f, 0.0f}});
    AddFlash(root, 3.4f, 0.22f);
  }};
  return t;
}

// Where a captured tile comes to rest in the world: it may still be snapping onto its slot.
glm::vec3 LandingPlace(const Tile& tile) {
  const engine::Transform* parent = tile.transform()->parent();
  return parent ? parent->TransformPoint(tile.RestLocalPosition()) : tile.transform()->position();
}

}  // namespace

ArenaJuice* ArenaJuice::Build() {
  GameObject* canvasObject = GameObject::CreateWith<engine::RectTransform>("JuiceCanvas");
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(CanvasOrder::kJuice);
  canvas->raycasting = false;  // only seen: presses go to what lies under it
  auto* juice = canvasObject->AddComponent<ArenaJuice>();

  GameObject* flashObject = ui::Stretch("Flash", canvasObject->transform());
  engine::Image* image = ui::Fill(flashObject, glm::vec4(0.0f));
  image->SetRaycastTarget(false);
  flashObject->SetActive(false);
  auto* flash = canvasObject->AddComponent<ScreenFlash>();
  flash->image = image;
  juice->flash = flash;

  for (int i = 0; i < kPopUps; ++i) {
    GameObject* go = ui::Box("LevelPopUp", canvasObject->transform(), {0.0f, 0.0f}, {0.0f, 0.0f}, {320.0f, 130.0f});
    auto* popUp = go->AddComponent<LevelPopUp>();
    popUp->text = ui::ShadowLabel(go, "+1", 110.0f, ui::palette::kGold);
    popUp->shadow = ui::ShadowOf(popUp->text.get());
    go->SetActive(false);
    juice->popUps.emplace_back(popUp);
  }

  GameObject* poolObject = GameObject::Create("CaptureBurstPool");
  // Bursts take the pool's rotation: the cone's axis (forward) turned straight up.
  poolObject->transform()->SetLocalRotation(engine::EulerToQuat({-90.0f, 0.0f, 0.0f}));
  auto* pool = poolObject->AddComponent<engine::GameObjectPool>();
  pool->prefab = &BurstTemplate();
  pool->capacity = kBurstPool;
  pool->preload = 2;
  juice->bursts = pool;
  return juice;
}

void ArenaJuice::OnEnable() {
  ArenaEvents::tileCaptured.Add(this, &ArenaJuice::OnCaptured);
  ArenaEvents::fightEnded.Add(this, &ArenaJuice::OnFightEnded);
}

void ArenaJuice::OnDisable() {
  ArenaEvents::tileCaptured.Remove(this, &ArenaJuice::OnCaptured);
  ArenaEvents::fightEnded.Remove(this, &ArenaJuice::OnFightEnded);
}

void ArenaJuice::Burst(glm::vec3 at, glm::vec4 colour, int count) {
  engine::GameObjectPool* pool = bursts.get();
  GameObject* go = pool ? pool->Spawn(at) : nullptr;
  auto* ps = go ? go->GetComponent<engine::ParticleSystem>() : nullptr;
  if (!ps) return;
  // White hot at first, then the side's colour, a little deeper than its tiles so the
  // sparks show on the tiles they fall on.
  ps->startColor = glm::vec4(glm::mix(glm::vec3(colour), glm::vec3(1.0f), 0.25f), 1.0f);
  ps->endColor = glm::vec4(glm::vec3(colour) * 0.8f, 0.0f);
  ps->bursts = {engine::ParticleBurst{0.0f, count}};
}

void ArenaJuice::OnCaptured(TileGroup& group, Tile& tile, int gained) {
  const glm::vec4 colour = tile.Team() ? tile.Team()->color : glm::vec4(1.0f);
  // Where the tile lands, not where it was touched: its place on the group's grid.
  const glm::vec3 top = LandingPlace(tile) + glm::vec3(0.0f, 0.3f, 0.0f);
  Burst(top, colour, kCaptureSparks);
  if (!popUps.empty()) {
    LevelPopUp* popUp = popUps[_nextPopUp % popUps.size()].get();
    ++_nextPopUp;
    if (popUp) popUp->Show(top + glm::vec3(0.0f, 1.6f, 0.0f), gained);
  }
  // The group's label shows the new total: it jumps.
  if (!group.tiles().empty() && group.tiles()[0]->_lvlHolder) {
    engine::Transform* label = group.tiles()[0]->_lvlHolder->transform();
    engine::Tweens::KillTweensOf(label, true);  // back to rest first: punches never stack
    engine::Tweens::PunchScale(label, label->localScale() * 0.45f, 0.4f, 5, 0.5f);
  }
}

void ArenaJuice::OnFightEnded(TileGroup& group, Tile& enemy, bool won) {
  if (auto* shake = group.gameObject()->GetComponent<engine::CameraImpulseSource>()) shake->GenerateImpulse(kFightShake);
  if (ScreenFlash* f = flash.get()) f->Flash(won ? kWonFlash : kLostFlash, won ? 0.35f : 0.6f);
  const glm::vec4 colour = enemy.Team() ? enemy.Team()->color : glm::vec4(1.0f);
  Burst(LandingPlace(enemy) + glm::vec3(0.0f, 0.3f, 0.0f), colour, kFightSparks);
}

}  // namespace content
