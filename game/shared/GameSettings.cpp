/*
 * Turns the settings JSON into a GameSettings through one routine, Read, which both Load and Parse
 * feed. A wrong type or an unknown key throws AssetError, while an absent field keeps its initial
 * value. LoadOrDefaults catches that error and returns a whole default record, not a partly read
 * one.
 */
#include "game/shared/GameSettings.h"

#include <array>
#include <utility>

#include "game/shared/JsonAsset.h"

namespace Tarnkit {

namespace {

// Serves both directions, name to value in ReadTuto and value to name in TutoName. A value without
// a row here cannot be loaded and is named "None".
constexpr std::array<std::pair<eTutoOnScreen, const char*>, 5> kTutoNames{{
    {eTutoOnScreen::None, "None"},
    {eTutoOnScreen::TapSwerve, "TapSwerve"},
    {eTutoOnScreen::TapHold, "TapHold"},
    {eTutoOnScreen::TapSlide, "TapSlide"},
    {eTutoOnScreen::VirtualStickTuto, "VirtualStickTuto"},
}};

eTutoOnScreen ReadTuto(const JsonReader& field) {
  // Built before the checks so that both failures below can quote the accepted names.
  std::string names;
  for (const auto& [value, name] : kTutoNames) {
    names += names.empty() ? "" : ", ";
    names += name;
  }
  if (!field.value().is_string()) field.Fail("one of " + names);
  const std::string s = field.String();
  for (const auto& [value, name] : kTutoNames) {
    if (s == name) return value;
  }
  field.Fail("one of " + names);
}

GameSettings Read(const JsonReader& root) {
  // Must come first: ExpectOnlyFields and the BoolOr calls let a non-object through, so an array
  // would otherwise read as all defaults. Load depends on this, since ParseFile accepts any JSON
  // value.
  if (!root.value().is_object()) root.Fail("an object");
  root.ExpectOnlyFields({"showVirtualStick", "tutoOnStartScreen", "disableTapToPlayText", "forceFpsCamera",
                         "showTikTokUI", "neutralCommentInContinue"},
                        "the game settings");
  GameSettings s;
  s.showVirtualStick = root.BoolOr("showVirtualStick", s.showVirtualStick);
  if (root.Has("tutoOnStartScreen")) s.tutoOnStartScreen = ReadTuto(root.Field("tutoOnStartScreen"));
  s.disableTapToPlayText = root.BoolOr("disableTapToPlayText", s.disableTapToPlayText);
  s.forceFpsCamera = root.BoolOr("forceFpsCamera", s.forceFpsCamera);
  s.showTikTokUI = root.BoolOr("showTikTokUI", s.showTikTokUI);
  s.neutralCommentInContinue = root.BoolOr("neutralCommentInContinue", s.neutralCommentInContinue);
  return s;
}

}  // namespace

GameSettings GameSettings::Load(const std::string& path) {
  const nlohmann::json doc = JsonReader::ParseFile(path);
  return Read(JsonReader(doc, path));
}

GameSettings GameSettings::Parse(const std::string& jsonText, const std::string& fileName) {
  const nlohmann::json doc = JsonReader::ParseObject(jsonText, fileName);
  return Read(JsonReader(doc, fileName));
}

GameSettings GameSettings::LoadOrDefaults(const std::string& path, std::string* error) {
  if (error) error->clear();
  try {
    return Load(path);
  } catch (const AssetError& e) {
    if (error) *error = e.what();
    return GameSettings{};
  }
}

const char* GameSettings::TutoName(eTutoOnScreen tuto) {
  for (const auto& [value, name] : kTutoNames) {
    if (value == tuto) return name;
  }
  return "None";
}

}  // namespace Tarnkit
