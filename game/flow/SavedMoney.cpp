#include "game/flow/SavedMoney.h"

#include <cstdint>
#include <memory>

#include "game/levels/SaveManager.h"
#include "game/shared/Saturating.h"

void SavedMoney::Bind(Framework::Int64Value& money) {
  Unbind(money);
  money.SetValue(Tarnkit::SaveManager::saveContainer.progression.coins);
  // The change is added rather than copied: whoever else credits the saved total directly
  // (world coins, the debug console) keeps what it added.
  auto last = std::make_shared<int64_t>(money.value());
  money.valueChanged.Add(&money, [last](const int64_t& value) {
    int64_t& coins = Tarnkit::SaveManager::saveContainer.progression.coins;
    coins = Tarnkit::SaturatingAdd(coins, Tarnkit::SaturatingSub(value, *last));
    *last = value;
    Tarnkit::SaveManager::Save(true);
  });
}

void SavedMoney::Unbind(Framework::Int64Value& money) { money.valueChanged.Remove(&money); }
