/*
 * Fills the three widgets of a comment, each looked up by itself so that a missing one does not
 * hold back the others.
 */
#include "game/overlay/Comment.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void Comment::SetComment(const std::string& name, engine::Sprite image, const std::string& content) {
  if (engine::Text* t = contentText.get()) t->SetText(content);
  if (engine::Text* t = nameText.get()) t->SetText(name);
  if (engine::Image* p = profilPic.get()) p->SetSprite(image);
}
