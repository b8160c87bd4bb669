/*
 * Builds a small playable scene whose parts talk through shared values. The on-screen stick writes
 * its direction into a joystick value that the character's controller is given; the controller is
 * also given a position value, which the camera follows. A pool supplies the dust puffs that the
 * character drops while running, and each puff returns itself when its time is up. The values live
 * in one process-wide object, since the components hold plain pointers to them.
 */
#include "content/CharacterScene.h"

#include <algorithm>
#include <memory>

#include "content/Texts.h"
#include "content/UiKit.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UISystem.h"
#include "framework/values/Values.h"
#include "game/arena/PlayerController.h"
#include "game/services/PoolManager.h"
#include "game/services/PoolManagerSettings.h"

namespace content {

using engine::GameObject;

namespace {

constexpr float kCameraYaw = 35.0f;  // turned, so "up" on the stick is not world forward

// The demo's data assets.
struct CharacterData {
  Framework::JoystickValue joystick;
  Framework::Vector3Value position;
  Framework::TransformValue transform;
  Tarnkit::PoolManagerSettings pools;
};

// Created on first use and kept until the process ends, so the pointers held by components stay
// valid even while a scene is torn down. The values also carry over if the scene is built again.
CharacterData& Data() {
  static CharacterData data;
  return data;
}

// Makes a drawn shape without a collider. Each call creates its own material, so recolouring one
// shape leaves the others alone. A null parent puts it at the top of the scene.
GameObject* Shape(const char* name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh, glm::vec4 color,
                  glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f)) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(position);
  go->transform()->SetLocalScale(scale);
  auto* renderer = go->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(std::move(mesh));
  auto material = std::make_shared<engine::Material>(engine::Shader::Find("Lit"));
  material->SetColor(color);
  renderer->SetMaterial(material);
  return go;
}

// Writes the on-screen stick into the joystick value every frame.
class StickToValue : public engine::Behaviour {
 public:
  engine::Ref<engine::Joystick> stick;
  Framework::JoystickValue* value = nullptr;
  void Update() override {
    if (engine::Joystick* s = stick.get(); s && value) value->SetValue({s->Direction()});
  }
};

// Keeps the camera at its offset from the character (its yaw never changes).
class FollowCamera : public engine::Behaviour {
 public:
  Framework::Vector3Value* target = nullptr;
  glm::vec3 offset{0.0f};
  // LateUpdate comes after the frame's Update calls, so the camera uses the newest position and
  // does not trail a frame behind.
  void LateUpdate() override {
    if (target) transform()->SetPosition(target->value() + offset);
  }
};

// A puff of dust left behind a running character: it grows, fades and goes back to its pool.
class DustPuff : public Tarnkit::PoolObject {
 public:
  // A pooled puff is used again and again, so its age starts over each time it is switched on;
  // otherwise a returned puff would expire at once.
  void OnEnable() override { _age = 0.0f; }
  void Update() override {
    _age += engine::Time::deltaTime();
    // The scale grows from 0.25 to about 0.7 over the puff's life of 0.45 seconds.
    transform()->SetLocalScale(glm::vec3(0.25f + _age));
    if (_age > kLife && Tarnkit::PoolManager::Instance) Tarnkit::PoolManager::Instance->SendBackToPool(this);
  }

 private:
  static constexpr float kLife = 0.45f;
  float _age = 0.0f;
};

// Drops dust puffs from the pool at the character's feet while it runs.
class DustTrail : public engine::Behaviour {
 public:
  engine::Ref<engine::Rigidbody> body;
  void Update() override {
    engine::Rigidbody* b = body.get();
    Tarnkit::PoolManager* pools = Tarnkit::PoolManager::Instance;
    // Below 2 units a second the wait is not counted down either, so it resumes where it stopped
    // when the character runs again.
    if (!b || !pools || glm::length(b->velocity()) < 2.0f) return;
    _wait -= engine::Time::deltaTime();
    if (_wait > 0.0f) return;
    // The wait is set afresh rather than added to, so a long frame drops one puff and not several
    // to catch up.
    _wait = 0.12f;
    if (Tarnkit::PoolObject* puff = pools->GetFromPool("Dust")) {
      // Placed before it is switched on, so it does not appear for a moment where it was last
      // used. The small lift keeps it off the ground plane.
      puff->transform()->SetPosition(transform()->position() + glm::vec3(0.0f, 0.1f, 0.0f));
      puff->gameObject()->SetActive(true);
    }
  }

 private:
  float _wait = 0.0f;
};

