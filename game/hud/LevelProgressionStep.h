// One pin of the HUD's step track: empty, current or complete, with a boss or bonus marker.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

class LevelProgressionStep : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> parent;                 ///< its scale is reset when the pin is enabled
  engine::Ref<engine::Image> levelStepImage;             ///< the base picture
  engine::Ref<engine::Image> levelStepCurrentLvlImage;   ///< overlay of the level being played
  engine::Ref<engine::Image> levelStepCompleteLvlImage;  ///< overlay of a completed level
  engine::Ref<engine::GameObject> bossPinObject;
  engine::Ref<engine::GameObject> bonusPinObject;

  void DoShow(bool _b);  ///< the pin's own object on or off
  void DoEmpty();        ///< neither overlay
  void DoCurrent();      ///< the current overlay only
  void DoFill();         ///< the complete overlay only
  void DoComplete();     ///< as DoFill
  void SetNonePin();
  void SetBossPin();
  void SetBonusPin();

  void OnEnable() override;

 private:
  void Look(bool current, bool complete);
  void Markers(bool boss, bool bonus);
};
