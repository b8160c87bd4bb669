// Raycast order and blocking, and the pointer event sequences the UI system delivers.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "tests/engine/ui/UiWorld.h"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

// Checks which graphic a raycast picks and which events follow from a press, moves and a release.
// A test puts images on the fixture's canvas, gives some of them handlers that append "name.event"
// to the shared log, feeds in pointer input and compares the whole log, so a missing, extra or
// misplaced event fails. The raycast finds the graphic, and the event then goes to the nearest
// object at or above it that handles that kind of event.
class PointerEvents : public UiWorld {
 protected:
  Canvas* canvas = MakeCanvas();
  Lines log;
  // At 540x960 a canvas unit is half a pixel; the centre is pixel (270, 480).
  static constexpr glm::vec2 kCentre{270, 480};
};

/// Only the press and click interfaces: a button-like target inside a drag area.
class PressLog : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  explicit PressLog(Lines& lines) : _lines(lines) {}
  void OnPointerDown(PointerEventData&) override { _lines.push_back(gameObject()->name() + ".down"); }
  void OnPointerUp(PointerEventData&) override { _lines.push_back(gameObject()->name() + ".up"); }
  void OnPointerClick(PointerEventData&) override { _lines.push_back(gameObject()->name() + ".click"); }

 private:
  // Held by reference, so lines from different objects land in one list in the order of delivery.
  Lines& _lines;
};

TEST_F(PointerEvents, TheTopmostRaycastTargetWinsAndNonTargetsLetThePointerThrough) {
  Image* back = MakeImage("back", canvas->transform(), {400, 400});
  Image* front = MakeImage("front", canvas->transform(), {200, 200});  // later sibling: on top
  Image* badge = MakeImage("badge", front->transform(), {50, 50});     // child: over its parent
  // In pixels the half widths are 12.5 for the badge, 50 for front and 100 for back, so offsets of
  // 40, 80 and 150 leave one more image behind each time.
  EXPECT_EQ(ui().Raycast(kCentre), badge->gameObject());
  EXPECT_EQ(ui().Raycast(kCentre + glm::vec2(40, 0)), front->gameObject());  // 80 units right: off the badge
  EXPECT_EQ(ui().Raycast(kCentre + glm::vec2(80, 0)), back->gameObject());
  EXPECT_EQ(ui().Raycast(kCentre + glm::vec2(150, 0)), nullptr);
  EXPECT_EQ(ui().RaycastAll(kCentre), (std::vector<Graphic*>{badge, front, back}));

  badge->SetRaycastTarget(false);
  EXPECT_EQ(ui().Raycast(kCentre), front->gameObject());
  CanvasGroup* group = front->gameObject()->AddComponent<CanvasGroup>();
  group->SetBlocksRaycasts(false);
  // The badge is a target again, so the miss below can come only from the group on its parent.
  badge->SetRaycastTarget(true);
  EXPECT_EQ(ui().Raycast(kCentre), back->gameObject()) << "the group lets its whole subtree through";
  group->SetBlocksRaycasts(true);
  badge->SetEnabled(false);
  EXPECT_EQ(ui().Raycast(kCentre), front->gameObject()) << "a disabled graphic is not hit";
  front->gameObject()->SetActive(false);
  EXPECT_EQ(ui().Raycast(kCentre), back->gameObject()) << "an inactive object is not hit";
}

