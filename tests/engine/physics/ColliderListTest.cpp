// A body's list of colliders folds its changes in when read; whatever the changes and
// whenever the reads, it must read as the list kept in id order at every change would.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/physics/internal/ColliderList.h"
#include "engine/physics/internal/Records.h"

namespace engine::physics_internal {
namespace {

// The list as it was kept before: ordered at each change.
struct OrderedAtEachChange {
  std::vector<ColliderRecord*> items;
  void Insert(ColliderRecord* c) {
    items.insert(std::upper_bound(items.begin(), items.end(), c,
                                  [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; }),
                 c);
  }
  void Erase(const ColliderRecord* c) { std::erase(items, c); }
};

TEST(ColliderListTest, ReadsAsTheListOrderedAtEachChangeWouldWhateverTheChanges) {
  // Reads rare or after every change; few records (so the same ones leave and come back,
  // often before a read) or many (long runs of holes and joins).
  struct Case {
    int records;
    int readOneIn;
  };
  for (const Case& k : {Case{4, 1}, Case{4, 5}, Case{64, 3}, Case{64, 40}, Case{500, 200}}) {
    SCOPED_TRACE(testing::Message() << k.records << " records, a read in " << k.readOneIn);
    std::mt19937 random(static_cast<unsigned>(k.records * 31 + k.readOneIn));
    std::vector<ColliderRecord> records(static_cast<size_t>(k.records));
    uint32_t nextId = 1;
    for (ColliderRecord& r : records) r.id = nextId++;
    std::vector<bool> listed(records.size(), false);
    ColliderList list;
    OrderedAtEachChange expected;
    for (int step = 0; step < 4000; ++step) {
      const size_t i = random() % records.size();
      ColliderRecord* r = &records[i];
      if (listed[i]) {
        list.Erase(r);
        expected.Erase(r);
        listed[i] = false;
        // A freed record is reused with a newer id (its place may still be a hole).
        if (random() % 4 == 0) r->id = nextId++;
      } else {
        list.Insert(r);
        expected.Insert(r);
        listed[i] = true;
      }
      ASSERT_EQ(list.size(), expected.items.size());
      if (static_cast<int>(random() % static_cast<unsigned>(k.readOneIn)) == 0) {
        ASSERT_EQ(list.items(), expected.items) << "at step " << step;
      }
    }
    EXPECT_EQ(std::vector<ColliderRecord*>(list.begin(), list.end()), expected.items);
    EXPECT_EQ(list.empty(), expected.items.empty());
  }
}

TEST(ColliderListTest, LeavingWhatIsNotOnTheListChangesNothing) {
  ColliderRecord a, b, c;
  a.id = 1;
  b.id = 2;
  c.id = 3;
  ColliderList list;
  list.Insert(&c);
  list.Insert(&a);
  list.Erase(&b);  // before a read
  EXPECT_EQ(list.items(), (std::vector<ColliderRecord*>{&a, &c}));
  list.Erase(&b);  // after one
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(list.items(), (std::vector<ColliderRecord*>{&a, &c}));
}

}  // namespace
}  // namespace engine::physics_internal
