// The scene dump's lines: hierarchy order, the keys every line has, and the keys that
// apply to canvas groups, labels, filled images, pictures, toggles and particle systems.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/SceneDump.h"
#include "engine/core/Engine.h"
#include "engine/render/Image2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"

namespace {

using engine::GameObject;
using json = nlohmann::ordered_json;  // keeps the keys in the order written

// A scene is built by hand in an engine, dumped as text and parsed back line by line, so the
// checks compare JSON values and not raw text. Lines gives one parsed object for each line of the
// dump, and Keys lists an object's keys in the order written, which the ordered JSON type
// preserves. The scene mixes UI objects with a plain one, so that both the presence and the
// absence of a key can be checked.
std::vector<json> Lines(const engine::Scene& scene) {
  std::ostringstream out;
  app::SceneDump::Write(scene, out);
  std::vector<json> lines;
  std::istringstream in(out.str());
  // The parser throws on a line that is not one complete JSON value, so a broken line fails the
  // test here.
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

std::vector<std::string> Keys(const json& j) {
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  return keys;
}

TEST(SceneDump, OneLinePerObjectInHierarchyOrderWithTheKeysThatApply) {
  // The engine is made before the objects: they are created without naming a scene, yet are
  // expected in this engine's scene.
  engine::Engine e;
  e.GetSubsystem<engine::UISystem>();
  engine::Image2D picture(2, 2);
  picture.name = "world1";

  GameObject* canvas = GameObject::CreateWith<engine::RectTransform>("Canvas");
  canvas->AddComponent<engine::Canvas>();
  // 0.25, like 0.375 below, has an exact binary form, so the float can be compared for equality
  // after its trip through the text.
  canvas->AddComponent<engine::CanvasGroup>()->SetAlpha(0.25f);
  GameObject* bar = GameObject::CreateWith<engine::RectTransform>("Bar", canvas->transform());
  auto* rect = static_cast<engine::RectTransform*>(bar->transform());
  // Anchored to the parent's lower-left corner, the bar is 200 x 40 units around (100, 20), so its
  // own corner is at 100 - 200/2 = 0 and 20 - 40/2 = 0.
  rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  rect->SetSizeDelta({200.0f, 40.0f});
  rect->SetAnchoredPosition({100.0f, 20.0f});
  auto* fill = bar->AddComponent<engine::Image>();
  fill->SetType(engine::Image::Type::Filled);
  fill->SetFillAmount(0.375f);
  fill->SetSprite(&picture);
  GameObject* label = GameObject::CreateWith<engine::RectTransform>("Label", bar->transform());
  label->AddComponent<engine::Text>()->SetText("Level 3");
  // An inactive object must still get its line, marked as not active.
  label->SetActive(false);
  GameObject* toggle = GameObject::CreateWith<engine::RectTransform>("Toggle", canvas->transform());
  toggle->AddComponent<engine::Toggle>()->SetIsOnWithoutNotify(false);
  GameObject* effect = GameObject::Create("Effect");
  effect->SetLayer(5);
  auto* ps = effect->AddComponent<engine::ParticleSystem>();
  // Stopped before emitting, the system holds just the 3 particles asked for, and shows that
  // "playing" and "particles" are reported independently.
  ps->Stop();
  ps->Emit(3);
  e.Tick(1.0f / 60.0f);

  const std::vector<json> lines = Lines(e.scene());
  std::vector<std::string> paths;
  for (const json& l : lines) paths.push_back(l["path"]);
  // Depth first: the label comes before the toggle because the bar's children are finished before
  // the bar's next sibling.
  EXPECT_EQ(paths, (std::vector<std::string>{"Canvas", "Canvas/Bar", "Canvas/Bar/Label", "Canvas/Toggle", "Effect"}));
  for (const json& l : lines) {
    const std::vector<std::string> keys = Keys(l);
    // This has to stop the test, since the range below reads five keys.
    ASSERT_GE(keys.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 5),
              (std::vector<std::string>{"path", "active", "layer", "position", "scale"}))
        << l.dump();
  }
  EXPECT_EQ(lines[0]["alpha"], 0.25);
  EXPECT_EQ(lines[1]["fill"], 0.375);
  EXPECT_EQ(lines[1]["sprite"], "world1");
  // 540 x 960: half a pixel per canvas unit; the bar's lower-left corner sits at the origin.
  EXPECT_EQ(lines[1]["rect"], json::array({0.0, 0.0, 100.0, 20.0}));
  EXPECT_EQ(lines[2]["text"], "Level 3");
  EXPECT_EQ(lines[2]["active"], false);
  EXPECT_EQ(lines[3]["on"], false);
  // A key that does not apply is left out altogether, not written as null or 0.
  EXPECT_FALSE(lines[3].contains("fill"));
  EXPECT_EQ(lines[4]["layer"], 5);
  EXPECT_EQ(lines[4]["playing"], false);
  EXPECT_EQ(lines[4]["particles"], 3);
  EXPECT_FALSE(lines[4].contains("rect")) << "not a UI object";
}

TEST(SceneDump, AFileThatCannotBeWrittenIsSaid) {
  engine::Engine e;
  std::string error;
  // The parent directory does not exist, so the file cannot be opened; the error must name the
  // path.
  EXPECT_FALSE(app::SceneDump::WriteFile(e.scene(), "/nonexistent-dir/scene.jsonl", &error));
  EXPECT_NE(error.find("/nonexistent-dir/scene.jsonl"), std::string::npos);
}

}  // namespace
