// The arena's celebrations, answering ArenaEvents: on every capture a burst of particles in
// the side's colour, the captured tile's bounce (the tile's own), a punch of the group's
// level label and a "+n" of the level gained; on every settled fight a camera shake and a
// flash (light when won, red when lost), and a bigger burst on the tile fought over.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObjectPool;
}
class Tile;
class TileGroup;

namespace content {

class LevelPopUp;
class ScreenFlash;

class ArenaJuice : public engine::Behaviour {
 public:
  static constexpr int kPopUps = 6;  ///< "+n" shown at once at most (the oldest is reused)

  /// Builds the juice of a gameplay scene: its canvas (pop-ups, flash), the burst pool and
  /// the subscriptions. One per scene.
  static ArenaJuice* Build();

  engine::Ref<ScreenFlash> flash;
  std::vector<engine::Ref<LevelPopUp>> popUps;
  engine::Ref<engine::GameObjectPool> bursts;

  void OnEnable() override;
  void OnDisable() override;

  /// What a capture of `tile` by `group` shows (public for tests and tools).
  void OnCaptured(TileGroup& group, Tile& tile, int gained);
  void OnFightEnded(TileGroup& group, Tile& enemy, bool won);

 private:
  void Burst(glm::vec3 at, glm::vec4 colour, int count);
  size_t _nextPopUp = 0;
};

}  // namespace content
