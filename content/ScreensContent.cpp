/*
 * Builds the fade, settings and rating screens in code and connects them to the game's flow.
 * BuildScreens instantiates each from a local template, adds the fade and the rating window to the
 * manager's list, and keeps the settings screen in a static reference that OpenSettingsScreen
 * reads. WirePlayToScreens is a separate step that passes the level's end and the entry into the
 * in-game state on to the manager. The callbacks hold references and test them before use, because
 * they can run long after the builder that made them has returned.
 */
#include "content/ScreensContent.h"

#include <algorithm>

#include "content/CanvasOrder.h"
#include "content/FlowData.h"
#include "content/SafeAreaFit.h"
#include "content/Texts.h"
#include "content/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Toggle.h"
#include "game/services/LanguageManager.h"
#include "framework/states/StateMachineRunner.h"
#include "game/levels/LevelManager.h"
#include "game/screens/ScreenFade.h"
#include "game/screens/ScreenSettings.h"
#include "game/screens/UIManager.h"

namespace content {

using engine::GameObject;
using namespace ui;

namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr const char* kSettingsId = "SettingsScreen";

// Empty until BuildScreens has run; each further run replaces it, so the settings button opens the
// newest screen.
engine::Ref<Tarnkit::ScreenSettings>& Settings() {
  static engine::Ref<Tarnkit::ScreenSettings> settings;
  return settings;
}

// A framed panel under `parent`, shrunk to the safe area of narrow phones, with its title.
GameObject* Panel(engine::Transform* parent, glm::vec2 size, const std::string& title) {
  Fill(Stretch("Dimmer", parent), palette::kDimmer);
  // The holder carries the fixed size that SafeAreaFit measures and scales. The panel stretches
  // inside it, so it shrinks along with the holder while its own scale stays free for animation.
  GameObject* holder = Box("PanelFit", parent, kCentre, {0.0f, 0.0f}, size);
  holder->AddComponent<SafeAreaFit>();
  GameObject* panel = Stretch("Panel", holder->transform());
  ui::Panel(panel, palette::kPanelLit);
  // The band is 48 units narrower than the panel: 812 in the settings window, which is 860 wide.
  GameObject* band = Box("TitleBand", panel->transform(), {0.5f, 1.0f}, {0.0f, -94.0f}, {size.x - 48.0f, 140.0f});
  Plate(band, palette::kTitleBand, 36.0f)->SetRaycastTarget(false);
  Label(Stretch("Title", band->transform()), title, 76.0f);
  return panel;
}

// One switch row: the caption, and a toggle whose green "on" picture shows its state.
engine::Toggle* SwitchRow(GameObject* panel, const std::string& name, int caption, float y) {
  engine::Text* label = Label(Box(name + "Caption", panel->transform(), kCentre, {-150.0f, y}, {460.0f, 120.0f}),
                              Tx(caption), 60.0f);
  label->SetAlignment(engine::TextAnchor::MiddleLeft);
  GameObject* toggleObject = Box(name + "Toggle", panel->transform(), kCentre, {250.0f, y}, {220.0f, 110.0f});
  Plate(toggleObject, palette::kGrey, 40.0f);
  Label(Stretch("Off", toggleObject->transform()), Tx(TextId::kOff), 52.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.8f));
  GameObject* on = Stretch("On", toggleObject->transform());
  engine::Image* onImage = Plate(on, palette::kGreen, 40.0f);
  // The "on" picture covers the toggle's own plate, so it must not take the presses meant for the
  // toggle.
  onImage->SetRaycastTarget(false);
  Label(Stretch("Text", on->transform()), Tx(TextId::kOn), 52.0f);
  auto* toggle = toggleObject->AddComponent<engine::Toggle>();
  toggle->SetGraphic(onImage);
  return toggle;
}

// "LANGUE · Français": the language in use, by its own name.
std::string LanguageCaption() {
  const Tarnkit::LanguageManager* m = Tarnkit::LanguageManager::Instance();
  // This return also protects the clamp below, whose upper bound would be -1 for an empty table.
  if (!m || m->languagesSupported.empty()) return Tx(TextId::kLanguage);
  // An index outside the table shows the nearest entry: with four languages, 7 reads entry 3 and
  // -1 reads entry 0.
  const size_t i = static_cast<size_t>(std::clamp(m->languageID, 0, static_cast<int>(m->languagesSupported.size()) - 1));
  using L = Tarnkit::LanguageManager::SystemLanguage;
  // A language other than the four named below is shown by its header from the table.
  const int language = m->languagesSupported[i].language;
  // Each language by its own name, as a player looking for it would read it.
  const std::string name = language == static_cast<int>(L::French)    ? "Français"
                           : language == static_cast<int>(L::German)  ? "Deutsch"
                           : language == static_cast<int>(L::Spanish) ? "Español"
                           : language == static_cast<int>(L::English) ? "English"
                                                                      : m->languagesSupported[i].header;
  return Tx(TextId::kLanguage) + " \u00B7 " + name;
}

