// "Save.s": a record read from any text is written and read back the same, through the
// file as the game does, and a second write gives the same text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "game/shared/SaveContainer.h"

namespace {

using Tarnkit::SaveContainer;

bool SameFloat(float a, float b) { return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0; }

// A field left out of this list could be lost on the way through the file without the record check
// noticing. levelDuration goes through SameFloat because with == a NaN would differ even from
// itself.
bool Same(const SaveContainer& a, const SaveContainer& b) {
  return a.appVersion == b.appVersion && a.noads == b.noads && a.isGdprAccepted == b.isGdprAccepted &&
         a.listenToGdprEvent == b.listenToGdprEvent && a.isFirstLaunch == b.isFirstLaunch &&
         a.settings.isVibrationsOn == b.settings.isVibrationsOn && a.settings.isSoundsOn == b.settings.isSoundsOn &&
         a.progression.highScore == b.progression.highScore && a.progression.coins == b.progression.coins &&
         a.progression.level == b.progression.level &&
         SameFloat(a.progression.levelDuration, b.progression.levelDuration);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<SaveContainer> read = SaveContainer::FromXml(input, &error);
  // Text that is refused ends the run here, but the refusal must explain itself: a message that is
  // neither empty nor longer than kMaxMessageLength.
  if (!read) {
    FUZZ_CHECK(!error.empty() && error.size() <= fuzz::kMaxMessageLength, "message: %.300s", error.c_str());
    return 0;
  }
  const std::string path = (fuzz::ScratchDirectory() / "Save.s").string();
  FUZZ_CHECK(read->Save(path, &error), "cannot save: %s", error.c_str());
  const std::string written = fuzz::ReadFile(path);
  FUZZ_CHECK(written == read->ToXml(), "the file is not the record's text");
  const std::optional<SaveContainer> back = SaveContainer::Load(path, &error);
  // Checked before *back is used below. This record comes from the file's bytes, not from the one
  // in memory.
  FUZZ_CHECK(back, "the saved record does not read back: %s\n%.500s", error.c_str(), written.c_str());
  FUZZ_CHECK(Same(*read, *back), "the record read back differs:\n%.500s", written.c_str());
  FUZZ_CHECK(back->ToXml() == written, "a second write gave other text");
  return 0;
}
