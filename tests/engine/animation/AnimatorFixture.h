// The animator tests' world: a unit with a model and a gun, played frame by frame.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

inline constexpr float kFrame = 0.125f;  // exact in binary: clip times land on exact values

inline AnimationClip Clip(std::string name, float length, bool loop) {
  AnimationClip clip;
  clip.name = std::move(name);
  clip.length = length;
  clip.loop = loop;
  return clip;
}

class AnimatorTest : public testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }
  Animator* Make(std::shared_ptr<AnimatorController> controller) {
    GameObject* root = GameObject::Create("unit");
    GameObject* model = GameObject::Create("model");
    model->transform()->SetParent(root->transform(), false);
    GameObject* gun = GameObject::Create("gun");
    gun->transform()->SetParent(model->transform(), false);
    gun->transform()->SetLocalPosition({0.0f, 1.0f, 0.5f});
    Animator* animator = root->AddComponent<Animator>();
    animator->SetController(std::move(controller));
    return animator;
  }
  Engine engine;
};

}  // namespace engine