void NextLanguage() {
  Tarnkit::LanguageManager* m = Tarnkit::LanguageManager::Instance();
  if (!m || m->languagesSupported.empty()) return;
  // Wraps round at the end of the table: with four languages, index 3 goes to (3 + 1) % 4 = 0.
  m->languageID = (m->languageID + 1) % static_cast<int>(m->languagesSupported.size());
  // The header is stored, not the index, so reordering the table does not change which language a
  // stored choice names. Renaming a header does.
  engine::PlayerPrefs::SetString(kLanguagePreference, m->languagesSupported[static_cast<size_t>(m->languageID)].header);
  engine::PlayerPrefs::Save();
}

void BuildFade(Tarnkit::UIManager& manager) {
  engine::ObjectTemplate t;
  t.name = "ScreenFade";
  // The root is made with a RectTransform, so the stretched child has a rectangle to fill.
  t.makeRoot = [](const std::string& n, engine::Transform* parent) {
    return GameObject::CreateWith<engine::RectTransform>(n, parent);
  };
  t.build = [](GameObject& root) {
    root.AddComponent<engine::Canvas>()->SetSortingOrder(CanvasOrder::kFade);
    GameObject* content = Stretch("Parent", root.transform());
    auto* image = content->AddComponent<engine::RawImage>();
    // Black at alpha 0 and no raycast target: the full-screen image starts unseen and lets presses
    // through.
    image->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    image->SetRaycastTarget(false);
    root.AddComponent<Tarnkit::ScreenFade>()->screenName = "ScreenFade";
  };
  manager.screens.emplace_back(engine::InstantiateAs<Tarnkit::ScreenFade>(t));
}

void BuildNotation(Tarnkit::UIManager& manager, Tarnkit::ScreenSettings* settings) {
  engine::ObjectTemplate t;
  t.name = Tarnkit::ScreenSettings::kNotationScreen;
  t.makeRoot = [](const std::string& n, engine::Transform* parent) {
    GameObject* go = GameObject::CreateWith<engine::RectTransform>(n, parent);
    Rect(go)->SetStretch();
    return go;
  };
  // The window's buttons act on the settings screen, so that screen has to exist before this one
  // is built.
  engine::Ref<Tarnkit::ScreenSettings> owner(settings);
  t.build = [owner](GameObject& root) {
    // One above the settings screen's order, because the rating window opens over it.
    root.AddComponent<engine::Canvas>()->SetSortingOrder(CanvasOrder::kScreens + 1);
    GameObject* content = Stretch("Parent", root.transform());
    GameObject* panel = Panel(content->transform(), {820.0f, 640.0f}, Tx(TextId::kRateUs));
    Label(Box("Question", panel->transform(), kCentre, {0.0f, 60.0f}, {740.0f, 140.0f}), Tx(TextId::kRateQuestion), 56.0f);
    auto* screen = root.AddComponent<Tarnkit::ScreenUI>();
    // Set before the buttons are made, since MakeButton is handed this name.
    screen->screenName = Tarnkit::ScreenSettings::kNotationScreen;
    // The two buttons are 340 wide with their positions 370 apart, which leaves 30 units between
    // them.
    engine::Button* rate = MakeButton("RateButton", panel->transform(), {0.5f, 0.0f}, {-185.0f, 120.0f}, {340.0f, 140.0f},
                                      Tx(TextId::kRate), palette::kGreen, screen->screenName, [owner] {
                                        if (Tarnkit::ScreenSettings* s = owner.get()) s->OpenRateTheGame();
                                      });
    engine::Button* later = MakeButton("LaterButton", panel->transform(), {0.5f, 0.0f}, {185.0f, 120.0f},
                                       {340.0f, 140.0f}, Tx(TextId::kLater), palette::kGrey, screen->screenName, [owner] {
                                         if (Tarnkit::ScreenSettings* s = owner.get()) s->DisplayPopupNotation(false);
                                       });
    screen->bouncyButtons = {rate->transform(), later->transform()};
  };
  manager.screens.emplace_back(engine::InstantiateAs<Tarnkit::ScreenUI>(t));
}

}  // namespace

