/*
 * Looks up one text by id and writes it to whichever of the two label kinds is present.
 */
#include "game/services/LanguageClient.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextComponent.h"
#include "game/services/LanguageManager.h"

namespace Tarnkit {

void LanguageClient::Start() {
  // The text is read once here, so a language selected later does not reach this label.
  std::string s = LanguageManager::GetText(id);
  if (isReplaceUnderscores) std::replace(s.begin(), s.end(), '_', '\n');
  if (!txt) txt = gameObject()->GetComponentInChildren<engine::Text>();
  if (!TMProTxt) TMProTxt = gameObject()->GetComponentInChildren<engine::TextComponent>();
  if (engine::Text* t = txt.get()) t->SetText(s);
  if (engine::TextComponent* t = TMProTxt.get()) t->SetText(s);
}

}  // namespace Tarnkit
