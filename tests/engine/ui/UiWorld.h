// A small UI world for tests: an engine on a given screen size, a screen-space canvas, and
// helpers to make UI objects and to press, move and release the pointer frame by frame.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::test {

class UiWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  UiWorld() {
    Input::Reset();
    Screen::SetSize(540, 960);
  }
  ~UiWorld() override {
    Input::Reset();
    Screen::SetSize(540, 960);
  }

  Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name);
    Canvas* c = go->AddComponent<Canvas>();
    c->SetSortingOrder(sortingOrder);
    return c;
  }
  static RectTransform* Rt(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }
  static RectTransform* Rt(Component* c) { return Rt(c->gameObject()); }

  /// A child rectangle of `size` canvas units at `anchored` under default (centre) anchors.
  GameObject* MakeRect(const std::string& name, Transform* parent, glm::vec2 size, glm::vec2 anchored = {}) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    Rt(go)->SetSizeDelta(size);
    Rt(go)->SetAnchoredPosition(anchored);
    return go;
  }
  Image* MakeImage(const std::string& name, Transform* parent, glm::vec2 size, glm::vec2 anchored = {}) {
    return MakeRect(name, parent, size, anchored)->AddComponent<Image>();
  }

  UISystem& ui() { return engine.GetSubsystem<UISystem>(); }
  void Frame() { engine.Tick(kFrame); }
  void Press(glm::vec2 p) {
    Input::QueuePointerDown(p);
    Frame();
  }
  void Move(glm::vec2 p) {
    Input::QueuePointerMove(p);
    Frame();
  }
  void Release(glm::vec2 p) {
    Input::QueuePointerUp(p);
    Frame();
  }
  DrawList2D Draw() {
    DrawList2D list;
    ui().Draw(list);
    return list;
  }

  Engine engine;
};

/// Writes every press and hover event it gets as "<object>.<event>" (a button's view).
class EventLog : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerExitHandler,
                 public IPointerEnterHandler {
 public:
  explicit EventLog(std::vector<std::string>& lines) : _lines(lines) {}
  void OnPointerDown(PointerEventData&) override { Log("down"); }
  void OnPointerUp(PointerEventData&) override { Log("up"); }
  void OnPointerClick(PointerEventData&) override { Log("click"); }
  void OnPointerExit(PointerEventData&) override { Log("exit"); }
  void OnPointerEnter(PointerEventData&) override { Log("enter"); }

 protected:
  void Log(const char* what) { _lines.push_back(gameObject()->name() + "." + what); }

 private:
  std::vector<std::string>& _lines;
};

/// Also takes drags (a scroll area's view).
class DragLog : public EventLog, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  using EventLog::EventLog;
  void OnBeginDrag(PointerEventData&) override { Log("beginDrag"); }
  void OnDrag(PointerEventData&) override { Log("drag"); }
  void OnEndDrag(PointerEventData&) override { Log("endDrag"); }
};

}  // namespace engine::test
