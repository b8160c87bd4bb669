/*
 * Turns a JSON style into a ButtonAnimations, from a file or from text already in memory. Both
 * ways end in Read, which starts from a default style and overwrites only the fields that are
 * present, handing the harder values to small helpers. A bad value makes the reader's Fail throw,
 * so a half-read style never reaches the caller. LoadOrDefaults alone catches that AssetError and
 * swaps it for a default style.
 */
#include "game/ui/ButtonAnimations.h"

#include <vector>

#include "game/shared/JsonAsset.h"

namespace {

// Fail does not return, which is why no value follows it. The name Unset is refused just like an
// unknown one, so a style never ends up without a real easing.
engine::Ease ReadEase(const JsonReader& field) {
  if (field.value().is_string()) {
    if (auto ease = engine::EaseFromName(field.String()); ease && *ease != engine::Ease::Unset) return *ease;
  }
  field.Fail("an easing name such as \"OutQuad\" or \"Linear\"");
}

// Keys keep the order of the file; nothing is sorted here. Time and value have no fallback, while
// tangents fall back to 0.
engine::AnimationCurve ReadCurve(const JsonReader& field) {
  std::vector<engine::Keyframe> keys;
  for (size_t i = 0; i < field.Size(); ++i) {
    const JsonReader key = field.Element(i);
    if (!key.value().is_object()) key.Fail("a key with a time and a value");
    engine::Keyframe k;
    k.time = key.Field("time").Float();
    k.value = key.Field("value").Float();
    k.inTangent = key.FloatOr("inTangent", 0.0f);
    k.outTangent = key.FloatOr("outTangent", 0.0f);
    keys.push_back(k);
  }
  return engine::AnimationCurve(std::move(keys));
}

// A missing key returns the fallback unchecked. The test is written as a negated >= so that NaN is
// refused too; 0 passes.
float NonNegative(const JsonReader& root, const std::string& key, float fallback) {
  if (!root.Has(key)) return fallback;
  const JsonReader field = root.Field(key);
  const float v = field.Float();
  if (!(v >= 0.0f)) field.Fail("a number of seconds, 0 or more");
  return v;
}

ButtonAnimations Read(const JsonReader& root) {
  if (!root.value().is_object()) root.Fail("an object");
  // A field added to the style must be named here as well as read below.
  root.ExpectOnlyFields({"animStrength", "inputAnim", "downAnimDuration", "scaleWay", "downEaseType",
                         "upAnimDuration", "upEaseType", "loopAnim", "loopCurve", "duration", "interval"},
                        "a button style");
  ButtonAnimations a;
  if (root.Has("animStrength")) {
    const JsonReader field = root.Field("animStrength");
    a.animStrength = field.Float();
    // The idle loop divides by it: zero or less has no meaning as a scale factor.
    if (!(a.animStrength > 0.0f)) field.Fail("a scale factor above 0");
  }
  a.inputAnim = root.BoolOr("inputAnim", a.inputAnim);
  a.downAnimDuration = NonNegative(root, "downAnimDuration", a.downAnimDuration);
  if (root.Has("scaleWay")) {
    const JsonReader field = root.Field("scaleWay");
    const std::string way = field.value().is_string() ? field.String() : "";
    // The match is exact, case included: "increase" is refused.
    if (way == "Increase") {
      a.scaleWay = ButtonAnimations::ScaleWay::Increase;
    } else if (way == "Decrease") {
      a.scaleWay = ButtonAnimations::ScaleWay::Decrease;
    } else {
      field.Fail("\"Increase\" or \"Decrease\"");
    }
  }
  if (root.Has("downEaseType")) a.downEaseType = ReadEase(root.Field("downEaseType"));
  a.upAnimDuration = NonNegative(root, "upAnimDuration", a.upAnimDuration);
  if (root.Has("upEaseType")) a.upEaseType = ReadEase(root.Field("upEaseType"));
  a.loopAnim = root.BoolOr("loopAnim", a.loopAnim);
  if (root.Has("loopCurve")) a.loopCurve = ReadCurve(root.Field("loopCurve"));
  a.duration = NonNegative(root, "duration", a.duration);
  a.interval = NonNegative(root, "interval", a.interval);
  return a;
}

}  // namespace

ButtonAnimations ButtonAnimations::Load(const std::string& path) {
  const nlohmann::json doc = JsonReader::ParseFile(path);
  return Read(JsonReader(doc, path));
}

ButtonAnimations ButtonAnimations::Parse(const std::string& jsonText, const std::string& fileName) {
  const nlohmann::json doc = JsonReader::ParseObject(jsonText, fileName);
  return Read(JsonReader(doc, fileName));
}

// The error is cleared first so that no earlier message survives a successful load. On failure the
// whole style is the default one, even if some fields were good.
ButtonAnimations ButtonAnimations::LoadOrDefaults(const std::string& path, std::string* error) {
  if (error) error->clear();
  try {
    return Load(path);
  } catch (const AssetError& e) {
    if (error) *error = e.what();
    return ButtonAnimations{};
  }
}
