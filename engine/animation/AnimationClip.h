// A clip of transform motion: keyed local position, rotation or scale of named children.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"

namespace engine {

class Animator;

/// Which local transform channel a track drives.
enum class TrackProperty { Position, Rotation, Scale };

/// Three curves (x, y, z) on one channel of the transform at `path`, a '/'-separated chain
/// of child names below the animator's object ("" is the animator's object itself).
/// Rotation curves are Euler angles in degrees. An empty curve leaves that axis at the
/// value the transform had when the animator first bound it (its rest pose).
struct AnimationTrack {
  std::string path;
  TrackProperty property = TrackProperty::Position;
  AnimationCurve x, y, z;
};

/// A callback at a time (seconds) of a clip. On a looping clip it fires once on every pass
/// that reaches its time, also when one frame step jumps over it; never twice in one pass.
struct AnimationEvent {
  float time = 0.0f;
  std::string name;                        ///< for messages and tests
  std::function<void(Animator&)> callback;  ///< gets the animator that plays the clip
};

/// Motion over `length` seconds (curve times are seconds, 0..length). A looping clip
/// starts over at its end; a non-looping one holds its last pose.
struct AnimationClip {
  std::string name;
  float length = 1.0f;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;

  /// Adds a track; returns it for filling in.
  AnimationTrack& AddTrack(std::string path, TrackProperty property);
  /// Adds an event at `time` seconds.
  void AddEvent(float time, std::string name, std::function<void(Animator&)> callback);
};

}  // namespace engine
