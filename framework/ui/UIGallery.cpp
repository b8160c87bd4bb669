/*
 * Builds one view per item from the template and keeps the views across closing and reopening.
 * Open compares the current ids with those last built for, and calls Rebuild when they differ or a
 * view has been destroyed. Close only hides the object.
 */
#include "framework/ui/UIGallery.h"

#include "engine/core/Engine.h"

namespace Framework {

void UIGallery::Open() {
  gameObject()->SetActive(true);
  _isOpen = true;
  std::vector<std::string> ids;
  for (const UIGalleryItem& i : items) ids.push_back(i.id);
  // Order counts: ids a, b changed to b, a force a rebuild, which keeps the views in item order.
  bool intact = ids == _builtFor;
  for (const auto& v : _views) intact = intact && static_cast<bool>(v);
  if (!intact) {
    _builtFor = std::move(ids);
    Rebuild();
  }
}

void UIGallery::Close() {
  _isOpen = false;
  gameObject()->SetActive(false);
}

bool UIGallery::Select(int index) {
  if (index < 0 || index >= static_cast<int>(items.size())) return false;
  _selected = index;
  itemSelected.Invoke(items[static_cast<size_t>(index)]);
  return true;
}

std::vector<engine::GameObject*> UIGallery::itemViews() const {
  std::vector<engine::GameObject*> out;
  for (const auto& v : _views) {
    if (engine::GameObject* go = v.get()) out.push_back(go);
  }
  return out;
}

void UIGallery::Rebuild() {
  for (auto& v : _views) {
    if (engine::GameObject* go = v.get()) engine::DestroyImmediate(go);
  }
  _views.clear();
  engine::Transform* parent = content ? content.get() : transform();
  for (const UIGalleryItem& item : items) {
    engine::GameObject* view = engine::Instantiate(itemTemplate, parent);
    view->SetName(item.id);
    _views.emplace_back(view);
  }
  // With index 4 selected and three items left, the selection becomes -1, and itemSelected is not
  // raised.
  if (_selected >= static_cast<int>(items.size())) _selected = -1;
}

}  // namespace Framework