TEST_F(PointerEvents, ARaycastHitsTheTurnedRectangleEdgesIncludedAndNeverAFlatOne) {
  // 200 units square: 100 pixels, centred; turned by 45 degrees it is a diamond 70.7 pixels
  // from its centre to each point.
  Image* plain = MakeImage("plain", canvas->transform(), {200, 200});
  Image* turned = MakeImage("turned", canvas->transform(), {200, 200}, {400, 0});  // 200 pixels right
  // Turned, it holds the points with |x| + |y| up to 70.7: (65, 0) is inside, while (40, 40) sums
  // to 80 and is out, though the unturned square reaches 50 each way.
  Rt(turned)->SetLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
  // As edges count as hits, a rectangle without width could be hit along its line if it weren't
  // ruled out.
  Image* flat = MakeImage("flat", canvas->transform(), {0, 200}, {0, 400});  // no width, 200 pixels up
  const glm::vec2 turnedCentre = kCentre + glm::vec2(200, 0);
  const struct {
    glm::vec2 at;
    const Image* expected;
  } cases[] = {
      {kCentre + glm::vec2(50, 50), plain},         // the corner itself
      {kCentre + glm::vec2(50, 0), plain},          // on the right edge
      {kCentre + glm::vec2(50.01f, 0), nullptr},    // just past it
      {kCentre + glm::vec2(-49.9f, -49.9f), plain},
      {turnedCentre + glm::vec2(65, 0), turned},    // towards a point of the diamond
      {turnedCentre + glm::vec2(0, -65), turned},
      {turnedCentre + glm::vec2(40, 40), nullptr},  // in the unturned square, off the diamond
      {turnedCentre + glm::vec2(-40, 40), nullptr},
      {kCentre + glm::vec2(0, 200), nullptr},       // on the flat one's line
  };
  for (const auto& c : cases) {
    const GameObject* want = c.expected ? c.expected->gameObject() : nullptr;
    EXPECT_EQ(ui().Raycast(c.at), want) << c.at.x << ", " << c.at.y;
  }
  EXPECT_TRUE(ui().RaycastAll(kCentre + glm::vec2(0, 200)).empty()) << flat->gameObject()->name();
}

TEST_F(PointerEvents, AHigherSortingOrderIsHitFirstWhateverTheCreationOrder) {
  // Created before the hud but with the higher order, so creation order and sorting order
  // disagree.
  Canvas* popup = MakeCanvas("popup", 5);
  Canvas* hud = MakeCanvas("hud", 0);
  Image* onPopup = MakeImage("onPopup", popup->transform(), {300, 300});
  Image* onHud = MakeImage("onHud", hud->transform(), {300, 300});
  EXPECT_EQ(ui().Raycast(kCentre), onPopup->gameObject());
  popup->SetSortingOrder(-1);
  EXPECT_EQ(ui().Raycast(kCentre), onHud->gameObject());
  hud->SetEnabled(false);
  EXPECT_EQ(ui().Raycast(kCentre), onPopup->gameObject());
}

TEST_F(PointerEvents, PressAndReleaseOnTheSameTargetClicks) {
  Image* button = MakeImage("A", canvas->transform(), {200, 100});
  button->gameObject()->AddComponent<EventLog>(log);
  Press(kCentre);
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
  Move(kCentre + glm::vec2(3, 0));  // small moves are no drag
  Release(kCentre + glm::vec2(3, 0));
  EXPECT_EQ(log, (Lines{"A.enter", "A.down", "A.up", "A.click"}));
}

TEST_F(PointerEvents, SlidingOffBeforeTheReleaseExitsAndDoesNotClick) {
  Image* button = MakeImage("A", canvas->transform(), {200, 100});
  button->gameObject()->AddComponent<EventLog>(log);
  Press(kCentre);
  Move(kCentre + glm::vec2(0, 200));
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
  // The button reaches 25 pixels above the centre, so the pointer is well off it. As the pressed
  // object it still gets the up, but no click.
  Release(kCentre + glm::vec2(0, 200));
  EXPECT_EQ(log, (Lines{"A.enter", "A.down", "A.exit", "A.up"}));

  // Sliding back on before the release still clicks.
  log.clear();
  Press(kCentre);
  Move(kCentre + glm::vec2(0, 200));
  Move(kCentre);
  Release(kCentre);
  EXPECT_EQ(log, (Lines{"A.enter", "A.down", "A.exit", "A.enter", "A.up", "A.click"}));
}

TEST_F(PointerEvents, APressAndReleaseInOneFrameStillClicksOnce) {
  Image* button = MakeImage("A", canvas->transform(), {200, 100});
  button->gameObject()->AddComponent<EventLog>(log);
  Input::QueuePointerDown(kCentre);
  Input::QueuePointerUp(kCentre);
  Frame();
  // A second frame, so there must be one click whether the release is handled with the press or a
  // frame later.
  Frame();
  EXPECT_EQ(log, (Lines{"A.enter", "A.down", "A.up", "A.click"}));
}

