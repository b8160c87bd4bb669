// A simple CPU particle effect: bursts and a steady rate of particles that fly, fall under
// gravity and fade, drawn as camera-facing quads. Simulated on scaled game time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Image2D.h"

namespace engine {

/// Emitted at the given time of each cycle.
struct ParticleBurst {
  float time = 0.0f;  ///< seconds into the cycle
  int count = 10;
};

enum class ParticleShape { Cone, Sphere };

class ParticleSystem : public Behaviour {
 public:
  // What changes in flight; its colour and size follow from its age (ColorOf, SizeOf), worked
  // out when drawn rather than at every step of a game that may draw nothing.
  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
    float lifetime;
  };

  ~ParticleSystem() override;
  static const std::vector<ParticleSystem*>& all() { return Registry(); }

  // --- Settings
  float duration = 1.0f;        ///< seconds in one cycle
  bool looping = true;
  bool playOnAwake = true;      ///< plays from its first frame unless Play/Stop came first
  float startLifetime = 1.0f;   ///< seconds
  float startSpeed = 3.0f;      ///< world units per second
  float startSize = 0.3f;       ///< world units
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};  ///< reached at the end of each particle's life
  float endSizeFactor = 1.0f;   ///< size at the end of life, times the start size
  float gravityModifier = 0.0f; ///< times 9.81 units/s² downwards
  float emissionRate = 10.0f;   ///< particles per second while playing
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25.0f;     ///< cone half-angle around the forward axis, degrees
  float shapeRadius = 0.0f;     ///< emitted from a disc/sphere of this radius
  int maxParticles = 1000;
  bool simulateInWorldSpace = true;  ///< false: particles move with the transform
  const Image2D* texture = nullptr;  ///< null: a soft round dot
  uint32_t randomSeed = 0;      ///< 0: a different seed per system, fixed for the process

  // --- Control
  /// Starts (or resumes) emitting from the start of a cycle; no effect while playing.
  void Play();
  /// Stops emitting; particles in flight live out their lifetimes.
  void Stop();
  /// Removes every particle in flight (playing goes on).
  void Clear();
  /// Emits `count` particles at once, playing or not.
  void Emit(int count);
  bool isPlaying() const { return _playing; }
  /// True while playing or while particles are in flight.
  bool isAlive() const { return _playing || !_particles.empty(); }
  int particleCount() const { return static_cast<int>(_particles.size()); }
  const std::vector<Particle>& particles() const { return _particles; }
  /// Seconds into the current cycle.
  float time() const { return _cycleTime; }

  /// Advances by `dt` seconds (Update does it with the scaled frame time).
  void Simulate(float dt);
  /// Where a particle is drawn, world space (adds the transform when simulating locally).
  glm::vec3 WorldPosition(const Particle& p) const;
  /// Its colour and size at its age: from the start values to the end ones over its life.
  glm::vec4 ColorOf(const Particle& p) const { return glm::mix(startColor, endColor, LifeShare(p)); }
  float SizeOf(const Particle& p) const { return startSize * (1.0f + (endSizeFactor - 1.0f) * LifeShare(p)); }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  static std::vector<ParticleSystem*>& Registry();
  static float LifeShare(const Particle& p) { return std::clamp(p.age / p.lifetime, 0.0f, 1.0f); }
  void EmitOne();
  float Random01();

  std::vector<Particle> _particles;
  bool _playing = false;
  bool _registered = false;
  bool _controlled = false;  // Play or Stop was called: playOnAwake no longer applies
  float _cycleTime = 0.0f;
  float _emitCarry = 0.0f;  // fractional particles owed by the rate
  uint32_t _rng = 0;
};

}  // namespace engine
