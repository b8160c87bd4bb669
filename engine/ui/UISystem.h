// The canvas UI's frame work: keeps screen-space canvases sized to the screen, routes the
// pointer to the topmost raycast target (step 2 of the frame, right after the input latch,
// so handlers run before any Update), and draws every canvas for the renderer.
//
// Order, bottom to top: world-space canvases (by sorting order, then farther first), then
// screen-space canvases (by sorting order, then the order they were enabled); inside a
// canvas, hierarchy order: parents under children, earlier siblings under later ones.
//
// Pointer model (the primary pointer is a touch or the left button, so nothing hovers
// without a press): a press enters the target (enter), goes down (down); while held,
// leaving an object sends it exit and entering one sends enter; the release sends up to the
// object that took the press, then click when released over that same click handler, then
// end-drag. The hover ends with the release without an exit. Drags begin once the pointer
// has moved `dragThreshold` pixels from the press (or on the first movement when a handler
// turned the threshold off); a drag taken by another object than the press cancels the
// press (up, and no click), so scroll areas can take over from buttons.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Canvas;
class Engine;
class GameObject;
class Graphic;

class UISystem : public Subsystem, public OverlaySource {
 public:
  /// Makes the InputSystem first, so that input is latched before the UI reads it.
  explicit UISystem(Engine& engine);
  ~UISystem() override;

  /// Canvases register themselves while enabled.
  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);
  /// Sizes every screen-space canvas to the current screen.
  void UpdateLayouts();

  /// Every raycast target under a screen pixel, topmost first.
  std::vector<Graphic*> RaycastAll(glm::vec2 screen);
  /// The object of the topmost raycast target under a screen pixel, or null.
  GameObject* Raycast(glm::vec2 screen);
  /// Whether the pointer was over a raycast target at this frame's input. Only asked while
  /// the pointer is pressed, pressed or released this frame (an idle pointer hovers nothing).
  bool IsPointerOverUI() const { return _overUI; }
  /// The raycast target the pointer went down on this frame, as this frame's input saw it
  /// before any handler ran (a click may close the window it was in within the same frame);
  /// null when the pointer did not go down this frame, went down over no UI, or the target
  /// has gone since.
  GameObject* pressTarget() const;
  /// The current pointer state (press, drag and hover targets).
  const PointerEventData& pointer() const { return _data; }
  float dragThreshold() const { return _dragThreshold; }
  void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

  /// Appends the quads of every enabled canvas, bottom first.
  void Draw(DrawList2D& out);

  void OnLatchInput() override;
  void OnSceneUnloaded() override;
  void CollectOverlay(DrawList2D& out, glm::ivec2 screenPixels) override;

 private:
  struct Item {
    Graphic* graphic;
    const Canvas* canvas;  // the root canvas
    float alpha;
    bool blocksRaycasts;
    bool raycastTarget;  // the graphic's, as of the walk
  };
  /// The root canvases to walk, bottom first, into `_ordered` (reused: no allocation once warm).
  const std::vector<Canvas*>& OrderedCanvases(bool forPointer = false);
  /// Walks every root canvas again when the hierarchy changed since the last walk.
  void RefreshWalk();
  void Walk(GameObject* go, const Canvas* root, float alpha, bool blocks, std::vector<Item>& out);
  /// Calls `hit(graphic)` for each raycast target under a screen pixel, topmost first,
  /// until it returns false.
  template <class F>
  void ForEachHit(glm::vec2 screen, F&& hit);

  void Press(const Ref<GameObject>& over);
  void MoveWhileHeld(const Ref<GameObject>& over);
  void Release(const Ref<GameObject>& over);
  void HandleEnterExit(GameObject* over);
  void ResetPointer();

  // Enabled canvases by kind, in enabling order; null where one left (a canvas tells its
  // place, so joining and leaving cost nothing however many labels there are).
  std::vector<Canvas*> _screenCanvases;
  std::vector<Canvas*> _worldCanvases;
  size_t _canvasHoles = 0;
  void CompactCanvases();
  // Every root canvas's graphics in drawing order, canvas after canvas, as of the hierarchy
  // stamp `_walkStamp`: most frames change nothing a walk would see, so they walk nothing.
  std::vector<Item> _walked;
  // The walked graphics the pointer can hit (raycast targets under groups that block), by
  // their index in `_walked`: a HUD's icons and labels mostly let the pointer through, so
  // raycasts step over none of them.
  std::vector<uint32_t> _targets;
  uint64_t _walkStamp = 0;
  struct CanvasEntry {
    Canvas* canvas;
    bool screen;
    float depth;
    int order;  // as met: enabling order, the world's canvases first
  };
  std::vector<CanvasEntry> _canvasEntries;  // reused between frames
  std::vector<Canvas*> _ordered;            // reused between frames
  PointerEventData _data;
  std::vector<Ref<GameObject>> _hovered;  // the entered object and its ancestors
  bool _pressActive = false;
  bool _overUI = false;
  Ref<GameObject> _pressTarget;
  int64_t _pressFrame = -1;
  float _dragThreshold = 10.0f;
};

}  // namespace engine
