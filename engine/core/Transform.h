// Placement in the hierarchy: parent, ordered children, local and world pose.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

/// Every GameObject has exactly one (a RectTransform on UI objects). World values are
/// derived from the parent chain and cached until something above changes.
/// Told when one transform itself is moved, turned, scaled or re-parented (not when only an
/// ancestor moves): for systems that keep thousands of resting objects and want to look
/// only at the ones that changed.
/// A callback must not add or remove watches.
class TransformWatcher {
 public:
  virtual void OnTransformChanged(Transform& changed) = 0;

 protected:
  ~TransformWatcher() = default;
};

/// One place in a transform's list of watchers, owned by the watcher: it stays at one
/// address while hooked, and is unhooked before it goes. A transform that goes first
/// unhooks the places still on it.
struct TransformWatch {
  TransformWatcher* watcher = nullptr;
  Transform* watched = nullptr;  ///< set while hooked
  TransformWatch* next = nullptr;
};

class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  Transform* parent() const { return _parent; }
  /// Re-parents (null: to the scene root). With `worldPositionStays` the world pose is kept
  /// and the local one recomputed; otherwise the local pose is kept. Re-parenting under a
  /// descendant of itself is refused.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children().size()); }
  Transform* GetChild(int index) const { return children().at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& children() const {
    if (_childHoles > 0) CloseHoles();
    return _children;
  }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  /// The first direct child with this exact name, or null.
  Transform* Find(std::string_view childName) const;
  bool IsChildOf(const Transform* ancestor) const;  ///< true for itself too

  glm::vec3 localPosition() const { return _localPosition; }
  glm::quat localRotation() const { return _localRotation; }
  glm::vec3 localScale() const { return _localScale; }
  void SetLocalPosition(glm::vec3 p);
  void SetLocalRotation(glm::quat q);
  void SetLocalScale(glm::vec3 s);
  void SetLocalPositionAndRotation(glm::vec3 p, glm::quat q);
  glm::vec3 localEulerAngles() const;  ///< degrees
  void SetLocalEulerAngles(glm::vec3 degrees);

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;  ///< the world scale, approximate under skewing parents
  void SetPosition(glm::vec3 p);
  void SetRotation(glm::quat q);
  void SetPositionAndRotation(glm::vec3 p, glm::quat q);
  glm::vec3 eulerAngles() const;  ///< degrees
  void SetEulerAngles(glm::vec3 degrees);

  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  void SetForward(glm::vec3 direction);

  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  glm::vec3 TransformPoint(glm::vec3 p) const;
  glm::vec3 InverseTransformPoint(glm::vec3 p) const;
  glm::vec3 TransformDirection(glm::vec3 d) const { return rotation() * d; }
  glm::vec3 InverseTransformDirection(glm::vec3 d) const;
  glm::vec3 TransformVector(glm::vec3 v) const;

  void Translate(glm::vec3 delta, bool inWorldSpace = false);
  void Rotate(glm::vec3 eulerDegrees, bool inWorldSpace = false);
  /// Turns so that forward points at `target` with `worldUp` as up.
  void LookAt(glm::vec3 target, glm::vec3 worldUp = glm::vec3(0, 1, 0));

  /// Grows whenever this transform's world pose may have changed (its own or an ancestor's
  /// change); systems that mirror transforms (physics, rendering) compare it.
  /// (The newest change stamp on the chain up to the root: a walk up, no bookkeeping on
  /// the children of a moving object.)
  uint64_t worldVersion() const;
  /// worldVersion() and, from the same walk, the newest re-parenting on the chain: what an
  /// object belongs to (a body, a canvas) can only change when the second grows.
  /// Hooks `watch` (its watcher set, not hooked anywhere) onto this transform.
  void AddWatch(TransformWatch& watch);
  /// Unhooks `watch` from the transform it is on, if any.
  static void RemoveWatch(TransformWatch& watch);

  struct ChainStamps {
    uint64_t world;
    uint64_t parentage;
  };
  ChainStamps chainStamps() const;
  /// Grows with every re-parenting anywhere: systems that depend on the hierarchy compare it.
  static uint64_t hierarchyVersion() { return _hierarchyVersion; }

 protected:
  explicit Transform(UiRole role) : Component(role) {}
  virtual void OnTransformParentChanged() {}

 private:
  friend class GameObject;
  friend class Engine;
  void MarkWorldDirty();      // this transform changed: stamp it, dirty the subtree
  void PropagateDirty();
  void DetachFromParent();
  void CloseHoles() const;    // drops the places of children that left, keeping the order
  void ForgetChildren();      // the tree is being freed: no child is left to tell

  // The fields read every frame (by position() and the physics scan) share a cache line.
  Transform* _parent = nullptr;
  uint64_t _stamp = ++_stampCounter;  // when this transform's own placement last changed
  uint64_t _parentStamp = _stamp;     // when it was last re-parented
  mutable bool _worldDirty = true;
  // Children whose world matrix is clean: a move walks the children only when some are.
  mutable uint32_t _cleanChildren = 0;
  // Read by every change (most transforms have none): beside the stamp it writes, so that a
  // tween's step on a model's scale touches one line of it, not two.
  TransformWatch* _watches = nullptr;
  glm::vec3 _localPosition{0.0f};
  glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 _localScale{1.0f};
  // A child that leaves leaves a hole (null) in its place, closed in one pass once the
  // holes are half the list or the list is read: a big group's stand-ins leave by the
  // hundred a frame, and erasing each would move the thousands after it.
  mutable std::vector<Transform*> _children;
  mutable glm::mat4 _localToWorld{1.0f};
  // Where this joined its parent's children, and how many places had been taken out of
  // that list by then: it can only have moved forward by the places taken out since, so its
  // leaving looks there first. (Last: read only when the hierarchy changes, they keep the
  // fields above where they were.)
  uint32_t _joinedAt = 0;
  uint32_t _removedBeforeJoining = 0;
  mutable uint32_t _childrenRemoved = 0;  // places taken out of this one's list, ever
  mutable uint32_t _childHoles = 0;       // places in it of children that left
  static inline uint64_t _hierarchyVersion = 1;
  static inline uint64_t _stampCounter = 1;
};

}  // namespace engine
