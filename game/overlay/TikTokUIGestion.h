// The live-stream overlay: a like counter with a heart, bursts of hearts and of laughter,
// and a feed of viewer comments that scroll away as new ones come. Everything is simulated
// from the names, pictures and messages it is given; nothing comes from outside.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Sprite.h"
#include "game/overlay/CommentType.h"

namespace engine {
class Image;
class ParticleSystem;
class Text;
class Transform;
struct ObjectTemplate;
}  // namespace engine

namespace Tarnkit {
struct GameSettings;
}

class TikTokUIGestion : public engine::Behaviour {
 public:
  using CommentType = ::CommentType;

  static inline TikTokUIGestion* Instance = nullptr;  ///< the live overlay, set on creation

  const Tarnkit::GameSettings* gameSettings = nullptr;  ///< null reads as every switch off
  bool playCommentAndLikeOnVictory = false;  ///< a won level posts praise with likes and hearts
  engine::Ref<engine::Image> heart;          ///< next to the like counter
  engine::Ref<engine::ParticleSystem> heartStream;
  glm::vec4 setHeartColor{1.0f, 0.0f, 0.0f, 1.0f};  ///< the heart's tint from the first praise on
  engine::Ref<engine::ParticleSystem> bigHeart;      ///< optional: bursts on the first praise
  engine::Ref<engine::ParticleSystem> laughParticles;
  engine::Ref<engine::Text> likeText;
  int32_t nbLikes = 30;
  int32_t addLike = 10000;     ///< likes per second while a like burst runs
  float timeToAddLike = 1.0f;  ///< seconds one like burst lasts
  /// Shows the like count as "12.35k" (the game's large-number form) instead of "12K".
  bool likesWithMetricPrefix = false;
  engine::Ref<engine::Transform> spawnPlace;              ///< where comments appear; their parent
  const engine::ObjectTemplate* prefabComment = nullptr;  ///< carries a Comment
  std::vector<std::string> profilNames;
  std::vector<engine::Sprite> profilPics;  ///< picture i belongs to name i
  std::vector<std::string> messageContentTalk;
  std::vector<std::string> messageContentPerfect;
  std::vector<std::string> messageContentBad;
  int32_t timesPerfectComment = 6;  ///< comments per praise sequence
  int32_t timesBadComment = 3;      ///< comments per mocking or neutral sequence
  float minTimeBetweenComment = 0.5f;
  float maxTimeBetweenComment = 1.5f;
  float spaceBetweenComment = -140.0f;  ///< canvas units every earlier comment moves per new one

  std::vector<engine::Ref<engine::Transform>> comments;  ///< on screen, oldest first
  int32_t indexTalk = 0;
  int32_t indexPerfect = 0;
  int32_t indexBad = 0;
  bool perfectDone = false;           ///< the heart has been tinted
  engine::RoutineHandle infiniteTalk; ///< the neutral chatter while it runs

  void Awake() override;
  /// Shows or hides the overlay as the settings say; writes the like count.
  void Start() override;
  void OnDestroy() override;

  /// Hears the start and the end of play from `source`'s two events (the level's code
  /// raises them); lets go of them when either side is destroyed.
  void Listen(engine::Object* source, engine::Event<>& started, engine::Event<bool>& ended);

  /// A sequence of comments of one kind with its effects; nothing while the overlay is off.
  void SpawnComments(CommentType type);
  /// Posts one comment now. Posts nothing when there is no template or place, no name, no
  /// message of that kind, or fewer pictures than names.
  void SpawnAComment(CommentType type);
  /// Streams hearts and starts a like burst (which runs with addLike and timeToAddLike).
  void AddLikes(int number, float duration);

  /// The like counter during a burst: the number, or thousands and "K" above 10000.
  static std::string LikeText(int32_t likes);

 private:
  const Tarnkit::GameSettings& Settings() const;
  void OnGameStart();
  void OnGameEnd(bool victory);
  void WriteLikes(bool burst);
  /// Destroys the comments that have left the screen, so hours of chatter leave nothing.
  void DropScrolledOut();
  engine::Routine ISpawnComments(CommentType type);
  engine::Routine ITalk();
  engine::Routine IAddLikeEffect();

  engine::Ref<engine::Object> _source;
  engine::Event<>* _started = nullptr;
  engine::Event<bool>* _ended = nullptr;
};
