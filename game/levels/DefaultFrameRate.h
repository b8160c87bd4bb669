// The start-up hook's frame rate: what the engine aims for until a boot loader applies the
// build settings' own.
#pragma once

class DefaultFrameRate {
 public:
  static constexpr int kFrameRate = 65;
  /// Target frame rate = 65. Run once per process, after the first scene's objects are made
  /// and before their first frame, so a Loader in that scene overrides it.
  static void SetDefaultFrameRate();
};
