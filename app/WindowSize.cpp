/*
 * Parses a size by consuming one view from the front: width, a single x or X, then height, with an
 * empty optional as soon as a piece doesn't fit.
 */
#include "app/WindowSize.h"

#include <charconv>

namespace app {

namespace {
// A whole number in range at the front of `text`, which then starts after it.
std::optional<int> TakeSide(std::string_view& text) {
  // The range check also catches a side too long for an int, which from_chars reports as an error.
  // The view moves only on success: "444x960" yields 444 and leaves "x960".
  int v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (error != std::errc() || end == text.data() || v < kMinWindowSide || v > kMaxWindowSide) return std::nullopt;
  text.remove_prefix(static_cast<size_t>(end - text.data()));
  return v;
}
}  // namespace

std::optional<glm::ivec2> ParseWindowSize(std::string_view text) {
  if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  const std::optional<int> width = TakeSide(text);
  if (!width || text.empty() || (text.front() != 'x' && text.front() != 'X')) return std::nullopt;
  text.remove_prefix(1);
  if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  const std::optional<int> height = TakeSide(text);
  // Leftover characters refuse the whole text, so "444x960px" fails although both sides parsed.
  if (!height || !text.empty()) return std::nullopt;
  return glm::ivec2(*width, *height);
}

}  // namespace app
