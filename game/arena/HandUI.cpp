/*
 * Keeps the object at the pointer and swaps its sprite on press and release; with no image it
 * still follows.
 */
#include "game/arena/HandUI.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"

void HandUI::Awake() {
  _image = gameObject()->GetComponent<engine::Image>();
  if (_image) _image->SetSprite(openedHand);
}

void HandUI::Update() {
  // In a screen-space canvas world positions are screen pixels.
  transform()->SetPosition(glm::vec3(engine::Input::pointerPosition(), 0.0f) + offSet);
  if (!_image) return;
  if (engine::Input::GetPointerDown()) _image->SetSprite(closedHand);
  // Tested after the press, so a tap within one frame ends open.
  if (engine::Input::GetPointerUp()) _image->SetSprite(openedHand);
}