// Built once and shared by every character. Track paths are looked up by object name below the
// animator, so "Model", "LegL" and "LegR" must match the names given in CharacterTemplate.
std::shared_ptr<const engine::AnimatorController> CharacterAnimations() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>("Character");
    c->AddFloat(PlayerController::Velocity);
    engine::AnimationClip idle;
    idle.name = "Idle";
    idle.length = 1.6f;
    idle.loop = true;
    idle.AddTrack("Model", engine::TrackProperty::Position).y =
        engine::AnimationCurve({{0.0f, 0.0f}, {0.8f, 0.04f}, {1.6f, 0.0f}});
    // Standing straight again: the run's lean and stride are put back.
    for (const char* part : {"Model", "Model/LegL", "Model/LegR"}) {
      idle.AddTrack(part, engine::TrackProperty::Rotation).x = engine::AnimationCurve::Constant(0.0f, 1.6f, 0.0f);
    }
    engine::AnimationClip run;
    run.name = "Run";
    run.length = 0.5f;
    run.loop = true;
    // Two bounces fit in one cycle, one for each step: the peaks at 0.125 and 0.375 seconds fall
    // where the legs pass each other, and the low points where they are spread widest.
    run.AddTrack("Model", engine::TrackProperty::Position).y =
        engine::AnimationCurve({{0.0f, 0.0f}, {0.125f, 0.12f}, {0.25f, 0.0f}, {0.375f, 0.12f}, {0.5f, 0.0f}});
    run.AddTrack("Model", engine::TrackProperty::Rotation).x = engine::AnimationCurve::Constant(0.0f, 0.5f, 12.0f);
    // The legs swing in opposite phase, and the first and last keys are equal so the loop has no
    // jump.
    run.AddTrack("Model/LegL", engine::TrackProperty::Rotation).x =
        engine::AnimationCurve({{0.0f, 35.0f}, {0.25f, -35.0f}, {0.5f, 35.0f}});
    run.AddTrack("Model/LegR", engine::TrackProperty::Rotation).x =
        engine::AnimationCurve({{0.0f, -35.0f}, {0.25f, 35.0f}, {0.5f, -35.0f}});
    c->AddState("Idle", idle);
    c->AddState("Run", run);
    // At exactly 0.5 neither condition holds, so the current state stays.
    c->AddTransition("Idle", "Run").WhenGreater(PlayerController::Velocity, 0.5f);
    c->AddTransition("Run", "Idle").WhenLess(PlayerController::Velocity, 0.5f);
    return c;
  }();
  return controller;
}

// The root's origin is at the feet: the collider, the model and the dust all count heights from
// there. Pointers to the shared data are handed over here, so every instance of this template
// would use the same stick and write to the same position.
const engine::ObjectTemplate& CharacterTemplate() {
  static const engine::ObjectTemplate t{"Character", [](GameObject& root) {
    CharacterData& data = Data();
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetMass(1.0f);
    body->SetDrag(6.0f);  // top speed = acceleration / drag: 36 / 6 = 6 units a second
    // Turning about Y stays free so the character can face its way, while the other two axes are
    // locked so it cannot tip over.
    body->SetConstraints(engine::FreezeRotationX | engine::FreezeRotationZ);
    auto* collider = root.AddComponent<engine::CapsuleCollider>();
    collider->SetRadius(0.45f);
    collider->SetHeight(1.8f);
    // Half of the height of 1.8, which puts the capsule's bottom at the origin.
    collider->SetCenter({0.0f, 0.9f, 0.0f});
    GameObject* model = GameObject::Create("Model", root.transform());
    const glm::vec4 skin{0.95f, 0.55f, 0.25f, 1.0f};
    Shape("Body", model->transform(), engine::Mesh::CreateCapsule(0.45f, 1.4f), skin, {0.0f, 1.05f, 0.0f});
    Shape("Head", model->transform(), engine::Mesh::CreateSphere(0.32f), {1.0f, 0.8f, 0.6f, 1.0f},
          {0.0f, 1.95f, 0.0f});
    // Set on the head's surface towards +Z, it shows which way the character faces.
    Shape("Nose", model->transform(), engine::Mesh::CreateBox(), {0.2f, 0.2f, 0.25f, 1.0f}, {0.0f, 1.95f, 0.32f},
          {0.12f, 0.12f, 0.2f});
    for (float side : {-1.0f, 1.0f}) {
      GameObject* leg = GameObject::Create(side < 0.0f ? "LegL" : "LegR", model->transform());
      // This object is the hip joint and the foot hangs 0.3 below it, so the run's rotation swings
      // the leg from the top instead of spinning the box about its middle.
      leg->transform()->SetLocalPosition({0.2f * side, 0.5f, 0.0f});
      Shape("Foot", leg->transform(), engine::Mesh::CreateBox(), {0.25f, 0.25f, 0.4f, 1.0f}, {0.0f, -0.3f, 0.05f},
            {0.22f, 0.55f, 0.3f});
    }
    auto* animator = root.AddComponent<engine::Animator>();
    animator->SetController(CharacterAnimations());
    auto* controller = root.AddComponent<PlayerController>();
    controller->joystickData = &data.joystick;
    controller->playerPosition = &data.position;
    controller->playerTransform = &data.transform;
    controller->animator = animator;
    controller->normalized = false;
    controller->speed = 36.0f;
    controller->animationVelocityFactor = 1.0f;
    root.AddComponent<DustTrail>()->body = body;
  }};
  return t;
}

