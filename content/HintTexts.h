// Every line the game's hints show the player, in one place for the text table to take over.
#pragma once

namespace content::HintTexts {

/// Under the tutorial hand on the first level of a new record.
inline constexpr const char* kCaptureWhiteTiles = "capture the white tiles";
/// On the first level with an enemy tile, until it is won.
inline constexpr const char* kAttackRedWhenHigher = "attack red only when your level is higher";
/// The captions of the two levels a touch of an enemy tile compares.
inline constexpr const char* kYourGroup = "YOU";
inline constexpr const char* kEnemyTile = "ENEMY";
inline constexpr const char* kVersus = "vs";

}  // namespace content::HintTexts
