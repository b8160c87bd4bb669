// A small arena for tests: an engine on the virtual clock with physics, input, UI and
// tweens; teams; tiles built in code (box, body, model with a "Tile" material, label, four
// slots); groups; a level manager with an empty catalogue; and contacts made by hand.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/CameraImpulseSource.h"
#include "engine/camera/CameraImpulses.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextComponent.h"
#include "engine/ui/UISystem.h"
#include "game/arena/ArenaEvents.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/arena/Tile.h"
#include "game/arena/TileGroup.h"
#include "game/arena/TileSlot.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelSettings.h"
#include "game/levels/SaveManager.h"
#include "game/shared/Team.h"
#include "tests/support/TempPath.h"

namespace arena_test {

/// What the arena told its listeners (the juice, the sounds), in order, while alive.
struct ArenaEventLog {
  struct Entry {
    std::string what;  // "captured" or "fight"
    const Tile* tile;
    int level;  // gained (captured), 1 won / 0 lost (fight)
  };
  std::vector<Entry> entries;
  ArenaEventLog() {
    ArenaEvents::tileCaptured.Add(this, [this](TileGroup&, Tile& t, int gained) { entries.push_back({"captured", &t, gained}); });
    ArenaEvents::fightEnded.Add(this, [this](TileGroup&, Tile& t, bool won) { entries.push_back({"fight", &t, won ? 1 : 0}); });
  }
  ~ArenaEventLog() {
    ArenaEvents::tileCaptured.Remove(this);
    ArenaEvents::fightEnded.Remove(this);
  }
  ArenaEventLog(const ArenaEventLog&) = delete;
  ArenaEventLog& operator=(const ArenaEventLog&) = delete;
};

class ArenaTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr float kTileSize = 2.4f;  // a little under the grid step: neighbours don't touch

  engine::Engine engine;
  Team ally{1, {0.1f, 0.4f, 1.0f, 1.0f}, 8, "ally"};
  Team enemy{2, {1.0f, 0.1f, 0.1f, 1.0f}, 9, "enemy"};
  Team neutral{3, {0.6f, 0.6f, 0.6f, 1.0f}, 10, "neutral"};
  Tarnkit::LevelSettings emptyCatalogue;
  Tarnkit::LevelManager* manager = nullptr;
  std::filesystem::path dataDir;

  ArenaTest() {
    engine.GetSubsystem<engine::PhysicsWorld>();
    engine.GetSubsystem<engine::UISystem>();  // makes the input latch first
    engine.GetSubsystem<engine::TweenSystem>();
    engine::Input::Reset();
    PlayerTileGroup::_canMove = false;
    PlayerTileGroup::_moving = false;
    Tarnkit::SaveManager::ResetStatics();
    dataDir = test_support::UniqueTempPath("tl-arena");
    std::filesystem::remove_all(dataDir);
    engine::Application::SetDataDirectory(dataDir.string());
  }
  ~ArenaTest() override {
    engine::Input::Reset();
    PlayerTileGroup::_canMove = false;
    PlayerTileGroup::_moving = false;
    engine::Application::SetDataDirectory("");
    std::filesystem::remove_all(dataDir);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

  /// A level manager whose first frame allows movement (it creates no level).
  Tarnkit::LevelManager* MakeManager() {
    engine::GameObject* go = engine::GameObject::Create("LevelManager");
    manager = go->AddComponent<Tarnkit::LevelManager>();
    manager->levelSettings = &emptyCatalogue;
    return manager;
  }

  /// A tile at `position` (world, or local to `parent`). Group tiles get their body
  /// switched off so their box joins the group's compound body; loose tiles keep a
  /// kinematic body of their own.
  Tile* MakeTile(const std::string& name, glm::vec3 position, const Team* team, int level = 1,
                 engine::Transform* parent = nullptr) {
    engine::BuildScope build(engine);
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    go->AddComponent<engine::BoxCollider>()->SetSize({kTileSize, 0.5f, kTileSize});
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetIsKinematic(true);
    if (parent) body->SetEnabled(false);
    engine::GameObject* model = engine::GameObject::Create("model", go->transform());
    auto* renderer = model->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Tile")));
    engine::GameObject* label = engine::GameObject::CreateWith<engine::RectTransform>("label", go->transform());
    engine::GameObject* text = engine::GameObject::CreateWith<engine::RectTransform>("text", label->transform());
    text->AddComponent<engine::TextComponent>();
    Tile* tile = go->AddComponent<Tile>();
    tile->_lvlHolder = label;
    tile->model = model->transform();
    tile->_team = team;
    tile->Level = level;
    tile->tileLayerMask = ~0;
    TileSlot** fields[] = {&tile->rightTileSlot, &tile->leftTileSlot, &tile->forwardTileSlot, &tile->backwardTileSlot};
    const glm::vec3 offsets[] = {{2.5f, 0, 0}, {-2.5f, 0, 0}, {0, 0, 2.5f}, {0, 0, -2.5f}};
    const char* names[] = {"right", "left", "forward", "backward"};
    for (int i = 0; i < 4; ++i) {
      engine::GameObject* slot = engine::GameObject::Create(names[i], go->transform());
      slot->transform()->SetLocalPosition(offsets[i]);
      *fields[i] = slot->AddComponent<TileSlot>();
    }
    return tile;
  }

  /// A group at `position` with tiles of `levels` in a row along +X (local 0, 2.5, 5…).
  template <class G = TileGroup>
  G* MakeGroup(const std::string& name, glm::vec3 position, const std::vector<int>& levels,
               const Team* team, float mass = 1.0f) {
    engine::BuildScope build(engine);
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(mass);
    go->AddComponent<engine::CameraImpulseSource>();
    for (size_t i = 0; i < levels.size(); ++i) {
      MakeTile(name + ".t" + std::to_string(i), {2.5f * static_cast<float>(i), 0, 0}, team, levels[i], go->transform());
    }
    return go->AddComponent<G>();
  }

  /// The contact a group hears when it touches `other`'s box.
  static engine::Collision ContactWith(engine::GameObject* other) {
    auto* box = other->GetComponent<engine::BoxCollider>();
    auto* body = other->GetComponent<engine::Rigidbody>();
    return engine::Collision(box, body && body->enabled() ? body : nullptr, other, {}, glm::vec3(0.0f));
  }

  static engine::Material* MaterialOf(Tile* t) { return t->MeshRenderer()->material(); }
  static bool LabelShown(Tile* t) { return t->_lvlHolder->activeSelf(); }
  static std::string LabelText(Tile* t) { return t->levelText() ? t->levelText()->text() : "<none>"; }
  size_t impulses() { return engine.GetSubsystem<engine::CameraImpulses>().activeCount(); }
};

}  // namespace arena_test
