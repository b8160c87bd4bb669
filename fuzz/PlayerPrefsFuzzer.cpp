// prefs.json: reading any file loses nothing (a damaged one is moved aside byte for byte),
// and what was read is saved and read back the same, the second save writing the same text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "fuzz/FuzzCheck.h"

namespace {

using engine::PlayerPrefs;

struct Values {
  int i;
  float f;
  std::string s;
  bool operator==(const Values& o) const {
    return i == o.i && std::memcmp(&f, &o.f, sizeof f) == 0 && s == o.s;
  }
};

// What the game would read under each key, with defaults no file holds.
std::vector<Values> Read(const std::vector<std::string>& keys) {
  std::vector<Values> out;
  for (const std::string& k : keys) {
    out.push_back({PlayerPrefs::GetInt(k, -7), PlayerPrefs::GetFloat(k, -7.5f), PlayerPrefs::GetString(k, "\x01")});
  }
  return out;
}

// The keys the file names, found without the reader under test (none when it is no object).
std::vector<std::string> KeysOf(const std::string& text) {
  std::vector<std::string> keys;
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_object()) {
    for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    engine::Application::SetDataDirectory(fuzz::ScratchDirectory().string());
    return true;
  }();
  (void)ready;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path file = PlayerPrefs::filePath();
  const std::filesystem::path setAside = file.string() + ".bad";
  std::filesystem::remove(setAside);
  fuzz::WriteFile(file, input);
  PlayerPrefs::Reload();
  PlayerPrefs::HasKey("");  // reads the file

  if (!std::filesystem::exists(file)) {
    FUZZ_CHECK(fuzz::ReadFile(setAside) == input, "a damaged file was not kept whole");
    return 0;
  }
  FUZZ_CHECK(fuzz::ReadFile(file) == input, "reading changed the file");
  const std::vector<std::string> keys = KeysOf(input);
  const std::vector<Values> read = Read(keys);
  FUZZ_CHECK(PlayerPrefs::Save(), "the read values could not be saved");
  const std::string saved = fuzz::ReadFile(file);
  PlayerPrefs::Reload();
  FUZZ_CHECK(Read(keys) == read, "values read back differ; saved:\n%.500s", saved.c_str());
  FUZZ_CHECK(!std::filesystem::exists(setAside), "the saved file was refused:\n%.500s", saved.c_str());
  FUZZ_CHECK(PlayerPrefs::Save() && fuzz::ReadFile(file) == saved, "a second save wrote other text");
  return 0;
}
