// The UI gallery: a browsable list of items shown inside a window (the shop's content).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectTemplate.h"

namespace Framework {

struct UIGalleryItem {
  std::string id;
  std::string title;
};

/// Open shows the gallery and builds one child object per item under `content` (or the
/// gallery's own object) from `itemTemplate`, named after the item's id; the views are
/// rebuilt when the items changed since the last open. Close hides the gallery.
class UIGallery : public engine::Behaviour {
 public:
  std::vector<UIGalleryItem> items;
  engine::ObjectTemplate itemTemplate;
  engine::Ref<engine::Transform> content;

  void Open();
  void Close();
  bool isOpen() const { return _isOpen; }
  /// Makes item `index` the selected one and raises itemSelected; false outside the list.
  bool Select(int index);
  int selectedIndex() const { return _selected; }
  /// The live item views, in item order.
  std::vector<engine::GameObject*> itemViews() const;

  engine::Event<const UIGalleryItem&> itemSelected;

 private:
  void Rebuild();
  std::vector<engine::Ref<engine::GameObject>> _views;
  std::vector<std::string> _builtFor;
  int _selected = -1;
  bool _isOpen = false;
};

}  // namespace Framework
