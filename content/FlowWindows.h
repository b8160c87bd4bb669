// The game's window templates, drawn with the canvas UI: "WinScreen", "LoseScreen",
// "OptionsWindow" and "ShopWindow".
#pragma once

class GameWindowDirectory;

namespace content {

/// Registers the four window templates with `directory`.
void RegisterFlowWindows(GameWindowDirectory& directory);

}  // namespace content
