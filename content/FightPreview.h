// A touch of an enemy tile shows, before any fight, the two levels that will decide it side
// by side: the player's group's and the tile's, the group's on a green plate when it would
// win and on a red one when it would lose. The panel stands over the touched tile for a moment.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class Tile;

namespace content {

class FightPreview : public engine::Behaviour {
 public:
  static constexpr float kShowSeconds = 2.0f;  ///< after the touch

  engine::GameObject* panel = nullptr;  ///< shown and hidden as one
  engine::Text* groupLevel = nullptr;
  engine::Image* groupPlate = nullptr;  ///< under groupLevel: green when the group would win, red when not
  engine::Text* tileLevel = nullptr;

  /// The enemy tile still to be taken under the screen point `pixel`, or null.
  static Tile* EnemyTileAt(glm::vec2 pixel);
  /// Shows the two levels over `tile`.
  void Show(const Tile& tile);

  void Start() override;
  void Update() override;

 private:
  engine::Ref<Tile> _tile;
  float _left = 0.0f;  // seconds the panel stays up
};

/// Builds the panel and its FightPreview on the screen canvas `canvas`.
FightPreview* BuildFightPreview(engine::Transform* canvas);

}  // namespace content
