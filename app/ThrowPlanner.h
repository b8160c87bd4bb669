// Plans the bot's throws on the arena's grid: which swipe starts the shortest series of
// throws that takes every tile without a fight the group would lose.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace app {

/// The board as cells: x to the right, z forward, counted from the arena's lower-left.
struct PlannerBoard {
  struct Loose {
    glm::ivec2 cell{0};
    int level = 1;
    bool enemy = false;  ///< touching it is a fight: lost when its level is above the group's
  };
  glm::ivec2 size{0};
  std::vector<glm::ivec2> group;  ///< the player's group's cells
  int groupLevel = 0;
  std::vector<Loose> tiles;  ///< still to take
  std::vector<glm::ivec2> walls;  ///< cells of wall blocks, which stop a slide as the outer walls do
};

/// The model of a throw: the group slides cell by cell along the axis and stops at a wall
/// (outer or a block) or at the first tiles it bumps into, which join it (their levels added). A throw that
/// has a too-strong enemy anywhere in its path is never taken (the slide does not always
/// stop where the model says). Breadth first over at most `maxStates` boards.
/// The first throw's direction (±X or ±Z as a cell step), or none when no plan exists.
/// The last plan is kept whole: a board it passes through (read again after a throw, in
/// any order of cells and tiles) gets the plan's next throw without a search, which is the
/// throw a search would choose there.
std::optional<glm::ivec2> FirstThrow(const PlannerBoard& board, int maxStates = 40000);

}  // namespace app
