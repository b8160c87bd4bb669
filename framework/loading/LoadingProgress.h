// How far a loading has come, as the loading manager reports it to scene initialisers.
#pragma once

namespace Framework {

struct LoadingProgress {
  /// 0 when the loading starts, 0.5 once the screen covers the game, 0.9 once the new
  /// scene is built (while its initialisers run), 1 when it ends.
  float value = 0.0f;
};

}  // namespace Framework
