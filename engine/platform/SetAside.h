// Keeping a damaged data file for a human to look at: it is moved to the first free name of
// "X.bad", "X.bad.1", "X.bad.2", …, so no earlier copy is ever replaced.
#pragma once

#include <string>

namespace engine {

/// Moves whatever stands at `path` (a file, a directory) aside; the new name, or empty with
/// `error` set when it cannot be moved.
std::string SetAside(const std::string& path, std::string* error = nullptr);

}  // namespace engine
