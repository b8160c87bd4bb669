#include "content/CoinsContent.h"

#include "content/CanvasOrder.h"
#include "content/FlowData.h"
#include "content/Layers.h"
#include "content/ScreenLayout.h"
#include "content/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextComponent.h"
#include "framework/ui/UINode.h"
#include "game/arena/PlayerTileGroup.h"
#include "game/flow/EndGameStateBehaviour.h"
#include "game/flow/SavedMoney.h"
#include "game/hud/Coin.h"
#include "game/hud/CoinManager.h"
#include "game/hud/CurrencyHUD.h"
#include "game/levels/LevelManager.h"
#include "game/services/CameraController.h"
#include "game/services/CameraManager.h"
#include "game/services/DoubleRewardOffer.h"
#include "game/shared/Feedback.h"

namespace content {

using engine::GameObject;
using namespace ui;

namespace {

constexpr float kCoinDiameter = 0.8f;    // world units
constexpr float kCoinThickness = 0.1f;

const engine::ObjectTemplate& PieceTemplate() {
  static const engine::ObjectTemplate piece{
      "CoinPiece",
      [](GameObject& root) {
        Rect(&root)->SetSizeDelta({70.0f, 70.0f});
        GameObject* picture = Coin("Picture", root.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, 70.0f);
        picture->SetActive(true);
      },
      glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f),
      [](const std::string& n, engine::Transform* parent) { return GameObject::CreateWith<engine::RectTransform>(n, parent); }};
  return piece;
}

// Moves the counter with the money value: the debug console, the doubled reward, a shop.
class CounterFollowsMoney : public engine::Behaviour {
 public:
  void OnEnable() override {
    Flow().money.valueChanged.Add(this, [](const int64_t& value) {
      if (CurrencyHUD* hud = CurrencyHUD::Instance()) hud->ShowSettledTotal(value);
    });
    CoinManager::coinsBanked.Add(this, [] { SavedMoney::Bind(Flow().money); });
    DoubleRewardOffer::credited.Add(this, [] {
      if (CurrencyHUD* hud = CurrencyHUD::Instance()) hud->StartCoroutine(hud->CoinMoveAnimation());
    });
  }
  void OnDisable() override {
    Flow().money.valueChanged.Remove(this);
    CoinManager::coinsBanked.Remove(this);
    DoubleRewardOffer::credited.Remove(this);
  }
};

}  // namespace

GameObject* BuildCurrencyHud() {
  GameObject* root = GameObject::CreateWith<engine::RectTransform>(EndGameStateBehaviour::kWalletLayer);
  root->AddComponent<engine::Canvas>()->SetSortingOrder(CanvasOrder::kCounter);
  root->AddComponent<engine::CanvasGroup>();
  root->AddComponent<Framework::UINode>(EndGameStateBehaviour::kWalletLayer);
  engine::Transform* safe = ScreenLayout::MakeSafeArea(root->transform())->transform();

  GameObject* box = Pinned("Coins", safe, {1.0f, 1.0f}, {0.0f, 0.0f}, {300.0f, 100.0f});
  Plate(box, palette::kBand, 40.0f)->SetRaycastTarget(false);
  GameObject* icon = Coin("Coin", box->transform(), {0.0f, 0.5f}, {60.0f, 0.0f}, 80.0f);
  // Up to six digits, then "12.35M": one line that shrinks to fit rather than wrapping.
  auto* amount = Box("Amount", box->transform(), {0.0f, 0.5f}, {200.0f, 0.0f}, {190.0f, 100.0f})
                     ->AddComponent<engine::TextComponent>();
  amount->SetText("0");
  amount->SetColor(palette::kGold);
  amount->SetAlignment(engine::TextAnchor::MiddleLeft);
  amount->SetRaycastTarget(false);
  amount->SetWordWrap(false);
  amount->SetEnableAutoSizing(true);
  amount->SetFontSizeRange(32.0f, 64.0f);
  amount->SetFontSize(64.0f);
  GameObject* pieces = Box("CoinPieces", root->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f});

  auto* hud = root->AddComponent<CurrencyHUD>();
  hud->enabledOnAwake = true;
  hud->totalCoinsText = amount;
  hud->parentCoinAnimation = pieces->transform();
  hud->piecePrefab = &PieceTemplate();
  hud->endPositionCoins = icon->transform();
  // Overshoots, then settles: a pop.
  hud->animCurveDisplay = engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 4.0f}, {0.7f, 1.2f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
  // Slow away, fast in.
  hud->animCurveMove = engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 0.2f}, {1.0f, 1.0f, 2.5f, 0.0f}});
  root->AddComponent<CounterFollowsMoney>();
  return root;
}

