#include "game/levels/CatalogueFile.h"

#include "game/shared/JsonAsset.h"

namespace Tarnkit {

namespace {

using PT = LevelSettings::LevelProgressionType;
using LT = LevelSettings::LevelType;

PT ReadProgression(const JsonReader& r, const std::string& key) {
  if (!r.Has(key)) return PT::None;
  const JsonReader f = r.Field(key);
  const std::string s = f.String();
  if (s == "None") return PT::None;
  if (s == "Bar") return PT::Bar;
  if (s == "Step") return PT::Step;
  f.Fail("\"None\", \"Bar\" or \"Step\"");
}

CatalogueFile::Entry ReadEntry(const JsonReader& r, int position) {
  CatalogueFile::Entry e;
  e.coinsReward = r.IntOr("coinsReward", CatalogueFile::DefaultCoinsReward(position), 0, CatalogueFile::kMaxCoinsReward);
  e.levelFile = r.Field("level").String();
  if (e.levelFile.empty() || e.levelFile.find("..") != std::string::npos || e.levelFile.find('/') != std::string::npos) {
    // Level names are plain file names inside assets/levels, nothing that climbs out of it.
    r.Field("level").Fail("a file name inside assets/levels");
  }
  const std::string type = r.Has("type") ? r.Field("type").String() : "Normal";
  if (type == "Normal") {
    e.type = LT::Normal;
  } else if (type == "Bonus") {
    e.type = LT::Bonus;
  } else if (type == "Boss") {
    e.type = LT::Boss;
  } else {
    r.Field("type").Fail("\"Normal\", \"Bonus\" or \"Boss\"");
  }
  return e;
}

}  // namespace

CatalogueFile CatalogueFile::Parse(const std::string& jsonText, const std::string& fileName) {
  const nlohmann::json doc = JsonReader::ParseObject(jsonText, fileName);
  const JsonReader root(doc, fileName);
  CatalogueFile c;
  c.file = fileName;
  c.onStartScreen = ReadProgression(root, "levelProgressionTypeOnStartScreen");
  c.onGameplay = ReadProgression(root, "levelProgressionTypeOnGameplay");
  if (root.Has("simpleLevels")) {
    const JsonReader list = root.Field("simpleLevels");
    for (size_t i = 0; i < list.Size(); ++i) c.simpleLevels.push_back(ReadEntry(list.Element(i), static_cast<int>(i)));
  }
  if (root.Has("worldLevels")) {
    const JsonReader worlds = root.Field("worldLevels");
    int position = 0;
    for (size_t w = 0; w < worlds.Size(); ++w) {
      const JsonReader steps = worlds.Element(w).Field("subLevels");
      std::vector<Entry> world;
      for (size_t i = 0; i < steps.Size(); ++i) world.push_back(ReadEntry(steps.Element(i), position++));
      c.worldLevels.push_back(std::move(world));
    }
  }
  if (root.Has("worldEnvironmentSprites")) {
    const JsonReader pictures = root.Field("worldEnvironmentSprites");
    for (size_t i = 0; i < pictures.Size(); ++i) {
      const JsonReader picture = pictures.Element(i);
      const std::string name = picture.String();
      if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos) {
        picture.Fail("a file name inside assets/worlds");
      }
      c.worldEnvironmentSprites.push_back(name);
    }
  }
  return c;
}

CatalogueFile CatalogueFile::Load(const std::string& path) {
  return Parse(JsonReader::ParseFile(path).dump(), path);
}

}  // namespace Tarnkit
