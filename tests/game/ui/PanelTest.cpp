// The panel base: creation, open and close with and without fades, the bounce sequence and
// the UI manager's pop, all on the virtual clock.
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "engine/tween/Tweens.h"
#include "game/screens/UIManager.h"
#include "game/ui/UIBehaviourBase.h"
#include "tests/game/ui/UiFixture.h"

namespace {

using ui_test::UiTest;

// Adds nothing to the base, so what the tests see through it is the behaviour of UIBehaviourBase
// itself.
class Panel : public UIBehaviourBase {};

// Canvas switch and group alpha are kept apart because they move separately: a closing panel loses
// its canvas at once while its alpha may still be fading.
struct PanelState {
  bool canvasOn;
  float alpha;
};

// Dereferences both parts unchecked; MakePanel adds a canvas and a canvas group before the panel,
// so panels made there can be passed in.
PanelState StateOf(UIBehaviourBase* p) { return {p->canvas->enabled(), p->canvasGroup->alpha()}; }

class PanelTest : public UiTest {
 protected:
  // The fields are set inside the setup callback, since the creation step reads them and a change
  // after the return would come too late for it. The default alpha 0.7 is neither end of a fade,
  // so an untouched alpha can be told from one that was set to 0 or 1.
  Panel* MakeFaded(bool useFade, bool enabledOnAwake, float authoredAlpha = 0.7f) {
    return MakePanel<Panel>("Panel", [=](Panel& p, engine::GameObject& root) {
      root.GetComponent<engine::CanvasGroup>()->SetAlpha(authoredAlpha);
      p.useFade = useFade;
      p.enabledOnAwake = enabledOnAwake;
    });
  }
  // A manager whose curve is the time itself, with an overshoot to 1.5 at half time.
  Tarnkit::UIManager* MakeManager() {
    auto* m = engine::GameObject::Create("UIManager")->AddComponent<Tarnkit::UIManager>();
    // The last key is 0.8 rather than 1, so a final scale of 1 can only come from the pop's own
    // ending and not from the curve.
    m->animationPop = engine::AnimationCurve({{0.0f, 0.0f}, {0.5f, 1.5f}, {1.0f, 0.8f}});
    return m;
  }
  // The buttons are made without a parent, so the panel reaches them only through its
  // bouncyButtons list.
  std::vector<engine::Transform*> Buttons(int n) {
    std::vector<engine::Transform*> out;
    for (int i = 0; i < n; ++i) {
      out.push_back(engine::GameObject::CreateWith<engine::RectTransform>("Button" + std::to_string(i))->transform());
    }
    return out;
  }
  // The list order is the pop order. Fade and awake flags keep their defaults here.
  Panel* MakeBouncy(const std::vector<engine::Transform*>& buttons) {
    return MakePanel<Panel>("Bouncy", [&](Panel& p, engine::GameObject&) {
      for (engine::Transform* b : buttons) p.bouncyButtons.emplace_back(b);
    });
  }
};

TEST_F(PanelTest, CreationSetsTheCanvasAndTheAlphaAsAsked) {
  const struct {
    bool useFade, enabledOnAwake;
    PanelState expected;
  } cases[] = {
      {false, false, {false, 0.7f}},
      {false, true, {true, 0.7f}},  // without a fade the authored alpha stands
      {true, false, {false, 0.0f}},
      {true, true, {true, 1.0f}},
  };
  for (const auto& c : cases) {
    Panel* p = MakeFaded(c.useFade, c.enabledOnAwake);
    const PanelState s = StateOf(p);
    // On a failure the two flags are printed side by side: "10" means useFade on and
    // enabledOnAwake off.
    EXPECT_EQ(s.canvasOn, c.expected.canvasOn) << c.useFade << c.enabledOnAwake;
    EXPECT_FLOAT_EQ(s.alpha, c.expected.alpha) << c.useFade << c.enabledOnAwake;
  }
}

TEST_F(PanelTest, WithoutAFadeOpenAndCloseOnlySwitchTheCanvas) {
  Panel* p = MakeFaded(false, false);
  p->Open();
  EXPECT_TRUE(p->canvas->enabled());
  // Thirty frames give a wrongly started fade time to show; the alpha must still be the authored
  // 0.7.
  Seconds(0.5);
  EXPECT_FLOAT_EQ(p->canvasGroup->alpha(), 0.7f);
  p->Close();
  EXPECT_FALSE(p->canvas->enabled());
  Seconds(0.5);
  EXPECT_FLOAT_EQ(p->canvasGroup->alpha(), 0.7f);
}

TEST_F(PanelTest, FadesInOverFadeSpeedAndVanishesAtOnceOnClose) {
  Panel* p = MakeFaded(true, false);
  p->Open();
  EXPECT_TRUE(p->canvas->enabled());
  // Six frames in, the fade must be under way but not finished. The wide bounds leave the easing
  // free, and the nine frames that follow bring the total to 0.25 s, by which time alpha must be
  // exactly 1.
  Seconds(0.1);
  EXPECT_GT(p->canvasGroup->alpha(), 0.05f);
  EXPECT_LT(p->canvasGroup->alpha(), 0.95f);
  Seconds(0.15);
  EXPECT_FLOAT_EQ(p->canvasGroup->alpha(), 1.0f);

  p->Close();
  EXPECT_FALSE(p->canvas->enabled()) << "gone on the same frame";
  // The alpha goes on to 0 behind the disabled canvas. Without that, the next Open would start
  // from an opaque panel, which the check one frame later would catch.
  Seconds(0.25);
  EXPECT_FLOAT_EQ(p->canvasGroup->alpha(), 0.0f);
  p->Open();
  Frames(1);
  EXPECT_LT(p->canvasGroup->alpha(), 0.5f) << "fades in again from transparent";
}

TEST_F(PanelTest, OpeningDuringACloseFadeKeepsThePanelShown) {
  Panel* p = MakeFaded(true, true);
  p->Close();
  // Three frames leave the close fade unfinished, so Open has to deal with a fade still running.
  Seconds(0.05);
  p->Open();
  Seconds(0.5);  // well past the moment the close fade would have ended
  EXPECT_TRUE(p->canvas->enabled()) << "the close fade's completion must not hide the panel opened since";
  EXPECT_FLOAT_EQ(p->canvasGroup->alpha(), 1.0f);
  // And the other way: a close during the open fade ends closed and transparent.
  p->Close();
  // No frame runs between this Open and the Close before it, so the two calls meet within a single
  // frame.
  p->Open();
  Seconds(0.05);
  p->Close();
  Seconds(0.5);
  EXPECT_FALSE(p->canvas->enabled());
  EXPECT_FLOAT_EQ(p->canvasGroup->alpha(), 0.0f);
}

TEST_F(PanelTest, ButtonsPopOneAfterAnotherAlongTheCurveAndEndAtScaleOne) {
  MakeManager();
  std::vector<engine::Transform*> b = Buttons(3);
  b[2]->gameObject()->SetActive(false);
  Panel* p = MakeBouncy(b);
  p->Open();
  // Checked before any tick: Open itself must zero the scales, or later buttons would show at full
  // size while waiting their turn.
  for (engine::Transform* t : b) EXPECT_EQ(t->localScale(), glm::vec3(0.0f)) << "all to 0 at once";
  Frames(1);
  EXPECT_GT(b[0]->localScale().x, 0.0f);
  EXPECT_LT(b[0]->localScale().x, 0.3f);
  EXPECT_EQ(b[1]->localScale(), glm::vec3(0.0f));
  EXPECT_EQ(b[2]->localScale(), glm::vec3(0.0f));
  EXPECT_FALSE(b[2]->gameObject()->activeSelf()) << "activated when its own pop starts, not before";

  float peak = 0.0f;
  // With the frame above this makes 18 frames, or 0.3 s. The scale is sampled once a frame and can
  // step over the 1.5 key, hence the looser limit of 1.3 for the peak.
  for (int i = 0; i < 17; ++i) {
    Frames(1);
    peak = std::max(peak, b[0]->localScale().x);
  }
  EXPECT_GT(peak, 1.3f) << "the curve's overshoot shows";
  EXPECT_EQ(b[1]->localScale(), glm::vec3(0.0f)) << "the second waits for the first";
  Seconds(0.05);
  EXPECT_EQ(b[0]->localScale(), glm::vec3(1.0f)) << "exactly 1 whatever the curve's last key";
  // Now 42 frames since Open: the second pop is over and the third has begun, which is what
  // activates the inactive button.
  Seconds(0.35);
  EXPECT_EQ(b[1]->localScale(), glm::vec3(1.0f));
  EXPECT_TRUE(b[2]->gameObject()->activeSelf());
  Seconds(0.35);
  EXPECT_EQ(b[2]->localScale(), glm::vec3(1.0f));
}

TEST_F(PanelTest, PopsPlayOnRealTimeAtTimeScaleZero) {
  MakeManager();
  std::vector<engine::Transform*> b = Buttons(2);
  Panel* p = MakeBouncy(b);
  engine::Time::SetTimeScale(0.0f);
  p->Open();
  // The ticks still pass 1/60 s each, but scaled time stands still; a pop waiting on scaled time
  // would leave both buttons at 0.
  Seconds(0.7);
  EXPECT_EQ(b[0]->localScale(), glm::vec3(1.0f));
  EXPECT_EQ(b[1]->localScale(), glm::vec3(1.0f));
  // The scale is set on the Time class, not on this test's engine, so it is put back. EXPECT
  // failures do not leave the test, so this line is still reached after one.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(PanelTest, APopOfNoDurationEndsAtScaleOne) {
  Tarnkit::UIManager* m = MakeManager();
  // Serves only as the host that runs the coroutine; it has no bouncy buttons of its own.
  Panel* p = MakeFaded(false, true);
  // Zero and negative lengths cannot be divided into progress, and NAN makes every ordered
  // comparison false, so a plain "d <= 0" test would not catch it.
  for (float d : {0.0f, -1.0f, NAN}) {
    engine::Transform* t = Buttons(1)[0];
    t->SetLocalScale(glm::vec3(0.0f));
    p->StartCoroutine(m->ObjectPop(d, t));
    Frames(2);
    EXPECT_EQ(t->localScale(), glm::vec3(1.0f)) << d;
  }
}

TEST_F(PanelTest, AButtonDestroyedMidSequenceIsPassedOver) {
  MakeManager();
  std::vector<engine::Transform*> b = Buttons(3);
  Panel* p = MakeBouncy(b);
  p->Open();
  Seconds(0.1);
  engine::Destroy(b[0]->gameObject());  // during its own pop
  engine::Destroy(b[1]->gameObject());  // before its pop
  // Together with the first 0.1 s this is 0.6 s, less than three pops end to end, as the first
  // alone takes about 0.3 s.
  Seconds(0.5);
  EXPECT_EQ(b[2]->localScale(), glm::vec3(1.0f));
}

// MakeManager is not called, so there is no curve to follow; the buttons must not be left at scale
// 0.
TEST_F(PanelTest, WithoutAManagerTheButtonsShowAtOnce) {
  std::vector<engine::Transform*> b = Buttons(2);
  Panel* p = MakeBouncy(b);
  p->Open();
  Frames(1);
  EXPECT_EQ(b[0]->localScale(), glm::vec3(1.0f));
  EXPECT_EQ(b[1]->localScale(), glm::vec3(1.0f));
}

// The derived class and its base have separate Instance slots, so both must be filled on creation
// and emptied on destruction. DestroyImmediate lets the emptying be checked without running a
// frame.
TEST_F(PanelTest, TheManagerPublishesItselfInBothSlots) {
  Tarnkit::UIManager* m = MakeManager();
  EXPECT_EQ(Tarnkit::UIManager::Instance, m);
  EXPECT_EQ(Tarnkit::UIManagerBase::Instance, m);
  engine.DestroyImmediate(m->gameObject());
  EXPECT_EQ(Tarnkit::UIManager::Instance, nullptr);
  EXPECT_EQ(Tarnkit::UIManagerBase::Instance, nullptr);
}

}  // namespace
