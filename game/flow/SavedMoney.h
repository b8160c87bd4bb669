// The money value of the game flow as a view of the save file's coin total: it starts from
// the saved coins, and every change of it is written through the save at once.
#pragma once

#include "framework/values/Values.h"

class SavedMoney {
 public:
  /// Sets `money` to the saved coins and from now on adds each change of `money` to the
  /// saved total (saturating at the 64-bit limits) and saves (forced: coins are progress).
  /// Binding the same value again only re-reads the coins.
  static void Bind(Framework::Int64Value& money);
  /// Stops writing `money` to the save.
  static void Unbind(Framework::Int64Value& money);
};
