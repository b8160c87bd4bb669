/*
 * Entering the state runs the base behaviour's entry first, then loads the gameplay scene again.
 */
#include "content/FlowStates.h"

#include "content/GameplayScene.h"
#include "engine/core/Engine.h"

namespace content {

void ReloadOnEnterState::OnStateEnter() {
  BasicStateBehaviour::OnStateEnter();
  engine::Engine::Current()->LoadScene(kGameplaySceneIndex);
}

}  // namespace content
