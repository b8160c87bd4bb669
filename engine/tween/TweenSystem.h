// The engine subsystem that owns and steps every tween (once per frame, after the routines).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenIdIndex.h"

namespace engine {

class Engine;
class Transform;

/// What a tween drives.
enum class TweenProperty : uint8_t {
  Position,        ///< world position of a Transform
  LocalPosition,
  LocalScale,
  ScaleX,          ///< one axis of the local scale
  ScaleY,
  ScaleZ,
  PunchLocalScale, ///< local scale pushed by a vector, oscillating back to its start
  Float,           ///< a float through a getter and a setter
  Vector3,         ///< a 3-component value through a getter and a setter
  Color,           ///< a 4-component colour through a getter and a setter
};

/// Tweens live in slots reused through a free list (no allocation per frame once warm).
/// Each is tied to a target object by a weak handle and dies silently with it. The facade
/// `Tweens` makes them on the current engine; this class is what it talks to.
class TweenSystem : public Subsystem {
 public:
  explicit TweenSystem(Engine& engine);
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  /// The current engine's tween system (made on first use); null without an engine.
  static TweenSystem* Current();

  void OnAfterUpdate() override;
  /// Advances every tween: scaled ones by `deltaTime`, the others by `unscaledDeltaTime`.
  /// Tweens made during the step start at the next one.
  void Step(float deltaTime, float unscaledDeltaTime);

  /// A tween of a transform's position or scale towards `end` (ScaleX/Y/Z read end.x).
  Tween CreateTransformTween(TweenProperty property, Transform* target, glm::vec3 end, float duration);
  /// A punch of the local scale; see Tweens::PunchScale.
  Tween CreatePunchScale(Transform* target, glm::vec3 punch, float duration, int vibrato, float elasticity);
  /// Getter/setter tweens. `life` bounds the tween's life; `id` is what KillTweensOf
  /// matches (usually the same object, or the material a renderer owns).
  Tween CreateFloat(Object* life, const void* id, std::function<float()> getter,
                    std::function<void(float)> setter, float end, float duration);
  Tween CreateVector3(Object* life, const void* id, std::function<glm::vec3()> getter,
                      std::function<void(glm::vec3)> setter, glm::vec3 end, float duration);
  Tween CreateColor(Object* life, const void* id, std::function<glm::vec4()> getter,
                    std::function<void(glm::vec4)> setter, glm::vec4 end, float duration);
  /// Tweens of a plain value: no getter or setter, the value is read and written in place.
  /// It must live as long as `life`.
  Tween CreateFloat(Object* life, float* value, float end, float duration);
  Tween CreateVector3(Object* life, glm::vec3* value, glm::vec3 end, float duration);

  /// Kills every tween whose target (or id) is `target`; returns how many.
  int KillTweensOf(const void* target, bool complete = false);
  /// Kills every tween, without completing them.
  void KillAll();
  /// Tweens that are running, waiting or paused.
  int activeCount() const;

 private:
  friend class Tween;

  enum class State : uint8_t { Free, Waiting, Running, Completed, Dead };

  // What the step reads every frame, 40 bytes, kept in creation order (the step order) so
  // the step walks it straight through. A tween's place in it moves back when earlier tweens
  // are reclaimed (never during a step); the rest of a tween lives by its slot, which its
  // handle names and which is reused through a free list.
  struct Hot {
    float elapsed = 0.0f;
    float duration = 0.0f;
    float from = 0.0f;  // x of the start value (the rest is in Warm)
    float to = 0.0f;    // x of the end value, or of the punch vector
    // What it drives directly; null for getter/setter tweens, which go through Setters.
    union {
      Transform* transform = nullptr;  // transform tweens
      float* value;                    // a float tween into a plain value
      glm::vec3* vector;               // a vector tween into a plain value
    };
    const LifeFlag* life = nullptr;  // kept alive by Cold::target
    uint32_t slot = 0;
    // Side by side in four bytes: the step's test for a plain running float reads one word.
    State state = State::Free;
    TweenProperty property = TweenProperty::Float;
    bool paused : 1 = false;
    bool started : 1 = false;  // start value captured
    bool curveEase : 1 = false;
    bool backwards : 1 = false;  // in a backward Yoyo loop
    bool ignoreTimeScale : 1 = false;
    bool plain : 1 = false;  // drives `value` or `vector` in place
    Ease ease = Ease::Unset;
  };
  static_assert(sizeof(Hot) <= 24 + 2 * sizeof(void*), "the step's record stays small");
  struct FlagTest;
  static FlagTest RunningFloatTest(bool plainDefaultEaseOnGameTime);
  // What the step reads only at a delay's or a loop's end, for vectors and punches, and for
  // the easings that take a shape; by slot.
  struct Warm {
    float delay = 0.0f;
    float delayElapsed = 0.0f;
    int loops = 1;
    int completedLoops = 0;
    int vibrato = 10;
    float elasticity = 1.0f;
    float overshoot = kDefaultEaseOvershoot;
    float period = 0.0f;  // seconds
    LoopType loopType = LoopType::Restart;
    glm::vec3 fromRest{0.0f};  // y, z, w of the start value
    glm::vec3 toRest{0.0f};    // y, z, w of the end value
  };
  // A slot's handle check and its tween's place in the step order.
  struct Slot {
    uint32_t generation = 1;
    uint32_t place = 0;
  };
  // What only starts, ends and user code need. Kept in fixed chunks, so callbacks never
  // move while they run whatever they create, and neighbours stay close in memory.
  struct Cold {
    Ref<Object> target;
    const void* id = nullptr;
    std::function<float()> getFloat;
    std::function<glm::vec3()> getVector3;
    std::function<glm::vec4()> getColor;
    std::function<void()> onComplete;
    AnimationCurve curve;
  };
  // The setters, which the step calls every frame, apart from the rest of the cold data
  // (which is ten times their size) and in chunks of their own for the same reason.
  struct Setters {
    std::function<void(float)> setFloat;
    std::function<void(glm::vec3)> setVector3;
    std::function<void(glm::vec4)> setColor;
  };

