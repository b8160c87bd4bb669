// A behaviour's step, run so that a throw is reported and skipped: the frame goes on.
#pragma once

#include <cstdio>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine::detail {

template <class F>
void Guarded(const Component* c, const char* step, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s of '%s' threw: %s\n", step, c->gameObject()->name().c_str(), e.what());
  } catch (...) {
    std::fprintf(stderr, "%s of '%s' threw an unknown exception\n", step, c->gameObject()->name().c_str());
  }
}

}  // namespace engine::detail
