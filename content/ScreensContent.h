// The toolkit's screens as the game shows them: the full-screen fade, the settings screen
// with its rate popup ("NotationScreen"), and their wiring to the UI manager and the level.
#pragma once

namespace Tarnkit {
class LevelManager;
class UIManager;
}  // namespace Tarnkit

namespace content {

/// Builds the fade and the settings screen with its popup, and registers the screens.
void BuildScreens(Tarnkit::UIManager& manager);
/// The manager's start and end of play: the in-game state's entry, the level's result.
void WirePlayToScreens(Tarnkit::UIManager& manager, Tarnkit::LevelManager& level);
/// Opens the settings screen (the menu's gear button).
void OpenSettingsScreen();

}  // namespace content
