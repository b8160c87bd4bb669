// The live-stream overlay: comment sequences and their message order, viewers' names and
// pictures, the scrolling feed, the like burst on the virtual clock, the neutral chatter
// between the start and the end of play, and the lists a designer may leave short.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/render/Image2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/overlay/Comment.h"
#include "game/overlay/TikTokUIGestion.h"
#include "game/shared/GameSettings.h"

namespace {

using engine::GameObject;
using Type = TikTokUIGestion::CommentType;
// The fixture ticks the engine by this step alone, so a time in seconds times 60 gives the number
// of frames.
constexpr float kFrame = 1.0f / 60.0f;

// The cast is unchecked: pass only transforms of objects created with a RectTransform, as UiObject
// creates them.
engine::RectTransform* Rect(engine::Transform* t) { return static_cast<engine::RectTransform*>(t); }
GameObject* UiObject(const std::string& name, engine::Transform* parent) {
  return GameObject::CreateWith<engine::RectTransform>(name, parent);
}

// What the level's code raises at the start and the end of play.
class PlaySignals : public engine::Behaviour {
 public:
  // Carries no argument; the overlay answers it with its chatter when the settings ask for that.
  engine::Event<> started;
  // The argument is true for a win and false for a loss.
  engine::Event<bool> ended;
};

// A snapshot of one comment as a viewer sees it. The picture is compared by address, so it must
// point into the fixture's own pictures.
struct Posted {
  std::string name;
  const engine::Image2D* picture;
  std::string message;
};

// The constructor sets up the screen, the random seed and the comment template; MakeOverlay then
// builds an overlay wired to these and to `signals`. Tests drive it directly or through the two
// events, move time on with Frames or Seconds, and read the result back with PostedComments or
// Messages.
class OverlayTest : public ::testing::Test {
 protected:
  OverlayTest() {
    engine.GetSubsystem<engine::UISystem>();
    engine::Screen::SetSize(540, 960);
    // With a fixed seed, whatever is drawn from engine::Random repeats from run to run.
    engine::Random::InitState(7);
    settings.showTikTokUI = true;
    // Sized once, before MakeOverlay takes the addresses of the elements: growing the vector later
    // could move them and leave the sprites pointing at freed memory.
    pictures.resize(3);
    commentTemplate.name = "Comment";
    commentTemplate.makeRoot = [](const std::string& n, engine::Transform* parent) { return UiObject(n, parent); };
    // Runs for each comment made, so `built` also counts comments that have since scrolled away,
    // which the overlay's own list no longer holds.
    commentTemplate.build = [this](GameObject& root) {
      ++built;
      // The height of 120 units decides when a comment has wholly left the screen in the scrolling
      // test.
      Rect(root.transform())->SetSizeDelta({600.0f, 120.0f});
      auto* c = root.AddComponent<Comment>();
      c->nameText = UiObject("Name", root.transform())->AddComponent<engine::Text>();
      c->contentText = UiObject("Message", root.transform())->AddComponent<engine::Text>();
      c->profilPic = UiObject("Picture", root.transform())->AddComponent<engine::Image>();
    };
  }

