#include "engine/ui/Text.h"

namespace engine {

Text::Text() { SetFontSize(14.0f); }

}  // namespace engine
