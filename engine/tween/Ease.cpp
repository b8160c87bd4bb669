/*
 * Turns a tween's progress into an eased fraction with a formula per easing, and maps easings to
 * names and back. EvaluateEase keeps no state: it reworks its own copies of t and s, leaning on
 * OutBounce and ElasticPhase for the longer shapes. The name table is indexed by the enum's
 * numeric value, so both must keep the same order.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas of equal steepness. As 7.5625 is 2.75 squared, the first reaches 1 at t = 1/2.75;
// the later ones start and end at 1 around dips to 0.75, 0.9375 and 0.984375. At t = 0.5 the
// second gives about 0.016 + 0.75 = 0.766.
float OutBounce(float t) {
  if (t < 1.0f / 2.75f) return 7.5625f * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// The Elastic easings as the common libraries write them: an amplitude below 1 is raised
// to 1 (and the phase taken as a quarter period).
float ElasticPhase(float& amplitude, float period) {
  // The raised amplitude goes back through the reference, so the caller's formula scales by it
  // too. It also keeps the argument of asin at most 1.
  if (amplitude < 1.0f) {
    amplitude = 1.0f;
    return period / 4.0f;
  }
  return period / kTwoPi * std::asin(1.0f / amplitude);
}

constexpr std::array<std::string_view, 32> kNames = {
    "Unset",     "Linear",    "InSine",     "OutSine",   "InOutSine",  "InQuad",    "OutQuad",
    "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart",
    "InQuint",   "OutQuint",  "InOutQuint", "InExpo",    "OutExpo",    "InOutExpo", "InCirc",
    "OutCirc",   "InOutCirc", "InElastic",  "OutElastic", "InOutElastic", "InBack", "OutBack",
    "InOutBack", "InBounce",  "OutBounce",  "InOutBounce"};
// Catches a missing or extra name, but not two names swapped.
static_assert(kNames.size() == static_cast<size_t>(Ease::InOutBounce) + 1, "one name per easing");

}  // namespace

float EvaluateEase(Ease ease, float t, float s, float period) {
  // Replaced before the switch, so the Unset label below is never reached.
  if (ease == Ease::Unset) ease = kDefaultEase;
  switch (ease) {
    case Ease::Unset:
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2.0f);
    case Ease::InOutQuad:
      // Doubling t gives each half its own unit range, and the halves meet at 0.5. For t = 0.75:
      // 1.5, then 0.5, then -0.5 × (-0.75 - 1) = 0.875.
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t;
      t -= 1.0f;
      return -0.5f * (t * (t - 2.0f) - 1.0f);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: t -= 1.0f; return t * t * t + 1.0f;
    case Ease::InOutCubic:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t * t;
      t -= 2.0f;
      return 0.5f * (t * t * t + 2.0f);
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: t -= 1.0f; return -(t * t * t * t - 1.0f);
    case Ease::InOutQuart:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t * t * t;
      t -= 2.0f;
      return -0.5f * (t * t * t * t - 2.0f);
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: t -= 1.0f; return t * t * t * t * t + 1.0f;
    case Ease::InOutQuint:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t * t * t * t;
      t -= 2.0f;
      return 0.5f * (t * t * t * t * t + 2.0f);
    // 2^-10 is about 0.001, not 0, so the Expo easings return their inexact ends separately.
    case Ease::InExpo: return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo: return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
      return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (t - 1.0f)));
    // A t above 1 would put a negative number under the root and give NaN.
    case Ease::InCirc: return -(std::sqrt(1.0f - t * t) - 1.0f);
    case Ease::OutCirc: t -= 1.0f; return std::sqrt(1.0f - t * t);
    case Ease::InOutCirc:
      t *= 2.0f;
      if (t < 1.0f) return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
      t -= 2.0f;
      return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);
    case Ease::InElastic: {
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      const float p = period > 0.0f ? period : 0.3f;
      const float phase = ElasticPhase(s, p);
      // Now t runs from -1 to 0. At 0 the phase makes the sine -1/s, so the curve arrives at 1.
      t -= 1.0f;
      return -(s * std::pow(2.0f, 10.0f * t) * std::sin((t - phase) * kTwoPi / p));
    }
    case Ease::OutElastic: {
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      const float p = period > 0.0f ? period : 0.3f;
      const float phase = ElasticPhase(s, p);
      return s * std::pow(2.0f, -10.0f * t) * std::sin((t - phase) * kTwoPi / p) + 1.0f;
    }
    case Ease::InOutElastic: {
      if (t == 0.0f) return 0.0f;
      t *= 2.0f;
      if (t == 2.0f) return 1.0f;
      const float p = period > 0.0f ? period : 0.3f * 1.5f;
      const float phase = ElasticPhase(s, p);
      if (t < 1.0f) {
        t -= 1.0f;
        return -0.5f * (s * std::pow(2.0f, 10.0f * t) * std::sin((t - phase) * kTwoPi / p));
      }
      t -= 1.0f;
      return s * std::pow(2.0f, -10.0f * t) * std::sin((t - phase) * kTwoPi / p) * 0.5f + 1.0f;
    }
    // Dips below 0 first: with s = 1.70158, t = 0.5 gives 0.25 × (1.35079 - 1.70158), about
    // -0.088.
    case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: t -= 1.0f; return t * t * ((s + 1.0f) * t + s) + 1.0f;
    case Ease::InOutBack: {
      const float s2 = s * 1.525f;
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * (t * t * ((s2 + 1.0f) * t - s2));
      t -= 2.0f;
      return 0.5f * (t * t * ((s2 + 1.0f) * t + s2) + 2.0f);
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      // InBounce, then OutBounce, each at half time and height: t = 0.25 gives (1 - 0.766) / 2,
      // about 0.117.
      if (t < 0.5f) return (1.0f - OutBounce(1.0f - t * 2.0f)) * 0.5f;
      return OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
  }
  // A value cast from outside the enum matches no case and eases linearly.
  return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
  // Starts past index 0, so the name "Unset" finds nothing.
  for (size_t i = 1; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

std::string_view EaseName(Ease ease) {
  const auto i = static_cast<size_t>(ease);
  return i < kNames.size() ? kNames[i] : std::string_view("Unset");
}

}  // namespace engine
