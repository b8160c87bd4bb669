// Hit points of anything that can be shot: a bar above it, damage, death once per life,
// and revival after a fight.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
class GameObject;
class Image;
class TextComponent;
}  // namespace engine

struct Team;

/// Sits on the team's health layer (Tile::SetTeam moves it); its collider is what target
/// queries and bullets meet, so a dead one (collider off) can be neither found nor hit.
/// Health is never clamped: an overkill goes below zero, a negative damage heals past max.
class HealthSystem : public engine::Behaviour {
 public:
  engine::Event<> onDeath;  ///< the first hit of a life that takes the health to 0 or below
  engine::Event<> onHit;    ///< every other hit (hits while dead included)
  engine::Ref<engine::GameObject> canvas;       ///< the bar, shown and hidden as one
  engine::Ref<engine::Image> lifeBar;           ///< a filled image: health / maxHealth
  engine::Ref<engine::TextComponent> healthText;  ///< the health as decimal text
  int maxHealth = 100;     ///< hit points of a full life; expected positive
  bool hideOnStart = false;  ///< bar hidden on creation and after each revival until a hit

  /// Finds the collider, fills up, writes the bar.
  void Awake() override;

  bool Dead() const { return _dead; }
  int currentHealth() const { return _currentHealth; }
  /// Puts this object on `team`'s health layer; nothing else changes.
  void SetTeam(const ::Team* team);
  /// One hit: bar shown, health lowered, onHit, or (first time at 0 or below) death:
  /// collider off, bar hidden, onDeath.
  void ReceiveDamage(int damageReceived);
  /// Full health, alive, collider back on, bar shown unless hideOnStart.
  void Revive();
  /// Shows or hides the bar (for events bound in content).
  void ShowHealthBar(bool b);

 private:
  void ShowHealth();  // fill amount and text from _currentHealth

  int _currentHealth = 0;
  engine::Ref<engine::Collider> _collider;
  bool _dead = false;
};
