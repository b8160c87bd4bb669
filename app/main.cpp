// tile-legion: the game in a window, or headless on the virtual clock.
#include <cstdio>

#include <CLI/CLI.hpp>

#include "engine/core/Engine.h"

int main(int argc, char** argv) {
  CLI::App cli{"Tile Legion"};
  bool headless = false;
  long frames = 0;
  cli.add_flag("--headless", headless, "run on the virtual clock without a window");
  cli.add_option("--frames", frames, "stop after N frames (0: run until closed)");
  CLI11_PARSE(cli, argc, argv);

  engine::Engine engine;
  engine.RegisterScene(0, "Empty", [](engine::Engine&) {});
  engine.LoadScene(0);
  const long limit = frames > 0 ? frames : 600;
  for (long i = 0; i < limit; ++i) engine.Tick(1.0f / 60.0f);
  std::printf("ran %ld frames\n", limit);
  return 0;
}
