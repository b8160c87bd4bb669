/*
 * Moves state into UI nodes. A value label is pushed to by its observable while enabled, whereas
 * the pulsing text, the mask frame and the shop grid recompute their look every frame, the last
 * two in LateUpdate so that they follow what Update has changed. Targets are held through
 * references tested before use, so a missing text, bar or button is skipped.
 */
#include "content/FlowWidgets.h"
#include "content/Texts.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/UnitPrefix.h"
#include "engine/ui/ShapeImages.h"

namespace content {

namespace {
template <class T>
T* Child(const engine::Transform* parent, std::string_view name) {
  engine::Transform* t = parent->Find(name);
  return t ? t->gameObject()->GetComponent<T>() : nullptr;
}
}  // namespace

template <class T>
void BasicValueLabel<T>::OnEnable() {
  // With no value yet there is nothing to subscribe to, and the label stays silent until it is
  // enabled again.
  if (!value) return;
  value->valueChanged.Add(this, &BasicValueLabel::Show);
  // Changes made while the label was disabled were not heard, so the present value is drawn at
  // once.
  Show(value->value());
}

template <class T>
void BasicValueLabel<T>::OnDisable() {
  // The removal goes to the value held now; swapping `value` while enabled would leave the old one
  // still calling this label.
  if (value) value->valueChanged.Remove(this, &BasicValueLabel::Show);
}

template <class T>
void BasicValueLabel<T>::Show(const T& v) {
  std::string s = format;
  const size_t at = s.find("{0}");
  if (at != std::string::npos) {
    s.replace(at, 3, metricPrefix ? Tarnkit::Utils::UnitPrefix::SetMetricPrefix(v) : std::to_string(v));
  }
  if (engine::Text* t = text.get()) t->SetText(s);
  if (engine::Text* t = shadow.get()) t->SetText(s);
}

template class BasicValueLabel<int>;
template class BasicValueLabel<int64_t>;

void PulsingText::Start() {
  // Gathered once, with each text's starting opacity at the same index; texts added later do not
  // pulse.
  for (engine::Text* t : gameObject()->GetComponentsInChildren<engine::Text>(true)) {
    _texts.emplace_back(t);
    _alphas.push_back(t->color().a);
  }
}

void PulsingText::Update() {
  if (!(period > 0.0f)) return;
  const double phase = std::fmod(engine::Time::unscaledTime(), static_cast<double>(period)) / period;
  // Swings between 1 and 0.55: with a period of 1.2, brightest at 0 s and dimmest at 0.6 s.
  const float k = 0.55f + 0.45f * static_cast<float>(0.5 + 0.5 * std::cos(phase * 6.283185307179586));
  for (size_t i = 0; i < _texts.size(); ++i) {
    engine::Text* t = _texts[i].get();
    if (!t) continue;
    glm::vec4 c = t->color();
    // Scales the stored opacity, not the current one, which would fade further each frame.
    c.a = _alphas[i] * k;
    t->SetColor(c);
  }
}

void LoadingMaskFrame::LateUpdate() {
  const engine::Transform* m = mask.get();
  if (!m) return;
  auto* maskRect = static_cast<const engine::RectTransform*>(m);
  // The x scale serves both axes, so the mask must scale evenly: a 1000-unit side at scale 0.5
  // gives a half of 250.
  const glm::vec2 half = maskRect->sizeDelta() * 0.5f * m->localScale().x;
  const glm::vec2 c = maskRect->anchoredPosition();
  constexpr float kFar = 4000.0f;  // beyond any screen edge, in canvas units
  // Left and right bars span the full height; bottom and top fill the hole's column.
  const glm::vec2 centres[4] = {{c.x - half.x - kFar * 0.5f, c.y}, {c.x + half.x + kFar * 0.5f, c.y},
                                {c.x, c.y - half.y - kFar * 0.5f}, {c.x, c.y + half.y + kFar * 0.5f}};
  // The side bars' inner edges meet the hole: a centre at c.x - half.x - 2000 with width 4000 ends
  // at c.x - half.x. The extra 2 makes the bottom and top bars overlap them by one unit on each
  // side, so no seam shows.
  const glm::vec2 sizes[4] = {{kFar, kFar * 2}, {kFar, kFar * 2}, {half.x * 2 + 2, kFar}, {half.x * 2 + 2, kFar}};
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* bar = bars[i].get();
    if (!bar) continue;
    auto* r = static_cast<engine::RectTransform*>(bar->transform());
    r->SetSizeDelta(sizes[i]);
    r->SetAnchoredPosition(centres[i]);
  }
  if (engine::GameObject* closed = closedContent.get()) closed->SetActive(m->localScale().x < 0.05f);
}

