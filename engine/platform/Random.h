// The game's one random number generator: seedable, so a headless run with the same seed
// is the same run. Values come from std::mt19937, whose sequence the C++ standard fixes,
// through our own mappings (not std::uniform_*_distribution, which differ between
// standard libraries), so a seed gives the same game on every platform.
#pragma once

#include <cstdint>
#include <random>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Random {
 public:
  /// The seed in force until InitState is called.
  static constexpr std::uint32_t kDefaultSeed = 5489u;

  /// Restarts the sequence from `seed` (the --seed flag).
  static void InitState(std::uint32_t seed) { _engine.seed(seed); }

  /// An integer in [min, max): max is never returned. Returns min when max <= min.
  static int Range(int min, int max);
  /// A float in [min, max], both ends included (in either order of the arguments).
  static float Range(float min, float max);
  /// A float in [0, 1], both ends included.
  static float value();
  /// A point inside or on the sphere of radius 1, uniformly spread over its volume.
  static glm::vec3 insideUnitSphere();
  /// A point on the sphere of radius 1, uniformly spread over its surface.
  static glm::vec3 onUnitSphere();
  /// A point inside or on the circle of radius 1, uniformly spread over its area.
  static glm::vec2 insideUnitCircle();
  /// A rotation drawn uniformly from all rotations.
  static glm::quat rotationUniform();

  /// The generator itself, for std::shuffle and the like; it advances the same sequence.
  static std::mt19937& generator() { return _engine; }

 private:
  static inline std::mt19937 _engine{kDefaultSeed};
};

}  // namespace engine
