// A label that shows a stored preference between a fixed text before and after it (a level
// number kept by key, a player's name). It only reads; the stored value never changes.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class TextComponent;
}

class LinkTMPWithPlayerPref : public engine::Behaviour {
 public:
  enum class Type { Int = 0, Float = 1, String = 2 };

  Type type = Type::Int;
  std::string before;          ///< put in front of the value
  std::string playerPrefName;  ///< the key of the stored value
  std::string after;           ///< put behind the value
  bool updateInUpdate = false; ///< refresh every frame, not only when enabled

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  /// What the label shows for the stored value now (also what UpdateText writes).
  std::string Compose() const;
  /// Int: the stored integer (1 when missing) plus 1, added in 64 bits so the largest
  /// stored integer does not wrap. Float: the stored float (1 when missing) plus 1, in the
  /// shortest form that reads back the same, with the decimal mark of the global locale.
  static std::string FormatInt(int stored);
  static std::string FormatFloat(float stored);

 private:
  void UpdateText();
  engine::Ref<engine::TextComponent> _gui;  ///< the label on this object, found on creation
};
