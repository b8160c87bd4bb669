/*
 * Holds the running impulses and works out their summed offset on request. Add refuses durations
 * and velocities that would break the sum or never expire; OffsetAt drops the finished impulses
 * and adds up Evaluate for the rest. That drop is permanent, so asking for an earlier time
 * afterwards misses the impulses already erased.
 */
#include "engine/camera/CameraImpulses.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

void CameraImpulses::Add(const CameraImpulse& impulse) {
  // The negated comparison also catches NaN. An infinite duration would never meet the expiry test
  // in OffsetAt.
  if (!(impulse.duration > 0.0f) || !std::isfinite(impulse.duration)) {
    std::fprintf(stderr, "CameraImpulses: an impulse needs a positive duration (got %g); ignored\n",
                 static_cast<double>(impulse.duration));
    return;
  }
  if (!std::isfinite(impulse.velocity.x) || !std::isfinite(impulse.velocity.y) ||
      !std::isfinite(impulse.velocity.z)) {
    std::fprintf(stderr, "CameraImpulses: an impulse velocity is not finite; ignored\n");
    return;
  }
  _impulses.push_back(impulse);
}

glm::vec3 CameraImpulses::Evaluate(const CameraImpulse& impulse, double t) {
  if (t < 0.0 || t >= static_cast<double>(impulse.duration)) return glm::vec3(0.0f);
  // A cosine so the camera jumps at once, under a quadratic envelope so the shake fades
  // smoothly to nothing at the end.
  const double u = t / static_cast<double>(impulse.duration);
  // For a duration of 0.25 s and 8 swings a second, t = 0.0625 gives u = 0.25, an envelope of
  // 0.5625 and a cosine of -1: the offset is -0.5625 x velocity.
  const double envelope = (1.0 - u) * (1.0 - u);
  const double wave = std::cos(2.0 * 3.14159265358979323846 * static_cast<double>(impulse.frequency) * t);
  return impulse.velocity * static_cast<float>(envelope * wave);
}

glm::vec3 CameraImpulses::OffsetAt(double time) {
  std::erase_if(_impulses, [time](const CameraImpulse& i) {
    // The same boundary as in Evaluate, so an impulse is erased only once it adds nothing. One
    // that starts later than `time` stays and counts as zero until then.
    return time - i.startTime >= static_cast<double>(i.duration);
  });
  glm::vec3 sum(0.0f);
  for (const CameraImpulse& i : _impulses) sum += Evaluate(i, time - i.startTime);
  return sum;
}

}  // namespace engine
