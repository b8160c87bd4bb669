// A scratch path for one test: several test programs (and several builds' test runs) share
// the machine's temporary directory at the same time, so the name carries the test and the
// process.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace test_support {

/// <temp>/<stem>-<test name>-<process id>; nothing is made or removed.
inline std::filesystem::path UniqueTempPath(const std::string& stem) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? info->name() : "any";
  for (char& c : name) {
    if (c == '/') c = '_';  // parameterised tests
  }
  return std::filesystem::temp_directory_path() / (stem + "-" + name + "-" + std::to_string(getpid()));
}

}  // namespace test_support
