#include "content/GameplayScene.h"

#include <memory>

#include "content/AdsContent.h"
#include "content/ArenaCamera.h"
#include "content/Assets.h"
#include "content/CombatPieces.h"
#include "content/FlowData.h"
#include "content/FlowScene.h"
#include "content/Layers.h"
#include "content/LevelLibrary.h"
#include "content/SplashScene.h"
#include "content/StreamOverlay.h"
#include "engine/camera/CameraImpulseListener.h"
#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/MainCameraProjection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/arena/JoystickRef.h"
#include "game/arena/JoystickRefSetter.h"
#include "game/flow/LevelSelection.h"
#include "game/levels/LevelManager.h"

namespace content {

using engine::GameObject;

namespace {

// What lives for the whole process, as the editor's data assets would.
struct GameData {
  GameConfig config;
  std::unique_ptr<LevelLibrary> library;
  JoystickRef joystickRef;
};

GameData& Data() {
  static GameData data;
  return data;
}

engine::RectTransform* Rect(GameObject* go) { return static_cast<engine::RectTransform*>(go->transform()); }

void BuildCamera() {
  GameObject* rig = GameObject::Create("CameraRig");
  auto* framing = rig->AddComponent<ArenaCamera>();
  GameObject* cam = GameObject::Create("Main Camera", rig->transform());
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->fieldOfView = framing->verticalFovDegrees;
  camera->nearClipPlane = 0.5f;
  camera->farClipPlane = 300.0f;
  camera->backgroundColor = {0.56f, 0.74f, 0.92f, 1.0f};
  cam->AddComponent<engine::CameraImpulseListener>();

  GameObject* light = GameObject::Create("Directional Light");
  light->AddComponent<engine::Light>();
  light->transform()->SetRotation(engine::EulerToQuat({55.0f, -35.0f, 0.0f}));
}

void BuildScreenUi(const GameData& data) {
  GameObject* canvasObject = GameObject::CreateWith<engine::RectTransform>("GameCanvas");
  canvasObject->AddComponent<engine::Canvas>();
  if (!data.library->messages().empty()) {
    // A level that could not be read is said on screen, not only in a log nobody reads.
    GameObject* note = GameObject::CreateWith<engine::RectTransform>("LoadMessages", canvasObject->transform());
    auto* text = note->AddComponent<engine::Text>();
    std::string all;
    for (const std::string& m : data.library->messages()) all += m + "\n";
    text->SetText(all);
    text->SetFontSize(34);
    text->SetColor({0.65f, 0.05f, 0.05f, 1.0f});
    text->SetAlignment(engine::TextAnchor::UpperLeft);
    Rect(note)->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    Rect(note)->SetSizeDelta({-60.0f, 420.0f});
    Rect(note)->SetAnchoredPosition({0.0f, -230.0f});
    engine::Destroy(note, 8.0f);
  }
  if (data.config.joystick) {
    GameObject* stick = GameObject::CreateWith<engine::RectTransform>("Joystick", canvasObject->transform());
    Rect(stick)->SetAnchors({0.0f, 0.0f}, {1.0f, 0.45f});
    Rect(stick)->SetSizeDelta({0.0f, 0.0f});
    auto* joystick = stick->AddComponent<engine::Joystick>();
    joystick->SetMode(engine::Joystick::Mode::Floating);
    stick->AddComponent<JoystickRefSetter>()->joystickRef = &Data().joystickRef;
  }
}

}  // namespace

void ConfigureGame(const GameConfig& config) {
  GameData& data = Data();
  data.config = config;
  Steering steering;
  steering.joystick = config.joystick;
  steering.joystickRef = &data.joystickRef;
  data.library = std::make_unique<LevelLibrary>(LevelLibrary::Load(config.catalogue, steering));
  // The flow's collection follows the catalogue that the level manager plays from.
  ConfigureFlowLevels(data.library->settings());
  LevelSelection::SetLevelSettings(&data.library->settings());
}

void EnsureGameConfigured() {
  if (!Data().library) ConfigureGame(Data().config);
}

Tarnkit::LevelSettings* GameLevelSettings() {
  EnsureGameConfigured();
  return &Data().library->settings();
}

void RegisterScenes(engine::Engine& engine) {
  engine.RegisterScene(kSplashSceneIndex, "Splash", BuildSplashScene);
  engine.RegisterScene(kGameplaySceneIndex, "Gameplay", BuildGameplayScene);
}

void BuildGameplayScene(engine::Engine& engine) {
  EnsureGameConfigured();
  GameData& data = Data();
  engine.GetSubsystem<engine::UISystem>();
  engine::UseMainCameraForWorldCanvases();
  Layers::ConfigureCollisionMatrix();

  // The save manager comes first and stays for the whole process (the splash makes it
  // when the game starts there).
  EnsureSaveManager();
  InstallAds();
  BuildCamera();
  BuildScreenUi(data);
  BuildFlowObjects();

  BuildCombatPools();  // before the level: the pool references must be filled before a shot
  GameObject* managerObject = GameObject::Create("LevelManager");
  GameObject* container = GameObject::Create("GameContainer", managerObject->transform());
  auto* manager = managerObject->AddComponent<Tarnkit::LevelManager>();
  manager->levelSettings = &data.library->settings();
  manager->gameContainer = container->transform();
  FlowData& flow = Flow();
  manager->_levelIndex = &flow.levelNumber;
  manager->_sm = &flow.stateMachine;
  manager->_win = &flow.win;
  manager->_fail = &flow.lose;
  BuildStreamOverlay(*manager);
}

}  // namespace content
