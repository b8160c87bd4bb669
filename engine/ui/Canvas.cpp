#include "engine/ui/Canvas.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Canvas::SetRenderMode(RenderMode mode) {
  _renderMode = mode;
  if (_uiSlot >= 0) {
    // Listed under the other kind: move to the right list.
    if (UISystem* ui = Engine::Current()->FindSubsystem<UISystem>()) {
      ui->Unregister(this);
      ui->Register(this);
    }
  }
  UpdateLayout();
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  if (root->_renderMode == RenderMode::WorldSpace) return 1.0f;
  return static_cast<float>(Screen::height()) / kReferenceHeight;
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(transform()); }

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

const Canvas* Canvas::rootCanvas() const {
  // The walk up only changes with the hierarchy: keep its answer until something moves.
  if (_rootCache && _rootVersion == Transform::hierarchyVersion()) return _rootCache;
  const Canvas* root = this;
  for (Transform* t = transform()->parent(); t; t = t->parent()) {
    if (const Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  }
  _rootCache = root;
  _rootVersion = Transform::hierarchyVersion();
  return root;
}

bool Canvas::WorldToScreen(glm::vec3 world, glm::vec2* screen, float* depth) const {
  return rootCanvas()->ProjectAsRoot(world, screen, depth);
}

bool Canvas::ProjectAsRoot(glm::vec3 world, glm::vec2* screen, float* depth) const {
  const Canvas* root = this;
  if (root->_renderMode == RenderMode::ScreenSpaceOverlay) {
    if (screen) *screen = glm::vec2(world);
    if (depth) *depth = 1.0f;
    return true;
  }
  const WorldToScreenFn& fn = root->_worldToScreen ? root->_worldToScreen : DefaultProjection();
  if (!fn) {
    if (!root->_warnedNoProjection) {
      std::fprintf(stderr, "ui: world-space canvas '%s' has no world-to-screen projection; it is not drawn\n",
                   root->gameObject()->name().c_str());
      root->_warnedNoProjection = true;
    }
    return false;
  }
  const glm::vec3 p = fn(world);
  if (screen) *screen = glm::vec2(p);
  if (depth) *depth = p.z;
  return p.z > 0.0f;
}

void Canvas::UpdateLayout() {
  if (_renderMode != RenderMode::ScreenSpaceOverlay) return;  // world canvases keep their place
  RectTransform* rt = rectTransform();
  if (!rt) {
    if (!_warnedNoRect) {
      std::fprintf(stderr, "ui: canvas '%s' needs a RectTransform (GameObject::CreateWith<RectTransform>)\n",
                   gameObject()->name().c_str());
      _warnedNoRect = true;
    }
    return;
  }
  // What follows depends on the screen, the rectangle's pivot and size, and the transforms
  // from here to the scene root only, and one pass leaves them where a second would: while
  // none has moved since the last pass, it would change nothing (most frames; its checks
  // are walks up and matrices). Whether this is a root needs no check then: either way
  // nothing would be done.
  if (rt->worldVersion() == _laidOutPose && Screen::width() == _laidOutWidth && Screen::height() == _laidOutHeight &&
      rt->pivot() == glm::vec2(0.5f) && rt->sizeDelta() == _laidOutSize) {
    return;
  }
  if (!isRootCanvas()) return;
  // Driven like a toolkit's overlay canvas: world space of the tree is screen pixels.
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  const float s = h / kReferenceHeight;
  if (rt->pivot() != glm::vec2(0.5f)) rt->SetPivot(glm::vec2(0.5f));
  if (rt->sizeDelta() != glm::vec2(w / s, kReferenceHeight)) rt->SetSizeDelta(glm::vec2(w / s, kReferenceHeight));
  if (rt->lossyScale() != glm::vec3(s, s, 1.0f)) {
    glm::vec3 parentScale = rt->parent() ? rt->parent()->lossyScale() : glm::vec3(1.0f);
    for (int i = 0; i < 3; ++i) parentScale[i] = parentScale[i] != 0.0f ? parentScale[i] : 1.0f;
    rt->SetLocalScale(glm::vec3(s, s, 1.0f) / parentScale);
  }
  if (rt->rotation() != glm::quat(1, 0, 0, 0)) rt->SetRotation(glm::quat(1, 0, 0, 0));
  if (rt->position() != glm::vec3(w * 0.5f, h * 0.5f, 0.0f)) rt->SetPosition(glm::vec3(w * 0.5f, h * 0.5f, 0.0f));
  _laidOutPose = rt->worldVersion();
  _laidOutSize = rt->sizeDelta();
  _laidOutWidth = Screen::width();
  _laidOutHeight = Screen::height();
}

void Canvas::ForceUpdateCanvases() {
  if (Engine* e = Engine::Current()) {
    if (UISystem* ui = e->FindSubsystem<UISystem>()) ui->UpdateLayouts();
  }
}

void Canvas::Awake() { UpdateLayout(); }

void Canvas::OnEnable() {
  UpdateLayout();
  if (Engine* e = Engine::Current()) e->GetSubsystem<UISystem>().Register(this);
}

void Canvas::OnDisable() {
  if (Engine* e = Engine::Current()) {
    if (UISystem* ui = e->FindSubsystem<UISystem>()) ui->Unregister(this);
  }
}

}  // namespace engine
