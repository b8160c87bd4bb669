// The notices a player must read about their saved progress (a file set aside, values
// reset, a save that failed), shown for a while over everything else in the game, then
// gone. Made with every gameplay scene; the notices wait in the save manager until then.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace content {

class NoticeBoard : public engine::Behaviour {
 public:
  static constexpr float kShowSeconds = 8.0f;  ///< real seconds a notice stays up

  engine::Ref<engine::GameObject> panel;  ///< shown while a notice is up
  engine::Ref<engine::Text> text;

  /// Takes the save manager's new notices and shows them; hides them after kShowSeconds.
  void Update() override;

  /// Builds the board on a canvas of its own over the game flow's (windows included).
  static NoticeBoard* Build();

 private:
  double _hideAt = -1.0;
};

}  // namespace content
