/*
 * Builds the advert and banner objects once, then drives the SDK from Update. Requests reach
 * AdsSdk, which leaves flags in its pending record; Update clears each flag, raises the matching
 * event and counts the showing advert down. When the time is up it calls AdsSdk::EndFullscreen,
 * which calls back here to hide the panel. What is showing or wanted lives in AdsSdk; this class
 * keeps only the scene objects and the remaining seconds. Captions are rewritten at each show so
 * they follow the current language.
 */
#include "sdk/ads/AdsPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "sdk/ads/AdsSdk.h"

namespace sdk {

namespace {

engine::RectTransform* Rect(engine::GameObject* go) { return static_cast<engine::RectTransform*>(go->transform()); }

engine::GameObject* Child(const char* name, engine::Transform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                          glm::vec2 position, glm::vec2 size) {
  engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
  Rect(go)->SetAnchors(anchorMin, anchorMax);
  Rect(go)->SetSizeDelta(size);
  Rect(go)->SetAnchoredPosition(position);
  return go;
}

engine::Text* Caption(engine::GameObject* go, const std::string& text, float size, glm::vec4 color) {
  auto* label = go->AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetAlignment(engine::TextAnchor::MiddleCenter);
  // Captions let presses through, so a press on the X reaches the close button's face beneath it.
  label->SetRaycastTarget(false);
  return label;
}

void Write(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}

}  // namespace

const char* AdsPanel::English(Word word) {
  switch (word) {
    case Word::Advert: return "ADVERT";
    case Word::RewardedVideo: return "REWARDED AD";
    case Word::Note: return "ads SDK stand-in: nothing is fetched";
    case Word::Banner: return "banner (ads SDK stand-in)";
    case Word::ClosesInFormat: return "closes in {0}";
    case Word::CloseWithX: return "close it with X";
    case Word::Count: break;
  }
  return "";
}

std::string AdsPanel::Words(Word word) {
  // Both an unset lookup and an empty answer from it fall through to the English words.
  if (const WordsLookup& lookup = WordsSlot()) {
    std::string words = lookup(word);
    if (!words.empty()) return words;
  }
  return English(word);
}

AdsPanel* AdsPanel::Ensure() {
  if (_instance) return _instance.get();
  // Without a running engine there is no scene to build in, so callers must be ready for null.
  if (!engine::Engine::Current()) return nullptr;
  engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("AdsSdkStandIn");
  engine::DontDestroyOnLoad(go);
  return go->AddComponent<AdsPanel>();
}

void AdsPanel::Awake() {
  _instance = this;
  gameObject()->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
  // Build comes first because Refresh returns early while there is no banner object.
  Build();
  Refresh();
}

void AdsPanel::Build() {
  engine::Transform* root = transform();
  // The full-screen advert: it takes every press under it, as a real one does.
  engine::GameObject* full = Child("Advert", root, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  full->AddComponent<engine::Image>()->SetColor({0.08f, 0.07f, 0.12f, 0.97f});
  _title = Caption(Child("Title", full->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 160.0f}, {1000.0f, 200.0f}),
                   "", 120.0f, {1.0f, 0.85f, 0.3f, 1.0f});  // one line on a narrow phone in every language
  _note = Caption(Child("Note", full->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -10.0f}, {1000.0f, 120.0f}), "",
                  48.0f, {1.0f, 1.0f, 1.0f, 0.7f});
  _countdown = Caption(Child("Countdown", full->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -140.0f},
                             {1000.0f, 100.0f}),
                       "", 56.0f, {1.0f, 1.0f, 1.0f, 0.9f});
  engine::GameObject* close = Child("CloseButton", full->transform(), {1.0f, 1.0f}, {1.0f, 1.0f}, {-110.0f, -110.0f},
                                    {140.0f, 140.0f});
  auto* face = close->AddComponent<engine::Image>();
  face->SetColor({0.85f, 0.2f, 0.2f, 1.0f});
  Caption(Child("X", close->transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}), "X", 90.0f,
          {1.0f, 1.0f, 1.0f, 1.0f});
  auto* button = close->AddComponent<engine::Button>();
  button->SetTargetGraphic(face);
  // The press goes through AdsSdk rather than just hiding the panel, so the closed event is raised
  // and no reward is given.
  button->onClick.Add([] { AdsSdk::CloseFullscreen(); });
  full->SetActive(false);
  _fullscreen = full;

  // Raised by half its height, 75 of 150 units, so the strip rests on the bottom edge instead of
  // straddling it.
  engine::GameObject* banner = Child("Banner", root, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, kBannerHeight * 0.5f},
                                     {0.0f, kBannerHeight});
  _bannerFill = banner->AddComponent<engine::Image>();
  _bannerText = Caption(Child("Text", banner->transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}), "",
                        44.0f, {0.35f, 0.35f, 0.4f, 1.0f});
  banner->SetActive(false);
  _banner = banner;
  WriteCaptions();
}