  // An overlay filling a screen canvas, its spawn place 1700 units above the bottom: eleven
  // comments fit below it.
  TikTokUIGestion* MakeOverlay() {
    // Each call adds a new canvas and points `overlay` at the new one. The earlier overlay is not
    // destroyed here, so a test that loops over cases may have to switch it off itself.
    GameObject* canvas = UiObject("Canvas", nullptr);
    canvas->AddComponent<engine::Canvas>();
    GameObject* go = UiObject("Overlay", canvas->transform());
    Rect(go->transform())->SetStretch();
    go->SetActive(false);  // fields first, as the editor sets them before creation
    overlay = go->AddComponent<TikTokUIGestion>();
    GameObject* place = UiObject("SpawnPlace", go->transform());
    // Both anchors sit in the bottom left corner, so the position below counts up from the bottom
    // edge.
    Rect(place->transform())->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    Rect(place->transform())->SetAnchoredPosition({350.0f, 1700.0f});
    overlay->spawnPlace = place->transform();
    overlay->prefabComment = &commentTemplate;
    overlay->gameSettings = &settings;
    overlay->profilNames = {"ada", "bo", "cy"};
    // Same order as the names: picture i belongs to name i, which the praise test checks.
    for (const engine::Image2D& p : pictures) overlay->profilPics.push_back(engine::Sprite{&p, {}});
    // The lists differ in length and in first letter, so a message tells both which list it came
    // from and its place there.
    overlay->messageContentPerfect = {"p0", "p1", "p2"};
    overlay->messageContentTalk = {"t0", "t1"};
    overlay->messageContentBad = {"b0", "b1", "b2", "b3"};
    GameObject* heart = UiObject("Heart", go->transform());
    overlay->heart = heart->AddComponent<engine::Image>();
    overlay->likeText = UiObject("Likes", go->transform())->AddComponent<engine::Text>();
    overlay->heartStream = Effect("HeartStream", go);
    overlay->bigHeart = Effect("BigHeart", go);
    overlay->laughParticles = Effect("Laugh", go);
    // The object behind the events is passed along with them, so listening can end when either
    // side is destroyed.
    overlay->Listen(signals, signals->started, signals->ended);
    go->SetActive(true);
    // The first frame runs Start, so tests begin with the like text already written.
    Frames(1);
    return overlay;
  }
  engine::ParticleSystem* Effect(const std::string& name, GameObject* parent) {
    auto* p = UiObject(name, parent->transform())->AddComponent<engine::ParticleSystem>();
    // The effects start idle and emit nothing by themselves, so one found playing was started by
    // the overlay.
    p->playOnAwake = false;
    p->looping = false;
    p->emissionRate = 0.0f;
    return p;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }
  // Adding 0.5 rounds to the nearest frame. As a float, 1/60 is slightly too large, so 1.5 seconds
  // divides to just under 90 and would otherwise be cut to 89 frames.
  void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

  // Reads the comments the overlay still holds, oldest first; those that scrolled off are gone
  // from it.
  std::vector<Posted> PostedComments() const {
    std::vector<Posted> out;
    for (const auto& ref : overlay->comments) {
      const Comment* c = ref->gameObject()->GetComponent<Comment>();
      out.push_back({c->nameText->text(), c->profilPic->sprite().texture, c->contentText->text()});
    }
    return out;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const Posted& p : PostedComments()) out.push_back(p.message);
    return out;
  }

  // Members are built in this order, so the engine exists before the initializer of `signals`
  // creates a game object, and it is destroyed after the members declared below it.
  engine::Engine engine;
  Tarnkit::GameSettings settings;
  std::vector<engine::Image2D> pictures;
  engine::ObjectTemplate commentTemplate;
  int built = 0;  // comments ever made from the template
  PlaySignals* signals = GameObject::Create("Level")->AddComponent<PlaySignals>();
  TikTokUIGestion* overlay = nullptr;
};

TEST_F(OverlayTest, PraiseSequencesPlayTheirMessagesInOrderAndWrap) {
  MakeOverlay();
  overlay->timesPerfectComment = 6;
  overlay->SpawnComments(Type::Good);
  EXPECT_EQ(Messages().size(), 1u) << "the first comment comes at once";
  // One comment came with the call itself; ten seconds are enough for the other five.
  Seconds(10.0);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"p0", "p1", "p2", "p0", "p1", "p2"}));
  // Six comments went through the three messages exactly twice, so the next two, at places 6 and
  // 7, are p0 and p1.
  overlay->timesPerfectComment = 2;
  overlay->SpawnComments(Type::Good);
  Seconds(4.0);
  ASSERT_EQ(Messages().size(), 8u);
  EXPECT_EQ(Messages()[6], "p0");
  EXPECT_EQ(Messages()[7], "p1");
  // Praise moves its own message index and leaves those of the other two lists alone.
  EXPECT_EQ(overlay->indexTalk, 0);
  EXPECT_EQ(overlay->indexBad, 0);
  // Every viewer keeps the picture at their own index.
  for (const Posted& p : PostedComments()) {
    // An unknown name gives the end of the list, index 3, which the ASSERT below stops before it
    // is used to index the three pictures.
    const size_t i = static_cast<size_t>(std::find(overlay->profilNames.begin(), overlay->profilNames.end(), p.name) -
                                         overlay->profilNames.begin());
    ASSERT_LT(i, pictures.size()) << p.name;
    EXPECT_EQ(p.picture, &pictures[i]) << p.name;
  }
}

