// What the tween tests share: an engine stepped frame by frame and a component holding
// plain values for tweens to drive.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace engine::test {

constexpr float kFrame = 1.0f / 60.0f;

// A component holding plain values for getter/setter tweens.
struct Probe : Component {
  float value = 0.0f;
  glm::vec3 vector{0.0f};
  glm::vec4 color{0.0f};
};

class TweenTest : public testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }
  Probe* MakeProbe(const char* name = "probe") { return GameObject::Create(name)->AddComponent<Probe>(); }
  Tween FloatTween(Probe* p, float end, float duration) {
    return Tweens::To(p, [p] { return p->value; }, [p](float v) { p->value = v; }, end, duration);
  }

  Engine engine;
};

}  // namespace engine::test
