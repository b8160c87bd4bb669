/*
 * Lights enter a shared list when they wake and leave it when destroyed; main() walks that list.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

std::vector<Light*>& Light::Registry() {
  // Built on first use, so it exists before any light registers.
  static std::vector<Light*> lights;
  return lights;
}

Light::~Light() {
  if (_registered) std::erase(Registry(), this);
}

void Light::Awake() {
  if (!_registered) Registry().push_back(this);
  _registered = true;
}

Light* Light::main() {
  for (Light* l : Registry()) {
    if (l->isActiveAndEnabled() && !l->destroyPending()) return l;
  }
  return nullptr;
}

glm::vec3 Light::direction() const { return glm::normalize(transform()->forward()); }

}  // namespace engine
