/*
 * Runs the menu while its state is current: entry shows the node, publishes the level's index and
 * subscribes to the shared touch events, and both exit and destruction unsubscribe. A press on the
 * menu's area moves on to the next state, or asks the controller for the saved level when the
 * current one has ended.
 */
#include "game/flow/MenuStateBehaviour.h"

#include "framework/loading/LoadingManager.h"
#include "framework/states/StateMachineRunner.h"
#include "framework/ui/BackButtonBehaviour.h"
#include "framework/ui/UINode.h"
#include "game/flow/GameController.h"
#include "game/levels/LevelManager.h"

void MenuStateBehaviour::OnStateEnter() {
  BasicStateBehaviour::OnStateEnter();
  Framework::BackButtonBehaviour::SetBehaviourOn(true);
  Framework::UINode::SetNodeActive(kMenuNode, true);
  const Framework::LoadingManager* loading = Framework::LoadingManager::Instance();
  if (loading && loading->currentLevel() && m_allLevels && m_currentLevelIndex) {
    const int position = m_allLevels->IndexOf(loading->currentLevel());
    // A negative position means the level is not in the collection; the published index then keeps
    // its former value.
    if (position >= 0) m_currentLevelIndex->SetValue(position);
  }
  Framework::TouchArea::events().Remove(this, &MenuStateBehaviour::OnTouchAreaEvent);  // once, however entered
  Framework::TouchArea::events().Add(this, &MenuStateBehaviour::OnTouchAreaEvent);
}

void MenuStateBehaviour::OnStateExit() {
  BasicStateBehaviour::OnStateExit();
  Framework::UINode::SetNodeActive(kMenuNode, false);
  Framework::TouchArea::events().Remove(this, &MenuStateBehaviour::OnTouchAreaEvent);
}

void MenuStateBehaviour::OnTouchAreaEvent(Framework::UINode& node, Framework::TouchEventType type,
                                          const Framework::TouchEventData&) {
  // The event is shared by touch areas, so the node id picks out the menu's own. Taking only
  // PointerDown keeps the other events of the same tap from acting again.
  if (node.id() != kMenuTouchArea || type != Framework::TouchEventType::PointerDown) return;
  // A level that has ended (its window was closed some other way, say by the back button
  // during the collect) cannot be played on: the tap plays the level the save selects.
  const Tarnkit::LevelManager* level = Tarnkit::LevelManager::Instance;
  if (level && level->stats().ended()) {
    if (GameController* controller = GameController::Instance()) controller->PlaySavedLevel();
    // Returns even without a controller, so an ended level is not played on.
    return;
  }
  if (Framework::StateMachineRunner* r = runner()) r->StartTransition(m_nextState);
}

// Destruction can come without an exit; a handler left in the shared event would then point at a
// dead object.
void MenuStateBehaviour::OnDestroy() { Framework::TouchArea::events().Remove(this, &MenuStateBehaviour::OnTouchAreaEvent); }
