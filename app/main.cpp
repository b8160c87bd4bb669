// tile-legion: the game in a window, or headless on the virtual clock.
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <CLI/CLI.hpp>

#include "app/AutoplayBot.h"
#include "app/ChaosInput.h"
#include "app/LevelReporter.h"
#include "app/SceneDump.h"
#include "app/TestScene.h"
#include "app/WindowPeek.h"
#include "content/CharacterScene.h"
#include "app/WindowSize.h"
#include "content/GameplayScene.h"
#include "content/Texts.h"
#include "content/SplashScene.h"
#include "framework/Verbose.h"
#include "engine/core/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/QuitSignal.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/platform/web/BrowserStorage.h"
#endif

namespace {

struct Options {
  bool headless = false;
  std::string lang;  // a language for this run, over the stored and the system's
  long frames = 0;
  unsigned int seed = 0;
  bool seedGiven = false;
  std::string dataDir;
  std::string screenshot;
  bool autoplay = false;
  int levels = 0;
  bool renderTest = false;
  bool draw = false;
  std::string show;
  std::string scene;
  std::string dumpScene;
  std::string size;  // "WxH"; empty: the window's default
  unsigned int chaosSeed = 0;
  bool frameTime = false;
  content::GameConfig game;
};


constexpr long kDefaultHeadlessFrames = 600;

#ifdef __EMSCRIPTEN__
// The browser's loop: the frame, and whether frames follow each other at once rather than
// at the display's rate. Its state lives in main's frame, which is never unwound (see
// emscripten_set_main_loop_arg below).
struct BrowserLoop {
  std::function<bool()> step;
  bool backToBack = false;
  bool started = false;
};

void BrowserFrame(void* arg) {
  auto& loop = *static_cast<BrowserLoop*>(arg);
  if (!loop.started) {
    loop.started = true;
    // The timing can only change once the loop runs.
    if (loop.backToBack) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
  }
  if (!loop.step()) emscripten_cancel_main_loop();
}
#endif

// Frame times for the --frame-time line that compares builds: the time spent computing and
// drawing frames (not waiting for the next one), and the time from the first frame's start
// to the last one's end, which also holds what a browser's GPU process does meanwhile.
struct FrameTimer {
  using Clock = std::chrono::steady_clock;
  double busy = 0.0;
  long frames = 0;
  Clock::time_point first;
  Clock::time_point start;
  Clock::time_point end;
  void Begin() {
    start = Clock::now();
    if (frames == 0) first = start;
  }
  void End() {
    end = Clock::now();
    busy += std::chrono::duration<double>(end - start).count();
    ++frames;
  }
  void Print() const {
    if (frames == 0) return;
    const double n = static_cast<double>(frames);
    std::printf("frame time: %.3f ms apart, %.3f ms busy, mean over %ld frames\n",
                1000.0 * std::chrono::duration<double>(end - first).count() / n, 1000.0 * busy / n, frames);
  }
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Tile Legion"};
  Options opt;
  cli.add_flag("--headless", opt.headless, "run on the virtual clock without a window");
  cli.add_option("--frames", opt.frames, "stop after N frames (0: run until closed)");
  cli.add_option("--lang", opt.lang, "language of the texts for this run: English, French, German (or en, fr, de)");
  auto* seedOpt = cli.add_option("--seed", opt.seed, "seed of the game's random generator");
  cli.add_option("--data-dir", opt.dataDir, "directory for saved progress and preferences");
  cli.add_option("--screenshot", opt.screenshot, "write the last frame to this PNG file");
  cli.add_flag("--autoplay", opt.autoplay, "let a bot play");
  cli.add_option("--levels", opt.levels, "stop after N finished levels")->check(CLI::NonNegativeNumber);
  cli.add_option("--catalogue", opt.game.catalogue, "level catalogue under assets/ (catalogue_worlds.json: worlds of steps)");
  cli.add_option("--game-settings", opt.game.gameSettings,
                 "presentation switches under assets/ (game_settings_stick.json: the HUD's stick and its hand tutorial)");
  cli.add_option("--dump-scene", opt.dumpScene,
                 "at the last frame, write the scene to this file: one JSON object per line and object");
  cli.add_flag("--joystick", opt.game.joystick, "steer with the on-screen joystick instead of swipes");
  cli.add_option("--scene", opt.scene, "show a demo scene instead of the game")->check(CLI::IsMember({"character"}));
  cli.add_flag("--render-test", opt.renderTest, "show the renderer's test scene instead of the game");
  cli.add_flag("--draw", opt.draw, "headless: draw every frame offscreen even when no frame is read");
  cli.add_option("--show", opt.show, std::string("once the menu is up, bring up: ") + app::WindowPeek::Names())
      ->check([](const std::string& v) {
        return app::WindowPeek::Accepts(v) ? std::string() : "expected one of " + std::string(app::WindowPeek::Names());
      });
  cli.add_option("--size", opt.size, "window (or offscreen) size in pixels, e.g. 444x960 (default 540x960)")
      ->check([](const std::string& v) {
        return app::ParseWindowSize(v) ? std::string()
                                       : "expected WIDTHxHEIGHT, each " + std::to_string(app::kMinWindowSide) + " to " +
                                             std::to_string(app::kMaxWindowSide) + ", got " + v;
      });
  auto* chaosOpt = cli.add_option("--chaos", opt.chaosSeed,
                                  "mix random taps, drags and back presses into the input, from this seed, and "
                                  "print the memory in use as each level ends (soak runs)");
  cli.add_flag("--frame-time", opt.frameTime, "at the end, print the mean frame time (start to start, and the part spent working); in a browser the frames then run back to back");
  CLI11_PARSE(cli, argc, argv);
  opt.seedGiven = seedOpt->count() > 0;
  if (opt.frames < 0) {
    std::fprintf(stderr, "--frames must be 0 or more, got %ld\n", opt.frames);
    return 2;
  }

