/*
 * Sets the look of one pin through two independent pairs of switches: Look handles the overlays,
 * Markers the boss and bonus objects. Each call writes both switches of its pair, so the last call
 * decides and no earlier state has to be cleared.
 */
#include "game/hud/LevelProgressionStep.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace {
void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
void Show(engine::Image* image, bool on) {
  if (image) image->gameObject()->SetActive(on);
}
}  // namespace

void LevelProgressionStep::Look(bool current, bool complete) {
  // White at full alpha in every state, so the states differ by their overlays alone.
  if (engine::Image* base = levelStepImage.get()) base->SetColor(glm::vec4(1.0f));
  Show(levelStepCurrentLvlImage.get(), current);
  Show(levelStepCompleteLvlImage.get(), complete);
}

void LevelProgressionStep::Markers(bool boss, bool bonus) {
  Show(bossPinObject.get(), boss);
  Show(bonusPinObject.get(), bonus);
}

void LevelProgressionStep::DoShow(bool _b) { gameObject()->SetActive(_b); }
void LevelProgressionStep::DoEmpty() { Look(false, false); }
void LevelProgressionStep::DoCurrent() { Look(true, false); }
void LevelProgressionStep::DoFill() { Look(false, true); }
void LevelProgressionStep::DoComplete() { DoFill(); }
void LevelProgressionStep::SetNonePin() { Markers(false, false); }
void LevelProgressionStep::SetBossPin() { Markers(true, false); }
void LevelProgressionStep::SetBonusPin() { Markers(false, true); }

// Drops any scale left on the parent when the pin was last switched off.
void LevelProgressionStep::OnEnable() {
  if (engine::Transform* p = parent.get()) p->SetLocalScale(glm::vec3(1.0f));
}