std::string ShopGalleryGrid::CardState(const SkinShop& shop, const Skin& skin) {
  // Tested before ownership, since a worn skin would otherwise read as merely owned.
  if (shop.IsEquipped(skin.id)) return Tx(TextId::kEquipped);
  return shop.Owns(skin.id) ? Tx(TextId::kOwned) : std::to_string(skin.price);
}

void ShopGalleryGrid::LateUpdate() {
  const Framework::UIGallery* g = gallery.get();
  if (!g) return;
  const std::vector<engine::GameObject*> views = g->itemViews();
  // Rounds up: 8 views in 4 columns give (8 + 3) / 4 = 2 rows.
  const int rows = (static_cast<int>(views.size()) + columns - 1) / columns;
  for (size_t i = 0; i < views.size() && i < g->items.size(); ++i) {
    const int col = static_cast<int>(i) % columns;
    const int row = static_cast<int>(i) / columns;
    auto* r = static_cast<engine::RectTransform*>(views[i]->transform());
    // Centres the grid: with 4 columns 205 wide, x runs from -307.5 to 307.5; with 2 rows 320
    // high, y is 160, then -160.
    r->SetAnchoredPosition({(col - (columns - 1) * 0.5f) * cell.x, ((rows - 1) * 0.5f - row) * cell.y});
    const engine::Transform* view = views[i]->transform();
    if (engine::Transform* frame = view->Find("Frame")) frame->gameObject()->SetActive(g->selectedIndex() == static_cast<int>(i));
    if (auto* text = Child<engine::Text>(view, "Title")) text->SetText(g->items[i].title);
    // Without a shop `skin` is null, so a non-null `skin` below also vouches for `shop`.
    const Skin* skin = shop ? shop->catalogue().Find(g->items[i].id) : nullptr;
    if (engine::Image* button = actionButton.get(); button && skin && g->selectedIndex() == static_cast<int>(i)) {
      // Green to buy, orange when the coins fall short, blue to equip, grey once worn.
      const glm::vec4 face = shop->IsEquipped(skin->id) ? glm::vec4(0.42f, 0.45f, 0.52f, 1.0f)
                             : shop->Owns(skin->id)     ? glm::vec4(0.2f, 0.48f, 0.9f, 1.0f)
                             : shop->CanAfford(*skin)   ? glm::vec4(0.22f, 0.72f, 0.36f, 1.0f)
                                                        : glm::vec4(0.95f, 0.52f, 0.16f, 1.0f);
      button->SetColor(face);  // the rounded face's own lip and outline follow the tint
    }
    if (!skin) continue;
    if (auto* image = Child<engine::Image>(view, "Swatch")) {
      // A disc for a unit skin, a rounded square (the card's plate) for a tile skin.
      image->SetSprite(skin->kind == SkinKind::Unit ? engine::Sprite{&engine::ShapeImages::Disc(), {}}
                                                    : engine::ShapeImages::Plate());
      if (swatch) image->SetColor(swatch(*skin));
    }
    if (auto* text = Child<engine::Text>(view, "Price")) {
      text->SetText(CardState(*shop, *skin));
      // Gold for a price, green for what is worn, white for the rest owned.
      const bool equipped = shop->IsEquipped(skin->id);
      text->SetColor(equipped ? glm::vec4(0.45f, 0.95f, 0.5f, 1.0f)
                              : shop->Owns(skin->id) ? glm::vec4(1.0f) : glm::vec4(1.0f, 0.8f, 0.2f, 1.0f));
    }
  }
}

}  // namespace content
