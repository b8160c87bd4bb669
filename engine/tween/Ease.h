// Easing functions: the standard set of tweening libraries, by enum and by name.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

/// How a tween's progress maps to its value. `Unset` means the default (OutQuad).
enum class Ease : uint8_t {
  Unset,
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

/// The easing a tween uses when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
/// Default overshoot of the Back easings and amplitude of the Elastic ones.
inline constexpr float kDefaultEaseOvershoot = 1.70158f;

/// The eased fraction at `t` in [0, 1] (0 at 0 and 1 at 1, between them it may overshoot).
/// `overshootOrAmplitude` shapes Back (overshoot) and Elastic (amplitude; below 1 counts
/// as 1); `period` is the Elastic period as a fraction of the tween (0 takes 0.3).
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = kDefaultEaseOvershoot,
                   float period = 0.0f);

/// The easing with this exact name ("Linear", "OutQuad"…), or nothing.
std::optional<Ease> EaseFromName(std::string_view name);
/// The easing's name ("Unset" for the default marker).
std::string_view EaseName(Ease ease);

}  // namespace engine
