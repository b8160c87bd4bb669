#include "engine/core/HierarchyStamp.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"

namespace engine {

Transform::~Transform() {
  for (TransformWatch* w = _watches; w;) {
    TransformWatch* next = w->next;
    w->watched = nullptr;
    w->next = nullptr;
    w = next;
  }
}

void Transform::AddWatch(TransformWatch& watch) {
  if (watch.watched) RemoveWatch(watch);
  watch.watched = this;
  watch.next = _watches;
  _watches = &watch;
}

void Transform::RemoveWatch(TransformWatch& watch) {
  Transform* t = watch.watched;
  if (!t) return;
  for (TransformWatch** p = &t->_watches; *p; p = &(*p)->next) {
    if (*p == &watch) {
      *p = watch.next;
      break;
    }
  }
  watch.watched = nullptr;
  watch.next = nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->_parent) {
    if (t == ancestor) return true;
  }
  return false;
}

void Transform::DetachFromParent() {
  if (!_parent) return;
  auto& siblings = _parent->_children;
  // Siblings leave a big parent mostly in the order they came (a group's stand-ins, as
  // their tiles land): this one is then as many places before where it joined as have been
  // taken out since, the first place looked at. Moved by SetSiblingIndex, it is searched for.
  const size_t gone = _parent->_childrenRemoved - _removedBeforeJoining;
  const size_t end = std::min<size_t>(_joinedAt + size_t{1}, siblings.size());
  const auto stop = siblings.begin() + static_cast<std::ptrdiff_t>(end);
  auto it = std::find(stop - static_cast<std::ptrdiff_t>(std::min(end, gone + 1)), stop, this);
  if (it == stop) it = std::find(siblings.begin(), siblings.end(), this);
  if (it != siblings.end()) {
    *it = nullptr;
    if (++_parent->_childHoles * 2 > siblings.size()) _parent->CloseHoles();
  }
  if (!_worldDirty) --_parent->_cleanChildren;
  _parent = nullptr;
}

void Transform::CloseHoles() const {
  const size_t removed = std::erase(_children, nullptr);
  _childrenRemoved += static_cast<uint32_t>(removed);
  _childHoles = 0;
}

void Transform::ForgetChildren() {
  _children.clear();
  _childHoles = 0;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();
  Transform* oldParent = _parent;
  DetachFromParent();
  _parent = parent;
  if (parent) {
    _joinedAt = static_cast<uint32_t>(parent->_children.size());
    _removedBeforeJoining = parent->_childrenRemoved;
    parent->_children.push_back(this);
    if (!_worldDirty) ++parent->_cleanChildren;
  }
  ++_hierarchyVersion;
  HierarchyStamp::Touch();
  if (worldPositionStays) {
    const glm::quat parentRot = parent ? parent->rotation() : glm::quat(1, 0, 0, 0);
    const glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
    _localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
    _localRotation = glm::normalize(glm::inverse(parentRot) * worldRot);
    _localScale = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0.0f,
                            parentScale.y != 0 ? worldScale.y / parentScale.y : 0.0f,
                            parentScale.z != 0 ? worldScale.z / parentScale.z : 0.0f);
  }
  MarkWorldDirty();
  _parentStamp = _stamp;
  gameObject()->HandleParentChanged(oldParent);
  OnTransformParentChanged();
}

int Transform::GetSiblingIndex() const {
  if (!_parent) return gameObject()->RootIndex();
  const auto& s = _parent->children();
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!_parent) return;
  _parent->children();  // closes the holes: the index counts children, not places
  auto& s = _parent->_children;
  s.erase(std::find(s.begin(), s.end(), this));
  ++_parent->_childrenRemoved;
  const size_t at = std::clamp<size_t>(static_cast<size_t>(std::max(index, 0)), 0, s.size());
  s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), this);
  _joinedAt = static_cast<uint32_t>(at);
  _removedBeforeJoining = _parent->_childrenRemoved;
  ++_hierarchyVersion;
  HierarchyStamp::Touch();
}

void Transform::SetAsLastSibling() {
  if (_parent) SetSiblingIndex(_parent->childCount());
}

Transform* Transform::Find(std::string_view childName) const {
  for (Transform* c : children()) {
    if (c->gameObject()->name() == childName) return c;
  }
  return nullptr;
}

void Transform::MarkWorldDirty() {
  _stamp = ++_stampCounter;
  PropagateDirty();
  for (TransformWatch* w = _watches; w; w = w->next) w->watcher->OnTransformChanged(*this);
}

