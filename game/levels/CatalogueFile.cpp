/*
 * Turns a level catalogue from JSON into a CatalogueFile. Parse takes text and Load a path, and
 * both hand the document to Read. A level entry that fails with an AssetError becomes a
 * place-keeper carrying the message, so the entries after it keep their places. Errors in the
 * progression types or the picture names are not caught here and end the whole read.
 */
#include "game/levels/CatalogueFile.h"

#include "game/shared/JsonAsset.h"

namespace Tarnkit {

namespace {

using PT = LevelSettings::LevelProgressionType;
using LT = LevelSettings::LevelType;

PT ReadProgression(const JsonReader& r, const std::string& key) {
  // A missing key means None, but a key with an unknown word is an error.
  if (!r.Has(key)) return PT::None;
  const JsonReader f = r.Field(key);
  const std::string s = f.String();
  if (s == "None") return PT::None;
  if (s == "Bar") return PT::Bar;
  if (s == "Step") return PT::Step;
  // Fail has to leave by exception, as no value is returned after it.
  f.Fail("\"None\", \"Bar\" or \"Step\"");
}

CatalogueFile::Entry ReadEntry(const JsonReader& r, int position) {
  CatalogueFile::Entry e;
  // The position matters only for the default reward, used when the entry names none.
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

// A place-keeper for the `position`-th entry, which does not read.
CatalogueFile::Entry Unreadable(int position, const AssetError& why) {
  // levelFile stays empty and the type keeps its default; a non-empty problem is what marks the
  // entry as unreadable.
  CatalogueFile::Entry bad;
  bad.coinsReward = CatalogueFile::DefaultCoinsReward(position);
  bad.problem = why.what();
  return bad;
}

// The entry at `position`, or a place-keeper that says why it does not read.
CatalogueFile::Entry ReadEntryOrProblem(const JsonReader& r, int position) {
  try {
    return ReadEntry(r, position);
  } catch (const AssetError& e) {
    return Unreadable(position, e);
  }
}

}  // namespace

CatalogueFile CatalogueFile::Parse(const std::string& jsonText, const std::string& fileName) {
  return Read(JsonReader::ParseObject(jsonText, fileName), fileName);
}

CatalogueFile CatalogueFile::Read(const nlohmann::json& doc, const std::string& fileName) {
  JsonReader::ExpectObject(doc, fileName);
  const JsonReader root(doc, fileName);
  CatalogueFile c;
  c.file = fileName;
  c.onStartScreen = ReadProgression(root, "levelProgressionTypeOnStartScreen");
  c.onGameplay = ReadProgression(root, "levelProgressionTypeOnGameplay");
  if (root.Has("simpleLevels")) {
    const JsonReader list = root.Field("simpleLevels");
    for (size_t i = 0; i < list.Size(); ++i) {
      c.simpleLevels.push_back(ReadEntryOrProblem(list.Element(i), static_cast<int>(i)));
    }
  }
  if (root.Has("worldLevels")) {
    const JsonReader worlds = root.Field("worldLevels");
    // Runs on across worlds, so default rewards follow the overall order: after a world of 3
    // steps, the next world's first step has position 3.
    int position = 0;
    for (size_t w = 0; w < worlds.Size(); ++w) {
      std::vector<Entry> world;
      try {
        const JsonReader steps = worlds.Element(w).Field("subLevels");
        // A faulty step is caught inside ReadEntryOrProblem and costs only itself; the catch below
        // serves errors in reaching the world or its list.
        for (size_t i = 0; i < steps.Size(); ++i) world.push_back(ReadEntryOrProblem(steps.Element(i), position++));
      } catch (const AssetError& e) {
        // How many steps a world that does not read has is unknown: it keeps one place.
        world = {Unreadable(position++, e)};
      }
      c.worldLevels.push_back(std::move(world));
    }
  }
  if (root.Has("worldEnvironmentSprites")) {
    const JsonReader pictures = root.Field("worldEnvironmentSprites");
    for (size_t i = 0; i < pictures.Size(); ++i) {
      const JsonReader picture = pictures.Element(i);
      const std::string name = picture.String();
      // Same name rule as for level files, but there is no place-keeper for a picture: one bad
      // name fails the catalogue.
      if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos) {
        picture.Fail("a file name inside assets/worlds");
      }
      c.worldEnvironmentSprites.push_back(name);
    }
  }
  return c;
}

CatalogueFile CatalogueFile::Load(const std::string& path) {
  return Read(JsonReader::ParseFile(path), path);
}

}  // namespace Tarnkit
