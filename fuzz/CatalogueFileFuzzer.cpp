// Catalogues: whatever CatalogueFile::Load accepts names only plain files inside the
// levels folder with a reward in range, and whatever it refuses is refused with a message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "game/levels/CatalogueFile.h"
#include "game/shared/JsonAsset.h"

namespace {

const std::string kFile = "fuzz-catalogue.json";

const std::string& FilePath() {
  static const std::string path = (fuzz::ScratchDirectory() / kFile).string();
  return path;
}

void CheckEntry(const Tarnkit::CatalogueFile::Entry& e) {
  using LT = Tarnkit::LevelSettings::LevelType;
  FUZZ_CHECK(e.coinsReward >= 0 && e.coinsReward <= Tarnkit::CatalogueFile::kMaxCoinsReward, "reward %d",
             e.coinsReward);
  if (!e.problem.empty()) {
    // An entry that does not read keeps its place with a message and names no file.
    FUZZ_CHECK(e.levelFile.empty(), "unreadable entry names '%s'", e.levelFile.c_str());
    FUZZ_CHECK(fuzz::IsGoodMessage(e.problem, FilePath()), "message: %.300s", e.problem.c_str());
    return;
  }
  FUZZ_CHECK(!e.levelFile.empty() && e.levelFile.find('/') == std::string::npos &&
                 e.levelFile.find("..") == std::string::npos,
             "level file '%s' outside the levels folder", e.levelFile.c_str());
  FUZZ_CHECK(e.type == LT::Normal || e.type == LT::Bonus || e.type == LT::Boss, "type %d", static_cast<int>(e.type));
}

bool KnownProgression(Tarnkit::LevelSettings::LevelProgressionType t) {
  using PT = Tarnkit::LevelSettings::LevelProgressionType;
  return t == PT::None || t == PT::Bar || t == PT::Step;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Through the file, as the game reads catalogues.
  const std::string& path = FilePath();
  fuzz::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  Tarnkit::CatalogueFile c;
  try {
    c = Tarnkit::CatalogueFile::Load(path);
  } catch (const AssetError& e) {
    FUZZ_CHECK(fuzz::IsGoodMessage(e.what(), path), "message: %.300s", e.what());
    return 0;
  }
  FUZZ_CHECK(c.file == path, "file '%s'", c.file.c_str());
  FUZZ_CHECK(KnownProgression(c.onStartScreen) && KnownProgression(c.onGameplay), "progression type");
  for (const auto& e : c.simpleLevels) CheckEntry(e);
  for (const auto& world : c.worldLevels) {
    for (const auto& e : world) CheckEntry(e);
  }
  return 0;
}
