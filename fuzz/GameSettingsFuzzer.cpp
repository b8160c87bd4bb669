// game_settings.json: what GameSettings::LoadOrDefaults reads holds only known tutorials,
// reads the same from the file and from its text, and comes back equal from a canonical
// dump of itself; a refused file leaves every default and the message names the file and,
// for a JSON object, the offending field.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzCheck.h"
#include "game/shared/GameSettings.h"
#include "game/shared/JsonAsset.h"

namespace {

using Tarnkit::eTutoOnScreen;
using Tarnkit::GameSettings;

bool Same(const GameSettings& a, const GameSettings& b) {
  return a.showVirtualStick == b.showVirtualStick && a.tutoOnStartScreen == b.tutoOnStartScreen &&
         a.disableTapToPlayText == b.disableTapToPlayText && a.forceFpsCamera == b.forceFpsCamera &&
         a.showTikTokUI == b.showTikTokUI && a.neutralCommentInContinue == b.neutralCommentInContinue;
}

bool IsKnownTuto(eTutoOnScreen t) {
  for (eTutoOnScreen known : {eTutoOnScreen::None, eTutoOnScreen::TapSwerve, eTutoOnScreen::TapHold,
                              eTutoOnScreen::TapSlide, eTutoOnScreen::VirtualStickTuto}) {
    if (t == known) return true;
  }
  return false;
}

// The record written out as the asset would hold it, every field named.
std::string CanonicalDump(const GameSettings& s) {
  return nlohmann::json{{"showVirtualStick", s.showVirtualStick},
                        {"tutoOnStartScreen", GameSettings::TutoName(s.tutoOnStartScreen)},
                        {"disableTapToPlayText", s.disableTapToPlayText},
                        {"forceFpsCamera", s.forceFpsCamera},
                        {"showTikTokUI", s.showTikTokUI},
                        {"neutralCommentInContinue", s.neutralCommentInContinue}}
      .dump();
}

// A refusal of an object names one of its keys right after the file: the field at fault
// (keys too long or odd to quote whole are named by an escaped excerpt).
bool NamesAField(const nlohmann::json& doc, const std::string& message, const std::string& file) {
  for (const auto& item : doc.items()) {
    if (message.rfind(file + ": " + JsonReader::KeyName(item.key()) + ":", 0) == 0) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = (fuzz::ScratchDirectory() / "game_settings.json").string();
  const std::string text(reinterpret_cast<const char*>(data), size);
  fuzz::WriteFile(path, text);

  std::string error = "not cleared";
  const GameSettings loaded = GameSettings::LoadOrDefaults(path, &error);

  // The text reader must agree with the file reader.
  bool parsed = true;
  GameSettings fromText;
  try {
    fromText = GameSettings::Parse(text, path);
  } catch (const AssetError&) {
    parsed = false;
  }
  FUZZ_CHECK(parsed == error.empty(), "file and text readers disagree: %.300s", error.c_str());

  if (!error.empty()) {
    FUZZ_CHECK(Same(loaded, GameSettings{}), "a refused file changed a default");
    FUZZ_CHECK(fuzz::IsGoodMessage(error, path), "message: %.300s", error.c_str());
    // Only JSON objects have fields to name; other refusals need only the file.
    nlohmann::json doc;
    try {
      doc = JsonReader::ParseText(text, path);
    } catch (const AssetError&) {
      return 0;
    }
    if (doc.is_object() && !doc.empty()) {
      FUZZ_CHECK(NamesAField(doc, error, path), "the message names no field: %.300s", error.c_str());
    }
    return 0;
  }

  FUZZ_CHECK(IsKnownTuto(loaded.tutoOnStartScreen), "tutorial %d", static_cast<int>(loaded.tutoOnStartScreen));
  FUZZ_CHECK(Same(loaded, fromText), "the file and its text read differently");
  const std::string dump = CanonicalDump(loaded);
  GameSettings again;
  try {
    again = GameSettings::Parse(dump, "dump");
  } catch (const AssetError& e) {
    FUZZ_CHECK(false, "its own dump was refused: %.300s", e.what());
  }
  FUZZ_CHECK(Same(loaded, again), "read back differently from %s", dump.c_str());
  FUZZ_CHECK(CanonicalDump(again) == dump, "a second dump differs from %s", dump.c_str());
  return 0;
}
