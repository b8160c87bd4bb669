#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Frame deltas summed in floats fall a hair short of round numbers (60 × 1/60 < 1); a
// tween or delay that short of its end by less than this counts as done.
constexpr float kEndTolerance = 1e-5f;

// std::bit_cast's work through memcpy, which the browser build's older standard library
// has; compilers make both a plain register move.
uint32_t BitsOf(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
float FloatOfBits(uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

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
    if (handle._index >= s->_hot.size()) return nullptr;
    Hot& h = s->_hot[handle._index];
    if (h.generation != handle._generation || h.state == State::Free || h.state == State::Dead) return nullptr;
    if (!h.life->alive) return nullptr;  // dies with its target at the next step
    if (system) *system = s;
    return &h;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Making tweens

uint32_t TweenSystem::Allocate(Object* life, const void* id, TweenProperty property, float duration) {
  uint32_t index;
  if (!_free.empty()) {
    index = _free.back();
    _free.pop_back();
  } else {
    index = static_cast<uint32_t>(_hot.size());
    _hot.emplace_back();
    _warm.emplace_back();
    if (index % kColdChunk == 0) {
      _coldChunks.push_back(std::make_unique<Cold[]>(kColdChunk));
      _setterChunks.push_back(std::make_unique<Setters[]>(kColdChunk));
    }
  }
  Hot& h = _hot[index];
  const uint32_t generation = h.generation;
  h = Hot{};
  h.generation = generation;
  h.state = State::Running;
  h.property = property;
  h.duration = duration;
  h.life = life->lifeFlag().get();
  _warm[index] = Warm{};
  Cold& c = ColdOf(index);
  c.target = Ref<Object>(life);
  c.id = id;
  _order.push_back(index);
  _byId[id].push_back(index);
  return index;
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
  const uint32_t i = Allocate(target, target, property, SanitiseDuration(duration, "tween"));
  _hot[i].transform = target;
  _hot[i].to = glm::vec4(end, 0.0f);
  return HandleOf(i);
}

Tween TweenSystem::CreatePunchScale(Transform* target, glm::vec3 punch, float duration, int vibrato,
                                    float elasticity) {
  if (!target || !target->alive()) {
    std::fprintf(stderr, "punch: no live transform to animate\n");
    return {};
  }
  const uint32_t i = Allocate(target, target, TweenProperty::PunchLocalScale, SanitiseDuration(duration, "punch"));
  Hot& h = _hot[i];
  h.transform = target;
  h.to = glm::vec4(punch, 0.0f);
  Warm& w = WarmOf(i);
  w.vibrato = std::max(0, vibrato);
  w.elasticity = std::isnan(elasticity) ? 1.0f : std::clamp(elasticity, 0.0f, 1.0f);
  return HandleOf(i);
}

Tween TweenSystem::CreateFloat(Object* life, const void* id, std::function<float()> getter,
                               std::function<void(float)> setter, float end, float duration) {
  if (!life || !life->alive() || !getter || !setter) {
    std::fprintf(stderr, "tween: a float tween needs a live target, a getter and a setter\n");
    return {};
  }
  const uint32_t i = Allocate(life, id ? id : life, TweenProperty::Float, SanitiseDuration(duration, "tween"));
  _hot[i].to = glm::vec4(end, 0.0f, 0.0f, 0.0f);
  ColdOf(i).getFloat = std::move(getter);
  SettersOf(i).setFloat = std::move(setter);
  return HandleOf(i);
}

Tween TweenSystem::CreateVector3(Object* life, const void* id, std::function<glm::vec3()> getter,
                                 std::function<void(glm::vec3)> setter, glm::vec3 end, float duration) {
  if (!life || !life->alive() || !getter || !setter) {
    std::fprintf(stderr, "tween: a vector tween needs a live target, a getter and a setter\n");
    return {};
  }
  const uint32_t i = Allocate(life, id ? id : life, TweenProperty::Vector3, SanitiseDuration(duration, "tween"));
  _hot[i].to = glm::vec4(end, 0.0f);
  ColdOf(i).getVector3 = std::move(getter);
  SettersOf(i).setVector3 = std::move(setter);
  return HandleOf(i);
}

Tween TweenSystem::CreateColor(Object* life, const void* id, std::function<glm::vec4()> getter,
                               std::function<void(glm::vec4)> setter, glm::vec4 end, float duration) {
  if (!life || !life->alive() || !getter || !setter) {
    std::fprintf(stderr, "tween: a colour tween needs a live target, a getter and a setter\n");
    return {};
  }
  const uint32_t i = Allocate(life, id ? id : life, TweenProperty::Color, SanitiseDuration(duration, "tween"));
  _hot[i].to = end;
  ColdOf(i).getColor = std::move(getter);
  SettersOf(i).setColor = std::move(setter);
  return HandleOf(i);
}

Tween TweenSystem::CreateFloat(Object* life, float* value, float end, float duration) {
  if (!life || !life->alive() || !value) {
    std::fprintf(stderr, "tween: a float tween needs a live target and a value\n");
    return {};
  }
  const uint32_t i = Allocate(life, life, TweenProperty::Float, SanitiseDuration(duration, "tween"));
  _hot[i].value = value;
  _hot[i].to = glm::vec4(end, 0.0f, 0.0f, 0.0f);
  return HandleOf(i);
}

Tween TweenSystem::CreateVector3(Object* life, glm::vec3* value, glm::vec3 end, float duration) {
  if (!life || !life->alive() || !value) {
    std::fprintf(stderr, "tween: a vector tween needs a live target and a value\n");
    return {};
  }
  const uint32_t i = Allocate(life, life, TweenProperty::Vector3, SanitiseDuration(duration, "tween"));
  _hot[i].vector = value;
  _hot[i].to = glm::vec4(end, 0.0f);
  return HandleOf(i);
}

// ---------------------------------------------------------------------------------------
// Stepping

void TweenSystem::OnAfterUpdate() {
  const GameClock& clock = _engine.clock();
  Step(clock.deltaTime(), clock.unscaledDeltaTime());
}

inline float TweenSystem::StepEase(const Hot& h, float fraction) {
  // The common easings inline; the rest (and the shaped ones) through the full table.
  switch (h.ease) {
    case Ease::Linear: return fraction;
    case Ease::Unset:
    case Ease::OutQuad: return -fraction * (fraction - 2.0f);
    case Ease::InQuad: return fraction * fraction;
    case Ease::InCubic: return fraction * fraction * fraction;
    default: {
      const float period = h.period > 0.0f ? h.period / h.duration : 0.0f;
      return EvaluateEase(h.ease, fraction, h.overshoot, period);
    }
  }
}

void TweenSystem::Step(float deltaTime, float unscaledDeltaTime) {
  ++_busy;
  // Tweens made by callbacks during the step are appended past `count`.
  const size_t count = _order.size();
  const float deltas[2] = {deltaTime, unscaledDeltaTime};  // by ignoreTimeScale
  for (size_t k = 0; k < count; ++k) {
    const uint32_t i = _order[k];
    Hot& h = _hot[i];
    // Most tweens, most frames: a float running on inside its loop. That case is done here
    // in a few lines; starts, delays, loop ends, curves and the rest take the full path.
    if (h.property == TweenProperty::Float && h.state == State::Running && h.started && !h.paused && !h.curveEase &&
        h.life->alive) {
      const float elapsed = h.elapsed + deltas[h.ignoreTimeScale];
      if (elapsed < h.duration - kEndTolerance) {
        h.elapsed = elapsed;
        // Chosen without a branch: Yoyo tweens of different lengths face either way in no
        // pattern a branch predictor could learn.
        const uint32_t back = 0u - static_cast<uint32_t>(h.backwards);
        const float position = FloatOfBits((BitsOf(h.duration - elapsed) & back) | (BitsOf(elapsed) & ~back));
        const float fraction = std::min(position / h.duration, 1.0f);  // 0 < position <= duration
        const float v = fraction >= 1.0f ? h.to.x : h.from.x + (h.to.x - h.from.x) * StepEase(h, fraction);
        if (h.value) {
          *h.value = v;
        } else {
          SettersOf(i).setFloat(v);
        }
        continue;
      }
    }
    StepOne(i, deltaTime, unscaledDeltaTime);
  }
  if (--_busy == 0) Reclaim();
}

bool TweenSystem::Alive(uint32_t index, uint32_t generation) const {
  const Hot& h = _hot[index];
  return h.generation == generation && (h.state == State::Waiting || h.state == State::Running);
}

void TweenSystem::StepOne(uint32_t index, float deltaTime, float unscaledDeltaTime) {
  Hot* h = &_hot[index];
  if (h->state != State::Waiting && h->state != State::Running) return;
  if (!h->life->alive) {  // the target is gone: die without a word
    Release(index);
    return;
  }
  if (h->paused) return;
  const uint32_t generation = h->generation;
  float dt = h->ignoreTimeScale ? unscaledDeltaTime : deltaTime;
  if (h->state == State::Waiting) {
    Warm& w = WarmOf(index);
    w.delayElapsed += dt;
    if (w.delayElapsed < w.delay - kEndTolerance) return;
    dt = std::max(0.0f, w.delayElapsed - w.delay);  // the rest of the frame goes to the tween
    w.delayElapsed = w.delay;
    h->state = State::Running;
  }
  if (!h->started) {
    CaptureStart(index);  // may run a getter, which may do anything
    if (!Alive(index, generation)) return;
    h = &_hot[index];
  }
  h->elapsed += dt;
  while (h->elapsed >= h->duration - kEndTolerance) {
    Warm& w = WarmOf(index);
    ++w.completedLoops;
    if ((w.loops >= 0 && w.completedLoops >= w.loops) || h->duration <= kEndTolerance) {
      ApplyEnd(index);
      if (!Alive(index, generation)) return;
      Finish(index);
      return;
    }
    h->elapsed = std::max(0.0f, h->elapsed - h->duration);
    if (h->loopType == LoopType::Yoyo) h->backwards = !h->backwards;
  }
  ApplyAt(index, h->backwards ? h->duration - h->elapsed : h->elapsed);
}

void TweenSystem::CaptureStart(uint32_t index) {
  Hot& h = _hot[index];
  h.started = true;
  switch (h.property) {
    case TweenProperty::Position: h.from = glm::vec4(h.transform->position(), 0.0f); return;
    case TweenProperty::LocalPosition: h.from = glm::vec4(h.transform->localPosition(), 0.0f); return;
    case TweenProperty::LocalScale:
    case TweenProperty::PunchLocalScale: h.from = glm::vec4(h.transform->localScale(), 0.0f); return;
    case TweenProperty::ScaleX: h.from.x = h.transform->localScale().x; return;
    case TweenProperty::ScaleY: h.from.x = h.transform->localScale().y; return;
    case TweenProperty::ScaleZ: h.from.x = h.transform->localScale().z; return;
    case TweenProperty::Float: {
      const float v = h.value ? *h.value : ColdOf(index).getFloat();
      _hot[index].from = glm::vec4(v, 0.0f, 0.0f, 0.0f);
      return;
    }
    case TweenProperty::Vector3: {
      const glm::vec3 v = h.vector ? *h.vector : ColdOf(index).getVector3();
      _hot[index].from = glm::vec4(v, 0.0f);
      return;
    }
    case TweenProperty::Color: {
      const glm::vec4 v = ColdOf(index).getColor();
      _hot[index].from = v;
      return;
    }
  }
}

float TweenSystem::Eased(const Hot& h, const Cold& c, float fraction) const {
  if (h.curveEase) return c.curve.Evaluate(fraction * c.curve.endTime());
  const float period = h.period > 0.0f && h.duration > 0.0f ? h.period / h.duration : 0.0f;
  return EvaluateEase(h.ease, fraction, h.overshoot, period);
}

void TweenSystem::ApplyAt(uint32_t index, float position) {
  Hot& h = _hot[index];
  glm::vec4 v;
  if (h.property == TweenProperty::PunchLocalScale) {
    // Find the swing that `position` falls in; swing i ends at d (i+1)(i+2) / (n(n+1)).
    const Warm& w = WarmOf(index);
    const int n = PunchSegments(w.vibrato, h.duration);
    const float nn = static_cast<float>(n) * static_cast<float>(n + 1);
    glm::vec3 offset(0.0f);
    if (position < h.duration) {
      float segStart = 0.0f;
      for (int i = 0; i < n; ++i) {
        const float segEnd = h.duration * static_cast<float>((i + 1) * (i + 2)) / nn;
        if (position < segEnd || i == n - 1) {
          const float local = segEnd > segStart ? (position - segStart) / (segEnd - segStart) : 1.0f;
          const glm::vec3 a = PunchPoint(glm::vec3(h.to), i - 1, n, w.elasticity);
          const glm::vec3 b = PunchPoint(glm::vec3(h.to), i, n, w.elasticity);
          offset = a + (b - a) * Eased(h, ColdOf(index), std::clamp(local, 0.0f, 1.0f));
          break;
        }
        segStart = segEnd;
      }
    }
    v = h.from + glm::vec4(offset, 0.0f);
  } else {
    const float fraction = h.duration > 0.0f ? std::clamp(position / h.duration, 0.0f, 1.0f) : 1.0f;
    if (fraction >= 1.0f && !h.curveEase) {
      v = h.to;  // exactly the end value, free of rounding
    } else {
      v = h.from + (h.to - h.from) * Eased(h, ColdOf(index), fraction);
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
        SettersOf(index).setFloat(v.x);
      }
      return;
    case TweenProperty::Vector3:
      if (h.vector) {
        *h.vector = glm::vec3(v);
      } else {
        SettersOf(index).setVector3(glm::vec3(v));
      }
      return;
    case TweenProperty::Color: SettersOf(index).setColor(v); return;
  }
}

void TweenSystem::ApplyEnd(uint32_t index) {
  const Hot& h = _hot[index];
  // A Yoyo that made an even number of passes ends where it began.
  const int loops = WarmOf(index).loops;
  const int last = loops > 0 ? loops - 1 : 0;
  const bool atStart = h.loopType == LoopType::Yoyo && last % 2 == 1;
  ApplyAt(index, atStart ? 0.0f : h.duration);
}

void TweenSystem::Finish(uint32_t index) {
  Hot& h = _hot[index];
  h.state = State::Completed;
  const uint32_t generation = h.generation;
  Cold& c = ColdOf(index);
  if (c.onComplete) {
    // Moved out while it runs, so it may set a new callback on this very tween.
    std::function<void()> callback = std::move(c.onComplete);
    c.onComplete = nullptr;
    ++_busy;
    callback();
    --_busy;
    if (_hot[index].generation == generation && !ColdOf(index).onComplete) {
      ColdOf(index).onComplete = std::move(callback);
    }
  }
  Hot& after = _hot[index];
  if (after.generation == generation && after.state == State::Completed) Release(index);
}

}  // namespace engine
