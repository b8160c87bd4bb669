// The entry points that start tweens on the current engine, named as the game uses them.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

class Transform;

/// Every call starts a tween at once (it first moves on the current frame's tween step)
/// and returns its handle. A null target or a missing engine is reported on stderr and
/// gives an empty handle. Start values are read when the tween starts, after its delay.
class Tweens {
 public:
  static Tween Move(Transform* target, glm::vec3 end, float duration);       ///< world position
  static Tween LocalMove(Transform* target, glm::vec3 end, float duration);  ///< local position
  static Tween Scale(Transform* target, glm::vec3 end, float duration);      ///< local scale
  static Tween Scale(Transform* target, float end, float duration) {
    return Scale(target, glm::vec3(end), duration);
  }
  static Tween ScaleX(Transform* target, float end, float duration);  ///< one axis only
  static Tween ScaleY(Transform* target, float end, float duration);
  static Tween ScaleZ(Transform* target, float end, float duration);
  /// Pushes the local scale by `punch` and swings it back and forth about its start value,
  /// `vibrato` times over the duration, each swing past the start reaching `elasticity`
  /// (0..1) of the one before; comes to rest exactly at the start value at the end.
  static Tween PunchScale(Transform* target, glm::vec3 punch, float duration, int vibrato = 10,
                          float elasticity = 1.0f);

  /// A float through a getter and a setter, tied to `target`'s life.
  static Tween To(Object* target, std::function<float()> getter, std::function<void(float)> setter,
                  float end, float duration);
  /// A 3-component value through a getter and a setter.
  static Tween ToVector3(Object* target, std::function<glm::vec3()> getter,
                         std::function<void(glm::vec3)> setter, glm::vec3 end, float duration);
  /// A plain float read and written in place (no getter or setter to call: the cheapest
  /// tween); it must live as long as `target`, which bounds the tween's life.
  static Tween To(Object* target, float* value, float end, float duration);
  /// A plain 3-component value read and written in place.
  static Tween ToVector3(Object* target, glm::vec3* value, glm::vec3 end, float duration);
  /// A colour (RGBA) through a getter and a setter.
  static Tween ToColor(Object* target, std::function<glm::vec4()> getter,
                       std::function<void(glm::vec4)> setter, glm::vec4 end, float duration);

  /// A material's colour property, for any M with GetColor/SetColor(name, vec4). The tween
  /// lives while `owner` (the renderer holding the material) does; the material must live
  /// as long. KillTweensOf(material) stops it.
  template <class M>
  static Tween MaterialColor(Object* owner, M* material, std::string property, glm::vec4 end, float duration) {
    if (!material) return Refuse("MaterialColor", "no material");
    if constexpr (requires { typename M::PropertyName; }) {
      // Looked up by name once, not every frame.
      typename M::PropertyName name(std::move(property));
      return MakeColor(owner, material, [material, name]() mutable { return glm::vec4(material->GetColor(name)); },
                       [material, name](glm::vec4 v) mutable { material->SetColor(name, v); }, end, duration);
    } else {
      return MakeColor(owner, material,
                       [material, property] { return glm::vec4(material->GetColor(property)); },
                       [material, property](glm::vec4 v) { material->SetColor(property, v); }, end, duration);
    }
  }
  /// A material's float property, for any M with GetFloat/SetFloat(name, float).
  template <class M>
  static Tween MaterialFloat(Object* owner, M* material, std::string property, float end, float duration) {
    if (!material) return Refuse("MaterialFloat", "no material");
    if constexpr (requires { typename M::PropertyName; }) {
      typename M::PropertyName name(std::move(property));
      return MakeFloat(owner, material, [material, name]() mutable { return float(material->GetFloat(name)); },
                       [material, name](float v) mutable { material->SetFloat(name, v); }, end, duration);
    } else {
      return MakeFloat(owner, material, [material, property] { return float(material->GetFloat(property)); },
                       [material, property](float v) { material->SetFloat(property, v); }, end, duration);
    }
  }
  /// The same when the material is itself an engine object: it bounds the tween's life.
  template <class M, class = std::enable_if_t<std::is_base_of_v<Object, M>>>
  static Tween MaterialColor(M* material, std::string property, glm::vec4 end, float duration) {
    return MaterialColor(material, material, std::move(property), end, duration);
  }
  template <class M, class = std::enable_if_t<std::is_base_of_v<Object, M>>>
  static Tween MaterialFloat(M* material, std::string property, float end, float duration) {
    return MaterialFloat(material, material, std::move(property), end, duration);
  }

  /// Kills every tween of `target` (a transform, a component, a material…); returns how
  /// many. With `complete` each first jumps to its end and calls its completion callback.
  static int KillTweensOf(const void* target, bool complete = false);
  /// Kills every tween of the current engine.
  static void KillAll();

 private:
  static Tween Refuse(const char* what, const char* why);
  static Tween MakeFloat(Object* life, const void* id, std::function<float()> getter,
                         std::function<void(float)> setter, float end, float duration);
  static Tween MakeColor(Object* life, const void* id, std::function<glm::vec4()> getter,
                         std::function<void(glm::vec4)> setter, glm::vec4 end, float duration);
};

}  // namespace engine