TEST_F(OverlayTest, SequenceLengthsAndTheirEffects) {
  // The laugh belongs to the call and not to the comments: Bad with a count of 0 or -2 posts
  // nothing and still laughs.
  const struct {
    Type type;
    int32_t timesBad;
    size_t posted;
    bool laugh;
    bool hearts;
  } cases[] = {
      {Type::Neutral, 3, 3, false, false},
      {Type::Bad, 3, 3, true, false},
      {Type::Bad, 0, 0, true, false},
      {Type::Bad, -2, 0, true, false},  // a negative count ends at once
      {Type::Good, 0, 6, false, true},  // praise counts timesPerfectComment
  };
  for (const auto& c : cases) {
    MakeOverlay();
    overlay->timesBadComment = c.timesBad;
    overlay->SpawnComments(c.type);
    // Long enough for the longest case, six praise comments, to finish.
    Seconds(12.0);
    EXPECT_EQ(overlay->comments.size(), c.posted) << static_cast<int>(c.type) << " " << c.timesBad;
    // The effect does not loop and may be over by now, so a particle still alive or a clock that
    // has moved also proves that it was started.
    EXPECT_EQ(overlay->laughParticles->isPlaying() || overlay->laughParticles->particleCount() > 0 ||
                  overlay->laughParticles->time() > 0.0f,
              c.laugh);
    EXPECT_EQ(overlay->perfectDone, c.hearts);
    // Switches off the whole canvas of this case, because the next one builds another beside it.
    overlay->gameObject()->transform()->parent()->gameObject()->SetActive(false);
  }
}

TEST_F(OverlayTest, EarlierCommentsMoveDownByTheSpacing) {
  MakeOverlay();
  // Spawned directly, without the pauses of a sequence. The first comment is moved by the three
  // that follow: 3 × 140 = 420 units.
  for (int i = 0; i < 4; ++i) overlay->SpawnAComment(Type::Neutral);
  const glm::vec3 place = overlay->spawnPlace->position();
  const auto& c = overlay->comments;
  ASSERT_EQ(c.size(), 4u);
  // The canvas is 1920 units on a 960-pixel screen: 420 units are 210 pixels.
  EXPECT_NEAR(place.y - c[0]->position().y, 210.0f, 1e-3f);
  // The newest comment has not been moved and sits exactly at the spawn place.
  EXPECT_NEAR(place.y - c[3]->position().y, 0.0f, 1e-3f);
  EXPECT_EQ(c[0]->parent(), overlay->spawnPlace.get());
}

TEST_F(OverlayTest, CommentsThatScrollOffTheScreenAreDestroyed) {
  MakeOverlay();
  // 400 units up, a 120-unit comment has left the screen after its fourth shift.
  Rect(overlay->spawnPlace.get())->SetAnchoredPosition({350.0f, 400.0f});
  // These references turn false once their object is destroyed, so they can be tested after the
  // comments are gone.
  std::vector<engine::Ref<GameObject>> first;
  for (int i = 0; i < 200; ++i) {
    overlay->SpawnAComment(Type::Neutral);
    if (i < 3) first.emplace_back(overlay->comments.back()->gameObject());
    Frames(1);
  }
  // Comments moved 0 to 3 times are still visible, which makes four; the fifth leaves room for one
  // that has just gone out.
  EXPECT_LE(overlay->comments.size(), 5u);
  // A destroyed comment has to leave both the list and the hierarchy, or the two counts drift
  // apart.
  EXPECT_EQ(overlay->spawnPlace->childCount(), overlay->comments.size());
  for (const auto& f : first) EXPECT_FALSE(f) << "scrolled out long ago";
}

