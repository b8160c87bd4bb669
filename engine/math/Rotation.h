// Rotations in the game's conventions: X right, Y up, Z forward (left-handed), Euler angles
// in degrees applied Z first, then X, then Y (roll, pitch, yaw).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};

/// The rotation that looks along `forward` with `up` as near to the local Y as it can be.
/// A zero `forward` gives the identity; `forward` parallel to `up` picks another up.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = kUp);

/// Euler angles in degrees to a rotation: about Z, then X, then Y.
glm::quat EulerToQuat(glm::vec3 degrees);
/// A rotation to Euler angles in degrees, each in [0, 360).
glm::vec3 QuatToEuler(glm::quat q);

/// The angle between two rotations, degrees.
float AngleBetween(glm::quat a, glm::quat b);

/// Spherical interpolation along the shorter arc; t clamped to [0, 1]. Result normalised.
glm::quat Slerp(glm::quat a, glm::quat b, float t);
/// As Slerp, for any t (beyond 1 it keeps turning the same way).
glm::quat SlerpUnclamped(glm::quat a, glm::quat b, float t);
/// Normalised linear interpolation along the shorter arc: cheaper than Slerp, not uniform
/// in angle; t clamped to [0, 1].
glm::quat Lerp(glm::quat a, glm::quat b, float t);

/// `from` turned towards `to` by at most `maxDegrees` (reaches `to` exactly when near).
glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegrees);

/// A rotation drawn uniformly over all rotations from three independent uniform numbers in
/// [0, 1] (values outside are clamped).
glm::quat RandomRotation(float u1, float u2, float u3);
/// The same, drawing the three numbers from `uniform01()` (any callable returning a float
/// in [0, 1]), so the caller picks the generator.
template <class F>
glm::quat RandomRotation(F&& uniform01) {
  const float u1 = uniform01();
  const float u2 = uniform01();
  const float u3 = uniform01();
  return RandomRotation(u1, u2, u3);
}

}  // namespace engine
