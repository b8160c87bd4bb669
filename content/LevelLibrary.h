// The playable levels: the catalogue's level files turned into level templates, and the
// LevelSettings that choose among them. A level file that fails to load is left out with a
// message; the game plays on without it.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "content/ArenaPieces.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/render/Image2D.h"
#include "game/levels/LevelFile.h"
#include "game/levels/LevelSettings.h"

namespace content {

class LevelLibrary {
 public:
  /// Loads `catalogueFile` (under assets/) and every level it names (under assets/levels/).
  /// Never throws: problems end up in messages().
  static LevelLibrary Load(const std::string& catalogueFile, const Steering& steering);

  Tarnkit::LevelSettings& settings() { return _settings; }
  const std::vector<std::string>& messages() const { return _messages; }
  /// The level file behind a template made by this library, or null.
  const Tarnkit::LevelFile* FileOf(const engine::ObjectTemplate* levelTemplate) const;

  /// The template of one level file (tests and tools).
  static engine::ObjectTemplate MakeLevelTemplate(const Tarnkit::LevelFile& level, const Steering& steering);

 private:
  struct Built {
    Tarnkit::LevelFile file;
    engine::ObjectTemplate levelTemplate;
  };
  const engine::ObjectTemplate* Get(const std::string& levelFile, const Steering& steering);

  Tarnkit::LevelSettings _settings;
  std::deque<Built> _built;  // stable addresses: the settings point into it
  std::vector<std::unique_ptr<engine::Image2D>> _pictures;  // the worlds' pictures, which the settings show
  std::vector<std::string> _messages;
};

}  // namespace content