TEST_F(OverlayTest, ShortListsPostNothing) {
  // Each row spoils one list. In the last one "cy" has no picture, and that stops comments for
  // "ada" and "bo" as well.
  const struct {
    const char* what;
    std::vector<std::string> names;
    size_t pictures;
    std::vector<std::string> talk;
  } cases[] = {
      {"no names", {}, 3, {"t0"}},
      {"no messages", {"ada"}, 3, {}},
      {"fewer pictures than names", {"ada", "bo", "cy"}, 2, {"t0"}},
  };
  for (const auto& c : cases) {
    MakeOverlay();
    overlay->profilNames = c.names;
    overlay->profilPics.resize(c.pictures);
    overlay->messageContentTalk = c.talk;
    overlay->SpawnComments(Type::Neutral);
    // Covers the later steps of the sequence too, not just the comment that normally comes at
    // once.
    Seconds(6.0);
    EXPECT_TRUE(overlay->comments.empty()) << c.what;
    // Not even an empty comment object may be left under the spawn place.
    EXPECT_EQ(overlay->spawnPlace->childCount(), 0) << c.what;
  }
}

TEST_F(OverlayTest, LikeBurstLastsItsFloatClockAndShowsThousands) {
  MakeOverlay();
  EXPECT_EQ(overlay->likeText->text(), "30");
  overlay->SpawnComments(Type::Good);
  // The first step falls within SpawnComments, so the list opens with 30 + 166 = 196 and the 60
  // steps after it make 61 values.
  std::vector<int32_t> seen{overlay->nbLikes};
  // Ten frames more than the burst still needs, so one that ran too long would show in the count.
  for (int i = 0; i < 70; ++i) {
    Frames(1);
    if (overlay->nbLikes != seen.back()) seen.push_back(overlay->nbLikes);
  }
  // 166 likes a frame (10000 × 1/60 truncated); sixty float steps of 1/60 sum to just
  // under 1 second, so the burst runs 61 frames: 30 + 61 × 166.
  EXPECT_EQ(seen.size(), 61u);
  EXPECT_EQ(overlay->nbLikes, 10156);
  EXPECT_EQ(overlay->likeText->text(), "10K");

  // The short form starts above 10000, not at it, and drops the remainder: 12345 / 1000 gives 12,
  // not a rounded value.
  const struct {
    int32_t likes;
    const char* text;
  } texts[] = {{9990, "9990"}, {10000, "10000"}, {10001, "10K"}, {10156, "10K"}, {12345, "12K"},
               {std::numeric_limits<int32_t>::max(), "2147483K"}};
  for (const auto& t : texts) EXPECT_EQ(TikTokUIGestion::LikeText(t.likes), t.text) << t.likes;
}

TEST_F(OverlayTest, LikesSaturateAndBigCountsShowInFullBeforeABurst) {
  MakeOverlay();
  // Only 100 below the largest int32_t: the sum has to stop at the limit, since signed overflow is
  // undefined.
  overlay->nbLikes = std::numeric_limits<int32_t>::max() - 100;
  overlay->AddLikes(5, 0.1f);
  Seconds(1.5);
  EXPECT_EQ(overlay->nbLikes, std::numeric_limits<int32_t>::max());

  MakeOverlay();
  overlay->nbLikes = 20000;
  // Start writes the plain number, although LikeText would turn 20000 into "20K".
  overlay->Start();  // what the first frame writes
  EXPECT_EQ(overlay->likeText->text(), "20000");
  overlay->likesWithMetricPrefix = true;
  overlay->nbLikes = 12345678;
  // Even with both arguments zero the text is rewritten at once, now with the metric prefix:
  // 12.345678 million rounds to 12.35M.
  overlay->AddLikes(0, 0.0f);
  EXPECT_EQ(overlay->likeText->text(), "12.35M");
}

