// Spawns the world coins, lists them while they tumble, and sends them flying into the coin
// counter: banking them in the save (Collect3DCoins) or, for coins already paid, only
// flying them (GameManager_OnGameEnd). game/flow/README.md says who pays for what.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
struct ObjectTemplate;
}

class Coin;

class CoinManager : public engine::Behaviour {
 public:
  /// The most coins a reward shows; a larger reward is spread over them.
  static constexpr int64_t kMaxRewardCoins = 30;
  /// Seconds a reward's coins tumble before they fly (the win window opens after 1 s).
  static constexpr float kRewardTumbleSeconds = 0.3f;  // most land as the win window opens

  const engine::ObjectTemplate* prefabCoin = nullptr;  ///< a coin with Coin, a rigid body and a collider

  /// The live manager (weak: a manager gone with its scene reads null).
  static CoinManager* Instance() { return _instance.get(); }
  /// The running count the counter shows while coins arrive: 64 bits, so it never stalls
  /// the way a float does past 2^24.
  static inline int64_t totalCoinsNumber = 0;
  /// Coins spawned and not yet sent off.
  static inline std::vector<engine::Ref<Coin>> listCoins;
  /// Raised after Collect3DCoins has credited the save, so views of the total re-read it.
  static inline engine::Event<> coinsBanked;

  void Awake() override;
  void OnDestroy() override;

  /// Spawns `coinsNumber` coins under the manager, each thrown up (5 to 8) and sideways
  /// (-1 to 1 on x and z).
  void CreateNewCoins(uint32_t coinsNumber);
  /// Shows an already credited `reward` as coins: at most kMaxRewardCoins, worth together
  /// exactly `reward`, so the counter lands on the saved total. Plays the burst's sound.
  void CreateRewardCoins(int64_t reward);
  /// Credits the listed coins' worth to the save (forced), then flies them; ends 1.25 s on.
  /// Nothing happens, and nothing is saved, for an empty list.
  engine::Routine Collect3DCoins();
  /// On a victory flies the listed coins without crediting them (they are paid already):
  /// the arrivals count on from totalCoinsNumber. Nothing on a defeat.
  void GameManager_OnGameEnd(bool isVictory);
  /// Unless after a victory, removes the listed coins uncounted; coins in flight fly on.
  void GameManager_OnGameReset(bool isVictory);
  /// A reward paid at the level's end, shown: the count starts at the saved total less
  /// `reward`, the coins burst here, tumble, and fly into the counter. Started on the manager.
  engine::Routine ShowReward(int64_t reward);

  /// The world point the camera of the current camera controller (else the main camera)
  /// sees at viewport (0.95, 0.95), one unit in front of it; the manager's place without
  /// any camera.
  glm::vec3 FlightTarget() const;

  /// Coins flying now (they settle the counter when the last one lands or goes).
  static int CoinsInFlight() { return _inFlight; }
  /// Coins listed or flying: the counter is counting them up and holds its own text.
  static bool CoinsPending();
  static void CoinEnteredFlight() { ++_inFlight; }
  static void CoinLeftFlight();

 private:
  void FlyListed(glm::vec3 target);

  static inline engine::Ref<CoinManager> _instance;
  static inline int _inFlight = 0;
};
