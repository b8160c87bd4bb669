/*
 * Turns the catalogue into level templates and fills the settings with pointers to them. Load
 * reads the teams, then the catalogue, and asks Get for a template per entry; Get answers with one
 * already built for that path, a newly built one, or an unplayable one that carries the reason.
 * Both kinds sit in deques that grow only at the back, which keeps the pointers in the settings
 * valid. Problems are kept as caption and detail and become text only when messages() is called.
 */
#include "content/LevelLibrary.h"

#include <cstdio>
#include <set>
#include <string>

#include "content/Assets.h"
#include "content/LevelBounds.h"
#include "content/SkinLooks.h"
#include "content/UnplayableLevelTemplate.h"
#include "content/UnitPlacement.h"
#include "engine/render/ImageFile.h"
#include "engine/core/Transform.h"
#include "game/arena/GameManager.h"
#include "game/arena/Tile.h"
#include "game/levels/CatalogueFile.h"
#include "game/levels/Level.h"
#include "game/shared/JsonAsset.h"

namespace content {

using Tarnkit::LevelFile;

// The developers' log keeps the English line; the player reads the caption in their language
// around the same detail (file, field, problem: the file's own words).
void LevelLibrary::Say(const char* log, Caption caption, const std::string& detail) {
  // The detail is an argument, not part of the format string, so a percent sign in a file's text
  // prints as it is.
  std::fprintf(stderr, "%s%s\n", log, detail.c_str());
  _problems.push_back({caption, detail});
}

std::vector<std::string> LevelLibrary::messages() const {
  std::vector<std::string> out;
  out.reserve(_problems.size());
  for (const Problem& p : _problems) out.push_back(Captions::Get(p.caption, p.detail));
  return out;
}

engine::ObjectTemplate LevelLibrary::MakeLevelTemplate(const LevelFile& level, const Steering& steering) {
  engine::ObjectTemplate t;
  t.name = level.name;
  // The builder captures the level and the steering by value, because it runs whenever the
  // template is instantiated, possibly long after the caller's objects are gone.
  t.build = [level, steering](engine::GameObject& root) {
    root.AddComponent<Tarnkit::Level>();
    auto* bounds = root.AddComponent<LevelBounds>();
    bounds->halfExtent = level.HalfExtent();
    bounds->wallCells = level.walls;
    BuildArenaWalls(root.transform(), level.HalfExtent());
    for (glm::ivec2 cell : level.walls) BuildWallBlock(root.transform(), level.CellToWorld(cell));
    auto* manager = root.AddComponent<GameManager>();
    manager->allyteam = &PlayerSide();
    manager->enemyteam = &Teams::Enemy();
    manager->neutralTeam = &Teams::Neutral();
    for (size_t g = 0; g < level.groups.size(); ++g) {
      const LevelFile::GroupEntry& entry = level.groups[g];
      // The group object stands on its first tile's cell, so a group needs at least one tile.
      // Tiles are then placed relative to it: in a group whose first tile is at (2, 0, 5), a tile
      // at (3, 0, 5) gets the local position (1, 0, 0).
      const glm::vec3 origin = level.CellToWorld(entry.tiles.front().cell);
      engine::GameObject* group = BuildGroupObject(root.transform(), origin, g == 0, steering);
      for (const LevelFile::TileEntry& ts : entry.tiles) {
        Tile* tile = BuildTile(group->transform(), level.CellToWorld(ts.cell) - origin, SideFor(ts.team), ts.level,
                               UnitFor(ts));
        // Only the file's first group fills allyTiles, so the order of groups in a level file
        // matters.
        if (g == 0) manager->allyTiles.push_back(tile);
      }
    }
    for (const LevelFile::TileEntry& ts : level.tiles) {
      BuildTile(root.transform(), level.CellToWorld(ts.cell), SideFor(ts.team), ts.level, UnitFor(ts));
    }
  };
  return t;
}

const engine::ObjectTemplate* LevelLibrary::Unplayable(const std::string& name, const std::string& reason) {
  Say("level kept in its place but cannot be played: ", Caption::UnplayableKeptFormat, reason);
  _unplayable.push_back(MakeUnplayableLevelTemplate(name, reason));
  return &_unplayable.back();
}

const engine::ObjectTemplate* LevelLibrary::Get(const Tarnkit::CatalogueFile::Entry& entry, const Steering& steering) {
  if (!entry.problem.empty()) return Unplayable("unreadable entry", entry.problem);
  const std::string path = AssetPath("levels/" + entry.levelFile);
  // Entries that name the same level file share one template. A file that failed to load is not in
  // this list, so a second entry naming it tries again and reports the problem again.
  for (const Built& b : _built) {
    if (b.file.file == path) return &b.levelTemplate;
  }
  try {
    std::set<std::string> enemies;
    for (const std::string& name : Teams::Names()) {
      if (Teams::Find(name)->IsEnemy()) enemies.insert(name);
    }
    LevelFile file = LevelFile::Load(path, Teams::Names(), enemies);
    // Unit problems leave the level playable (the tile stands empty) but are said all the same.
    for (const std::string& problem : CheckUnits(file)) Say("", Caption::TileLeftEmptyFormat, problem);
    _built.push_back({file, MakeLevelTemplate(file, steering)});
    return &_built.back().levelTemplate;
  } catch (const AssetError& e) {
    return Unplayable(entry.levelFile, e.what());
  }
}

LevelLibrary LevelLibrary::Load(const std::string& catalogueFile, const Steering& steering) {
  LevelLibrary lib;
  try {
    // The teams come first: Get checks every level file against their names.
    Teams::Load();
    const Tarnkit::CatalogueFile cat = Tarnkit::CatalogueFile::Load(AssetPath(catalogueFile));
    Tarnkit::LevelSettings& s = lib._settings;
    s.levelProgressionTypeOnStartScreen = cat.onStartScreen;
    s.levelProgressionTypeOnGameplay = cat.onGameplay;
    // Every entry keeps its place, readable or not: the saved level number picks by place.
    for (const auto& e : cat.simpleLevels) s.simpleLevels.push_back({lib.Get(e, steering), e.type, e.coinsReward});
    for (const auto& world : cat.worldLevels) {
      Tarnkit::LevelSettings::WorldLevel w;
      for (const auto& e : world) w.subLevels.push_back({lib.Get(e, steering), e.type, e.coinsReward});
      s.worldLevels.push_back(std::move(w));
    }
    for (const std::string& name : cat.worldEnvironmentSprites) {
      std::string why;
      std::unique_ptr<engine::Image2D> picture = engine::LoadImage2D(AssetPath("worlds/" + name), &why);
      if (!picture) {
        // The HUD cycles through the pictures there are (and shows none without any).
        lib.Say("world picture skipped: ", Caption::WorldPictureSkippedFormat, why);
        continue;
      }
      // The raw pointer is taken before the move empties `picture`. Moving the unique_ptr leaves
      // the image itself where it is, so the settings' pointer stays good.
      s.worldEnvironmentSprites.push_back(picture.get());
      lib._pictures.push_back(std::move(picture));
    }
  } catch (const AssetError& e) {
    lib.Say("catalogue not loaded: ", Caption::CatalogueNotReadFormat, e.what());
  }
  // The settings point into this library's own containers. Moving it hands their storage over and
  // keeps those pointers valid; a copy would leave them pointing into the source.
  return lib;
}

// Matches by address, not by content: an unplayable template, a copy, or a template taken straight
// from MakeLevelTemplate gives null.
const LevelFile* LevelLibrary::FileOf(const engine::ObjectTemplate* levelTemplate) const {
  for (const Built& b : _built) {
    if (&b.levelTemplate == levelTemplate) return &b.file;
  }
  return nullptr;
}

}  // namespace content