const engine::ObjectTemplate& CoinTemplate() {
  static const engine::ObjectTemplate coin{"Coin", [](GameObject& root) {
    static const std::shared_ptr<engine::Mesh> mesh = engine::Mesh::CreateCylinder(kCoinDiameter * 0.5f, kCoinThickness, 20);
    static const std::shared_ptr<engine::Material> gold = [] {
      auto m = std::make_shared<engine::Material>(engine::Shader::Find("Lit"));
      m->SetColor({1.0f, 0.78f, 0.15f, 1.0f});
      return m;
    }();
    root.AddComponent<engine::MeshRenderer>(mesh, gold);
    root.SetLayer(Layers::kCoins);
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetMass(1.0f);  // the burst's impulses (5 to 8 up) are velocities at this mass
    // A coin is a thin box that tumbles for a second before it flies to the counter: swept
    // every step it would cost more than the rest of the world; a coin that slips through
    // a tile on its way up or down changes nothing.
    body->SetCollisionDetection(engine::Rigidbody::CollisionDetection::Discrete);
    auto* box = root.AddComponent<engine::BoxCollider>();
    box->SetSize({kCoinDiameter, kCoinThickness, kCoinDiameter});
    auto* c = root.AddComponent<::Coin>();
    // One world unit from the camera a coin would fill the view: it shrinks as it comes.
    c->scaleCurve = engine::AnimationCurve({{0.0f, 1.0f, 0.0f, 0.0f}, {0.6f, 0.55f, -1.2f, -1.2f}, {1.0f, 0.035f, 0.0f, 0.0f}});
  }};
  return coin;
}

void AddCameraControl(GameObject* rig) {
  auto* controller = rig->AddComponent<Tarnkit::CameraController>();
  auto* manager = rig->AddComponent<Tarnkit::CameraManager>();
  manager->cameraControllers = {controller};
  manager->defaultCameraController = controller;
}

void BuildCoinManager(Tarnkit::LevelManager& levelManager) {
  GameObject* go = GameObject::Create("CoinManager");
  auto* coins = go->AddComponent<CoinManager>();
  coins->prefabCoin = &CoinTemplate();
  engine::Ref<CoinManager> manager(coins);
  engine::Ref<Tarnkit::LevelManager> level(&levelManager);
  levelManager.levelEnded.Add(coins, [manager, level](bool won) {
    using Tarnkit::Feedback;
    Feedback::Sound(won ? Feedback::Sounds::kWin : Feedback::Sounds::kLose);
    Feedback::Pulse(won ? Feedback::Haptic::Success : Feedback::Haptic::Failure);
    CoinManager* m = manager.get();
    const Tarnkit::LevelManager* l = level.get();
    if (!won || !m || !l) return;
    // The coins burst from the group that took the last tile, a little above it.
    engine::Engine* e = engine::Engine::Current();
    if (PlayerTileGroup* group = e ? e->scene().FindObjectOfType<PlayerTileGroup>() : nullptr) {
      m->transform()->SetPosition(group->transform()->position() + glm::vec3(0.0f, 1.0f, 0.0f));
    }
    m->StartCoroutine(m->ShowReward(l->stats().coinsRewarded));
  });
}

}  // namespace content