  // Before SDL starts, which then leaves these signals to us.
  engine::QuitSignal::Install();
  if (!opt.dataDir.empty()) engine::Application::SetDataDirectory(opt.dataDir);
#ifdef __EMSCRIPTEN__
  if (opt.dataDir.empty()) engine::Application::SetDataDirectory(engine::web::BrowserStorage::kDirectory);
#endif
  if (opt.seedGiven) engine::Random::InitState(opt.seed);

  if (!opt.headless && !engine::Window::DisplayAvailable()) {
    std::printf("no display found: running headless\n");
    opt.headless = true;
  }

  // The window (and its GL context) outlives the engine, whose renderer frees GL objects.
  engine::WindowOptions shape;
#ifdef __EMSCRIPTEN__
  // A timed page runs its frames back to back, each waiting for its drawing, as an offscreen
  // window's do: the frame time is then what a frame costs, not the display's rate (nor
  // frames queued ahead of the browser's GPU process).
  shape.finishEachFrame = opt.frameTime;
#endif
  if (const std::optional<glm::ivec2> size = app::ParseWindowSize(opt.size)) {
    shape.width = size->x;
    shape.height = size->y;
    engine::Screen::SetSize(shape.width, shape.height);  // also when nothing draws
  }
  std::unique_ptr<engine::Window> window;
  std::string why;
  if (!opt.headless) {
    window = engine::Window::Open(shape, &why);
    if (!window) {
      std::printf("no display found: running headless (%s)\n", why.c_str());
      opt.headless = true;
    }
  }
  // Drawing in software is nearly all of a headless run's time, so a headless run draws only
  // when a frame is read (a screenshot, the render test) or asked for; the game itself is
  // the same either way, on the same virtual clock and the same default screen size.
  const bool headlessDraws = !opt.screenshot.empty() || opt.renderTest || opt.draw;
  if (opt.headless && headlessDraws) {
    engine::WindowOptions off = shape;
    off.offscreen = true;
    off.resizable = false;
    window = engine::Window::Open(off, &why);
    if (!window) std::printf("no offscreen drawing (%s): frames are simulated only\n", why.c_str());
  }

  // Headless runs say which page they would open instead of opening it.
  if (opt.headless) {
    engine::Application::SetUrlOpener([](const std::string& url) {
      std::printf("url: %s\n", url.c_str());
      return true;
    });
  }
  // Headless runs record sounds instead of playing them.
  if (!opt.headless) engine::Audio::OpenDevice();

  engine::Engine engine;
  engine.GetSubsystem<engine::InputSystem>();
  auto& render = engine.GetSubsystem<engine::RenderSystem>();
  if (window && !render.AttachContext(&why)) std::printf("rendering is off: %s\n", why.c_str());

  app::LevelReporter* reporter = nullptr;
  if (opt.renderTest) {
    engine.RegisterScene(0, "RenderTest", app::BuildRenderTestScene);
    engine.LoadScene(0);
  } else if (opt.scene == "character") {
    content::BuildCharacterDemo(engine);
  } else {
    if (opt.autoplay && opt.game.joystick) {
      std::printf("autoplay steers with swipes: --joystick ignored\n");
      opt.game.joystick = false;
    }
    // The browser's console is the log a headless run prints to stdout.
#ifdef __EMSCRIPTEN__
    Framework::Verbose::SetEnabled(true);
#else
    Framework::Verbose::SetEnabled(opt.headless);
#endif
    content::SetLanguageOverride(opt.lang);
    content::ConfigureGame(opt.game);
    content::RegisterScenes(engine);
    // The player's helpers live across level loads.
    engine::GameObject* runner = engine::GameObject::Create("AppRunner");
    engine.DontDestroyOnLoad(runner);
    reporter = runner->AddComponent<app::LevelReporter>();
    reporter->levelsToPlay = opt.levels;
    if (opt.autoplay) runner->AddComponent<app::AutoplayBot>();
    if (chaosOpt->count() > 0) runner->AddComponent<app::ChaosInput>()->Seed(opt.chaosSeed);
    if (!opt.show.empty()) runner->AddComponent<app::WindowPeek>()->what = opt.show;
    // The game starts at the splash, which loads the saved level behind its loading screen.
    content::Boot(engine);
  }
  auto finished = [&] { return reporter && reporter->done(); };
  // Closing the window, a quit signal and the game's own quit request all end the loop the
  // same way, so the game saves on the way out.
  auto quitAsked = [] { return engine::QuitSignal::Received() || engine::Application::quitRequested(); };
  // Stored preferences last like the save: written whenever the game may be gone next.
  const int prefsListener = 0;
  engine::Application::events().Add(&prefsListener, [](engine::ApplicationEvent) { engine::PlayerPrefs::Save(); });

