/*
 * Counts hit points down from maxHealth and turns the hit that takes them to 0 or below into a
 * single death event. ReceiveDamage and Revive switch the dead flag, the collider and the bar
 * together, and ShowHealth redraws the bar after each change of the count. Awake has to come
 * first, as it finds the collider that death and revival switch.
 */
#include "game/combat/HealthSystem.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextComponent.h"
#include "game/shared/Feedback.h"
#include "game/shared/Team.h"

void HealthSystem::Awake() {
  _collider = gameObject()->GetComponent<engine::Collider>();
  if (!_collider) {
    std::fprintf(stderr, "HealthSystem '%s': no collider on its object; it can be neither found nor hit\n",
                 gameObject()->name().c_str());
  }
  if (maxHealth <= 0) {
    std::fprintf(stderr, "HealthSystem '%s': maxHealth %d is not positive; the first hit kills\n",
                 gameObject()->name().c_str(), maxHealth);
  }
  _currentHealth = maxHealth;
  ShowHealth();
  if (hideOnStart) ShowHealthBar(false);
}

void HealthSystem::SetTeam(const ::Team* team) {
  if (!team) return;
  gameObject()->SetLayer(team->healthLayer);
}

void HealthSystem::ReceiveDamage(int damageReceived) {
  // The bar went with the death and comes back with the revival only.
  if (!_dead) ShowHealthBar(true);
  _currentHealth -= damageReceived;
  ShowHealth();
  // With 100 health, hits of 60 and 50 leave 40 and then -10: the first ends here, the second goes
  // on to the death below. Hits on a dead one end here too, so onDeath comes once per life.
  if (_currentHealth > 0 || _dead) {
    Tarnkit::Feedback::Sound(Tarnkit::Feedback::Sounds::kHit);
    onHit.Invoke();
    return;
  }
  // Set before onDeath is raised: a handler that deals more damage then lands in the branch above
  // and can't start a second death.
  _dead = true;
  if (engine::Collider* c = _collider.get()) c->SetEnabled(false);
  ShowHealthBar(false);
  Tarnkit::Feedback::Sound(Tarnkit::Feedback::Sounds::kDeath);
  Tarnkit::Feedback::Pulse(Tarnkit::Feedback::Haptic::LightImpact, 0.1f);
  onDeath.Invoke();
}

void HealthSystem::Revive() {
  _currentHealth = maxHealth;
  _dead = false;
  ShowHealth();
  ShowHealthBar(!hideOnStart);
  if (engine::Collider* c = _collider.get()) c->SetEnabled(true);
}

void HealthSystem::ShowHealthBar(bool b) {
  if (engine::GameObject* c = canvas.get()) c->SetActive(b);
}

void HealthSystem::ShowHealth() {
  // A zero maxHealth would divide by zero: the bar then reads empty or full by the sign.
  if (engine::Image* bar = lifeBar.get()) {
    // The casts keep the fraction: 40 of 100 gives 0.4, where integer division would give 0.
    const float fill = maxHealth != 0 ? static_cast<float>(_currentHealth) / static_cast<float>(maxHealth)
                                      : (_currentHealth > 0 ? 1.0f : 0.0f);
    bar->SetFillAmount(fill);
  }
  // Overkill stays in the count but the bar reads 0 at the lowest.
  if (engine::TextComponent* text = healthText.get()) text->SetText(std::to_string(std::max(_currentHealth, 0)));
}