void AdsPanel::WriteCaptions() {
  // The title depends on ShowingKind, so AdsSdk must set the kind before it calls BeginFullscreen.
  Write(_title, Words(AdsSdk::ShowingKind() == AdKind::RewardedVideo ? Word::RewardedVideo : Word::Advert));
  Write(_note, Words(Word::Note));
  Write(_bannerText, Words(Word::Banner));
}

void AdsPanel::BeginFullscreen() {
  _remaining = AdsSdk::config().fullscreenSeconds;
  WriteCaptions();
  if (engine::GameObject* full = _fullscreen.get()) full->SetActive(true);
}

void AdsPanel::EndFullscreen() {
  if (engine::GameObject* full = _fullscreen.get()) full->SetActive(false);
}

void AdsPanel::Refresh() {
  engine::GameObject* banner = _banner.get();
  if (!banner) return;
  if (engine::Image* fill = _bannerFill.get()) fill->SetColor(AdsSdk::bannerColor());
  Write(_bannerText, Words(Word::Banner));
  banner->SetActive(AdsSdk::IsBannerShowing());
}

void AdsPanel::Update() {
  // A reference, so clearing a flag here clears it in AdsSdk too.
  AdsSdk::Pending& due = AdsSdk::pending();
  if (due.bannerLoad) {
    // Each flag is cleared before its event is raised; a handler that asks for another load or
    // show sets it anew, and clearing afterwards would lose that request.
    due.bannerLoad = false;
    // Refresh shows the banner only if it is both wanted and loaded, so the mark must come before
    // it.
    AdsSdk::MarkBannerLoaded();
    Refresh();
    AdsSdk::bannerLoaded.Invoke(AdsSdk::config().bannerAdUnitId);
  }
  if (due.failed) {
    due.failed = false;
    // Copied because a handler may start another show, which overwrites the SDK's placement while
    // the event is still being raised.
    const std::string placement = AdsSdk::placement();
    if (AdsSdk::_failedKind == AdKind::RewardedVideo) {
      AdsSdk::rewardedVideoShowFailed.Invoke(placement);
    } else {
      AdsSdk::interstitialShowFailed.Invoke(placement);
    }
  }
  // Read after the events above, since their handlers may start or close an advert.
  const AdKind kind = AdsSdk::ShowingKind();
  if (kind == AdKind::None) return;
  if (due.start) {
    // Shown on the frame after the request, as the SDK's callbacks come.
    due.start = false;
    const std::string placement = AdsSdk::placement();
    if (kind == AdKind::Interstitial) {
      AdsSdk::interstitialShowSucceeded.Invoke(placement);
    } else {
      AdsSdk::rewardedVideoStarted.Invoke(placement);
    }
    // The countdown begins on the next frame, so the frame that raises the start event takes
    // nothing off the advert's time.
    return;
  }
  // Adverts run on unscaled time: the game is paused under them.
  _remaining -= engine::Time::unscaledDeltaTime();
  if (_countdown) {
    // Rounded up so that 0 appears only once the time is gone: 2.1 seconds left reads 3, 0.4 reads
    // 1.
    const int left = static_cast<int>(std::ceil(std::max(_remaining, 0.0f)));
    std::string said = Words(AdsSdk::neverClose() ? Word::CloseWithX : Word::ClosesInFormat);
    // Words without the placeholder, such as the English for CloseWithX, are shown as they are.
    if (const size_t at = said.find("{0}"); at != std::string::npos) said.replace(at, 3, std::to_string(left));
    Write(_countdown, said);
  }
  // Passing true marks the advert as played to its end, which is what earns a rewarded video its
  // reward.
  if (_remaining <= 0.0f && !AdsSdk::neverClose()) AdsSdk::EndFullscreen(true);
}

}  // namespace sdk
