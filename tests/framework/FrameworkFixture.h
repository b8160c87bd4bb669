// A small world for framework tests: an engine on the virtual clock that latches injected
// input, with the framework's process-wide switches put back between tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "framework/Verbose.h"
#include "framework/analytics/AnalyticsLog.h"
#include "framework/pool/ParticlePool.h"
#include "framework/ui/BackButtonBehaviour.h"
#include "framework/windows/Window.h"
#include "framework/windows/WindowManager.h"

namespace Framework::test {

inline constexpr float kFrame = 1.0f / 60.0f;

class FrameworkTest : public ::testing::Test {
 protected:
  FrameworkTest() {
    engine::Input::Reset();
    engine.GetSubsystem<engine::InputSystem>();
    WindowManager::Reset();
    ParticlePool::Clear();
    AnalyticsLog::Clear();
    Window::SetAnimationsAllowed(true);
    Window::SetOpeningSound(nullptr);
    BackButtonBehaviour::SetBehaviourOn(true);
    Verbose::SetEnabled(false);
    Verbose::SetSink([this](const std::string& line) { printed.push_back(line); });
  }
  ~FrameworkTest() override {
    Verbose::SetEnabled(false);
    Verbose::SetSink(nullptr);
    engine::Input::Reset();
  }

  /// Destroys every object now; fixtures whose data the objects point to (state machine
  /// machines, collections) call it from their destructor, before that data goes.
  void ClearScene() {
    while (!engine.scene().roots().empty()) engine.DestroyImmediate(engine.scene().roots().back());
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }

  std::vector<std::string> printed;  // the verbose trace, when a test enables it
  engine::Engine engine;
};

}  // namespace Framework::test
