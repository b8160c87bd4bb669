/*
 * Asks the current engine for the configured scene; a missing engine and a refused load give the
 * same message.
 */
#include "game/flow/ReloadScene.h"

#include <cstdio>

#include "engine/core/Engine.h"

void ReloadScene::LoadScene() {
  engine::Engine* e = engine::Engine::Current();
  if (!e || !e->LoadScene(scene)) std::fprintf(stderr, "ReloadScene: no scene with build index %d\n", scene);
}
