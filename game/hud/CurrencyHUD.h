// The coin counter: the player's coin total, and a burst of 30 flat coin pieces that pop up
// around their anchor and fly into the counter's coin icon. Pinned to the safe area's
// top-right corner by content; the world coins count it up as they land.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/routine/Routine.h"
#include "game/ui/UIBehaviourBase.h"

namespace engine {
struct ObjectTemplate;
class RectTransform;
class TextGraphic;
class Transform;
}  // namespace engine

class CurrencyHUD : public UIBehaviourBase {
 public:
  /// One piece of the burst and what it drew for the current burst.
  struct CurrentCoin {
    engine::Ref<engine::RectTransform> CoinRect;
    glm::vec3 StartPosition{0.0f};  ///< world position when the burst began
    float MoveDuration = 0.0f;      ///< seconds
    float DisplayDuration = 0.0f;   ///< seconds
  };

  static constexpr int coinQuantity = 30;
  static constexpr float minMoveDurationSpeed = 0.3f;
  static constexpr float maxMoveDurationSpeed = 1.0f;  ///< also every piece's move routine's length
  static constexpr float minDisplaySpeed = 0.1f;
  static constexpr float maxDisplaySpeed = 0.5f;

  /// The live counter (weak: gone with its scene, it reads null).
  static CurrencyHUD* Instance() { return _instance.get(); }

  engine::Ref<engine::TextGraphic> totalCoinsText;  ///< a label, or an auto-sized text
  engine::Ref<engine::Transform> parentCoinAnimation;  ///< parent of the pieces
  const engine::ObjectTemplate* piecePrefab = nullptr;  ///< one piece (a rect transform root)
  engine::Ref<engine::Transform> endPositionCoins;     ///< where the pieces fly, read every frame
  engine::AnimationCurve animCurveDisplay;  ///< a piece's scale over its appear time
  engine::AnimationCurve animCurveMove;     ///< a piece's progress over its move time
  std::vector<CurrentCoin> liCurrentCoin;   ///< built on the first frame

  /// Publishes Instance, then the panel base's creation step.
  void Awake() override;
  void OnDestroy() override;
  /// Routines end with the panel's object: a burst cut short hides its pieces, so the
  /// next burst is not refused as running.
  void OnDisable() override;
  /// Builds the pieces (unless a burst already has) and shows the saved total.
  void Start() override;

  /// One burst. A burst while one runs (until its last piece is hidden) is ignored; a burst
  /// before the first frame builds the pieces first. Start it on this panel.
  engine::Routine CoinMoveAnimation();
  /// True from a burst's start until its last piece is hidden.
  bool bursting() const { return _burstRunning || _piecesMoving > 0; }

  /// Shows `total` (the running count while coins land).
  void SetTotal(int64_t total);
  /// Shows the save's coin total, unless world coins are still counting it up.
  void ShowSavedTotal();
  /// As ShowSavedTotal, with the total given (a change of the money, which the save
  /// receives in the same notification, perhaps after this one).
  void ShowSettledTotal(int64_t total);
  /// How the counter writes a total: every digit below a million (each landing coin shows),
  /// then with its metric prefix ("12.35M"), as every large count of the game reads.
  static std::string FormatTotal(int64_t total);
  static constexpr int64_t kFullDigitsBelow = 1'000'000;

 private:
  void InstantiateCoin();
  engine::Routine AppearCoinCoroutine(size_t index);
  engine::Routine MoveCoinCoroutine(size_t index);

  static inline engine::Ref<CurrencyHUD> _instance;
  bool _burstRunning = false;
  int _piecesMoving = 0;
};
