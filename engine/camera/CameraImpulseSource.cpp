/*
 * Builds an impulse from the component's fields as they are at the call, stamps it with the
 * current game time and adds it to the engine's CameraImpulses, so later field changes leave it
 * alone.
 */
#include "engine/camera/CameraImpulseSource.h"

#include <cstdio>

#include "engine/camera/CameraImpulses.h"
#include "engine/core/Engine.h"
#include "engine/time/Time.h"

namespace engine {

void CameraImpulseSource::GenerateImpulse() { GenerateImpulse(defaultVelocity); }

void CameraImpulseSource::GenerateImpulse(glm::vec3 velocity) {
  Engine* engine = Engine::Current();
  if (!engine) {
    std::fprintf(stderr, "CameraImpulseSource: no engine; impulse ignored\n");
    return;
  }
  CameraImpulse impulse;
  // With the default fields, (0, -1, 0) x 0.25 starts with a swing of 0.25 units downwards.
  impulse.velocity = velocity * strength;
  impulse.startTime = Time::time();
  impulse.duration = duration;
  impulse.frequency = frequency;
  engine->GetSubsystem<CameraImpulses>().Add(impulse);
}

}  // namespace engine
