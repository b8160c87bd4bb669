// A light screen the UI manager shows and hides by name: it switches its child object
// "Parent" on and off (no canvas of its own) and pops its buttons in on every change.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Tarnkit {

class ScreenUI : public engine::Behaviour {
 public:
  std::string screenName;  ///< compared exactly with the names asked for
  /// Popped in one after another whenever the screen is shown or hidden; may be empty.
  std::vector<engine::Ref<engine::Transform>> bouncyButtons;

  /// Finds the direct child "Parent" (a screen without one shows and hides nothing).
  void Awake() override;
  /// Parent on or off; with bouncy buttons, starts "BouncyButtons" (also when hiding).
  virtual void ShowScreen(bool _b);

  engine::GameObject* content() const { return parentGO.get(); }

 protected:
  engine::Ref<engine::GameObject> parentGO;

 private:
  engine::Routine BouncyButtons();
};

}  // namespace Tarnkit
