/*
 * Simulates a stream's audience from the events of play. Listen binds the start and end events: a
 * start can launch the endless ITalk chatter, and an end stops it and can post praise.
 * SpawnComments plays the effects and runs ISpawnComments, which posts through SpawnAComment at
 * random intervals. Praise and AddLikes also run IAddLikeEffect, which raises the shared like
 * count frame by frame. Each kind of message keeps its own index, so its list continues from one
 * sequence to the next.
 */
#include "game/overlay/TikTokUIGestion.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Transform.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/UnitPrefix.h"
#include "game/overlay/Comment.h"
#include "game/shared/GameSettings.h"

namespace {

void Play(const engine::Ref<engine::ParticleSystem>& effect) {
  if (engine::ParticleSystem* p = effect.get()) p->Play();
}

// likes + add, held within the 32-bit range instead of wrapping.
int32_t SaturatingAdd(int32_t likes, float add) {
  constexpr double kLow = std::numeric_limits<int32_t>::min(), kHigh = std::numeric_limits<int32_t>::max();
  // NaN would pass through the clamp, and converting it to an integer is undefined, so it adds
  // nothing.
  if (std::isnan(add)) return likes;
  // The fraction is dropped on each call: 166.7 adds 166. Doubles hold every 32-bit integer
  // exactly, so the sum below loses nothing before it is clamped.
  const double step = std::trunc(std::clamp(static_cast<double>(add), kLow, kHigh));
  return static_cast<int32_t>(std::clamp(static_cast<double>(likes) + step, kLow, kHigh));
}

}  // namespace

void TikTokUIGestion::Awake() { Instance = this; }

void TikTokUIGestion::Start() {
  gameObject()->SetActive(Settings().showTikTokUI);
  WriteLikes(false);
}

void TikTokUIGestion::OnDestroy() {
  // A newer overlay may have taken the slot in its Awake, and the older one must not clear it.
  if (Instance == this) Instance = nullptr;
  // The two event pointers are raw, so they are used only while _source still holds; keep the
  // three in step.
  if (_source) {
    _started->Remove(this, &TikTokUIGestion::OnGameStart);
    _ended->Remove(this, &TikTokUIGestion::OnGameEnd);
  }
  _source.Reset();
}

void TikTokUIGestion::Listen(engine::Object* source, engine::Event<>& started, engine::Event<bool>& ended) {
  // Listening again first drops the earlier subscriptions, otherwise one start or end would be
  // heard twice.
  if (_source) {
    _started->Remove(this, &TikTokUIGestion::OnGameStart);
    _ended->Remove(this, &TikTokUIGestion::OnGameEnd);
  }
  _source = source;
  _started = &started;
  _ended = &ended;
  started.Add(this, &TikTokUIGestion::OnGameStart);
  ended.Add(this, &TikTokUIGestion::OnGameEnd);
}

const Tarnkit::GameSettings& TikTokUIGestion::Settings() const {
  // Static because a reference to it is returned and has to outlive the call.
  static const Tarnkit::GameSettings kDefaults;
  return gameSettings ? *gameSettings : kDefaults;
}

void TikTokUIGestion::OnGameStart() {
  if (!Settings().neutralCommentInContinue || !isActiveAndEnabled()) return;
  // A second start (a level played again without its end) replaces the chatter rather
  // than running two side by side.
  StopCoroutine(infiniteTalk);
  infiniteTalk = StartCoroutine(ITalk());
}

void TikTokUIGestion::OnGameEnd(bool victory) {
  if (victory && playCommentAndLikeOnVictory) SpawnComments(CommentType::Good);
  if (Settings().neutralCommentInContinue) {
    // Only the chatter stops here; a comment sequence or like burst already under way runs to its
    // end.
    StopCoroutine(infiniteTalk);
    infiniteTalk = {};
  }
}

void TikTokUIGestion::SpawnComments(CommentType type) {
  if (!Settings().showTikTokUI || !isActiveAndEnabled()) return;
  switch (type) {
    case CommentType::Bad:
      Play(laughParticles);
      break;
    case CommentType::Good:
      Play(heartStream);
      // The tint and the big heart come with the first praise only, while the heart stream and the
      // like burst repeat with each one.
      if (!perfectDone) {
        if (engine::Image* h = heart.get()) h->SetColor(setHeartColor);
        Play(bigHeart);
      }
      perfectDone = true;
      StartCoroutine(IAddLikeEffect());
      break;
    case CommentType::Neutral:
      break;
  }
  StartCoroutine(ISpawnComments(type));
}

