// The playable levels: the catalogue's level files turned into level templates, and the
// LevelSettings that choose among them. A level file or a catalogue entry that does not
// read keeps its place as an unplayable level (a message and a way on), so no level number
// ever shifts; the problem is also listed in messages().
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "content/ArenaPieces.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/render/Image2D.h"
#include "game/levels/CatalogueFile.h"
#include "game/levels/LevelFile.h"
#include "game/levels/LevelSettings.h"
#include "game/shared/Captions.h"

namespace content {

class LevelLibrary {
 public:
  /// Loads `catalogueFile` (under assets/) and every level it names (under assets/levels/).
  /// Never throws: problems end up in messages().
  static LevelLibrary Load(const std::string& catalogueFile, const Steering& steering);

  Tarnkit::LevelSettings& settings() { return _settings; }
  /// The problems as the player reads them: a caption in the language in use at the call
  /// (the library loads before the text table starts) around the detail (file, field,
  /// problem). stderr has the same in English for developers.
  std::vector<std::string> messages() const;
  /// The level file behind a template made by this library, or null.
  const Tarnkit::LevelFile* FileOf(const engine::ObjectTemplate* levelTemplate) const;

  /// The template of one level file (tests and tools).
  static engine::ObjectTemplate MakeLevelTemplate(const Tarnkit::LevelFile& level, const Steering& steering);

 private:
  struct Built {
    Tarnkit::LevelFile file;
    engine::ObjectTemplate levelTemplate;
  };
  /// The template of a catalogue entry: its level file's, or an unplayable stand-in.
  const engine::ObjectTemplate* Get(const Tarnkit::CatalogueFile::Entry& entry, const Steering& steering);
  const engine::ObjectTemplate* Unplayable(const std::string& name, const std::string& reason);

  Tarnkit::LevelSettings _settings;
  std::deque<Built> _built;  // stable addresses: the settings point into it
  std::vector<std::unique_ptr<engine::Image2D>> _pictures;  // the worlds' pictures, which the settings show
  std::deque<engine::ObjectTemplate> _unplayable;
  struct Problem {
    Caption caption;
    std::string detail;
  };
  /// Logs the problem in English and keeps it for the player.
  void Say(const char* log, Caption caption, const std::string& detail);

  std::vector<Problem> _problems;
};

}  // namespace content
