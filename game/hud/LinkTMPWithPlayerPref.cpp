/*
 * Builds a label's text from a stored preference and writes it when the component is enabled, and
 * on each Update if updateInUpdate is set. Awake finds the label first; without one, UpdateText
 * does nothing. Compose holds the choice by type, and numbers are shown one higher than stored.
 */
#include "game/hud/LinkTMPWithPlayerPref.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <locale>

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/TextComponent.h"

void LinkTMPWithPlayerPref::Awake() { _gui = gameObject()->GetComponent<engine::TextComponent>(); }

void LinkTMPWithPlayerPref::OnEnable() { UpdateText(); }

void LinkTMPWithPlayerPref::Update() {
  if (updateInUpdate) UpdateText();
}

std::string LinkTMPWithPlayerPref::FormatInt(int stored) {
  return std::to_string(static_cast<int64_t>(stored) + 1);
}

std::string LinkTMPWithPlayerPref::FormatFloat(float stored) {
  std::array<char, 64> buf{};
  // The addition is done in float, so a stored 0.5 gives "1.5", while from 16777216 on adding 1
  // may change nothing.
  const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), stored + 1.0f);
  (void)ec;  // 64 characters hold any float
  std::string out(buf.data(), end);
  // The general format follows the player's culture: its decimal mark, not always a point.
  const char mark = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
  for (char& c : out) {
    if (c == '.') c = mark;
  }
  return out;
}

std::string LinkTMPWithPlayerPref::Compose() const {
  switch (type) {
    case Type::Int:
      // A missing key reads as 1 and so shows as 2.
      return before + FormatInt(engine::PlayerPrefs::GetInt(playerPrefName, 1)) + after;
    case Type::Float:
      return before + FormatFloat(engine::PlayerPrefs::GetFloat(playerPrefName, 1.0f)) + after;
    case Type::String:
      return before + engine::PlayerPrefs::GetString(playerPrefName, "") + after;
  }
  // Reached only when type holds a value outside the enumeration.
  return before + after;
}

void LinkTMPWithPlayerPref::UpdateText() {
  if (engine::TextComponent* gui = _gui.get()) gui->SetText(Compose());
}
