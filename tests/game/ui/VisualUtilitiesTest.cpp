// The small visual utilities: the blinking text, the reference setters, texture tiling by
// scale and the end-of-level particles.
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextComponent.h"
#include "game/ui/AutoTilingTexture.h"
#include "game/ui/EndGameParticles.h"
#include "game/ui/ImgRefSetter.h"
#include "game/ui/PlatformTiling.h"
#include "game/ui/TMPRefSetter.h"
#include "game/ui/UIIdleAnimation.h"
#include "tests/game/ui/UiFixture.h"

namespace {

using ui_test::UiTest;

class VisualUtilitiesTest : public UiTest {
 protected:
  // Builds an object with just a RectTransform and T. `before` runs ahead of adding T, so parts
  // that T looks for on its own object are already there; `setup` then fills T's fields before its
  // creation step. Either may be left empty.
  template <class T>
  T* Make(const std::string& name, std::function<void(engine::GameObject&)> before = {},
          std::function<void(T&)> setup = {}) {
    engine::ObjectTemplate t;
    t.name = name;
    t.makeRoot = [](const std::string& n, engine::Transform* parent) {
      return engine::GameObject::CreateWith<engine::RectTransform>(n, parent);
    };
    // Capturing by reference holds because the template is local and is instantiated before Make
    // returns.
    t.build = [&](engine::GameObject& root) {
      if (before) before(root);
      T* c = root.AddComponent<T>();
      if (setup) setup(*c);
    };
    return engine::InstantiateAs<T>(t);
  }
  // `materials` is a count. The list set at the end replaces the single material given at
  // construction, and its entries are separate objects, so a tiling change on one does not show on
  // another.
  static void AddRenderer(engine::GameObject& go, int materials) {
    auto* r = go.AddComponent<engine::MeshRenderer>(engine::Mesh::CreateBox(), std::make_shared<engine::Material>());
    std::vector<std::shared_ptr<engine::Material>> all;
    for (int i = 0; i < materials; ++i) all.push_back(std::make_shared<engine::Material>());
    r->SetSharedMaterials(all);
  }
};

TEST_F(VisualUtilitiesTest, TheBlinkPingPongsTheCurveValue) {
  // The expected values form a triangle wave of period 2: 1.5 is on the way down and gives 2 - 1.5
  // = 0.5; 3.25 wraps to 1.25 and gives 0.75; -0.25 mirrors to 0.25.
  const struct {
    float v, alpha;
  } cases[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {1.5f, 0.5f}, {2.0f, 0.0f}, {-0.25f, 0.25f}, {3.25f, 0.75f}};
  for (const auto& c : cases) EXPECT_NEAR(Tarnkit::UIIdleAnimation::PingPongAlpha(c.v), c.alpha, 1e-5f) << c.v;
  // NAN gives a plain 0, so a broken curve value cannot reach the text's alpha.
  EXPECT_EQ(Tarnkit::UIIdleAnimation::PingPongAlpha(NAN), 0.0f);
}

TEST_F(VisualUtilitiesTest, ARedTextKeepsItsColourWhileItsAlphaPulsesWithTheGameTime) {
  auto* text = engine::GameObject::CreateWith<engine::RectTransform>("Label")->AddComponent<engine::Text>();
  text->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
  auto* blink = Make<Tarnkit::UIIdleAnimation>("Blink", {}, [&](Tarnkit::UIIdleAnimation& b) {
    b.textToBlink = text;
    b.curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 100.0f, 100.0f);  // the time itself
  });
  // The blink has taken the text's colour during creation; no frame has run yet.
  EXPECT_EQ(blink->textColor, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  Seconds(0.5);
  // The expected alpha is worked out from the clock the blink reads, not from the half second
  // asked for, so rounding in the frame count does not matter.
  const float t1 = static_cast<float>(engine::Time::time());
  EXPECT_NEAR(text->color().a, Tarnkit::UIIdleAnimation::PingPongAlpha(t1), 1e-4f);
  EXPECT_GT(text->color().a, 0.3f);
  Seconds(1.0);  // past the peak: fading out
  const float t2 = static_cast<float>(engine::Time::time());
  // This is the falling half of the wave, valid while t2 lies between 1 and 2: at t2 = 1.5 the
  // alpha is 1 - 0.5 = 0.5.
  EXPECT_NEAR(text->color().a, 1.0f - (t2 - 1.0f), 0.02f);
  EXPECT_EQ(glm::vec3(text->color()), glm::vec3(1.0f, 0.0f, 0.0f));

  engine::Time::SetTimeScale(0.0f);  // on the scaled clock: a pause holds the blink
  const float held = text->color().a;
  Seconds(0.5);
  EXPECT_FLOAT_EQ(text->color().a, held);
  // Restores the class-wide scale so the pause does not outlast this test.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(VisualUtilitiesTest, ABlinkWithoutATextDoesNothingAndATextComponentAlsoBlinks) {
  Make<Tarnkit::UIIdleAnimation>("Nothing");
  Frames(3);  // no target: no crash, nothing to change
  auto* tmp = engine::GameObject::CreateWith<engine::RectTransform>("Tmp")->AddComponent<engine::TextComponent>();
  Make<Tarnkit::UIIdleAnimation>("Blink", {}, [&](Tarnkit::UIIdleAnimation& b) {
    b.TMProTextToBlink = tmp;
    // A constant curve takes the clock out of the result: 0.25 is on the rising half and comes
    // through as alpha 0.25.
    b.curve = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.25f);
  });
  Frames(1);
  EXPECT_FLOAT_EQ(tmp->color().a, 0.25f);
}

