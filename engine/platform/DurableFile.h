// Replacing a file so that a crash or a power cut leaves either the old file or the new one
// whole, never an empty or half-written one.
#pragma once

#include <string>

namespace engine {

/// Writes `bytes` to "<path>.tmp", flushes it to the disk (fsync), renames it over `path`
/// and flushes the directory, so that the new name lasts too. A failed step leaves `path`
/// as it was, removes the temporary file and says why in `error`; a failed flush is a
/// failed write.
bool WriteFileDurably(const std::string& path, const std::string& bytes, std::string* error = nullptr);

}  // namespace engine
