// The two reference setters: each fills its slot with the matching part of its own object.
#include "engine/core/GameObject.h"
#include "game/ui/ImgRefSetter.h"
#include "game/ui/TMPRefSetter.h"

void ImgRefSetter::Awake() {
  if (imgRef) imgRef->image = gameObject()->GetComponent<engine::Image>();
}

void TMPRefSetter::Awake() {
  if (tmpRef) tmpRef->text = gameObject()->GetComponent<engine::TextComponent>();
}
