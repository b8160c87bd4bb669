// teams.json: the sides Teams::Load accepts carry the three the game needs, physics layers
// in range and colours from 0 to 1; a refused file leaves the sides loaded before it alone.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/Assets.h"
#include "fuzz/FuzzCheck.h"
#include "game/shared/JsonAsset.h"

namespace {

const std::string& TeamsPath() {
  static const std::string path = [] {
    ::setenv("TL_ASSETS", fuzz::ScratchDirectory().c_str(), 1);
    return content::AssetPath("teams.json");
  }();
  return path;
}

// The shipped sides, loaded once so every refused input can be seen to leave them alone.
void LoadShippedTeams() {
  static bool done = false;
  if (done) return;
  done = true;
  fuzz::WriteFile(TeamsPath(), R"({"teams": [
    {"name": "ally", "ID": 1, "healthLayer": 8, "color": [0.2, 0.5, 1, 1]},
    {"name": "enemy", "ID": 2, "healthLayer": 9, "color": [1, 0.2, 0.2, 1]},
    {"name": "neutral", "ID": 0, "healthLayer": 10, "color": [0.6, 0.6, 0.6, 1]}]})");
  content::Teams::Load();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LoadShippedTeams();
  const std::set<std::string> before = content::Teams::Names();
  fuzz::WriteFile(TeamsPath(), std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    content::Teams::Load();
  } catch (const AssetError& e) {
    FUZZ_CHECK(fuzz::IsGoodMessage(e.what(), TeamsPath()), "message: %.300s", e.what());
    FUZZ_CHECK(content::Teams::Names() == before, "a refused file changed the sides");
    return 0;
  }
  for (const char* needed : {"ally", "enemy", "neutral"}) {
    FUZZ_CHECK(content::Teams::Find(needed) != nullptr, "no team '%s'", needed);
  }
  for (const std::string& name : content::Teams::Names()) {
    const Team* t = content::Teams::Find(name);
    FUZZ_CHECK(t && t->healthLayer >= 0 && t->healthLayer <= 31, "layer of '%s'", name.c_str());
    for (int k = 0; k < 4; ++k) {
      FUZZ_CHECK(t->color[k] >= 0.0f && t->color[k] <= 1.0f, "colour %g of '%s'", t->color[k], name.c_str());
    }
  }
  return 0;
}
