/*
 * Appends tracks and events to a clip; the reference AddTrack returns may dangle once another
 * track is added, as the vector can reallocate.
 */
#include "engine/animation/AnimationClip.h"

namespace engine {

AnimationTrack& AnimationClip::AddTrack(std::string path, TrackProperty property) {
  tracks.push_back(AnimationTrack{std::move(path), property, {}, {}, {}});
  return tracks.back();
}

void AnimationClip::AddEvent(float time, std::string eventName, std::function<void(Animator&)> callback) {
  events.push_back(AnimationEvent{time, std::move(eventName), std::move(callback)});
}

}  // namespace engine
