#include "framework/Verbose.h"

#include <cstdio>

namespace Framework {

void Verbose::Print(const std::string& line) {
  if (!_enabled) return;
  if (_sink) {
    _sink(line);
    return;
  }
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);  // scripts read the trace while the run goes on
}

}  // namespace Framework
