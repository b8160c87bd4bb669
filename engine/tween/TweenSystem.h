// The engine subsystem that owns and steps every tween (once per frame, after the routines).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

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

  // What the step reads every frame, kept small and contiguous.
  struct Hot {
    uint32_t generation = 1;
    State state = State::Free;
    TweenProperty property = TweenProperty::Float;
    Ease ease = Ease::Unset;
    LoopType loopType = LoopType::Restart;
    bool paused = false;
    bool ignoreTimeScale = false;
    bool started = false;    // start value captured
    bool backwards = false;  // in a backward Yoyo loop
    bool curveEase = false;
    float overshoot = kDefaultEaseOvershoot;
    float period = 0.0f;  // seconds
    float duration = 0.0f;
    float elapsed = 0.0f;
    const LifeFlag* life = nullptr;  // kept alive by Cold::target
    // What it drives directly; null for getter/setter tweens, which go through Setters.
    union {
      Transform* transform = nullptr;  // transform tweens
      float* value;                    // a float tween into a plain value
      glm::vec3* vector;               // a vector tween into a plain value
    };
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};  // the punch vector for punches
  };
  // What the step reads only at a delay's or a loop's end, and for punches.
  struct Warm {
    float delay = 0.0f;
    float delayElapsed = 0.0f;
    int loops = 1;
    int completedLoops = 0;
    int vibrato = 10;
    float elasticity = 1.0f;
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
  uint32_t Allocate(Object* life, const void* id, TweenProperty property, float duration);
  Tween HandleOf(uint32_t index) const { return Tween(_serial, index, _hot[index].generation); }
  Cold& ColdOf(uint32_t index) { return _coldChunks[index / kColdChunk][index % kColdChunk]; }
  Setters& SettersOf(uint32_t index) { return _setterChunks[index / kColdChunk][index % kColdChunk]; }
  Warm& WarmOf(uint32_t index) { return _warm[index]; }

  void StepOne(uint32_t index, float deltaTime, float unscaledDeltaTime);
  bool Alive(uint32_t index, uint32_t generation) const;  // still waiting or running
  void CaptureStart(uint32_t index);
  void ApplyAt(uint32_t index, float position);  // position: seconds into the forward loop
  void ApplyEnd(uint32_t index);
  float Eased(const Hot& h, const Cold& c, float fraction) const;
  static float StepEase(const Hot& h, float fraction);  // no curve
  void Finish(uint32_t index);  // end value set: run the callback, then free
  void RestartSlot(uint32_t index, bool includeDelay);
  void KillSlot(uint32_t index, bool complete);
  void Release(uint32_t index);  // the handle goes stale at once; storage is reused later
  void Reclaim();

  Engine& _engine;
  uint32_t _serial;
  std::vector<Hot> _hot;
  std::vector<Warm> _warm;
  static constexpr uint32_t kColdChunk = 256;
  std::vector<std::unique_ptr<Cold[]>> _coldChunks;
  std::vector<std::unique_ptr<Setters[]>> _setterChunks;
  std::vector<uint32_t> _order;  // live slots in creation order: the step order
  // Live slots by the id KillTweensOf matches, each list in creation order: a tile's bounce
  // kills its model's tweens, and a whole group bounces at once.
  std::unordered_map<const void*, std::vector<uint32_t>> _byId;
  std::vector<uint32_t> _killScratch;
  std::vector<uint32_t> _free;
  std::vector<uint32_t> _released;
  int _busy = 0;  // inside a step or a callback: storage is not reclaimed

  static inline uint32_t _nextSerial = 1;
  static inline std::vector<TweenSystem*> _systems;
};

}  // namespace engine
