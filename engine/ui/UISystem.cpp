/*
 * Draws the canvases' graphics and sends pointer events to the objects under the pointer. Both
 * jobs share a flat list of graphics in drawing order, rebuilt by RefreshWalk when the hierarchy
 * stamp moves, in which each canvas owns a slice. Drawing reads the slices forwards, while
 * raycasts read their targets backwards to meet the topmost graphic first. Once per input latch
 * the hit object passes through Press, MoveWhileHeld and Release, which keep the state of the
 * gesture in _data and _hovered.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/HierarchyStamp.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// A component that is not a Behaviour has no enabled state, so only pending destruction rules it
// out.
bool Eligible(const Component* c) {
  if (c->destroyPending()) return false;
  if (const auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
  return true;
}

template <class I>
bool HasHandler(const GameObject* go) {
  if (!go || !go->activeInHierarchy()) return false;
  for (const auto& c : go->components()) {
    if (dynamic_cast<I*>(c.get()) && Eligible(c.get())) return true;
  }
  return false;
}

// Calls every eligible handler on `go`. A handler may destroy or deactivate anything, so
// the list is taken first and each entry checked again before its call.
template <class I, class F>
void Execute(GameObject* go, F&& call) {
  if (!HasHandler<I>(go)) return;
  std::vector<Ref<Component>> handlers;
  for (const auto& c : go->components()) {
    if (dynamic_cast<I*>(c.get())) handlers.emplace_back(c.get());
  }
  for (const Ref<Component>& r : handlers) {
    Component* c = r.get();
    if (c && Eligible(c)) call(*dynamic_cast<I*>(c));
  }
}

// Returns the nearest object, starting at `go` itself and climbing through its parents, that has
// an eligible handler. A press on a button's caption thus reaches the button.
template <class I>
GameObject* GetEventHandler(GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    if (HasHandler<I>(t->gameObject())) return t->gameObject();
  }
  return nullptr;
}
}  // namespace

UISystem::UISystem(Engine& engine) {
  engine.GetSubsystem<InputSystem>();
  OverlaySource::Register(this);
}

UISystem::~UISystem() { OverlaySource::Unregister(this); }

void UISystem::Register(Canvas* canvas) {
  if (canvas->_uiSlot >= 0) return;
  // The mode is remembered so that Unregister looks in the list the canvas was put in, even if its
  // render mode has changed since.
  canvas->_uiScreen = canvas->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay;
  std::vector<Canvas*>& list = canvas->_uiScreen ? _screenCanvases : _worldCanvases;
  canvas->_uiSlot = static_cast<int>(list.size());
  list.push_back(canvas);
  // Moves the stamp so that the next RefreshWalk gives the new canvas its slices.
  HierarchyStamp::Touch();
}

void UISystem::Unregister(Canvas* canvas) {
  if (canvas->_uiSlot < 0) return;
  std::vector<Canvas*>& list = canvas->_uiScreen ? _screenCanvases : _worldCanvases;
  // Leaving a null keeps the slots of the other canvases valid, so loops over these lists must
  // skip nulls. With 65 holes, the lists are compacted if they hold fewer than 130 entries in
  // total.
  list[static_cast<size_t>(canvas->_uiSlot)] = nullptr;
  canvas->_uiSlot = -1;
  HierarchyStamp::Touch();
  // Compacting now and then keeps the lists short without moving on every departure.
  if (++_canvasHoles > 64 && _canvasHoles * 2 > _screenCanvases.size() + _worldCanvases.size()) CompactCanvases();
}

// Closes the gaps in place and keeps the order, which OrderedCanvases uses as its last sort key.
// The write position never passes the read position, and each moved canvas gets its new slot. The
// slices are stored on the canvases, so they survive the move.
void UISystem::CompactCanvases() {
  for (std::vector<Canvas*>* list : {&_screenCanvases, &_worldCanvases}) {
    size_t out = 0;
    for (Canvas* c : *list) {
      if (!c) continue;
      c->_uiSlot = static_cast<int>(out);
      (*list)[out++] = c;
    }
    list->resize(out);
  }
  _canvasHoles = 0;
}

void UISystem::UpdateLayouts() {
  // World-space canvases keep their place: only the screen's are laid out.
  for (size_t i = 0; i < _screenCanvases.size(); ++i) {
    if (Canvas* c = _screenCanvases[i]) c->UpdateLayout();
  }
}

// ---------------------------------------------------------------------------------------
// Collecting graphics in drawing order

const std::vector<Canvas*>& UISystem::OrderedCanvases(bool forPointer) {
  using Entry = CanvasEntry;
  std::vector<Entry>& entries = _canvasEntries;
  entries.clear();
  auto consider = [&](Canvas* c) {
    if (!c || !c->isActiveAndEnabled() || (forPointer && !c->raycasting)) return;
    // Nested canvases are left out because Walk reaches their graphics through the root.
    if (!c->isRootCanvas() || !c->rectTransform()) return;
    const bool screen = c->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay;
    float depth = 0.0f;
    if (!screen) {
      glm::vec2 ignored;
      c->WorldToScreen(c->transform()->position(), &ignored, &depth);
    }
    entries.push_back({c, screen, depth, static_cast<int>(entries.size())});
  };
  for (Canvas* c : _worldCanvases) consider(c);
  for (Canvas* c : _screenCanvases) consider(c);
  // A plain sort with the enabling order as the last key: as stable as stable_sort, without
  // the scratch buffer stable_sort allocates at every call.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // For example, world canvases with equal sorting order at depths 9 and 4 come out 9 then 4,
    // followed by the screen's canvases, whatever the sorting orders of those.
    if (a.screen != b.screen) return !a.screen;  // the world's canvases under the screen's
    if (a.canvas->sortingOrder() != b.canvas->sortingOrder()) return a.canvas->sortingOrder() < b.canvas->sortingOrder();
    if (!a.screen && a.depth != b.depth) return a.depth > b.depth;  // farther labels first
    return a.order < b.order;
  });
  // The returned list is this shared member, so the next call overwrites it.
  _ordered.clear();
  for (const Entry& e : entries) _ordered.push_back(e.canvas);
  return _ordered;
}

// Appends the graphics of `go` and its descendants, parents before children and siblings in order,
// so later items are drawn on top. `alpha` and `blocks` are passed by value: a group changes them
// for its own object and the subtree below, but not for siblings.
void UISystem::Walk(GameObject* go, const Canvas* root, float alpha, bool blocks, std::vector<Item>& out) {
  if (!go->activeInHierarchy()) return;
  const size_t first = out.size();
  for (const auto& c : go->components()) {
    Component* comp = c.get();
    switch (comp->uiRole()) {
      case Component::UiRole::None:
      case Component::UiRole::RectTransform: break;
      case Component::UiRole::Graphic: {
        auto* g = static_cast<Graphic*>(comp);
        if (g->isActiveAndEnabled() && !g->destroyPending()) out.push_back({g, root, 0.0f, false, g->raycastTarget()});
        break;
      }
      case Component::UiRole::CanvasGroup: {
        auto* group = static_cast<CanvasGroup*>(comp);
        if (!group->isActiveAndEnabled()) break;
        // Nested groups of alpha 0.5 give 0.25 inside the inner one, or 0.5 if it ignores its
        // parents.
        alpha = group->ignoreParentGroups() ? group->alpha() : alpha * group->alpha();
        blocks = group->ignoreParentGroups() ? group->blocksRaycasts() : blocks && group->blocksRaycasts();
        break;
      }
      case Component::UiRole::Canvas: {
        auto* nested = static_cast<Canvas*>(comp);
        if (nested != root && !nested->enabled()) {
          // Graphics listed before the canvas component on the same object are already in `out`,
          // so they are taken off again.
          out.resize(first);  // a disabled nested canvas hides its whole subtree
          return;
        }
        break;
      }
    }
  }
  // Groups apply to every graphic of their object, whatever the component order.
  for (size_t i = first; i < out.size(); ++i) {
    out[i].alpha = alpha;
    out[i].blocksRaycasts = blocks;
  }
  for (Transform* child : go->transform()->children()) Walk(child->gameObject(), root, alpha, blocks, out);
}

// Rebuilds the shared list and the canvases' slices when the stamp has moved. Whatever alters an
// input of Walk, such as an alpha or an enabled flag, has to move the stamp or the old items stay
// in use.
void UISystem::RefreshWalk() {
  if (_walkStamp == HierarchyStamp::value()) return;
  _walked.clear();
  _targets.clear();
  for (std::vector<Canvas*>* list : {&_worldCanvases, &_screenCanvases}) {
    for (Canvas* c : *list) {
      if (!c) continue;
      // The bounds are set even for a canvas that is not walked, which gets an empty slice instead
      // of bounds from an earlier list.
      c->_walkBegin = _walked.size();
      c->_targetsBegin = _targets.size();
      if (c->isActiveAndEnabled() && c->isRootCanvas() && c->rectTransform()) Walk(c->gameObject(), c, 1.0f, true, _walked);
      c->_walkEnd = _walked.size();
      for (size_t i = c->_walkBegin; i < c->_walkEnd; ++i) {
        const Item& item = _walked[i];
        // Targets are kept as indices into _walked, sparing raycasts the graphics that cannot be
        // hit.
        if (item.blocksRaycasts && item.raycastTarget) _targets.push_back(static_cast<uint32_t>(i));
      }
      c->_targetsEnd = _targets.size();
    }
  }
  // Read after the walk: nothing in it touches the stamp, and a later change moves it on.
  _walkStamp = HierarchyStamp::value();
}

void UISystem::Draw(DrawList2D& out) {
  UpdateLayouts();
  // The slices have to be current before they are read below. World matrices are read at drawing
  // time, so a mere move needs no new walk.
  RefreshWalk();
  for (const Canvas* c : OrderedCanvases()) {
    for (size_t i = c->_walkBegin; i < c->_walkEnd; ++i) {
      const Item& item = _walked[i];
      QuadSink sink(out, *item.canvas, item.graphic->transform()->localToWorldMatrix(), item.alpha);
      item.graphic->Populate(sink);
    }
  }
}

void UISystem::CollectOverlay(DrawList2D& out, glm::ivec2) {
  // Layout follows Screen, which the window keeps equal to the drawable size.
  Draw(out);
}

// ---------------------------------------------------------------------------------------
// Raycasts

template <class F>
void UISystem::ForEachHit(glm::vec2 screen, F&& hit) {
  // Calls `hit` from the topmost graphic down until it returns false. The callback must not change
  // the hierarchy, because the loop holds references into the shared lists.
  RefreshWalk();
  const std::vector<Canvas*>& canvases = OrderedCanvases(true);
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    // The test comes before the decrement, so a slice from 3 to 5 visits 4 and then 3, and an
    // empty slice visits nothing without wrapping below zero.
    for (size_t t = (*c)->_targetsEnd; t-- > (*c)->_targetsBegin;) {
      const Item& item = _walked[_targets[t]];
      if (item.graphic->Raycast(screen, *item.canvas) && !hit(item.graphic)) return;
    }
  }
}

std::vector<Graphic*> UISystem::RaycastAll(glm::vec2 screen) {
  std::vector<Graphic*> hits;
  ForEachHit(screen, [&](Graphic* g) {
    hits.push_back(g);
    return true;
  });
  return hits;
}

GameObject* UISystem::Raycast(glm::vec2 screen) {
  GameObject* top = nullptr;
  ForEachHit(screen, [&](Graphic* g) {
    top = g->gameObject();
    return false;
  });
  return top;
}

// ---------------------------------------------------------------------------------------
// Pointer events

void UISystem::OnLatchInput() {
  // Rectangles must be up to date before the raycast below tests them.
  UpdateLayouts();
  const glm::vec2 pos = Input::pointerPosition();
  _data.delta = Input::pointerDelta();
  _data.position = pos;
  // Hover exists only while pressed, so an idle pointer needs no raycast at all.
  const bool active = _pressActive || Input::GetPointerDown() || Input::GetPointer() || Input::GetPointerUp();
  if (!active) {
    _overUI = false;
    return;
  }
  // Handlers may destroy anything, so every object is re-read through a weak handle.
  const Ref<GameObject> over = Raycast(pos);
  _overUI = over.get() != nullptr;
  const bool pressed = Input::GetPointerDown();
  if (pressed) {
    // Stored before Press runs the handlers, so pressTarget already answers for this frame while
    // they are called.
    _pressTarget = over;
    _pressFrame = Time::frameCount();
    Press(over);
  }
  // A frame with a new press skips the move step, but a release in that same frame is still
  // handled, so a quick tap gives down, up and click together.
  if (_pressActive && !pressed) MoveWhileHeld(over);
  if (_pressActive && Input::GetPointerUp()) Release(over);
  if (!over || !over->activeInHierarchy()) _overUI = false;  // its handler removed it
}

// Gives the object hit by this frame's press, and null in later frames, over empty space or once
// that object is gone.
GameObject* UISystem::pressTarget() const {
  return _pressFrame == Time::frameCount() && Input::GetPointerDown() ? _pressTarget.get() : nullptr;
}

// Starts a gesture: hover first, then the down handler, then the choice of drag target. The press,
// click and drag handlers are looked up separately from `over`, so they may sit on different
// ancestors.
void UISystem::Press(const Ref<GameObject>& over) {
  if (_pressActive) Release(over);  // a press without a release seen (a lost touch)
  _pressActive = true;
  _data.pressPosition = _data.position;
  _data.delta = glm::vec2(0.0f);
  _data.eligibleForClick = true;
  _data.dragging = false;
  _data.useDragThreshold = true;
  // The handlers called from here on may alter _data, so its flags are reset beforehand; one may
  // clear useDragThreshold, for instance.
  HandleEnterExit(over.get());
  Ref<GameObject> press = GetEventHandler<IPointerDownHandler>(over.get());
  Execute<IPointerDownHandler>(press.get(), [&](IPointerDownHandler& h) { h.OnPointerDown(_data); });
  // Without a down handler the click handler becomes the pressed object, since Release clicks only
  // what was recorded as pressed.
  if (!press) press = GetEventHandler<IPointerClickHandler>(over.get());
  _data.pointerPress = press;
  _data.rawPointerPress = over;
  _data.pointerDrag = GetEventHandler<IDragHandler>(over.get());
  Execute<IInitializePotentialDragHandler>(_data.pointerDrag.get(), [&](IInitializePotentialDragHandler& h) {
    h.OnInitializePotentialDrag(_data);
  });
}

void UISystem::MoveWhileHeld(const Ref<GameObject>& over) {
  HandleEnterExit(over.get());
  const Ref<GameObject> drag = _data.pointerDrag;
  // A held pointer that stays still sends no drag events, even after a drag has begun.
  if (!drag || _data.delta == glm::vec2(0.0f)) return;
  if (!_data.dragging) {
    const glm::vec2 moved = _data.position - _data.pressPosition;
    // Squared lengths avoid a root: with a threshold of 10, a move of (6, 8) gives 100, which is
    // not below 100, so dragging begins.
    if (_data.useDragThreshold && glm::dot(moved, moved) < _dragThreshold * _dragThreshold) return;
    _data.dragging = true;
    Execute<IBeginDragHandler>(drag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(_data); });
    // When the drag belongs to another object, as with a button inside a scrolling list, the
    // pressed one gets its up event now and loses its click. If both are the same object, the
    // press stays and a click can still follow the drag.
    if (const Ref<GameObject> press = _data.pointerPress; press.get() != drag.get()) {
      Execute<IPointerUpHandler>(press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });
      _data.eligibleForClick = false;
      _data.pointerPress = nullptr;
      _data.rawPointerPress = nullptr;
    }
  }
  Execute<IDragHandler>(_data.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(_data); });
}

// Ends the gesture in the order up, click, end of drag. A click needs the handler found under the
// release point to be the pressed object, so sliding off a button before letting go cancels it.
void UISystem::Release(const Ref<GameObject>& over) {
  const Ref<GameObject> press = _data.pointerPress;
  Execute<IPointerUpHandler>(press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });
  // Looked up after the up handlers have run, so that an object they removed or deactivated is not
  // clicked.
  GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over.get());
  if (press && press.get() == clickHandler && _data.eligibleForClick) {
    Execute<IPointerClickHandler>(press.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(_data); });
  }
  if (const Ref<GameObject> drag = _data.pointerDrag; drag && _data.dragging) {
    Execute<IEndDragHandler>(drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(_data); });
  }
  ResetPointer();
}

// Forgets the gesture and the hover chain without calling any handler, exit handlers included.
void UISystem::ResetPointer() {
  _pressActive = false;
  _data.pointerPress = nullptr;
  _data.rawPointerPress = nullptr;
  _data.pointerDrag = nullptr;
  _data.pointerEnter = nullptr;
  _data.dragging = false;
  _data.eligibleForClick = false;
  _hovered.clear();
}

// Moves the hover from the old chain of ancestors to the new one. Going from A to its sibling B
// under P sends exit to A and enter to B, and nothing to P, which is in both chains.
void UISystem::HandleEnterExit(GameObject* over) {
  // A null `over` also matches a hovered object that has been destroyed, so a chain that is not
  // empty still goes on and its surviving ancestors get their exit.
  if (over == _data.pointerEnter.get() && (over || _hovered.empty())) return;
  // Handlers may destroy objects of either chain, so both are held by weak handles.
  std::vector<Ref<GameObject>> chain;
  for (Transform* t = over ? over->transform() : nullptr; t; t = t->parent()) chain.emplace_back(t->gameObject());
  // The new state is stored before any handler runs, and the loops below work on local copies that
  // handlers cannot change.
  const std::vector<Ref<GameObject>> old = std::exchange(_hovered, chain);
  _data.pointerEnter = over;
  auto contains = [](const std::vector<Ref<GameObject>>& list, const GameObject* g) {
    return std::any_of(list.begin(), list.end(), [g](const Ref<GameObject>& r) { return r.get() == g; });
  };
  for (const Ref<GameObject>& r : old) {
    GameObject* g = r.get();
    if (g && !contains(chain, g)) Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(_data); });
  }
  for (const Ref<GameObject>& r : chain) {
    GameObject* g = r.get();
    if (g && !contains(old, g)) Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(_data); });
  }
}

void UISystem::OnSceneUnloaded() {
  // Drops the gesture so that none carries over from the unloaded scene, then closes the gaps its
  // canvases left in the lists.
  ResetPointer();
  CompactCanvases();
}

}  // namespace engine
