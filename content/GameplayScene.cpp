#include "content/GameplayScene.h"
#include "content/ScreensContent.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "content/AdsContent.h"
#include "content/ArenaArt.h"
#include "content/ArenaJuice.h"
#include "content/ArenaCamera.h"
#include "content/CoinsContent.h"
#include "content/Assets.h"
#include "content/CombatPieces.h"
#include "content/FirstLaunchTutorial.h"
#include "content/FlowData.h"
#include "content/FlowScene.h"
#include "content/HudTemplate.h"
#include "content/Layers.h"
#include "content/LevelLibrary.h"
#include "content/ScreenLayout.h"
#include "content/SkinLooks.h"
#include "content/NoticeBoard.h"
#include "content/SplashScene.h"
#include "content/StreamOverlay.h"
#include "content/Texts.h"
#include "engine/camera/CameraImpulseListener.h"
#include "engine/core/Engine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/MainCameraProjection.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeImages.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "framework/states/StateMachineRunner.h"
#include "game/arena/JoystickRef.h"
#include "game/arena/JoystickRefSetter.h"
#include "game/flow/LevelSelection.h"
#include "game/hud/HUD.h"
#include "game/levels/LevelManager.h"
#include "game/screens/UIManager.h"
#include "game/shared/GameSettings.h"
#include "game/ui/EndGameParticles.h"

namespace content {

using engine::GameObject;

namespace {

// What lives for the whole process, as the editor's data assets would.
struct GameData {
  GameConfig config;
  std::unique_ptr<LevelLibrary> library;
  JoystickRef joystickRef;
  Tarnkit::GameSettings gameSettings;
  std::string gameSettingsError;  // why the asset was not read (said on screen), or empty
};

GameData& Data() {
  static GameData data;
  return data;
}

constexpr float kLoadMessagesHeight = 420.0f;  // canvas units: about ten lines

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
  camera->clearFlags = engine::CameraClearFlags::Gradient;
  camera->backgroundColor = ArenaArt::kSkyTop;
  camera->backgroundBottomColor = ArenaArt::kSkyBottom;
  camera->cullingMask &= ~(1u << Layers::kUI);  // the screen canvases draw those
  cam->AddComponent<engine::CameraImpulseListener>();
  AddCameraControl(rig);

