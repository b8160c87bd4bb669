// What the ads SDK stand-in puts on screen, and its clock: a persistent canvas over
// everything with the full-screen advert and the banner, and the frame step that raises
// the SDK's due events and ends an advert after its unscaled seconds.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sdk {

class AdsPanel : public engine::Behaviour {
 public:
  static constexpr int kSortingOrder = 1000;  ///< over every game canvas
  static constexpr float kBannerHeight = 150.0f;  ///< canvas units along the screen's bottom edge

  /// The words the stand-in draws. The game may give them in the player's language.
  enum class Word { Advert, RewardedVideo, Note, Banner, ClosesInFormat, CloseWithX, Count };
  /// The words for one, or "" where the English stands. Read whenever a caption is written,
  /// so a change of language shows at the next advert.
  using WordsLookup = std::function<std::string(Word)>;
  static void SetWordsLookup(WordsLookup lookup) { WordsSlot() = std::move(lookup); }
  /// The words in use: the lookup's, else the English. ClosesInFormat holds "{0}" for the seconds.
  static std::string Words(Word word);
  static const char* English(Word word);

  /// The driver, made (kept across scene loads) when there is none and a scene to make it in.
  static AdsPanel* Ensure();
  static AdsPanel* Existing() { return _instance.get(); }

  void Awake() override;
  void Update() override;

  void BeginFullscreen();
  void EndFullscreen();
  /// Shows or hides the banner as the SDK wants it.
  void Refresh();

 private:
  void Build();
  /// Writes the captions that do not change while an advert shows.
  void WriteCaptions();
  static WordsLookup& WordsSlot() {
    static WordsLookup lookup;
    return lookup;
  }

  static inline engine::Ref<AdsPanel> _instance;
  engine::Ref<engine::GameObject> _fullscreen;
  engine::Ref<engine::Text> _title;
  engine::Ref<engine::Text> _countdown;
  engine::Ref<engine::Text> _note;
  engine::Ref<engine::Text> _bannerText;
  engine::Ref<engine::GameObject> _banner;
  engine::Ref<engine::Image> _bannerFill;
  float _remaining = 0.0f;
};

}  // namespace sdk
