#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Frame deltas summed in floats fall a hair short of round numbers (60 × 1/60 < 1); a
// tween or delay that short of its end by less than this counts as done.
constexpr float kEndTolerance = 1e-5f;

float SanitiseDuration(float seconds, const char* what) {
  if (std::isnan(seconds) || seconds < 0.0f) {
    std::fprintf(stderr, "%s: duration %g is not a length of time; using 0\n", what, static_cast<double>(seconds));
    return 0.0f;
  }
  return seconds;
}

glm::vec3 ClampMagnitude(glm::vec3 v, float maxLength) {
  const float len = glm::length(v);
  return len > maxLength && len > 0.0f ? v * (maxLength / len) : v;
}

// The punch as the common tweening libraries shape it: n = vibrato × duration swings
// (at least 2), each a little weaker than the last, alternating sides; later swings take
// longer (segment i lasts in proportion to i + 1) and the last one returns to 0.
int PunchSegments(int vibrato, float duration) {
  return std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
}

glm::vec3 PunchPoint(glm::vec3 punch, int i, int n, float elasticity) {
  if (i < 0 || i >= n - 1) return glm::vec3(0.0f);
  const float strength0 = glm::length(punch);
  const float strength = strength0 - static_cast<float>(i) * (strength0 / static_cast<float>(n));
  if (i == 0) return punch;
  if (i % 2 != 0) return -ClampMagnitude(punch, strength * elasticity);
  return ClampMagnitude(punch, strength);
}

}  // namespace

TweenSystem::TweenSystem(Engine& engine) : _engine(engine), _serial(_nextSerial++) {
  _systems.push_back(this);
}

TweenSystem::~TweenSystem() { std::erase(_systems, this); }

TweenSystem* TweenSystem::Current() {
  Engine* e = Engine::Current();
  return e ? &e->GetSubsystem<TweenSystem>() : nullptr;
}

