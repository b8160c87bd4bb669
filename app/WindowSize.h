// The `--size WxH` option: the window's (or the offscreen surface's) size in pixels, so the
// layouts of every phone shape can be seen on a desktop and in headless runs.
#pragma once

#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace app {

constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 8192;

/// "444x960" (or "444X960") -> {444, 960}; empty unless both sides are whole numbers from
/// kMinWindowSide to kMaxWindowSide and nothing else follows.
std::optional<glm::ivec2> ParseWindowSize(std::string_view text);

}  // namespace app