TEST_F(PointerEvents, EventsGoToTheNearestObjectWithAHandlerAbove) {
  Image* panel = MakeImage("panel", canvas->transform(), {400, 400});
  panel->gameObject()->AddComponent<EventLog>(log);
  Image* icon = MakeImage("icon", panel->transform(), {100, 100});  // no handler of its own
  Press(kCentre);
  Release(kCentre);
  EXPECT_EQ(log, (Lines{"panel.enter", "panel.down", "panel.up", "panel.click"}));
  EXPECT_EQ(ui().Raycast(kCentre), icon->gameObject());

  // Moving from the icon to the panel around it stays inside the panel: no exit.
  log.clear();
  // The first release ended the hover without an exit, so this press enters again. The click comes
  // although press and release hit different graphics, icon and panel: the same handler is found
  // above both.
  Press(kCentre);
  Move(kCentre + glm::vec2(60, 0));
  Release(kCentre + glm::vec2(60, 0));
  EXPECT_EQ(log, (Lines{"panel.enter", "panel.down", "panel.up", "panel.click"}));
}

TEST_F(PointerEvents, DragsBeginPastTheThresholdAndEndWithTheRelease) {
  Image* area = MakeImage("A", canvas->transform(), {600, 600});
  area->gameObject()->AddComponent<DragLog>(log);
  ui().SetDragThreshold(10);
  Press(kCentre);
  Move(kCentre + glm::vec2(6, 0));
  EXPECT_EQ(log, (Lines{"A.enter", "A.down"})) << "under the threshold";
  // Crossing the threshold gives beginDrag and a first drag in the same move.
  Move(kCentre + glm::vec2(12, 0));
  Move(kCentre + glm::vec2(20, 0));
  Move(kCentre + glm::vec2(20, 0));  // no movement: no drag event
  Release(kCentre + glm::vec2(20, 0));
  // One object handles both press and drag, so its click survives the drag.
  EXPECT_EQ(log, (Lines{"A.enter", "A.down", "A.beginDrag", "A.drag", "A.drag", "A.up", "A.click", "A.endDrag"}));
}

TEST_F(PointerEvents, ADragTakenByAnotherObjectCancelsThePress) {
  Image* scroll = MakeImage("scroll", canvas->transform(), {600, 600});
  scroll->gameObject()->AddComponent<DragLog>(log);
  Image* button = MakeImage("button", scroll->transform(), {200, 100});
  button->gameObject()->AddComponent<PressLog>(log);
  // The button has no enter handler, so the enter goes up to scroll while the down stays with the
  // button.
  Press(kCentre);
  // The button handles no drag, so scroll takes it. The button gets its up during this move,
  // before scroll's first drag, and the release is left with endDrag alone.
  Move(kCentre + glm::vec2(0, 30));
  Release(kCentre + glm::vec2(0, 30));
  EXPECT_EQ(log, (Lines{"scroll.enter", "button.down", "scroll.beginDrag", "button.up", "scroll.drag",
                        "scroll.endDrag"}));
}

TEST_F(PointerEvents, AHandlerMayDestroyItsOwnObject) {
  Image* button = MakeImage("A", canvas->transform(), {200, 100});
  button->gameObject()->AddComponent<EventLog>(log);
  struct Destroyer : Behaviour, IPointerDownHandler {
    // The component dies inside its own call, so neither it nor the sender may use it afterwards.
    void OnPointerDown(PointerEventData&) override { DestroyImmediate(gameObject()); }
  };
  // Added after EventLog, which has logged its down by the time the object goes.
  button->gameObject()->AddComponent<Destroyer>();
  Press(kCentre);
  Release(kCentre);
  Frame();
  // With the object gone, the release brings no up and no click, and the lost hover brings no
  // exit.
  EXPECT_EQ(log, (Lines{"A.enter", "A.down"}));
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

}  // namespace
}  // namespace engine::test
