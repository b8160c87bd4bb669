/*
 * Supplies empty fades, so a derived screen overrides only those it animates.
 */
#include "framework/loading/LoadingScreen.h"

namespace Framework {

engine::Routine LoadingScreen::FadeIn() { co_return; }
engine::Routine LoadingScreen::FadeOut() { co_return; }

}  // namespace Framework
