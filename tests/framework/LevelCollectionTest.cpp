// Level collections: positions by identity, and the next entry wrapping after the last.
#include <gtest/gtest.h>

#include <memory>

#include "framework/levels/LevelCollection.h"

namespace Framework::test {
namespace {

// Checks that a level collection finds entries by pointer identity and steps from the last one
// back to the first. One table drives both IndexOf and Next: an entry that is foreign, null or
// merely equal in its fields gives -1 and a null successor, never the first level.
TEST(LevelCollection, NextWrapsAfterTheLastAndKnowsOnlyItsOwnEntries) {
  auto make = [](const char* name) { return std::make_shared<LevelEntry>(name); };
  LevelCollection three{.name = "all", .levels = {make("1"), make("2"), make("3")}};
  LevelCollection one{.name = "one", .levels = {make("solo")}};
  LevelCollection none{.name = "none"};
  auto lookalike = make("1");  // equal fields, another entry

  struct Case {
    const char* what;
    const LevelCollection* collection;
    LevelCollection::Entry entry;
    int index;
    LevelCollection::Entry next;
  };
  // In the collection of three, index 2 is followed by index 0; with a single entry the step from
  // 0 leads back to 0.
  const Case cases[] = {
      {"first", &three, three.levels[0], 0, three.levels[1]},
      {"middle", &three, three.levels[1], 1, three.levels[2]},
      {"last wraps to the first", &three, three.levels[2], 2, three.levels[0]},
      {"a lone entry follows itself", &one, one.levels[0], 0, one.levels[0]},
      {"an entry of another collection", &three, one.levels[0], -1, nullptr},
      {"an entry with the same fields is not the entry", &three, lookalike, -1, nullptr},
      {"no entry", &three, nullptr, -1, nullptr},
      {"an empty collection", &none, three.levels[0], -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.collection->IndexOf(c.entry), c.index);
    EXPECT_EQ(c.collection->Next(c.entry), c.next);
  }
  // Valid positions are 0 to 2, so 3 is the first one past the end; both sides give null.
  EXPECT_EQ(three.At(3), nullptr);
  EXPECT_EQ(three.At(-1), nullptr);
}

}  // namespace
}  // namespace Framework::test