TEST_F(VisualUtilitiesTest, SettersFillTheirSlotsWhichEmptyWhenThePartGoes) {
  ImgRef imgRef;
  TMPRef tmpRef;
  // The image is added in `before` because the setter fills its slot from its own object. The slot
  // is a local of the test, handed over by address.
  auto* setter = Make<ImgRefSetter>(
      "Img", [](engine::GameObject& go) { go.AddComponent<engine::Image>(); }, [&](ImgRefSetter& s) { s.imgRef = &imgRef; });
  auto* tmpSetter = Make<TMPRefSetter>(
      "Tmp", [](engine::GameObject& go) { go.AddComponent<engine::TextComponent>(); },
      [&](TMPRefSetter& s) { s.tmpRef = &tmpRef; });
  EXPECT_EQ(imgRef.image.get(), setter->gameObject()->GetComponent<engine::Image>());
  EXPECT_EQ(tmpRef.text.get(), tmpSetter->gameObject()->GetComponent<engine::TextComponent>());
  // Destroyed at once, so the slot can be checked without a frame in between.
  engine.DestroyImmediate(setter->gameObject());
  EXPECT_EQ(imgRef.image.get(), nullptr) << "a weak slot, never a dangling one";
}

TEST_F(VisualUtilitiesTest, AutoTilingFollowsTheScaleOnceAndSwitchesOff) {
  auto* tiling = Make<Tarnkit::Utils::AutoTilingTexture>("Floor", [](engine::GameObject& go) {
    go.transform()->SetLocalScale({3.0f, 2.0f, 1.0f});
    AddRenderer(go, 1);
  });
  auto* renderer = tiling->gameObject()->GetComponent<engine::MeshRenderer>();
  // Read with no frame run since Make, so the tiling was set during creation. It takes x and y of
  // the scale (3, 2, 1) and ignores z.
  EXPECT_EQ(renderer->material()->mainTextureScale(), glm::vec2(3.0f, 2.0f));
  EXPECT_FALSE(tiling->enabled());
  auto* bare = Make<Tarnkit::Utils::AutoTilingTexture>("Bare");
  EXPECT_FALSE(bare->enabled()) << "disabled without a renderer too";
}

TEST_F(VisualUtilitiesTest, PlatformTilingRepeatsFiveTimesPerUnitOnTheSecondMaterial) {
  auto* tiling = Make<PlatformTiling>("Platform", [](engine::GameObject& go) {
    go.transform()->SetLocalScale({4.0f, 1.0f, 1.0f});
    AddRenderer(go, 2);
  });
  // This component is given a frame before its result is read, unlike AutoTilingTexture above.
  Frames(1);
  const std::vector<engine::Material*> m = tiling->gameObject()->GetComponent<engine::MeshRenderer>()->materials();
  // The scale's x of 4 times five repeats per unit gives 20.
  EXPECT_EQ(m[1]->mainTextureScale(), glm::vec2(20.0f, 0.0f));
  EXPECT_EQ(m[0]->mainTextureScale(), glm::vec2(1.0f, 1.0f)) << "the first is untouched";
  // With one material there is no second entry to tile, so the component has to check the count
  // before indexing.
  Make<PlatformTiling>("OneMaterial", [](engine::GameObject& go) { AddRenderer(go, 1); });
  Frames(1);  // refused with a message, no crash
}

TEST_F(VisualUtilitiesTest, EndGameParticlesPlayOnAWinNotOnALossAndClearOnTheMenu) {
  // The particle system is added first so that the effect can find it on its own object and fill
  // `particles`.
  auto* effect = Make<Tarnkit::Utils::EndGameParticles>("Confetti", [](engine::GameObject& go) {
    auto* ps = go.AddComponent<engine::ParticleSystem>();
    // At 200 a second, the ten frames after the win give roughly 33 particles. They live 5 s, far
    // longer than the test runs, so a count of 0 later means they were cleared and did not just
    // expire.
    ps->emissionRate = 200.0f;
    ps->startLifetime = 5.0f;
  });
  engine::ParticleSystem* ps = effect->particles.get();
  // ASSERT rather than EXPECT, because the lines below dereference the pointer.
  ASSERT_NE(ps, nullptr);
  Frames(5);
  EXPECT_FALSE(ps->isPlaying()) << "stopped from creation, whatever playOnAwake says";
  // startOnLose has not been set here, so this covers its default: a loss starts nothing.
  effect->OnLoseEnter();
  Frames(5);
  EXPECT_FALSE(ps->isPlaying());
  effect->OnWinEnter();
  Frames(10);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_GT(ps->particleCount(), 0);
  effect->OnMenuEnter();
  // Checked straight after the call: the menu must stop and clear the effect without waiting for a
  // frame.
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0) << "particles in flight are cleared";

  // Set long after creation, so the flag has to be read when the loss arrives. The system was
  // stopped by the menu just before, so this also shows that it can start again.
  effect->startOnLose = true;
  effect->OnLoseEnter();
  EXPECT_TRUE(ps->isPlaying());
}

}  // namespace
