// A small UI world on the virtual clock: panels made from templates (so their fields are set
// before their creation step), a UI manager with a chosen pop curve, and frames by seconds.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace ui_test {

inline constexpr float kFrame = 1.0f / 60.0f;

class UiTest : public ::testing::Test {
 protected:
  UiTest() { engine.GetSubsystem<engine::UISystem>(); }

  /// A panel of type T on an object with a canvas and a canvas group; `setup` sets its
  /// fields (and may add children) before its creation step runs.
  template <class T>
  T* MakePanel(const std::string& name, std::function<void(T&, engine::GameObject&)> setup = {}) {
    engine::ObjectTemplate t;
    t.name = name;
    t.makeRoot = [](const std::string& n, engine::Transform* parent) {
      return engine::GameObject::CreateWith<engine::RectTransform>(n, parent);
    };
    t.build = [setup](engine::GameObject& root) {
      root.AddComponent<engine::Canvas>();
      root.AddComponent<engine::CanvasGroup>();
      T* panel = root.AddComponent<T>();
      if (setup) setup(*panel, root);
    };
    return engine::InstantiateAs<T>(t);
  }
  /// Frames of 1/60 s until `seconds` of frame time have passed.
  void Seconds(double seconds) {
    const int n = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }

  engine::Engine engine;
};

}  // namespace ui_test