  GameObject* light = GameObject::Create("Directional Light");
  auto* sun = light->AddComponent<engine::Light>();
  sun->shadowStrength = 0.65f;
  sun->intensity = 0.8f;  // with the ambient, a lit top stays just under white: bevels show
  // Low enough for units to throw shadows a tile's width long, from the upper left.
  light->transform()->SetRotation(engine::EulerToQuat({48.0f, 35.0f, 0.0f}));
}

void BuildScreenUi(const GameData& data) {
  GameObject* canvasObject = GameObject::CreateWith<engine::RectTransform>("GameCanvas");
  canvasObject->AddComponent<engine::Canvas>();
  std::vector<std::string> messages = data.library->messages();
  if (!data.gameSettingsError.empty()) messages.push_back(Tx(TextId::kSettingsDefaultsFormat, data.gameSettingsError));
  if (!SkinsError().empty()) messages.push_back(Tx(TextId::kFreeLooksOnlyFormat, SkinsError()));
  if (!messages.empty()) {
    // A level that could not be read is said on screen, not only in a log nobody reads.
    GameObject* note = GameObject::CreateWith<engine::RectTransform>("LoadMessages", canvasObject->transform());
    auto* text = note->AddComponent<engine::Text>();
    std::string all;
    for (const std::string& m : messages) all += m + "\n";
    text->SetText(all);
    text->SetFontSize(34);
    text->SetColor({0.65f, 0.05f, 0.05f, 1.0f});
    text->SetAlignment(engine::TextAnchor::UpperLeft);
    // Under the top band, across the safe area: the coin box and the HUD stay readable.
    Rect(note)->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    Rect(note)->SetPivot({0.5f, 1.0f});
    Rect(note)->SetSizeDelta({-2.0f * ScreenLayout::kSafeMargin, kLoadMessagesHeight});
    Rect(note)->SetAnchoredPosition({0.0f, -(ScreenLayout::kSafeMargin + ScreenLayout::kTopBand)});
    engine::Destroy(note, 8.0f);
  }
}

// A centred square picture under `parent` that the pointer passes through.
engine::RectTransform* StickPart(const char* name, engine::Transform* parent, float size, const engine::Image2D& picture) {
  GameObject* part = GameObject::CreateWith<engine::RectTransform>(name, parent);
  Rect(part)->SetSizeDelta(glm::vec2(size));
  auto* image = part->AddComponent<engine::Image>();
  image->SetSprite(&picture);
  image->SetRaycastTarget(false);
  return Rect(part);
}

// The stick, in the play layer so it shows only in play. A press anywhere on the lower part
// of the screen brings the ring there; at rest the ring waits in the safe area's bottom
// band, under the arena, so it never covers a tile.
void BuildJoystick(engine::Transform* layer) {
  GameObject* stick = GameObject::CreateWith<engine::RectTransform>("Joystick", layer);
  stick->transform()->SetAsFirstSibling();  // the HUD's buttons over it take their own presses
  Rect(stick)->SetAnchors({0.0f, 0.0f}, {1.0f, 0.45f});
  Rect(stick)->SetSizeDelta({0.0f, 0.0f});
  engine::RectTransform* ring = StickPart("Background", stick->transform(), ScreenLayout::kStickDiameter,
                                          engine::ShapeImages::Ring());
  ring->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  ring->SetAnchoredPosition({0.0f, ScreenLayout::kBottomInset + ScreenLayout::kStickRestHeight});
  engine::RectTransform* knob = StickPart("Handle", ring, ScreenLayout::kStickDiameter * 0.42f, engine::ShapeImages::Disc());
  auto* joystick = stick->AddComponent<engine::Joystick>();
  joystick->SetParts(ring, knob);
  joystick->SetMode(engine::Joystick::Mode::Floating);
  stick->AddComponent<JoystickRefSetter>()->joystickRef = &Data().joystickRef;
}

// The toolkit's panels: the UI manager (the panels' pops), the gameplay HUD, which opens
// when play starts, and the confetti of the win window.
void BuildToolkitUi(engine::Engine& engine, const GameData& data) {
  auto* manager = GameObject::Create("UIManager")->AddComponent<Tarnkit::UIManager>();
  // Grows past full size and settles back: the pop of a bouncing button.
  manager->animationPop = engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 4.0f}, {0.6f, 1.15f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
  BuildScreens(*manager);
  size_t pins = 0;  // as many as the longest world has steps
  for (const auto& world : data.library->settings().worldLevels) pins = std::max(pins, world.subLevels.size());
  BuildGameplayHud(&data.gameSettings, static_cast<int>(pins));
  engine::Ref<Tarnkit::Utils::EndGameParticles> confetti(BuildEndGameParticles());
  auto* runner = engine.scene().FindObjectOfType<Framework::StateMachineRunner>();
  if (!runner) return;
  runner->stateChanged.Add(runner, [confetti](Framework::State*, Framework::State* to) {
    FlowData& flow = Flow();
    if (to == &flow.inGame && HUD::Instance) HUD::Instance->Open();
    Tarnkit::Utils::EndGameParticles* effect = confetti.get();
    if (!effect) return;
    if (to == &flow.win) effect->OnWinEnter();
    if (to == &flow.lose) effect->OnLoseEnter();
    if (to == &flow.menu) effect->OnMenuEnter();
  });
}

}  // namespace

void ConfigureGame(const GameConfig& config) {
  GameData& data = Data();
  data.config = config;
  Steering steering;
  steering.joystick = config.joystick;
  steering.joystickRef = &data.joystickRef;
  data.library = std::make_unique<LevelLibrary>(LevelLibrary::Load(config.catalogue, steering));
  data.gameSettings = Tarnkit::GameSettings::LoadOrDefaults(AssetPath(config.gameSettings), &data.gameSettingsError);
  if (!data.gameSettingsError.empty()) std::fprintf(stderr, "game settings left at their defaults: %s\n", data.gameSettingsError.c_str());
  // The flow's collection follows the catalogue that the level manager plays from.
  ConfigureFlowLevels(data.library->settings());
  LevelSelection::SetLevelSettings(&data.library->settings());
}

void EnsureGameConfigured() {
  if (!Data().library) ConfigureGame(Data().config);
}

const Tarnkit::GameSettings& GameSettingsInUse() {
  EnsureGameConfigured();
  return Data().gameSettings;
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
  engine::Transform* playLayer = BuildFlowObjects();
  if (data.config.joystick) BuildJoystick(playLayer);
  BuildToolkitUi(engine, data);
  BuildFirstLaunchTutorial(data.config.joystick);
  NoticeBoard::Build();
  GameObject::Create("SkinFollower")->AddComponent<SkinFollower>();
  ArenaJuice::Build();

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
  if (Tarnkit::UIManager* ui = Tarnkit::UIManager::Instance) WirePlayToScreens(*ui, *manager);
  BuildCoinManager(*manager);
}

}  // namespace content
