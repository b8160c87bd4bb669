// The gameplay HUD: where the player stands in the catalogue (a level bar, or a world's step
// track with its pictures), the virtual stick with its hand tutorial, and twin sticks.
#pragma once

#include <string>

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "game/hud/LevelProgressionStep.h"
#include "game/levels/LevelSettings.h"
#include "game/ui/UIBehaviourBase.h"

namespace engine {
class Animator;
class CanvasGroup;
class GameObject;
class Image;
class Joystick;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace Tarnkit {
struct GameSettings;
}

class HUD : public UIBehaviourBase {
 public:
  /// The level bar: "Level n" and the next number (or the world number), a fill and a
  /// marker that travels from startTransform to endTransform.
  struct ProgressionBar {
    engine::Ref<engine::GameObject> progressBar;
    engine::Ref<engine::Text> currentLevel;
    engine::Ref<engine::Text> nextLevel;
    engine::Ref<engine::Text> worldText;
    engine::Ref<engine::Image> progressBarImage;  ///< a filled image
    engine::Ref<engine::Image> playerHeadImage;
    engine::Ref<engine::Transform> startTransform;
    engine::Ref<engine::Transform> endTransform;

    void Init();
    /// Fill = p (kept within 0..1); the marker at p clamped to 0..1 between the two ends.
    void SetProgression(float _progression);
    void Disable();
  };

  /// The step track of the current world: one pin per step, a line sized by the step
  /// count, and the pictures of this world and the next.
  struct ProgressionSteps {
    static constexpr float kLineWidthPerStep = 70.0f;  ///< canvas units

    engine::Ref<engine::GameObject> progressStep;
    engine::Ref<engine::Image> currentEnvironmentImage;
    engine::Ref<engine::Image> nextEnvironmentImage;
    engine::Ref<engine::Text> worldText;
    engine::Ref<engine::RectTransform> lineTransform;
    /// The pins in track order; as many as the longest world has steps.
    std::vector<engine::Ref<LevelProgressionStep>> stepLevelList;
    engine::Ref<LevelProgressionStep> currentStep;  ///< the pin of the level played; set by Init

    void Init();
    void Disable();
  };

  /// The on-screen stick: a base ring anchored at the canvas's lower-left corner and a knob
  /// kept on the ring. Positions given to it are fractions of the screen, (0, 0) lower left.
  struct VirtualStick {
    static constexpr glm::vec2 kRest{0.5f, 0.275f};  ///< the base at rest, screen fractions

    engine::Ref<engine::GameObject> virtualStick;
    engine::Ref<engine::RectTransform> virtualStickTransform;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::RectTransform> stickTransform;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> handTuto;

    /// At rest; with the tutorial, fully opaque with the hand animating.
    void Init(bool _showTuto);
    void ShowVirtualStick(bool _show);
    /// The hand goes and the stick returns to rest.
    void DisableAnimator();
    void ActiveStick(glm::vec2 _position);
    void MoveStick(glm::vec2 _position);
    void InactiveStick();

    /// A screen fraction as a point of the canvas (1920 units high), from its lower left.
    static glm::vec2 CanvasPoint(glm::vec2 screenFraction);
  };

  /// Two joysticks for a twin-stick camera; nothing in this game reads them.
  struct FpsTwinSticks {
    engine::Ref<engine::GameObject> fpsTwinSticksParent;
    engine::Ref<engine::Joystick> joystickL;
    engine::Ref<engine::Joystick> joystickR;

    void EnableTwinSticks(bool _enable);
  };

  static inline HUD* Instance = nullptr;  ///< set on creation, cleared when that HUD goes

  const Tarnkit::GameSettings* gameSettings = nullptr;  ///< null reads as every switch off
  ProgressionBar progressionBar;
  ProgressionSteps progressionSteps;
  VirtualStick virtualStick;
  FpsTwinSticks fpsTwinSticks;

  void Awake() override;
  void OnDestroy() override;
  /// Opens the panel and sets up the display the catalogue asks for on the start screen,
  /// the stick (with its hand tutorial when asked for) and the twin sticks.
  void Open() override;
  /// The start of play: the gameplay display; the hand tutorial ends.
  void GameManager_OnGameStart();

  void SetProgression(float _progression) { progressionBar.SetProgression(_progression); }
  /// Fills the pin of the level played (nothing before a track was built).
  void SetCompleteCurrentStep();
  /// The world caption: text 74 of the table with "{0}" as the world number (the number
  /// alone when the table has no such text).
  static std::string WorldCaption(int world);
  static constexpr int kWorldCaptionText = 74;
  void ShowVirtualStick(bool _show) { virtualStick.ShowVirtualStick(_show); }
  void ActiveVirtualStick(glm::vec2 _position) { virtualStick.ActiveStick(_position); }
  void MoveVirtualStick(glm::vec2 _position) { virtualStick.MoveStick(_position); }
  void InactiveVirtualStick() { virtualStick.InactiveStick(); }
  void EnableTwinSticks(bool _enable) { fpsTwinSticks.EnableTwinSticks(_enable); }

 private:
  void SelectDisplay(Tarnkit::LevelSettings::LevelProgressionType type);
  const Tarnkit::GameSettings& Settings() const;
};
