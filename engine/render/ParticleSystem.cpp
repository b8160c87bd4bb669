#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
uint32_t NextSeed() {
  static uint32_t next = 0x9e3779b9u;
  next = next * 1664525u + 1013904223u;
  return next | 1u;
}
}  // namespace

std::vector<ParticleSystem*>& ParticleSystem::Registry() {
  static std::vector<ParticleSystem*> systems;
  return systems;
}

ParticleSystem::~ParticleSystem() {
  if (_registered) std::erase(Registry(), this);
}

void ParticleSystem::Awake() {
  if (!_registered) Registry().push_back(this);
  _registered = true;
  _rng = randomSeed ? randomSeed : NextSeed();
}

// Played on the first frame rather than on waking, so that code configuring the system
// right after AddComponent (or stopping it on creation) is honoured.
void ParticleSystem::Start() {
  if (playOnAwake && !_controlled) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Play() {
  _controlled = true;
  if (_playing) return;
  _playing = true;
  _cycleTime = 0.0f;
  _emitCarry = 0.0f;
  // Bursts at time 0 go out at once, as a player expects from a hit effect.
  for (const ParticleBurst& b : bursts) {
    if (b.time <= 0.0f) Emit(b.count);
  }
}

void ParticleSystem::Stop() {
  _controlled = true;
  _playing = false;
}

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::Emit(int count) {
  if (_rng == 0) _rng = randomSeed ? randomSeed : NextSeed();
  for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) EmitOne();
}

float ParticleSystem::Random01() {
  // xorshift32: cheap, and the same sequence for the same seed.
  _rng ^= _rng << 13;
  _rng ^= _rng >> 17;
  _rng ^= _rng << 5;
  return static_cast<float>(_rng >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::EmitOne() {
  // A uniform direction on the unit sphere, or on the cone's cap around local +Z: z is
  // uniform over the allowed range, the angle around Z uniform over a full turn.
  float z;
  if (shape == ParticleShape::Sphere) {
    z = Random01() * 2.0f - 1.0f;
  } else {
    const float cosMax = std::cos(glm::radians(std::clamp(shapeAngle, 0.0f, 180.0f)));
    z = 1.0f - Random01() * (1.0f - cosMax);
  }
  const float phi = Random01() * glm::two_pi<float>();
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  glm::vec3 dir(r * std::cos(phi), r * std::sin(phi), z);
  glm::vec3 offset = dir * (shapeRadius * Random01());
  Particle p{};
  if (simulateInWorldSpace && gameObject()) {
    const Transform* t = transform();
    dir = t->rotation() * dir;
    offset = t->rotation() * offset;
    p.position = t->position() + offset;
  } else {
    p.position = offset;
  }
  p.velocity = dir * startSpeed;
  p.age = 0.0f;
  p.lifetime = std::max(startLifetime, 1e-3f);
  _particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  // Age and move what is in flight.
  const glm::vec3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
  for (Particle& p : _particles) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!_playing) return;

  // Emission over this step, bursts crossing into it, and the end of a cycle.
  float remaining = dt;
  while (remaining > 0.0f && _playing) {
    const float step = std::min(remaining, std::max(duration - _cycleTime, 0.0f));
    const float from = _cycleTime;
    const float to = _cycleTime + step;
    _emitCarry += emissionRate * step;
    const int n = static_cast<int>(_emitCarry);
    _emitCarry -= static_cast<float>(n);
    Emit(n);
    for (const ParticleBurst& b : bursts) {
      if (b.time > from && b.time <= to) Emit(b.count);
    }
    _cycleTime = to;
    remaining -= step;
    if (_cycleTime >= duration) {
      if (!looping) {
        _playing = false;
        break;
      }
      _cycleTime = 0.0f;
      for (const ParticleBurst& b : bursts) {
        if (b.time <= 0.0f) Emit(b.count);
      }
      if (step <= 0.0f && duration <= 0.0f) break;  // a zero-length loop would spin
    }
  }
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (simulateInWorldSpace || !gameObject()) return p.position;
  return transform()->TransformPoint(p.position);
}

}  // namespace engine
