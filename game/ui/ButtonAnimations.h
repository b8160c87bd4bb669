// The look of a press-feedback button style, shared by every button of that style: how far
// and how fast a press scales it, and its idle breathing loop. Read from a JSON asset:
//
//   { "animStrength": 1.1, "inputAnim": true, "downAnimDuration": 0.1, "scaleWay": "Increase",
//     "downEaseType": "OutQuad", "upAnimDuration": 0.1, "upEaseType": "OutQuad",
//     "loopAnim": true, "duration": 1, "interval": 1,
//     "loopCurve": [ { "time": 0, "value": 0.476 }, { "time": 0.5, "value": 0.6 }, ... ] }
//
// Every field may be left out (it keeps its default); a key's tangents default to 0.
#pragma once

#include <string>

#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"

struct ButtonAnimations {
  enum class ScaleWay { Decrease = 0, Increase = 1 };

  float animStrength = 1.1f;  ///< scale factor of the press and of the idle loop
  bool inputAnim = true;      ///< play the press and release animations
  float downAnimDuration = 0.1f;
  ScaleWay scaleWay = ScaleWay::Increase;
  engine::Ease downEaseType = engine::Ease::OutQuad;
  float upAnimDuration = 0.1f;
  engine::Ease upEaseType = engine::Ease::OutQuad;
  bool loopAnim = true;  ///< kept with the style; the idle loop plays either way
  /// Eases the idle loop from rest/animStrength to rest×animStrength; the value
  /// 1/(animStrength+1) is the rest scale itself.
  engine::AnimationCurve loopCurve;
  float duration = 1.0f;  ///< seconds of one idle cycle
  float interval = 1.0f;  ///< seconds of pause before each idle cycle

  /// Reads the asset; throws AssetError naming the file and the field.
  static ButtonAnimations Load(const std::string& path);
  static ButtonAnimations Parse(const std::string& jsonText, const std::string& fileName);
  /// Load, but a bad or missing file keeps the defaults; the reason goes to `error`.
  static ButtonAnimations LoadOrDefaults(const std::string& path, std::string* error);
};
