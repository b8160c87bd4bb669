// Notifications: call order, removal by identity, and changes made while raising.
#include "engine/core/Event.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Listener {
  std::vector<std::string>* log;
  std::string name;
  void OnHit() { log->push_back(name + ".hit"); }
  void OnOther() { log->push_back(name + ".other"); }
};

using Log = std::vector<std::string>;

TEST(Event, CallsInTheOrderAdded) {
  Log log;
  Listener a{&log, "a"}, b{&log, "b"};
  Event<> e;
  e.Add(&b, &Listener::OnHit);
  e.Add(&log, [&log] { log.push_back("lambda"); });
  e.Add(&a, &Listener::OnHit);
  e.Add([&log] { log.push_back("anonymous"); });
  e.Invoke();
  e();
  EXPECT_EQ(log, (Log{"b.hit", "lambda", "a.hit", "anonymous", "b.hit", "lambda", "a.hit", "anonymous"}));
  EXPECT_EQ(e.size(), 4u);
}

TEST(Event, PassesArguments) {
  Event<int, const std::string&> e;
  std::string got;
  e.Add(&got, [&got](int n, const std::string& s) { got = s + std::to_string(n); });
  e.Invoke(3, "x");
  EXPECT_EQ(got, "x3");
}

TEST(Event, RemovesByObjectAndMethodOrByKey) {
  Log log;
  Listener a{&log, "a"}, b{&log, "b"};
  Event<> e;
  e.Add(&a, &Listener::OnHit);
  e.Add(&a, &Listener::OnOther);
  e.Add(&b, &Listener::OnHit);
  int keyed = 0;
  const int key = 0;
  e.Add(&key, [&keyed] { ++keyed; });
  e.Add(&key, [&keyed] { keyed += 10; });

  e.Remove(&a, &Listener::OnHit);  // same object, other method stays; other object stays
  e.Remove(&key);                  // the latest registration under the key goes
  e.Invoke();
  EXPECT_EQ(log, (Log{"a.other", "b.hit"}));
  EXPECT_EQ(keyed, 1);

  e.Remove(&a, &Listener::OnHit);  // not there any more: nothing else goes
  e.Remove(&b, &Listener::OnOther);
  e.Remove(&key);
  log.clear();
  e.Invoke();
  EXPECT_EQ(log, (Log{"a.other", "b.hit"}));
  EXPECT_EQ(keyed, 1);
  EXPECT_EQ(e.size(), 2u);
}

TEST(Event, SameMethodAddedTwiceIsRemovedOneAtATime) {
  Log log;
  Listener a{&log, "a"};
  Event<> e;
  e.Add(&a, &Listener::OnHit);
  e.Add(&a, &Listener::OnHit);
  e.Remove(&a, &Listener::OnHit);
  e.Invoke();
  EXPECT_EQ(log, (Log{"a.hit"}));
  e.Remove(&a, &Listener::OnHit);
  EXPECT_TRUE(e.empty());
}

TEST(Event, CallbackRemovingItselfAndAnotherDuringARaise) {
  Log log;
  Event<> e;
  const int first = 0, self = 0, later = 0;
  e.Add(&first, [&log] { log.push_back("first"); });
  e.Add(&self, [&] {
    log.push_back("self");
    e.Remove(&self);
    e.Remove(&later);
    e.Remove(&first);  // already called in this raise; gone from the next
  });
  e.Add(&later, [&log] { log.push_back("later"); });
  e.Add([&log] { log.push_back("last"); });
  e.Invoke();
  EXPECT_EQ(log, (Log{"first", "self", "last"}));
  log.clear();
  e.Invoke();
  EXPECT_EQ(log, (Log{"last"}));
  EXPECT_EQ(e.size(), 1u);
}

TEST(Event, CallbackAddedDuringARaiseWaitsForTheNext) {
  Log log;
  Event<> e;
  int added = 0;
  e.Add(&added, [&] {
    log.push_back("adder");
    if (added++ == 0) {
      // Many adds, so the list's storage moves while the adder itself is running.
      for (int i = 0; i < 50; ++i) e.Add([&log] { log.push_back("new"); });
    }
  });
  e.Invoke();
  EXPECT_EQ(log, (Log{"adder"}));
  log.clear();
  e.Invoke();
  ASSERT_EQ(log.size(), 51u);
  EXPECT_EQ(log.front(), "adder");
  EXPECT_EQ(log.back(), "new");
}

TEST(Event, ClearAndReentrantRaisesAreSafe) {
  Log log;
  Event<> e;
  int depth = 0;
  e.Add(&depth, [&] {
    log.push_back("outer" + std::to_string(depth));
    if (depth++ == 0) e.Invoke();  // raised again from inside
  });
  e.Add(&log, [&] {
    log.push_back("clearer");
    e.Clear();
    e.Add([&log] { log.push_back("after clear"); });
  });
  e.Add([&log] { log.push_back("never"); });
  e.Invoke();
  // The inner raise reaches the clearer; the clear stops the rest of both raises, and the
  // callback added meanwhile waits for the next one.
  EXPECT_EQ(log, (Log{"outer0", "outer1", "clearer"}));
  log.clear();
  e.Invoke();
  EXPECT_EQ(log, (Log{"after clear"}));
}

}  // namespace
}  // namespace engine
