// The scene's UI manager. Its pop (curve and routine) sits in UIManagerBase, below the
// HUDs that use it; this class adds the screen registry, the full-screen fade and the
// end-of-level collect sequence, which call the HUDs.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/ui/UIManagerBase.h"

namespace Tarnkit {

class ScreenFade;
class ScreenUI;

class UIManager : public UIManagerBase {
 public:
  /// The scene's manager; set on creation (with UIManagerBase::Instance), cleared when it
  /// goes, so a caller after a scene change finds none rather than a freed one.
  static inline UIManager* Instance = nullptr;

  /// The registered screens; the first with a name wins a look-up. Weak: a screen gone
  /// with its object is passed over.
  std::vector<engine::Ref<ScreenUI>> screens;
  /// Found in the scene on the first frame (whatever was set before).
  engine::Ref<ScreenFade> fadeScreen;

  void Awake() override;
  /// Hides every screen, then finds the scene's fade.
  void Start() override;
  void OnDestroy() override;

  void ClearScreens();
  void ShowScreen(const std::string& _s) { StaticShowScreen(true, _s); }
  void HideScreen(const std::string& _s) { StaticShowScreen(false, _s); }
  /// Shows or hides the first screen named `_s` of the live manager; an unknown name, or
  /// no manager, does nothing.
  static void StaticShowScreen(bool _b, const std::string& _s);

  /// The end of a level once its reward is collected: the end screen's count and the
  /// counter's coin burst side by side, a pause, a fade to black and back. Started by
  /// name ("CollectEndScreenCoroutine") with the level's success, which it does not use.
  engine::Routine CollectEndScreenCoroutine(bool _b_succes);

  /// The start of play: the level's "start" progression event.
  void UIStartGame();
  /// The end of play: "fail" on a loss; on a win, the step track's current step completes.
  void UIEndGame(bool _b_succes);
};

}  // namespace Tarnkit
