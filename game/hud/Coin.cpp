#include "game/hud/Coin.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "engine/time/Time.h"
#include "game/hud/CoinManager.h"
#include "game/hud/CurrencyHUD.h"
#include "game/services/HapticManager.h"
#include "game/services/SoundManager.h"
#include "game/shared/Feedback.h"
#include "game/shared/Saturating.h"

void Coin::Awake() {
  if (!rb) rb = gameObject()->GetComponent<engine::Rigidbody>();
  if (!coll) coll = gameObject()->GetComponent<engine::Collider>();
}

void Coin::OnDestroy() {
  // A coin that goes before it lands (a scene change) leaves the flight all the same.
  if (_flying) CoinManager::CoinLeftFlight();
  _flying = false;
}

void Coin::AddForce(glm::vec3 force) {
  transform()->SetRotation(engine::Random::rotationUniform());
  if (engine::Rigidbody* body = rb.get()) {
    body->AddForceAtPosition(force, transform()->position() + glm::vec3(0.0f, -1.0f, 0.0f), engine::ForceMode::Impulse);
  }
}

void Coin::LerpToAndDestroy(glm::vec3 position, float time) {
  if (!_flying) {
    _flying = true;
    CoinManager::CoinEnteredFlight();
  }
  // The flight places the coin every frame: a body the physics no longer integrates (a
  // falling one's velocity grew under gravity all the way to the counter).
  if (engine::Rigidbody* body = rb.get()) body->SetIsKinematic(true);
  if (engine::Collider* collider = coll.get()) collider->SetEnabled(false);
  StartCoroutine(LerpAndDestroy(position, time));
}

engine::Routine Coin::LerpAndDestroy(glm::vec3 target, float time) {
  float elapsed = 0.0f;
  engine::Transform* t = transform();
  const glm::vec3 start = t->position();
  const glm::quat startRotation = t->rotation();
  const glm::vec3 startScale = t->localScale();
  glm::quat endRotation = engine::Random::rotationUniform();
  if (glm::dot(startRotation, endRotation) < 0.0f) endRotation = -endRotation;  // the shorter way round
  while (elapsed < time) {
    elapsed += engine::Time::deltaTime();
    const float along = elapsed / time;
    const float c = std::clamp(along, 0.0f, 1.0f);
    t->SetPosition(start + (target - start) * c);
    t->SetRotation(glm::normalize(startRotation * (1.0f - c) + endRotation * c));
    t->SetLocalScale(startScale * scaleCurve.Evaluate(along));
    co_await engine::NextFrame{};
  }
  Arrive();
}

void Coin::Arrive() {
  CoinManager::totalCoinsNumber = Tarnkit::AddCoinsSaturated(CoinManager::totalCoinsNumber, value);
  if (CurrencyHUD* hud = CurrencyHUD::Instance()) hud->SetTotal(CoinManager::totalCoinsNumber);
  Tarnkit::Haptic::HapticManager::CallHaptic(Tarnkit::Haptic::HapticTypes::LightImpact);
  // Thirty coins land within half a second: one chime per kArrivalSoundGap keeps the rain
  // a rattle instead of a pile-up that clips.
  static double lastChime = -1.0;
  const double now = engine::Time::unscaledTime();
  if (lastChime < 0.0 || now - lastChime >= kArrivalSoundGap || now < lastChime) {
    lastChime = now;
    Tarnkit::SoundManager::PlaySoundEffect(Tarnkit::Feedback::Sounds::kCoinArrival);
  }
  _flying = false;
  CoinManager::CoinLeftFlight();
  engine::Destroy(gameObject());
}