void Transform::PropagateDirty() {
  // A dirty transform's descendants are dirty already: computing a child's matrix computes
  // (and cleans) its parent's first, and re-parenting marks the moved child.
  if (_worldDirty) return;
  _worldDirty = true;
  if (_parent) --_parent->_cleanChildren;
  // A group whose tiles were only read by position() since its last move has no clean
  // child: its next move does not walk them. Otherwise the walk ends with the last clean
  // one, from the back: what was cleaned since the last move is mostly what joined last
  // (a big group's newest tiles and their stand-ins), not its thousands of older ones.
  for (auto it = _children.rbegin(); _cleanChildren > 0 && it != _children.rend(); ++it) {
    if (*it) (*it)->PropagateDirty();
  }
}

Transform::ChainStamps Transform::chainStamps() const {
  ChainStamps s{_stamp, _parentStamp};
  for (const Transform* t = _parent; t; t = t->_parent) {
    s.world = t->_stamp > s.world ? t->_stamp : s.world;
    s.parentage = t->_parentStamp > s.parentage ? t->_parentStamp : s.parentage;
  }
  return s;
}

uint64_t Transform::worldVersion() const {
  uint64_t newest = _stamp;
  for (const Transform* t = _parent; t; t = t->_parent) newest = t->_stamp > newest ? t->_stamp : newest;
  return newest;
}

void Transform::SetLocalPosition(glm::vec3 p) {
  _localPosition = p;
  MarkWorldDirty();
}

void Transform::SetLocalRotation(glm::quat q) {
  _localRotation = glm::normalize(q);
  MarkWorldDirty();
}

void Transform::SetLocalScale(glm::vec3 s) {
  _localScale = s;
  MarkWorldDirty();
}

void Transform::SetLocalPositionAndRotation(glm::vec3 p, glm::quat q) {
  _localPosition = p;
  _localRotation = glm::normalize(q);
  MarkWorldDirty();
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(_localRotation); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(EulerToQuat(degrees)); }

const glm::mat4& Transform::localToWorldMatrix() const {
  if (_worldDirty) {
    // T * R * S written out: the rotation's columns scaled, the position in the last one.
    const glm::mat3 r = glm::mat3_cast(_localRotation);
    const glm::mat4 local(glm::vec4(r[0] * _localScale.x, 0.0f), glm::vec4(r[1] * _localScale.y, 0.0f),
                          glm::vec4(r[2] * _localScale.z, 0.0f), glm::vec4(_localPosition, 1.0f));
    _localToWorld = _parent ? _parent->localToWorldMatrix() * local : local;
    _worldDirty = false;
    if (_parent) ++_parent->_cleanChildren;
  }
  return _localToWorld;
}

glm::vec3 Transform::position() const {
  // Only the parent's matrix is needed: objects read their position every frame while their
  // group moves, and this keeps them off the full matrix product (and leaves them dirty, so
  // the next move of the group stops its walk there).
  if (!_worldDirty) return glm::vec3(_localToWorld[3]);
  if (!_parent) return _localPosition;
  const glm::mat4& m = _parent->localToWorldMatrix();
  const glm::vec3& p = _localPosition;
  return glm::vec3(m[0]) * p.x + glm::vec3(m[1]) * p.y + glm::vec3(m[2]) * p.z + glm::vec3(m[3]);
}

glm::quat Transform::rotation() const {
  glm::quat q = _localRotation;
  for (const Transform* t = _parent; t; t = t->_parent) q = t->_localRotation * q;
  return q;
}

glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = _localScale;
  for (const Transform* t = _parent; t; t = t->_parent) s *= t->_localScale;
  return s;
}

void Transform::SetPosition(glm::vec3 p) {
  SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(glm::quat q) {
  SetLocalRotation(_parent ? glm::inverse(_parent->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(glm::vec3 p, glm::quat q) {
  _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
  _localRotation = glm::normalize(_parent ? glm::inverse(_parent->rotation()) * q : q);
  MarkWorldDirty();
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(EulerToQuat(degrees)); }

void Transform::SetForward(glm::vec3 direction) { SetRotation(LookRotation(direction, kUp)); }

glm::vec3 Transform::TransformPoint(glm::vec3 p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
  return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 d) const {
  return glm::inverse(rotation()) * d;
}

glm::vec3 Transform::TransformVector(glm::vec3 v) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}

void Transform::Translate(glm::vec3 delta, bool inWorldSpace) {
  SetPosition(position() + (inWorldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(glm::vec3 eulerDegrees, bool inWorldSpace) {
  const glm::quat r = EulerToQuat(eulerDegrees);
  SetRotation(inWorldSpace ? r * rotation() : rotation() * r);
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
  const glm::vec3 d = target - position();
  if (glm::length(d) > 1e-6f) SetRotation(LookRotation(d, worldUp));
}

}  // namespace engine