void TikTokUIGestion::SpawnAComment(CommentType type) {
  std::vector<std::string>* messages = &messageContentTalk;
  int32_t* index = &indexTalk;
  if (type == CommentType::Bad) {
    messages = &messageContentBad;
    index = &indexBad;
  } else if (type == CommentType::Good) {
    messages = &messageContentPerfect;
    index = &indexPerfect;
  }
  engine::Transform* place = spawnPlace.get();
  // Checked before the feed moves, so a post that cannot be made leaves the earlier comments in
  // place. There must be a picture for every name because one random index picks both.
  if (!place || !prefabComment || profilNames.empty() || profilPics.size() < profilNames.size() ||
      messages->empty()) {
    return;
  }

  // Earlier comments make room before the new one appears at the spawn place. At the default
  // spacing of -140 the previous comment then sits at -140 and the one before it at -280.
  for (const engine::Ref<engine::Transform>& c : comments) {
    engine::Transform* t = c.get();
    if (!t) continue;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(t)) {
      rect->SetAnchoredPosition(rect->anchoredPosition() + glm::vec2(0.0f, spaceBetweenComment));
    } else {
      t->SetLocalPosition(t->localPosition() + glm::vec3(0.0f, spaceBetweenComment, 0.0f));
    }
  }
  DropScrolledOut();

  engine::GameObject* posted = engine::Instantiate(*prefabComment, place->position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), place);
  if (!posted) return;
  comments.emplace_back(posted->transform());

  const int viewer = engine::Random::Range(0, static_cast<int>(profilNames.size()));
  // Starts the list again after its last message: with three messages, index 3 becomes 0. It also
  // catches an index left too high by a list that has since become shorter.
  if (*index < 0 || static_cast<size_t>(*index) >= messages->size()) *index = 0;
  if (Comment* comment = posted->GetComponent<Comment>()) {
    comment->SetComment(profilNames[viewer], profilPics[viewer], (*messages)[*index]);
  }
  ++*index;
}

void TikTokUIGestion::DropScrolledOut() {
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  std::erase_if(comments, [&](const engine::Ref<engine::Transform>& c) {
    auto* rect = dynamic_cast<engine::RectTransform*>(c.get());
    // A comment destroyed elsewhere leaves an empty reference, which is erased with nothing to
    // destroy.
    if (!c.get()) return true;
    glm::vec2 corners[4];
    if (!rect || !rect->GetScreenCorners(corners)) return false;
    // All four corners must lie beyond the same edge. Corners with y from -150 to -10 are below
    // the screen and the comment goes; with y from -100 to 40 it still shows and stays.
    bool below = true, above = true, left = true, right = true;
    for (const glm::vec2& p : corners) {
      below = below && p.y < 0.0f;
      above = above && p.y > h;
      left = left && p.x < 0.0f;
      right = right && p.x > w;
    }
    if (!(below || above || left || right)) return false;
    engine::Destroy(rect->gameObject());
    return true;
  });
}

void TikTokUIGestion::AddLikes(int number, float duration) {
  // The burst runs with addLike and timeToAddLike; the two arguments are kept for the
  // events bound to this entry.
  (void)number;
  (void)duration;
  Play(heartStream);
  // Bursts are not merged: two that overlap each add likes at the full rate.
  StartCoroutine(IAddLikeEffect());
}

std::string TikTokUIGestion::LikeText(int32_t likes) {
  // Thousands are cut, not rounded, and 10000 itself is still written out: 10001 gives "10K" and
  // 12999 gives "12K".
  return likes > 10000 ? std::to_string(likes / 1000) + "K" : std::to_string(likes);
}

void TikTokUIGestion::WriteLikes(bool burst) {
  engine::Text* t = likeText.get();
  if (!t) return;
  if (likesWithMetricPrefix) {
    t->SetText(Tarnkit::Utils::UnitPrefix::SetMetricPrefix(nbLikes));
  } else {
    t->SetText(burst ? LikeText(nbLikes) : std::to_string(nbLikes));
  }
}

engine::Routine TikTokUIGestion::ISpawnComments(CommentType type) {
  int32_t n = type == CommentType::Good ? timesPerfectComment : timesBadComment;
  // A negative count ends at once instead of counting down through the whole range.
  while (n > 0) {
    SpawnAComment(type);
    // The lower bound is twice the minimum, so the defaults wait 1.0 to 1.5 seconds. The first
    // comment is posted before any wait.
    co_await engine::WaitForSeconds{engine::Random::Range(2.0f * minTimeBetweenComment, maxTimeBetweenComment)};
    --n;
  }
}

engine::Routine TikTokUIGestion::ITalk() {
  for (;;) {
    // Waiting first keeps the start of play free of chatter; the defaults give 1.0 to 6.0 seconds
    // between comments.
    co_await engine::WaitForSeconds{engine::Random::Range(2.0f * minTimeBetweenComment, 4.0f * maxTimeBetweenComment)};
    SpawnAComment(CommentType::Neutral);
  }
}

engine::Routine TikTokUIGestion::IAddLikeEffect() {
  // A float clock, as designed: the number of frames a burst lasts follows its rounding.
  float elapsed = 0.0f;
  // With the defaults and frames of 0.25 seconds, four passes add 2500 each, taking 30 likes to
  // 10030. The last frame is counted whole, so a long one adds more than the nominal total.
  while (elapsed < timeToAddLike) {
    const float dt = engine::Time::deltaTime();
    nbLikes = SaturatingAdd(nbLikes, dt * static_cast<float>(addLike));
    WriteLikes(true);
    elapsed += dt;
    co_await engine::NextFrame{};
  }
}
