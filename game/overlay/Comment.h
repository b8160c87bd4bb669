// One posted viewer comment: the viewer's name and picture and the message.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class Comment : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> contentText;  ///< the message
  engine::Ref<engine::Text> nameText;     ///< the viewer's name
  engine::Ref<engine::Image> profilPic;   ///< the viewer's picture

  /// Writes the three parts; a part the template lacks is passed over.
  void SetComment(const std::string& name, engine::Sprite image, const std::string& content);
};
