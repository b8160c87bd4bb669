// The tween system's index by id, against a standard map through long runs of adds and
// drops: the drops close up runs of entries that share and wrap around home places.
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/TweenIdIndex.h"

namespace engine {
namespace {

TEST(TweenIdIndexTest, AgreesWithAMapThroughAddsAndDrops) {
  struct Case {
    const char* what;
    size_t ids;       // distinct ids in play
    uintptr_t apart;  // bytes between neighbouring ids; 0: scattered at random
    int operations;
  };
  const Case cases[] = {
      {"half full", 32, 8, 50000},  // 64 places half full: long runs, some wrapping round
      {"objects a fixed size apart", 3000, 256, 60000},
      {"ids one byte apart", 500, 1, 20000},
      {"scattered, half full", 32, 0, 50000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TweenIdIndex index;
    std::unordered_map<const void*, uint32_t> model;
    std::mt19937 random(7);
    std::vector<const void*> ids;
    for (size_t i = 0; i < c.ids; ++i) {
      const uintptr_t at = c.apart ? 0x10000 + c.apart * i : 0x10000 + (uintptr_t{random()} << 4);
      ids.push_back(reinterpret_cast<const void*>(at));
    }
    for (int op = 0; op < c.operations; ++op) {
      const void* id = ids[random() % c.ids];
      if (random() % 3 == 0) {
        index.Erase(id);
        model.erase(id);
      } else {
        bool added = false;
        TweenIdIndex::List& list = index.FindOrAdd(id, added);
        ASSERT_EQ(added, !model.contains(id));
        if (!added) {
          ASSERT_EQ(list.first, model[id]);
        }
        list.first = list.last = static_cast<uint32_t>(op);
        model[id] = static_cast<uint32_t>(op);
      }
      ASSERT_EQ(index.size(), model.size());
    }
    for (const void* id : ids) {
      const TweenIdIndex::List* list = index.Find(id);
      const auto it = model.find(id);
      ASSERT_EQ(list != nullptr, it != model.end());
      if (list) {
        EXPECT_EQ(list->first, it->second);
      }
    }
  }
}

TEST(TweenIdIndexTest, NothingIsFoundUnderNullOrInAnEmptyIndex) {
  TweenIdIndex index;
  int a = 0;
  EXPECT_EQ(index.Find(&a), nullptr);
  index.Erase(&a);  // nothing to drop
  bool added = false;
  index.FindOrAdd(&a, added);
  EXPECT_TRUE(added);
  EXPECT_EQ(index.Find(nullptr), nullptr);
  index.Erase(&a);
  EXPECT_EQ(index.Find(&a), nullptr);
  EXPECT_EQ(index.size(), 0u);
}

}  // namespace
}  // namespace engine
