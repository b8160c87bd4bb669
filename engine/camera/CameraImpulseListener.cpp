#include "engine/camera/CameraImpulseListener.h"

#include "engine/camera/CameraImpulses.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace engine {

void CameraImpulseListener::OnEnable() {
  _rest = transform()->localPosition();
  _offset = glm::vec3(0.0f);
  _hasWritten = false;
}

void CameraImpulseListener::LateUpdate() {
  Transform* t = transform();
  // Unless it still holds our last shaken write, the position is someone's rest position.
  if (!_hasWritten || t->localPosition() != _written) _rest = t->localPosition();
  Engine* engine = Engine::Current();
  const glm::vec3 offset = engine ? engine->GetSubsystem<CameraImpulses>().OffsetAt(Time::time()) * gain : glm::vec3(0.0f);
  if (!_hasWritten && offset == glm::vec3(0.0f)) return;  // nothing to shake, nothing to undo
  _offset = offset;
  // With no offset the rest is written as it is, so the camera returns exactly.
  _written = offset == glm::vec3(0.0f) ? _rest : _rest + offset;
  t->SetLocalPosition(_written);
  _hasWritten = offset != glm::vec3(0.0f);
}

void CameraImpulseListener::OnDisable() {
  // Leave the camera at rest, not frozen mid-shake.
  if (_hasWritten && transform()->localPosition() == _written) transform()->SetLocalPosition(_rest);
  _hasWritten = false;
  _offset = glm::vec3(0.0f);
}

}  // namespace engine
