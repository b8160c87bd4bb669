/*
 * Resolves data paths and keeps the teams in one process-wide list. Lookups fill the list on first
 * use, and a load replaces it only after the whole file has passed its checks. Callers get
 * pointers into that list, so they must not keep them across another Load.
 */
#include "content/Assets.h"

#include <cstdio>
#include <cstdlib>

#include "game/shared/JsonAsset.h"

#ifndef TL_DEFAULT_ASSETS_DIR
#define TL_DEFAULT_ASSETS_DIR "assets"
#endif

namespace content {

std::string AssetsDirectory() {
  // An empty variable counts as unset; otherwise paths would start at the file system's root.
  if (const char* dir = std::getenv("TL_ASSETS"); dir && *dir) return dir;
  return TL_DEFAULT_ASSETS_DIR;
}

std::string AssetPath(const std::string& relative) { return AssetsDirectory() + "/" + relative; }

std::vector<Team>& Teams::All() {
  static std::vector<Team> teams;
  return teams;
}

void Teams::Load() {
  const std::string path = AssetPath("teams.json");
  const nlohmann::json doc = JsonReader::ParseFile(path);
  const JsonReader root(doc, path);
  const JsonReader list = root.Field("teams");
  // Collected locally, so an error thrown halfway leaves the previous teams in place.
  std::vector<Team> teams;
  for (size_t i = 0; i < list.Size(); ++i) {
    const JsonReader t = list.Element(i);
    Team team;
    team.name = t.Field("name").String();
    team.ID = t.Field("ID").Int();
    team.healthLayer = t.Field("healthLayer").Int(0, 31);
    const JsonReader c = t.Field("color");
    if (c.Size() != 4) c.Fail("[r, g, b, a] from 0 to 1");
    for (int k = 0; k < 4; ++k) {
      const JsonReader channel = c.Element(static_cast<size_t>(k));
      team.color[k] = channel.Float();
      // Written as a negated range so that NaN, which fails both comparisons, is refused too.
      if (!(team.color[k] >= 0.0f && team.color[k] <= 1.0f)) channel.Fail("a number from 0 to 1");
    }
    teams.push_back(team);
  }
  for (const char* needed : {"ally", "enemy", "neutral"}) {
    bool found = false;
    for (const Team& t : teams) found = found || t.name == needed;
    if (!found) throw AssetError(path + ": teams: missing the team \"" + needed + "\"");
  }
  All() = std::move(teams);
}

const Team* Teams::Find(const std::string& name) {
  if (All().empty()) Load();
  for (const Team& t : All()) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

// These dereference without a check because Load refuses a file that lacks any of the three names.
const Team& Teams::Ally() { return *Find("ally"); }
const Team& Teams::Enemy() { return *Find("enemy"); }
const Team& Teams::Neutral() { return *Find("neutral"); }

std::set<std::string> Teams::Names() {
  if (All().empty()) Load();
  std::set<std::string> names;
  for (const Team& t : All()) names.insert(t.name);
  return names;
}

}  // namespace content
