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

}  // namespace engine