void BuildScreens(Tarnkit::UIManager& manager) {
  BuildFade(manager);
  engine::ObjectTemplate t;
  t.name = kSettingsId;
  t.makeRoot = [](const std::string& n, engine::Transform* parent) {
    GameObject* go = GameObject::CreateWith<engine::RectTransform>(n, parent);
    Rect(go)->SetStretch();
    return go;
  };
  t.build = [](GameObject& root) {
    root.AddComponent<engine::Canvas>()->SetSortingOrder(CanvasOrder::kScreens);
    root.AddComponent<engine::CanvasGroup>();
    GameObject* panel = Panel(root.transform(), {860.0f, 1000.0f}, Tx(TextId::kSettings));
    auto* settings = root.AddComponent<Tarnkit::ScreenSettings>();
    // Points at the flow's shared settings rather than a copy, so that object has to outlive the
    // screen.
    settings->buildSettings = &Flow().buildSettings;
    // Row heights are measured from the panel's centre, upwards positive. The switches sit at 220
    // and 80, the language and rating buttons at -90 and -215; those two are 110 high and 125
    // apart, so 15 units remain between them.
    settings->toggleSound = SwitchRow(panel, "Sound", TextId::kSound, 220.0f);
    settings->toggleVibration = SwitchRow(panel, "Vibration", TextId::kVibration, 80.0f);
    // The listeners below outlive this builder, so they capture a reference they can test instead
    // of the raw pointer.
    engine::Ref<Tarnkit::ScreenSettings> self(settings);
    settings->toggleSound->onValueChanged.Add(settings, [self](const bool& on) {
      if (Tarnkit::ScreenSettings* s = self.get()) s->EnableSound(on);
    });
    settings->toggleVibration->onValueChanged.Add(settings, [self](const bool& on) {
      if (Tarnkit::ScreenSettings* s = self.get()) s->EnableVibration(on);
    });
    // The language of the texts: each press takes the table's next one, stored for the next
    // start; the captions change with the next level (the screens are built with their texts).
    engine::Button* language = MakeButton("LanguageButton", panel->transform(), kCentre, {0.0f, -90.0f},
                                          {560.0f, 110.0f}, LanguageCaption(), palette::kGrey, kSettingsId, nullptr);
    engine::Ref<engine::Text> languageLabel(language->gameObject()->GetComponentInChildren<engine::Text>());
    language->onClick.Add(settings, [languageLabel] {
      // The language must change first, because LanguageCaption reads the index that this call
      // moves on.
      NextLanguage();
      if (engine::Text* t = languageLabel.get()) t->SetText(LanguageCaption());
    });
    engine::Button* rate = MakeButton("RateButton", panel->transform(), kCentre, {0.0f, -215.0f}, {480.0f, 110.0f},
                                      Tx(TextId::kRateUs), palette::kOrange, kSettingsId, [self] {
                                        if (Tarnkit::ScreenSettings* s = self.get()) s->DisplayPopupNotation(true);
                                      });
    // Anchored to the panel's bottom edge, unlike the rows above: 120 up in a panel 1000 high is
    // 380 below the centre.
    engine::Button* close = MakeButton("CloseButton", panel->transform(), {0.5f, 0.0f}, {0.0f, 120.0f},
                                       {480.0f, 140.0f}, Tx(TextId::kClose), palette::kBlue, kSettingsId, [self] {
                                         if (Tarnkit::ScreenSettings* s = self.get()) s->Close();
                                       });
    settings->bouncyButtons = {language->transform(), rate->transform(), close->transform()};
  };
  // The builder runs inside this call, so the toggles and buttons are in place before the rating
  // window is given the screen.
  Tarnkit::ScreenSettings* settings = engine::InstantiateAs<Tarnkit::ScreenSettings>(t);
  Settings() = settings;
  BuildNotation(manager, settings);
}

void WirePlayToScreens(Tarnkit::UIManager& manager, Tarnkit::LevelManager& level) {
  engine::Ref<Tarnkit::UIManager> ui(&manager);
  level.levelEnded.Add(&manager, [ui](bool won) {
    if (Tarnkit::UIManager* m = ui.get()) m->UIEndGame(won);
  });
  // The runner is looked up once, here, so it must already be in the scene. Without one, the
  // level's end is still wired but nothing calls UIStartGame from here.
  if (auto* runner = manager.gameObject()->scene()->FindObjectOfType<Framework::StateMachineRunner>()) {
    runner->stateChanged.Add(&manager, [ui](Framework::State*, Framework::State* to) {
      Tarnkit::UIManager* m = ui.get();
      // Compared by address with the flow's own state object. The state being left is ignored, so
      // entering the in-game state from any other calls UIStartGame.
      if (m && to == &Flow().inGame) m->UIStartGame();
    });
  }
}

void OpenSettingsScreen() {
  // Does nothing while there is no settings screen to open.
  if (Tarnkit::ScreenSettings* s = Settings().get()) s->Open();
}

}  // namespace content
