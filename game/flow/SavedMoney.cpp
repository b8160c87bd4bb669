#include "game/flow/SavedMoney.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

#include "game/levels/SaveManager.h"

void SavedMoney::Bind(Framework::IntValue& money) {
  Unbind(money);
  const int64_t coins = Tarnkit::SaveManager::saveContainer.progression.coins;
  money.SetValue(static_cast<int>(std::clamp<int64_t>(coins, INT_MIN, INT_MAX)));
  // The change is added rather than copied, so a total beyond the int range survives.
  auto last = std::make_shared<int>(money.value());
  money.valueChanged.Add(&money, [last](const int& value) {
    Tarnkit::SaveManager::saveContainer.progression.coins += static_cast<int64_t>(value) - *last;
    *last = value;
    Tarnkit::SaveManager::Save(true);
  });
}

void SavedMoney::Unbind(Framework::IntValue& money) { money.valueChanged.Remove(&money); }