  // Headless runs stop on their own: after --frames, after --levels, or at the default.
  const long headlessDefault = opt.levels > 0 ? 60L * 60 * 30 : kDefaultHeadlessFrames;
  const long limit = opt.frames > 0 ? opt.frames : (opt.headless ? headlessDefault : 0);
  long frame = 0;
  FrameTimer timer;
  if (opt.headless) {
    for (; frame < limit && !finished() && !quitAsked(); ++frame) {
      if (window && !window->PumpEvents()) break;
      timer.Begin();
      engine.Tick(1.0f / 60.0f);
      if (window && frame + 1 < limit) window->Present();
      timer.End();
    }
  }
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  // The bot's runs in the browser keep the virtual clock, so they play as headless ones do.
#ifdef __EMSCRIPTEN__
  const bool realtime = !opt.autoplay;
#else
  const bool realtime = true;
#endif
  if (!opt.headless && realtime) {
    const auto start = Clock::now();
    engine.clock().SetRealtimeSource([start] { return std::chrono::duration<double>(Clock::now() - start).count(); });
  }
  // One frame of the windowed loop; false once it is over.
  std::function<bool()> step = [&] {
    if ((limit != 0 && frame >= limit) || finished() || quitAsked() || !window->PumpEvents()) return false;
    const auto now = Clock::now();
    const float dt = realtime ? std::chrono::duration<float>(now - last).count() : 1.0f / 60.0f;
    last = now;
    timer.Begin();
    engine.Tick(dt);
    ++frame;
    // The last frame is read back before it is shown: after a swap its pixels are gone.
    if (!opt.screenshot.empty() && frame == limit) return false;
    window->Present();
    timer.End();
#ifdef __EMSCRIPTEN__
    engine::web::BrowserStorage::SyncIfChanged();
#else
    // Pace the loop to the target frame rate (60 unless the game asked otherwise) rather
    // than spinning a core; a frame that ran long just goes on at once.
    const int fps = engine::Application::targetFrameRate() > 0 ? engine::Application::targetFrameRate() : 60;
    std::this_thread::sleep_until(now + std::chrono::microseconds(1000000 / fps));
#endif
    return true;
  };
  std::function<int()> finish = [&] {
    int status = 0;
    if (!opt.dumpScene.empty()) {
      if (app::SceneDump::WriteFile(engine.scene(), opt.dumpScene, &why)) {
        std::printf("scene written to %s\n", opt.dumpScene.c_str());
      } else {
        std::fprintf(stderr, "%s\n", why.c_str());
        status = 1;
      }
    }
    if (!opt.screenshot.empty()) {
      // Closed by the user: the last frame was already shown, so draw it once more to read it.
      if (window && window->quitRequested()) render.Render();
      if (render.SaveScreenshot(opt.screenshot, &why)) {
        std::printf("screenshot written to %s\n", opt.screenshot.c_str());
      } else {
        std::fprintf(stderr, "%s\n", why.c_str());
        status = 1;
      }
    }
    if (engine::QuitSignal::Received()) std::printf("quit signal received: stopping\n");
    std::printf("ran %ld frames\n", frame);
    if (opt.frameTime) timer.Print();
    engine::Application::Raise(engine::ApplicationEvent::Quitting);
    engine::Application::events().Remove(&prefsListener);
    engine::Audio::Shutdown();
    return status;
  };
#ifdef __EMSCRIPTEN__
  if (!opt.headless) {
    // The browser owns the loop: it calls the frame from its frame callback. The finishing
    // step runs when the loop stops (the bot's levels are done, or the game quit).
    static BrowserLoop loop;
    loop.step = [&] {
      if (step()) return true;
      finish();
      engine::web::BrowserStorage::SyncIfChanged();
      return false;
    };
    loop.backToBack = opt.frameTime;
    // 0: at the display's rate; true: main does not return, so its frame stays valid.
    emscripten_set_main_loop_arg(BrowserFrame, &loop, 0, true);
  }
#else
  if (!opt.headless) {
    while (step()) {
    }
  }
#endif
  return finish();
}
