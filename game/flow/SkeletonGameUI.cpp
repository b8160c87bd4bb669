/*
 * Passes the options click to the game controller with this class's name, or logs that there is
 * none.
 */
#include "game/flow/SkeletonGameUI.h"

#include <cstdio>

#include "game/flow/GameController.h"

void SkeletonGameUI::OptionsButtonClicked() {
  if (GameController* c = GameController::Instance()) {
    c->OpenOptions("SkeletonGameUI");
    return;
  }
  std::fprintf(stderr, "SkeletonGameUI: no game controller; the options are not opened\n");
}
