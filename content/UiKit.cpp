/*
 * Builds canvas objects in layers: Box or Stretch creates an object with a RectTransform, Fill
 * puts an image on it, and Panel, Plate and Label dress it further. MakeButton and Coin are
 * assembled from those pieces, with their inner proportions derived from the size passed in.
 * ShadowLabel and ShadowOf depend on each other through the child name "Shadow".
 */
#include "content/UiKit.h"

#include <algorithm>

#include "content/PressFeedback.h"
#include "engine/ui/ShapeImages.h"
#include "framework/analytics/ButtonClickAnalytics.h"
#include "framework/ui/GameUI.h"

namespace content::ui {

// The cast is unchecked: `go` must have been created with a RectTransform, as Box and Stretch do.
engine::RectTransform* Rect(engine::GameObject* go) { return static_cast<engine::RectTransform*>(go->transform()); }

engine::GameObject* Box(const std::string& name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size) {
  engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
  engine::RectTransform* r = Rect(go);
  // With both anchors on one point the rectangle does not stretch with its parent, so the size
  // delta is its whole size.
  r->SetAnchors(anchor, anchor);
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(position);
  return go;
}

// With anchor {1, 0.5} and offset {-20, 0}, the middle of the object's right edge sits 20 units
// inside the parent's right edge.
void Pin(engine::GameObject* go, glm::vec2 anchor, glm::vec2 offset) {
  engine::RectTransform* r = Rect(go);
  r->SetAnchors(anchor, anchor);
  r->SetPivot(anchor);
  r->SetAnchoredPosition(offset);
}

engine::GameObject* Pinned(const std::string& name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 offset,
                           glm::vec2 size) {
  engine::GameObject* go = Box(name, parent, anchor, offset, size);
  // Box leaves the pivot alone, so Pin moves it onto the anchor and the same offset then counts
  // from there.
  Pin(go, anchor, offset);
  return go;
}

engine::GameObject* Stretch(const std::string& name, engine::Transform* parent) {
  engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
  Rect(go)->SetStretch();
  return go;
}

engine::Image* Fill(engine::GameObject* go, glm::vec4 color) {
  auto* image = go->AddComponent<engine::Image>();
  image->SetColor(color);
  return image;
}

namespace {
engine::Image* Rounded(engine::GameObject* go, glm::vec4 color, engine::Sprite sprite, float radius) {
  engine::Image* image = Fill(go, color);
  image->SetSprite(sprite);
  image->SetType(engine::Image::Type::Sliced);
  // Scales the sprite's corners from their drawn radius to the one asked for: half of kPanelRadius
  // gives a scale of 0.5. Panel and Plate share this constant.
  image->SetSliceScale(radius / engine::ShapeImages::kPanelRadius);
  return image;
}
}  // namespace

engine::Image* Panel(engine::GameObject* go, glm::vec4 color, float radius) {
  return Rounded(go, color, engine::ShapeImages::Panel(), radius);
}

engine::Image* Plate(engine::GameObject* go, glm::vec4 color, float radius) {
  return Rounded(go, color, engine::ShapeImages::Plate(), radius);
}

engine::Text* Label(engine::GameObject* go, const std::string& text, float fontSize, glm::vec4 color) {
  auto* label = go->AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetAlignment(engine::TextAnchor::MiddleCenter);
  label->SetRaycastTarget(false);
  return label;
}

engine::Text* ShadowLabel(engine::GameObject* go, const std::string& text, float fontSize, glm::vec4 color) {
  // Created before the text so that it lies underneath. At font size 100 it is shifted 4 units
  // right and 5 down, and its opacity follows the text's alpha, so a half-transparent label gets a
  // shadow of 0.225.
  engine::GameObject* shadow = Stretch("Shadow", go->transform());
  Rect(shadow)->SetAnchoredPosition({fontSize * 0.04f, -fontSize * 0.05f});
  Label(shadow, text, fontSize, {0.0f, 0.0f, 0.0f, 0.45f * color.a});
  return Label(Stretch("Text", go->transform()), text, fontSize, color);
}

// Climbs from the text to the object ShadowLabel was given, then looks for the child by name.
// Renaming that child breaks the link, and a null at any step gives null.
engine::Text* ShadowOf(const engine::Text* text) {
  const engine::Transform* box = text ? text->transform()->parent() : nullptr;
  const engine::Transform* shadow = box ? box->Find("Shadow") : nullptr;
  return shadow ? shadow->gameObject()->GetComponent<engine::Text>() : nullptr;
}

engine::Button* MakeButton(const std::string& name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 position,
                           glm::vec2 size, const std::string& caption, glm::vec4 color, const std::string& windowId,
                           std::function<void()> onClick) {
  engine::GameObject* go = Box(name, parent, anchor, position, size);
  // A raised panel: its shadow, light from above and darker lip read as a button to press.
  engine::Image* face = Panel(go, color, std::min(size.y * 0.3f, 44.0f));
  // The caption sits on a child of its own and is no raycast target, so a press on the words
  // reaches the face.
  Label(Stretch("Caption", go->transform()), caption, size.y * 0.42f);
  auto* button = go->AddComponent<engine::Button>();
  button->SetTargetGraphic(face);
  AddPressFeedback(go);
  const std::string objectName = name;
  // Everything is captured by value because the click comes after the arguments are gone. An empty
  // onClick is allowed: the button still sounds and reports.
  button->onClick.Add([name, windowId, objectName, onClick = std::move(onClick)] {
    Framework::GameUI::PlayButtonSound();
    Framework::ButtonClickAnalytics::Send(name, windowId, objectName);
    if (onClick) onClick();
  });
  return button;
}

engine::GameObject* Coin(const std::string& name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 position,
                         float size) {
  engine::GameObject* coin = Box(name, parent, anchor, position, {size, size});
  engine::Image* rim = Fill(coin, {0.78f, 0.55f, 0.08f, 1.0f});
  rim->SetSprite(&engine::ShapeImages::Disc());
  rim->SetRaycastTarget(false);
  // At size 100 the face is 78 wide, which leaves a rim of 11 all round. Both discs let the
  // pointer through, unlike a bare Fill.
  engine::GameObject* face = Box("Face", coin->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {size * 0.78f, size * 0.78f});
  engine::Image* inner = Fill(face, palette::kGold);
  inner->SetSprite(&engine::ShapeImages::Disc());
  inner->SetRaycastTarget(false);
  return coin;
}

}  // namespace content::ui
