/*
 * Ties the gameplay layer's visibility to the state: on at entry, off at exit, each after the base
 * handler.
 */
#include "game/flow/InGameStateBehaviour.h"

#include "framework/ui/UINode.h"

void InGameStateBehaviour::OnStateEnter() {
  BasicStateBehaviour::OnStateEnter();
  Framework::UINode::SetNodeActive(kGameplayLayer, true);
}

void InGameStateBehaviour::OnStateExit() {
  BasicStateBehaviour::OnStateExit();
  Framework::UINode::SetNodeActive(kGameplayLayer, false);
}