TweenSystem::Hot* TweenSystem::Find(const Tween& handle, TweenSystem** system) {
  if (handle._system == 0) return nullptr;
  for (TweenSystem* s : _systems) {
    if (s->_serial != handle._system) continue;
    if (handle._index >= s->_slots.size()) return nullptr;
    const Slot& slot = s->_slots[handle._index];
    if (slot.generation != handle._generation) return nullptr;
    Hot& h = s->_hot[slot.place];
    if (h.state == State::Free || h.state == State::Dead) return nullptr;
    if (!h.life->alive) return nullptr;  // dies with its target at the next step
    if (system) *system = s;
    return &h;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Making tweens

uint32_t TweenSystem::Allocate(Object* life, const void* id, TweenProperty property, float duration) {
  uint32_t slot;
  if (!_free.empty()) {
    slot = _free.back();
    _free.pop_back();
  } else {
    slot = static_cast<uint32_t>(_slots.size());
    _slots.emplace_back();
    _warm.emplace_back();
    _idLinks.emplace_back();
    if (slot % kColdChunk == 0) {
      _coldChunks.push_back(std::make_unique<Cold[]>(kColdChunk));
      _setterChunks.push_back(std::make_unique<Setters[]>(kColdChunk));
    }
  }
  const auto k = static_cast<uint32_t>(_hot.size());
  Hot& h = _hot.emplace_back();
  h.slot = slot;
  h.state = State::Running;
  h.property = property;
  h.duration = duration;
  h.ease = kDefaultEase;
  h.life = life->lifeFlag().get();
  _slots[slot].place = k;
  _warm[slot] = Warm{};
  Cold& c = ColdOf(slot);
  c.target = Ref<Object>(life);
  c.id = id;
  FileById(slot, id);
  return k;
}

void TweenSystem::FileById(uint32_t slot, const void* id) {
  bool added = false;
  TweenIdIndex::List& list = _byId.FindOrAdd(id, added);
  _idLinks[slot] = {added ? kNoSlot : list.last, kNoSlot};
  if (added) {
    list.first = slot;
  } else {
    _idLinks[list.last].next = slot;
  }
  list.last = slot;
}

void TweenSystem::UnfileById(uint32_t slot, const void* id) {
  TweenIdIndex::List* list = _byId.Find(id);
  if (!list) return;
  const IdLink link = _idLinks[slot];
  if (link.prev == kNoSlot && link.next == kNoSlot) {
    _byId.Erase(id);
  } else {
    (link.prev == kNoSlot ? list->first : _idLinks[link.prev].next) = link.next;
    (link.next == kNoSlot ? list->last : _idLinks[link.next].prev) = link.prev;
  }
  _idLinks[slot] = {};
}

void TweenSystem::SetFrom(Hot& h, glm::vec4 v) {
  h.from = v.x;
  _warm[h.slot].fromRest = glm::vec3(v.y, v.z, v.w);
}

void TweenSystem::SetTo(Hot& h, glm::vec4 v) {
  h.to = v.x;
  _warm[h.slot].toRest = glm::vec3(v.y, v.z, v.w);
}

Tween TweenSystem::CreateTransformTween(TweenProperty property, Transform* target, glm::vec3 end, float duration) {
  if (!target || !target->alive()) {
    std::fprintf(stderr, "tween: no live transform to animate\n");
    return {};
  }
  if (property != TweenProperty::Position && property != TweenProperty::LocalPosition &&
      property != TweenProperty::LocalScale && property != TweenProperty::ScaleX &&
      property != TweenProperty::ScaleY && property != TweenProperty::ScaleZ) {
    std::fprintf(stderr, "tween: that property is not a transform's position or scale\n");
    return {};
  }
  const uint32_t k = Allocate(target, target, property, SanitiseDuration(duration, "tween"));
  _hot[k].transform = target;
  SetTo(_hot[k], glm::vec4(end, 0.0f));
  return HandleOf(k);
}

Tween TweenSystem::CreatePunchScale(Transform* target, glm::vec3 punch, float duration, int vibrato,
                                    float elasticity) {
  if (!target || !target->alive()) {
    std::fprintf(stderr, "punch: no live transform to animate\n");
    return {};
  }
  const uint32_t k = Allocate(target, target, TweenProperty::PunchLocalScale, SanitiseDuration(duration, "punch"));
  Hot& h = _hot[k];
  h.transform = target;
  SetTo(h, glm::vec4(punch, 0.0f));
  Warm& w = WarmOf(h.slot);
  w.vibrato = std::max(0, vibrato);
  w.elasticity = std::isnan(elasticity) ? 1.0f : std::clamp(elasticity, 0.0f, 1.0f);
  return HandleOf(k);
}

Tween TweenSystem::CreateFloat(Object* life, const void* id, std::function<float()> getter,
                               std::function<void(float)> setter, float end, float duration) {
  if (!life || !life->alive() || !getter || !setter) {
    std::fprintf(stderr, "tween: a float tween needs a live target, a getter and a setter\n");
    return {};
  }
  const uint32_t k = Allocate(life, id ? id : life, TweenProperty::Float, SanitiseDuration(duration, "tween"));
  const uint32_t slot = _hot[k].slot;
  SetTo(_hot[k], glm::vec4(end, 0.0f, 0.0f, 0.0f));
  ColdOf(slot).getFloat = std::move(getter);
  SettersOf(slot).setFloat = std::move(setter);
  return HandleOf(k);
}

Tween TweenSystem::CreateVector3(Object* life, const void* id, std::function<glm::vec3()> getter,
                                 std::function<void(glm::vec3)> setter, glm::vec3 end, float duration) {
  if (!life || !life->alive() || !getter || !setter) {
    std::fprintf(stderr, "tween: a vector tween needs a live target, a getter and a setter\n");
    return {};
  }
  const uint32_t k = Allocate(life, id ? id : life, TweenProperty::Vector3, SanitiseDuration(duration, "tween"));
  const uint32_t slot = _hot[k].slot;
  SetTo(_hot[k], glm::vec4(end, 0.0f));
  ColdOf(slot).getVector3 = std::move(getter);
  SettersOf(slot).setVector3 = std::move(setter);
  return HandleOf(k);
}

Tween TweenSystem::CreateColor(Object* life, const void* id, std::function<glm::vec4()> getter,
                               std::function<void(glm::vec4)> setter, glm::vec4 end, float duration) {
  if (!life || !life->alive() || !getter || !setter) {
    std::fprintf(stderr, "tween: a colour tween needs a live target, a getter and a setter\n");
    return {};
  }
  const uint32_t k = Allocate(life, id ? id : life, TweenProperty::Color, SanitiseDuration(duration, "tween"));
  const uint32_t slot = _hot[k].slot;
  SetTo(_hot[k], end);
  ColdOf(slot).getColor = std::move(getter);
  SettersOf(slot).setColor = std::move(setter);
  return HandleOf(k);
}

Tween TweenSystem::CreateFloat(Object* life, float* value, float end, float duration) {
  if (!life || !life->alive() || !value) {
    std::fprintf(stderr, "tween: a float tween needs a live target and a value\n");
    return {};
  }
  const uint32_t k = Allocate(life, life, TweenProperty::Float, SanitiseDuration(duration, "tween"));
  _hot[k].value = value;
  _hot[k].plain = true;
  SetTo(_hot[k], glm::vec4(end, 0.0f, 0.0f, 0.0f));
  return HandleOf(k);
}

Tween TweenSystem::CreateVector3(Object* life, glm::vec3* value, glm::vec3 end, float duration) {
  if (!life || !life->alive() || !value) {
    std::fprintf(stderr, "tween: a vector tween needs a live target and a value\n");
    return {};
  }
  const uint32_t k = Allocate(life, life, TweenProperty::Vector3, SanitiseDuration(duration, "tween"));
  _hot[k].vector = value;
  _hot[k].plain = true;
  SetTo(_hot[k], glm::vec4(end, 0.0f));
  return HandleOf(k);
}

// ---------------------------------------------------------------------------------------
// Stepping

// Whether a tween is a started float running unpaused without a curve, told by one masked
// compare of the four flag bytes. Their bit layout is the compiler's, so the mask and the
// pattern are read off records set up that way.
struct TweenSystem::FlagTest {
  uint32_t mask = 0;
  uint32_t pattern = 0;
  static uint32_t Word(const Hot& h) {
    uint32_t w;
    std::memcpy(&w, reinterpret_cast<const unsigned char*>(&h) + offsetof(Hot, state), sizeof w);
    return w;
  }
  bool Matches(const Hot& h) const { return (Word(h) & mask) == pattern; }
  static_assert(offsetof(Hot, ease) - offsetof(Hot, state) + sizeof(Ease) == sizeof(uint32_t),
                "the flags fill one word");
};

TweenSystem::FlagTest TweenSystem::RunningFloatTest(bool plainDefaultEaseOnGameTime) {
  Hot m, p;
  std::memset(static_cast<void*>(&m), 0, sizeof m);  // every bit not set below is outside the test
  std::memset(static_cast<void*>(&p), 0, sizeof p);
  m.state = static_cast<State>(0xff);
  m.property = static_cast<TweenProperty>(0xff);
  m.paused = m.started = m.curveEase = true;
  p.state = State::Running;
  p.property = TweenProperty::Float;
  p.started = true;
  if (plainDefaultEaseOnGameTime) {
    m.ignoreTimeScale = m.plain = true;
    m.ease = static_cast<Ease>(0xff);
    p.plain = true;
    p.ease = Ease::OutQuad;
  }
  return {FlagTest::Word(m), FlagTest::Word(p)};
}

void TweenSystem::OnAfterUpdate() {
  const GameClock& clock = _engine.clock();
  Step(clock.deltaTime(), clock.unscaledDeltaTime());
}

inline float TweenSystem::StepEase(const Hot& h, float fraction) const {
  // The common easings inline, the default first (one test, no jump table: Unset is stored
  // as the default); the rest (and the shaped ones) through the full table.
  if (h.ease == Ease::OutQuad) return -fraction * (fraction - 2.0f);
  switch (h.ease) {
    case Ease::Linear: return fraction;
    case Ease::InQuad: return fraction * fraction;
    case Ease::InCubic: return fraction * fraction * fraction;
    default: {
      const Warm& w = _warm[h.slot];
      const float period = w.period > 0.0f ? w.period / h.duration : 0.0f;
      return EvaluateEase(h.ease, fraction, w.overshoot, period);
    }
  }
}

template <bool kPlainDefaultEase>
inline bool TweenSystem::StepRunningFloat(Hot& h, float dt) {
  float elapsed = h.elapsed + dt;
  if (!(elapsed < h.duration - kEndTolerance)) [[unlikely]] {
    // A loop ends. Looping on for ever is done here as the full path does it; whatever may
    // finish the tween is left to that path.
    Warm& w = _warm[h.slot];
    if (w.loops >= 0 || h.duration <= kEndTolerance) return false;
    do {
      ++w.completedLoops;
      elapsed = std::max(0.0f, elapsed - h.duration);
      if (w.loopType == LoopType::Yoyo) h.backwards = !h.backwards;
    } while (elapsed >= h.duration - kEndTolerance);
  }
  h.elapsed = elapsed;
  // A branch: a tween faces one way for many frames, and most never turn.
  const float position = h.backwards ? h.duration - elapsed : elapsed;
  const float fraction = position / h.duration;  // 0 <= fraction <= 1
  const float eased = kPlainDefaultEase ? -fraction * (fraction - 2.0f) : StepEase(h, fraction);
  const float v = fraction >= 1.0f ? h.to : h.from + (h.to - h.from) * eased;
  if (kPlainDefaultEase || h.plain) {
    *h.value = v;
  } else {
    SettersOf(h.slot).setFloat(v);
  }
  return true;
}

// The other running floats, out of line: a setter's call costs more than the call to this,
// and the step's loop stays small.
[[gnu::noinline]] bool TweenSystem::StepRunningFloatOutOfLine(Hot& h, float dt) {
  return StepRunningFloat<false>(h, dt);
}

void TweenSystem::Step(float deltaTime, float unscaledDeltaTime) {
  // Time never runs backwards here, so a tween's elapsed time is never below 0.
  if (!(deltaTime >= 0.0f)) deltaTime = 0.0f;
  if (!(unscaledDeltaTime >= 0.0f)) unscaledDeltaTime = 0.0f;
  ++_busy;
  // Tweens made by callbacks during the step are appended past `count`.
  const size_t count = _hot.size();
  const float deltas[2] = {deltaTime, unscaledDeltaTime};  // by ignoreTimeScale
  // Most tweens, most frames: a float running on inside its loop, the plainest of them a
  // value in place with the default easing on game time. Those are done in a few lines;
  // starts, delays, loop ends, curves and the rest take the full path.
  const FlagTest running = RunningFloatTest(false), runningDefault = RunningFloatTest(true);
  for (size_t k = 0; k < count; ++k) {
    if (k + kPrefetchAhead < count) Prefetch(_hot[k + kPrefetchAhead]);
    Hot& h = _hot[k];
    if (runningDefault.Matches(h)) {
      if (h.life->alive && StepRunningFloat<true>(h, deltaTime)) continue;
    } else if (running.Matches(h)) {
      if (h.life->alive && StepRunningFloatOutOfLine(h, deltas[h.ignoreTimeScale])) continue;
    }
    StepOne(static_cast<uint32_t>(k), deltaTime, unscaledDeltaTime);
  }
  if (--_busy == 0) Reclaim();
}

// The step goes through the tweens in order, but what a transform's or a setter's tween
// reads beside its own record (its target's life flag, the target, its slot's records) lies
// anywhere: with thousands running (a big group's captured tiles bouncing) each of those is
// a wait on memory, one after the other. Asked for a few tweens ahead, they arrive together.
// (Not for a plain value in place: the fast path's loop is shorter than the asking.)
inline void TweenSystem::Prefetch(const Hot& h) {
  if (h.plain) return;
  __builtin_prefetch(h.life);
  if (h.transform) {  // the fields a step reads and writes
    const char* target = reinterpret_cast<const char*>(h.transform);
    __builtin_prefetch(target, 1);
    __builtin_prefetch(target + 64, 1);
    __builtin_prefetch(target + 128, 1);
  } else {
    __builtin_prefetch(&SettersOf(h.slot));
  }
  __builtin_prefetch(&_slots[h.slot]);
  __builtin_prefetch(&_warm[h.slot]);
}

bool TweenSystem::Alive(uint32_t k, uint32_t generation) const {
  const Hot& h = _hot[k];
  return _slots[h.slot].generation == generation && (h.state == State::Waiting || h.state == State::Running);
}

void TweenSystem::StepOne(uint32_t k, float deltaTime, float unscaledDeltaTime) {
  Hot* h = &_hot[k];
  if (h->state != State::Waiting && h->state != State::Running) return;
  if (!h->life->alive) {  // the target is gone: die without a word
    Release(k);
    return;
  }
  if (h->paused) return;
  const uint32_t slot = h->slot;
  const uint32_t generation = _slots[slot].generation;
  float dt = h->ignoreTimeScale ? unscaledDeltaTime : deltaTime;
  if (h->state == State::Waiting) {
    Warm& w = WarmOf(slot);
    w.delayElapsed += dt;
    if (w.delayElapsed < w.delay - kEndTolerance) return;
    dt = std::max(0.0f, w.delayElapsed - w.delay);  // the rest of the frame goes to the tween
    w.delayElapsed = w.delay;
    h->state = State::Running;
  }
  if (!h->started) {
    CaptureStart(k);  // may run a getter, which may do anything
    if (!Alive(k, generation)) return;
    h = &_hot[k];
  }
  h->elapsed += dt;
  while (h->elapsed >= h->duration - kEndTolerance) {
    Warm& w = WarmOf(slot);
    ++w.completedLoops;
    if ((w.loops >= 0 && w.completedLoops >= w.loops) || h->duration <= kEndTolerance) {
      ApplyEnd(k);
      if (!Alive(k, generation)) return;
      Finish(k);
      return;
    }
    h->elapsed = std::max(0.0f, h->elapsed - h->duration);
    if (w.loopType == LoopType::Yoyo) h->backwards = !h->backwards;
  }
  ApplyAt(k, h->backwards ? h->duration - h->elapsed : h->elapsed);
}

void TweenSystem::CaptureStart(uint32_t k) {
  Hot& h = _hot[k];
  h.started = true;
  switch (h.property) {
    case TweenProperty::Position: SetFrom(h, glm::vec4(h.transform->position(), 0.0f)); return;
    case TweenProperty::LocalPosition: SetFrom(h, glm::vec4(h.transform->localPosition(), 0.0f)); return;
    case TweenProperty::LocalScale:
    case TweenProperty::PunchLocalScale: SetFrom(h, glm::vec4(h.transform->localScale(), 0.0f)); return;
    case TweenProperty::ScaleX: h.from = h.transform->localScale().x; return;
    case TweenProperty::ScaleY: h.from = h.transform->localScale().y; return;
    case TweenProperty::ScaleZ: h.from = h.transform->localScale().z; return;
    case TweenProperty::Float: {
      const uint32_t slot = h.slot;
      const float v = h.value ? *h.value : ColdOf(slot).getFloat();
      _hot[k].from = v;  // the getter may have moved the step order's storage
      return;
    }
    case TweenProperty::Vector3: {
      const glm::vec3 v = h.vector ? *h.vector : ColdOf(h.slot).getVector3();
      SetFrom(_hot[k], glm::vec4(v, 0.0f));
      return;
    }
    case TweenProperty::Color: {
      const glm::vec4 v = ColdOf(h.slot).getColor();
      SetFrom(_hot[k], v);
      return;
    }
  }
}

float TweenSystem::Eased(const Hot& h, float fraction) {
  if (h.curveEase) {
    const AnimationCurve& curve = ColdOf(h.slot).curve;
    return curve.Evaluate(fraction * curve.endTime());
  }
  const Warm& w = WarmOf(h.slot);
  const float period = w.period > 0.0f && h.duration > 0.0f ? w.period / h.duration : 0.0f;
  return EvaluateEase(h.ease, fraction, w.overshoot, period);
}

void TweenSystem::ApplyAt(uint32_t k, float position) {
  Hot& h = _hot[k];
  const glm::vec4 from = FromOf(h), to = ToOf(h);
  glm::vec4 v;
  if (h.property == TweenProperty::PunchLocalScale) {
    // Find the swing that `position` falls in; swing i ends at d (i+1)(i+2) / (n(n+1)).
    const Warm& w = WarmOf(h.slot);
    const int n = PunchSegments(w.vibrato, h.duration);
    const float nn = static_cast<float>(n) * static_cast<float>(n + 1);
    glm::vec3 offset(0.0f);
    if (position < h.duration) {
      float segStart = 0.0f;
      for (int i = 0; i < n; ++i) {
        const float segEnd = h.duration * static_cast<float>((i + 1) * (i + 2)) / nn;
        if (position < segEnd || i == n - 1) {
          const float local = segEnd > segStart ? (position - segStart) / (segEnd - segStart) : 1.0f;
          const glm::vec3 a = PunchPoint(glm::vec3(to), i - 1, n, w.elasticity);
          const glm::vec3 b = PunchPoint(glm::vec3(to), i, n, w.elasticity);
          offset = a + (b - a) * Eased(h, std::clamp(local, 0.0f, 1.0f));
          break;
        }
        segStart = segEnd;
      }
    }
    v = from + glm::vec4(offset, 0.0f);
  } else {
    const float fraction = h.duration > 0.0f ? std::clamp(position / h.duration, 0.0f, 1.0f) : 1.0f;
    if (fraction >= 1.0f && !h.curveEase) {
      v = to;  // exactly the end value, free of rounding
    } else {
      v = from + (to - from) * Eased(h, fraction);
    }
  }
  switch (h.property) {
    case TweenProperty::Position: h.transform->SetPosition(glm::vec3(v)); return;
    case TweenProperty::LocalPosition: h.transform->SetLocalPosition(glm::vec3(v)); return;
    case TweenProperty::LocalScale:
    case TweenProperty::PunchLocalScale: h.transform->SetLocalScale(glm::vec3(v)); return;
    case TweenProperty::ScaleX:
    case TweenProperty::ScaleY:
    case TweenProperty::ScaleZ: {
      glm::vec3 s = h.transform->localScale();
      s[static_cast<int>(h.property) - static_cast<int>(TweenProperty::ScaleX)] = v.x;
      h.transform->SetLocalScale(s);
      return;
    }
    case TweenProperty::Float:
      if (h.value) {
        *h.value = v.x;
      } else {
        SettersOf(h.slot).setFloat(v.x);
      }
      return;
    case TweenProperty::Vector3:
      if (h.vector) {
        *h.vector = glm::vec3(v);
      } else {
        SettersOf(h.slot).setVector3(glm::vec3(v));
      }
      return;
    case TweenProperty::Color: SettersOf(h.slot).setColor(v); return;
  }
}

void TweenSystem::ApplyEnd(uint32_t k) {
  const Hot& h = _hot[k];
  const Warm& w = WarmOf(h.slot);
  // A Yoyo that made an even number of passes ends where it began.
  const int last = w.loops > 0 ? w.loops - 1 : 0;
  const bool atStart = w.loopType == LoopType::Yoyo && last % 2 == 1;
  ApplyAt(k, atStart ? 0.0f : h.duration);
}

void TweenSystem::Finish(uint32_t k) {
  _hot[k].state = State::Completed;
  const uint32_t slot = _hot[k].slot;
  const uint32_t generation = _slots[slot].generation;
  Cold& c = ColdOf(slot);
  if (c.onComplete) {
    // Moved out while it runs, so it may set a new callback on this very tween.
    std::function<void()> callback = std::move(c.onComplete);
    c.onComplete = nullptr;
    ++_busy;
    callback();
    --_busy;
    if (_slots[slot].generation == generation && !ColdOf(slot).onComplete) {
      ColdOf(slot).onComplete = std::move(callback);
    }
  }
  if (_slots[slot].generation == generation && _hot[k].state == State::Completed) Release(k);
}

}  // namespace engine