// Everything is made in code each time the scene loads. The camera's rotation has to be set before
// its offset is worked out, and the stick before the component that reads it.
void BuildScene(engine::Engine& engine) {
  // The result is dropped: the call is there to have the UI system running for the canvas and the
  // stick.
  engine.GetSubsystem<engine::UISystem>();
  CharacterData& data = Data();

  GameObject* ground = GameObject::Create("Ground");
  ground->AddComponent<engine::BoxCollider>()->SetSize({60.0f, 1.0f, 60.0f});
  // A box 1 high centred at -0.5 has its top at 0, where the character's feet start.
  ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
  Shape("Floor", ground->transform(), engine::Mesh::CreateBox({60.0f, 1.0f, 60.0f}), {0.46f, 0.6f, 0.48f, 1.0f},
        {0.0f, 0.0f, 0.0f});
  for (int i = -3; i <= 3; ++i) {  // posts to see the motion against
    for (int k = -3; k <= 3; ++k) {
      // Keeps every second cell like a chessboard and leaves the middle free for the character,
      // which gives 24 posts 6 units apart along the grid. They have no colliders, so the
      // character runs through them.
      if ((i + k) % 2 != 0 || (i == 0 && k == 0)) continue;
      Shape("Post", nullptr, engine::Mesh::CreateBox(), {0.5f, 0.52f, 0.62f, 1.0f}, {i * 6.0f, 0.5f, k * 6.0f},
            {0.6f, 1.0f, 0.6f});
    }
  }

  GameObject* pools = GameObject::Create("PoolManager");
  engine::ObjectTemplate dust{"DustPuff", [](GameObject& root) {
    root.AddComponent<DustPuff>();
    Shape("Puff", root.transform(), engine::Mesh::CreateSphere(0.5f, 12, 8), {0.85f, 0.8f, 0.7f, 1.0f},
          glm::vec3(0.0f));
  }};
  // Eight are enough for one character: a puff lives 0.45 seconds and one is dropped every 0.12,
  // so about four are out at a time.
  data.pools.pools = {{.poolName = "Dust",
                       .poolPrefab = std::make_shared<const engine::ObjectTemplate>(std::move(dust)),
                       .startPoolQuantity = 8}};
  pools->AddComponent<Tarnkit::PoolManager>()->poolSettings = &data.pools;

  engine::Instantiate(CharacterTemplate(), glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->fieldOfView = 50.0f;
  camera->backgroundColor = {0.56f, 0.74f, 0.92f, 1.0f};
  cam->transform()->SetRotation(engine::EulerToQuat({40.0f, kCameraYaw, 0.0f}));
  auto* follow = cam->AddComponent<FollowCamera>();
  follow->target = &data.position;
  // Going 14 units back along the view and 1 up makes the camera look at a point 1 unit above the
  // feet. At a pitch of 40 degrees that is roughly 10 units above the ground.
  follow->offset = cam->transform()->rotation() * glm::vec3(0.0f, 0.0f, -14.0f) + glm::vec3(0.0f, 1.0f, 0.0f);

  GameObject* light = GameObject::Create("Directional Light");
  light->AddComponent<engine::Light>();
  light->transform()->SetRotation(engine::EulerToQuat({55.0f, -35.0f, 0.0f}));

  GameObject* canvas = GameObject::CreateWith<engine::RectTransform>("Canvas");
  canvas->AddComponent<engine::Canvas>();
  ui::Label(ui::Box("Hint", canvas->transform(), {0.5f, 1.0f}, {0.0f, -90.0f}, {1000.0f, 100.0f}),
            Tx(TextId::kDragToMove), 54.0f);
  GameObject* stickObject = GameObject::CreateWith<engine::RectTransform>("Joystick", canvas->transform());
  // The stick's area spans the full width and the lower 60 percent of the canvas; the zero size
  // delta makes it fit its anchors exactly.
  ui::Rect(stickObject)->SetAnchors({0.0f, 0.0f}, {1.0f, 0.6f});
  ui::Rect(stickObject)->SetSizeDelta({0.0f, 0.0f});
  auto* stick = stickObject->AddComponent<engine::Joystick>();
  stick->SetMode(engine::Joystick::Mode::Floating);
  auto* writer = stickObject->AddComponent<StickToValue>();
  writer->stick = stick;
  // The same value is given to the character's controller, and this link is what lets the stick
  // steer it.
  writer->value = &data.joystick;
}

}  // namespace

// The scene must be registered before it is loaded, and both calls use index 0.
void BuildCharacterDemo(engine::Engine& engine) {
  engine.RegisterScene(0, "CharacterDemo", BuildScene);
  engine.LoadScene(0);
}

}  // namespace content
