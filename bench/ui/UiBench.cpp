// The canvas UI's per-frame costs against the bare loops they wrap: drawing a HUD-sized
// tree of images (walk, group alpha, layout maths; the panels sliced into nine pieces with
// rounded corners, as the game's windows and buttons are) against writing the same quads
// from a flat array, and a raycast against testing the same rectangles in a flat array.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeImages.h"
#include "engine/ui/UISystem.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/TimesReporter.h"

namespace {

using namespace engine;

constexpr int kPanels = 10, kPerPanel = 20;  // 210 images, a busy HUD

struct Hud {
  Engine engine;
  std::vector<std::pair<glm::vec2, glm::vec2>> rects;  // the same rectangles, in pixels
  Hud() {
    Screen::SetSize(540, 960);
    GameObject* root = GameObject::CreateWith<RectTransform>("canvas");
    root->AddComponent<Canvas>();
    for (int p = 0; p < kPanels; ++p) {
      GameObject* panel = GameObject::CreateWith<RectTransform>("panel", root->transform());
      static_cast<RectTransform*>(panel->transform())->SetSizeDelta({1000, 160});
      static_cast<RectTransform*>(panel->transform())->SetAnchoredPosition({0, -800.0f + 170.0f * float(p)});
      Image* face = panel->AddComponent<Image>();
      face->SetSprite(ShapeImages::Panel());
      face->SetType(Image::Type::Sliced);
      face->SetSliceScale(2.0f);
      panel->AddComponent<CanvasGroup>()->SetAlpha(0.9f);
      for (int i = 0; i < kPerPanel; ++i) {
        GameObject* icon = GameObject::CreateWith<RectTransform>("icon", panel->transform());
        static_cast<RectTransform*>(icon->transform())->SetSizeDelta({40, 40});
        static_cast<RectTransform*>(icon->transform())->SetAnchoredPosition({-475.0f + 50.0f * float(i), 0});
        icon->AddComponent<Image>()->SetRaycastTarget(false);
      }
    }
    DrawList2D list;
    ui().Draw(list);
    for (const Quad2D& q : list.quads) rects.emplace_back(q.corners[0], q.corners[2]);
  }
  UISystem& ui() { return engine.GetSubsystem<UISystem>(); }
};

Hud& TheHud() {
  static Hud hud;
  return hud;
}

void BM_DrawHud(benchmark::State& state) {
  Hud& hud = TheHud();
  DrawList2D list;
  for (auto _ : state) {
    list.Clear();
    hud.ui().Draw(list);
    benchmark::DoNotOptimize(list.quads.data());
  }
}
BENCHMARK(BM_DrawHud);

void BM_DrawBaseline(benchmark::State& state) {
  Hud& hud = TheHud();
  DrawList2D list;
  for (auto _ : state) {
    list.Clear();
    for (const auto& [min, max] : hud.rects) {
      Quad2D q;
      q.corners[0] = min;
      q.corners[1] = {max.x, min.y};
      q.corners[2] = max;
      q.corners[3] = {min.x, max.y};
      q.uvs[0] = {0, 0};
      q.uvs[1] = {1, 0};
      q.uvs[2] = {1, 1};
      q.uvs[3] = {0, 1};
      q.color = glm::vec4(1, 1, 1, 0.9f);
      list.quads.push_back(q);
    }
    benchmark::DoNotOptimize(list.quads.data());
  }
}
BENCHMARK(BM_DrawBaseline);

void BM_RaycastHud(benchmark::State& state) {
  Hud& hud = TheHud();
  for (auto _ : state) benchmark::DoNotOptimize(hud.ui().Raycast({270, 20}));
}
BENCHMARK(BM_RaycastHud);

void BM_RaycastBaseline(benchmark::State& state) {
  Hud& hud = TheHud();
  const glm::vec2 p(270, 20);
  for (auto _ : state) {
    int hit = -1;
    for (int i = int(hud.rects.size()) - 1; i >= 0; --i) {
      const auto& [min, max] = hud.rects[size_t(i)];
      if (p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y) {
        hit = i;
        break;
      }
    }
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_RaycastBaseline);


// Heap allocations per frame once warm: a frame draws the HUD and raycasts it once.
long long AllocationsPerFrame() {
  Hud& hud = TheHud();
  DrawList2D list;
  constexpr int kFrames = 100;
  for (int i = 0; i < 5; ++i) {  // warm: lists at their size
    list.Clear();
    hud.ui().Draw(list);
    hud.ui().Raycast({270, 20});
  }
  const long long before = bench::AllocationCount();
  for (int i = 0; i < kFrames; ++i) {
    list.Clear();
    hud.ui().Draw(list);
    benchmark::DoNotOptimize(hud.ui().Raycast({270, 20}));
  }
  return (bench::AllocationCount() - before) / kFrames;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("allocations per frame (ui draw and raycast): %lld\n", AllocationsPerFrame());
  reporter.PrintRatio("ui draw 210 images vs flat quad loop", "BM_DrawHud", "BM_DrawBaseline", 2);
  reporter.PrintRatio("ui raycast 210 graphics vs flat rect loop", "BM_RaycastHud", "BM_RaycastBaseline", 2);
  benchmark::Shutdown();
  return 0;
}
