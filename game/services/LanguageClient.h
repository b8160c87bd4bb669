// Fills the label of its object (or of a descendant) with one text of the table, once, on
// its first frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
class TextComponent;
}  // namespace engine

namespace Tarnkit {

class LanguageClient : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> txt;                ///< found on the first frame when empty
  engine::Ref<engine::TextComponent> TMProTxt;  ///< found on the first frame when empty
  int id = 0;
  bool isReplaceUnderscores = false;  ///< each underscore becomes a line break

  void Start() override;
};

}  // namespace Tarnkit