TEST_F(OverlayTest, HeartTintAndBigHeartOnlyOnTheFirstPraise) {
  MakeOverlay();
  overlay->timesPerfectComment = 1;
  overlay->SpawnComments(Type::Good);
  EXPECT_EQ(overlay->heart->color(), overlay->setHeartColor);
  EXPECT_TRUE(overlay->bigHeart->isPlaying());
  EXPECT_TRUE(overlay->heartStream->isPlaying());
  Seconds(3.0);
  // Puts both effects and the tint back, so whatever is on after the second praise was switched on
  // by it.
  overlay->bigHeart->Stop();
  overlay->heartStream->Stop();
  overlay->heart->SetColor(glm::vec4(1.0f));
  overlay->SpawnComments(Type::Good);
  EXPECT_FALSE(overlay->bigHeart->isPlaying());
  EXPECT_TRUE(overlay->heartStream->isPlaying());
  EXPECT_EQ(overlay->heart->color(), glm::vec4(1.0f));
}

TEST_F(OverlayTest, ChatterRunsFromTheStartOfPlayToItsEndAndRestartsCleanly) {
  settings.neutralCommentInContinue = true;
  MakeOverlay();
  signals->started.Invoke();
  // A copy of the handle keeps naming the first routine after the overlay has stored another in
  // infiniteTalk.
  const engine::RoutineHandle first = overlay->infiniteTalk;
  EXPECT_TRUE(first.IsRunning());
  signals->started.Invoke();
  EXPECT_FALSE(first.IsRunning()) << "a second start replaces the chatter";
  EXPECT_TRUE(overlay->infiniteTalk.IsRunning());
  Seconds(60.0);
  // A pause of 1 to 6 seconds before each comment.
  EXPECT_GE(built, 10);
  // Sixty seconds hold at least 60 / 6 = 10 and at most 60 / 1 = 60 pauses. The template's counter
  // is used because old comments disappear from the list.
  EXPECT_LE(built, 60);
  EXPECT_LE(overlay->comments.size(), 13u) << "only the comments still on screen are kept";

  overlay->playCommentAndLikeOnVictory = false;
  signals->ended.Invoke(true);
  EXPECT_FALSE(overlay->infiniteTalk.IsRunning());
  // Comments already on screen stay after the end, so the check is that their number no longer
  // changes.
  const size_t atEnd = overlay->spawnPlace->childCount();
  // More than three times the longest pause, so chatter that was still running would have posted.
  Seconds(20.0);
  EXPECT_EQ(overlay->spawnPlace->childCount(), atEnd) << "a win without praise posts nothing";
}

TEST_F(OverlayTest, AWinWithPraiseAndALossThatPostsNothing) {
  MakeOverlay();
  overlay->playCommentAndLikeOnVictory = true;
  // A loss stays silent even with the victory switch on.
  signals->ended.Invoke(false);
  Seconds(3.0);
  EXPECT_TRUE(overlay->comments.empty());
  signals->ended.Invoke(true);
  Seconds(10.0);
  EXPECT_TRUE(overlay->perfectDone);
  EXPECT_EQ(Messages().front(), "p0");
}

TEST_F(OverlayTest, SwitchedOffTheOverlayHidesAndPostsNothing) {
  // Set before MakeOverlay, whose single frame is enough for the overlay to switch itself off.
  settings.showTikTokUI = false;
  settings.neutralCommentInContinue = true;
  MakeOverlay();
  EXPECT_FALSE(overlay->gameObject()->activeSelf());
  signals->started.Invoke();
  // A direct call must be refused as well, not just the one that comes through the event.
  overlay->SpawnComments(Type::Bad);
  Seconds(10.0);
  EXPECT_TRUE(overlay->comments.empty());
  EXPECT_FALSE(overlay->infiniteTalk.IsRunning());
  EXPECT_FALSE(overlay->laughParticles->isPlaying());
}

TEST_F(OverlayTest, ListeningEndsWithEitherSide) {
  MakeOverlay();
  EXPECT_EQ(signals->ended.size(), 1u);
  engine::DestroyImmediate(overlay->gameObject());
  EXPECT_EQ(signals->ended.size(), 0u);
  EXPECT_EQ(TikTokUIGestion::Instance, nullptr);
  // The opposite order: here the events are destroyed first, and the overlay must not reach for
  // them when it goes.
  MakeOverlay();
  engine::DestroyImmediate(signals->gameObject());
  engine::DestroyImmediate(overlay->gameObject());  // no use of the events that went
}

}  // namespace