  /// The live tween `handle` names (and, through `system`, the system holding it); null
  /// for an empty or stale handle, a killed tween, a finished one whose completion callback
  /// has returned, one whose target is gone, or one whose engine has ended.
  static Hot* Find(const Tween& handle, TweenSystem** system = nullptr);
  uint32_t Allocate(Object* life, const void* id, TweenProperty property, float duration);  // its place
  Tween HandleOf(uint32_t k) const {
    const uint32_t slot = _hot[k].slot;
    return Tween(_serial, slot, _slots[slot].generation);
  }
  uint32_t PlaceOf(const Hot& h) const { return static_cast<uint32_t>(&h - _hot.data()); }
  Cold& ColdOf(uint32_t slot) { return _coldChunks[slot / kColdChunk][slot % kColdChunk]; }
  Setters& SettersOf(uint32_t slot) { return _setterChunks[slot / kColdChunk][slot % kColdChunk]; }
  Warm& WarmOf(uint32_t slot) { return _warm[slot]; }
  static constexpr size_t kPrefetchAhead = 8;
  void Prefetch(const Hot& h);
  // The whole start and end values (the vector's, colour's or punch's).
  glm::vec4 FromOf(const Hot& h) const { return glm::vec4(h.from, _warm[h.slot].fromRest); }
  glm::vec4 ToOf(const Hot& h) const { return glm::vec4(h.to, _warm[h.slot].toRest); }
  void SetFrom(Hot& h, glm::vec4 v);
  void SetTo(Hot& h, glm::vec4 v);

  // These take the tween's place `k` in the step order, which holds still during a step.
  void StepOne(uint32_t k, float deltaTime, float unscaledDeltaTime);
  bool Alive(uint32_t k, uint32_t generation) const;  // still waiting or running
  void CaptureStart(uint32_t k);
  void ApplyAt(uint32_t k, float position);  // position: seconds into the forward loop
  void ApplyEnd(uint32_t k);
  float Eased(const Hot& h, float fraction);
  float StepEase(const Hot& h, float fraction) const;  // no curve
  // A float running on (or looping for ever); false, with nothing done, when it may finish.
  template <bool kPlainDefaultEase>
  bool StepRunningFloat(Hot& h, float dt);
  bool StepRunningFloatOutOfLine(Hot& h, float dt);
  void Finish(uint32_t k);  // end value set: run the callback, then free
  void RestartSlot(uint32_t k, bool includeDelay);
  void KillSlot(uint32_t k, bool complete);
  void Release(uint32_t k);  // the handle goes stale at once; storage is reused later
  void Reclaim();

  Engine& _engine;
  uint32_t _serial;
  std::vector<Hot> _hot;    // by place: the step order
  std::vector<Slot> _slots;  // by slot, as the rest
  std::vector<Warm> _warm;
  static constexpr uint32_t kColdChunk = 256;
  std::vector<std::unique_ptr<Cold[]>> _coldChunks;
  std::vector<std::unique_ptr<Setters[]>> _setterChunks;
  // Live slots by the id KillTweensOf matches, each list in creation order: a tile's bounce
  // kills its model's tweens, and a whole group bounces at once. The index holds each list's
  // ends; the links, by slot, its order.
  struct IdLink {
    uint32_t prev = kNoSlot;
    uint32_t next = kNoSlot;
  };
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  void FileById(uint32_t slot, const void* id);
  void UnfileById(uint32_t slot, const void* id);
  TweenIdIndex _byId;
  std::vector<IdLink> _idLinks;
  std::vector<uint32_t> _killScratch;
  std::vector<uint32_t> _free;      // slots
  std::vector<uint32_t> _released;  // slots, until the end of the step
  int _busy = 0;  // inside a step or a callback: storage is not reclaimed

  static inline uint32_t _nextSerial = 1;
  static inline std::vector<TweenSystem*> _systems;
};

}  // namespace engine
