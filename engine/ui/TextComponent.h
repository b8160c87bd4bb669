// The text component for labels: the label's features plus auto-sizing, which picks the
// largest size between a minimum and a maximum at which the text fits its rectangle.
#pragma once

#include "engine/ui/TextGraphic.h"

namespace engine {

class TextComponent : public TextGraphic {
 public:
  TextComponent();

  bool enableAutoSizing() const { return _autoSize; }
  void SetEnableAutoSizing(bool v) { _autoSize = v; }
  float fontSizeMin() const { return _min; }
  float fontSizeMax() const { return _max; }
  /// Bounds of auto-sizing; a reversed pair is put in order.
  void SetFontSizeRange(float min, float max);

  /// With auto-sizing: the largest size in the range at which the (wrapped) text fits the
  /// rectangle, or the minimum when none does. Without: the font size.
  float renderedFontSize() const override;

 private:
  bool _autoSize = false;
  float _min = 18.0f;
  float _max = 72.0f;
  struct AutoKey {  // with `_autoText`, kept apart as in TextGraphic's layout cache
    Rect rect;
    float min, max, lineSpacing;
    bool wrap;
    bool operator==(const AutoKey&) const = default;
  };
  mutable AutoKey _autoKey{};
  mutable std::string _autoText;
  mutable float _autoResult = 0.0f;
  mutable bool _autoValid = false;
};

}  // namespace engine
