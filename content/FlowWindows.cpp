/*
 * Describes four windows as templates: each pairs a root factory with a builder that adds the
 * window component, draws the panel through Frame, and hands the created buttons, labels and
 * pictures to the window's fields. Callbacks hold references that they test before use, as a
 * window may be gone by the time one runs. Node names are part of the contract: EndGameTemplate
 * looks up "TitleBand", and the shop grid finds "Frame", "Swatch", "Title" and "Price" on each
 * card, so renaming one breaks its lookup quietly.
 */
#include "content/FlowWindows.h"

#include "content/AdsContent.h"
#include "content/Assets.h"
#include "content/FlowData.h"
#include "content/FlowWidgets.h"
#include "content/PressFeedback.h"
#include "content/SafeAreaFit.h"
#include "content/SkinLooks.h"
#include "content/Texts.h"
#include "content/UiKit.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/ui/Toggle.h"
#include "framework/ui/GameUI.h"
#include "game/flow/EndGameWindow.h"
#include "game/flow/GameWindowDirectory.h"
#include "game/flow/OptionsWindow.h"
#include "game/flow/ShopWindow.h"
#include "game/hud/ScreenEnd.h"
#include "game/screens/UIManager.h"

namespace content {

using engine::GameObject;
using namespace ui;

namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};
// Also sets the grid's column width: 190 + 15 = 205, so four cards span 3 * 205 + 190 = 805 of the
// gallery's 840.
constexpr glm::vec2 kCardSize{190.0f, 240.0f};  // a shop card

engine::ObjectTemplate UiTemplate(const std::string& name, std::function<void(GameObject&)> build) {
  engine::ObjectTemplate t;
  t.name = name;
  t.build = std::move(build);
  t.makeRoot = [](const std::string& n, engine::Transform* parent) {
    GameObject* go = GameObject::CreateWith<engine::RectTransform>(n, parent);
    Rect(go)->SetStretch();
    return go;
  };
  return t;
}

// The dimmer that blocks the game under a window, and the panel the window pops up.
GameObject* Frame(GameObject& root, Framework::Window* window, glm::vec2 panelSize, const std::string& title,
                  glm::vec4 titleColor) {
  Fill(Stretch("Dimmer", root.transform()), palette::kDimmer);
  // The holder shrinks the panel to the safe area of narrow phones; the pop scales the panel.
  GameObject* holder = Box("PanelFit", root.transform(), kCentre, {0.0f, 0.0f}, panelSize);
  holder->AddComponent<SafeAreaFit>();
  // A node of its own, so that the pop's scale and the holder's safe-area shrink do not overwrite
  // each other.
  GameObject* panel = Stretch("Panel", holder->transform());
  ui::Panel(panel, palette::kPanelLit);
  // The title on a darker plate set into the panel's top.
  GameObject* band = Box("TitleBand", panel->transform(), {0.5f, 1.0f}, {0.0f, -100.0f}, {panelSize.x - 48.0f, 152.0f});
  Plate(band, palette::kTitleBand, 36.0f)->SetRaycastTarget(false);
  Label(Stretch("Title", band->transform()), title, 84.0f, titleColor);
  // The pop animates this node alone; the dimmer is outside it and keeps covering the whole
  // window.
  window->animationTarget = panel->transform();
  return panel;
}

// Win and loss share one builder: `win` picks the texts, colours and button name, and whether the
// reward block or the hint fills the middle.
engine::ObjectTemplate EndGameTemplate(bool win) {
  const std::string id = win ? GameWindowDirectory::kWinScreen : GameWindowDirectory::kLoseScreen;
  // Captured by value, because the builder runs after this function has returned.
  return UiTemplate(id + "Template", [win, id](GameObject& root) {
    auto* window = root.AddComponent<EndGameWindow>();
    GameObject* panel = Frame(root, window, {900.0f, 820.0f}, Tx(win ? TextId::kLevelComplete : TextId::kLevelFailed),
                              win ? palette::kGold : palette::kRed);
    if (win) {
      GameObject* rewards = Box("Rewards", panel->transform(), kCentre, {0.0f, 40.0f}, {700.0f, 200.0f});
      Label(Box("Caption", rewards->transform(), {0.5f, 1.0f}, {0.0f, -10.0f}, {700.0f, 70.0f}), Tx(TextId::kReward), 48.0f,
            glm::vec4(1.0f, 1.0f, 1.0f, 0.7f));
      Coin("Coin", rewards->transform(), kCentre, {-150.0f, -40.0f}, 110.0f);
      engine::Text* amount = Label(Box("Amount", rewards->transform(), kCentre, {100.0f, -40.0f}, {300.0f, 130.0f}),
                                   "+0", 100.0f, palette::kGold);
      amount->SetAlignment(engine::TextAnchor::MiddleLeft);
      window->m_rewardsParent = rewards;
      // Set here on a win only; on a loss the label keeps its initial value, which the ScreenEnd
      // below then receives as its coins text.
      window->m_rewardsLabel = amount;
      AddDoubleRewardOffer(*panel, amount);
    } else {
      Label(Box("Hint", panel->transform(), kCentre, {0.0f, 40.0f}, {760.0f, 200.0f}),
            TxLines(TextId::kLostHint), 52.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.85f));
    }
    // No click handler is given: the window and the ScreenEnd below receive the button itself.
    window->m_endGameButton = MakeButton(win ? "NextButton" : "RetryButton", panel->transform(), {0.5f, 0.0f},
                                         {0.0f, 150.0f}, {560.0f, 170.0f}, Tx(win ? TextId::kContinue : TextId::kRetry),
                                         win ? palette::kGreen : palette::kOrange, id, nullptr);
    // The end screen is the window's content: its title, its coins, its button. A press
    // runs the collect sequence first; the window's callback (next level, retry) follows.
    auto* end = root.AddComponent<ScreenEnd>();
    end->enabledOnAwake = true;
    end->collectBtn = window->m_endGameButton;
    end->buttonText = window->m_endGameButton->gameObject()->GetComponentInChildren<engine::Text>();
    if (engine::Transform* band = panel->transform()->Find("TitleBand")) {
      end->titleText = band->gameObject()->GetComponentInChildren<engine::Text>();
    }
    end->collectedCoinsText = window->m_rewardsLabel;
    engine::Ref<ScreenEnd> screen(end);
    window->m_onShown = [screen, win](int reward) {
      if (ScreenEnd* e = screen.get()) e->UIEndGame(win, win ? reward : 0);
    };
    window->m_beforeGoingOn = [screen](std::function<void()> goOn) {
      ScreenEnd* e = screen.get();
      // With the screen gone, nothing would run the continuation, so it is called directly and the
      // player is not left stuck.
      if (!e) return goOn();
      // Stored before the collect starts, so it is in place however soon the sequence ends.
      e->afterCollect = std::move(goOn);
      e->OnClickCollectEndScreen();
    };
  });
}

// One options row: its caption and a toggle whose on and off pictures swap.
engine::Toggle* OptionRow(GameObject* panel, const std::string& name, float y, engine::Ref<GameObject>& onImage,
                          engine::Ref<GameObject>& offImage) {
  engine::Text* caption =
      Label(Box(name + "Caption", panel->transform(), kCentre, {-170.0f, y}, {400.0f, 120.0f}), Tx(name == "Sound" ? TextId::kSound : TextId::kMusic), 64.0f);
  caption->SetAlignment(engine::TextAnchor::MiddleLeft);
  GameObject* toggleObject = Box(name + "Toggle", panel->transform(), kCentre, {230.0f, y}, {240.0f, 120.0f});
  Plate(toggleObject, glm::vec4(0.0f, 0.0f, 0.0f, 0.25f), 40.0f);
  auto* toggle = toggleObject->AddComponent<engine::Toggle>();
  GameObject* on = Stretch("On", toggleObject->transform());
  // The pictures ignore touches, so a tap reaches the plate that carries the toggle.
  Plate(on, palette::kGreen, 40.0f)->SetRaycastTarget(false);
  Label(Stretch("Text", on->transform()), Tx(TextId::kOn), 56.0f);
  GameObject* off = Stretch("Off", toggleObject->transform());
  Plate(off, palette::kGrey, 40.0f)->SetRaycastTarget(false);
  Label(Stretch("Text", off->transform()), Tx(TextId::kOff), 56.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.8f));
  // Both pictures fill the same area and both exist from the start; the window gets them through
  // these out parameters, to show one and hide the other.
  onImage = on;
  offImage = off;
  return toggle;
}

engine::ObjectTemplate OptionsTemplate() {
  return UiTemplate("OptionsWindowTemplate", [](GameObject& root) {
    auto* window = root.AddComponent<OptionsWindow>();
    GameObject* panel = Frame(root, window, {860.0f, 860.0f}, Tx(TextId::kOptions), palette::kText);
    window->m_soundToggle = OptionRow(panel, "Sound", 140.0f, window->m_soundOnImage, window->m_soundOffImage);
    window->m_musicToggle = OptionRow(panel, "Music", -30.0f, window->m_musicOnImage, window->m_musicOffImage);
    window->m_toggleClickedSound = Flow().toggleSound.get();
    engine::Ref<OptionsWindow> self(window);
    MakeButton("CloseButton", panel->transform(), {0.5f, 0.0f}, {0.0f, 140.0f}, {480.0f, 160.0f}, Tx(TextId::kClose),
               palette::kBlue, GameWindowDirectory::kOptionsWindow, [self] {
                 if (OptionsWindow* w = self.get()) w->Close(Framework::WindowCloseMode::UserControlled, true);
               });
  });
}

// A skin's card: its swatch (a square for a tile skin, a disc for a unit skin), title and
// state. A tap selects the skin this card shows (the gallery names each card after its item).
engine::ObjectTemplate ShopItemTemplate() {
  return UiTemplate("ShopItem", [](GameObject& root) {
    // Undoes the stretch UiTemplate gave the root: with both anchors at the centre, the size delta
    // is the card's real size and the grid's positions count from the middle of the gallery.
    Rect(&root)->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    Rect(&root)->SetSizeDelta(kCardSize);
    // 16 larger in each direction, so an 8-unit gold rim shows around the card.
    GameObject* frame = Box("Frame", root.transform(), kCentre, {0.0f, 0.0f}, kCardSize + glm::vec2(16.0f));
    Plate(frame, palette::kGold, 36.0f)->SetRaycastTarget(false);
    // Hidden until ShopGalleryGrid finds this card selected.
    frame->SetActive(false);
    Plate(Stretch("Card", root.transform()), {0.27f, 0.32f, 0.5f, 1.0f}, 30.0f);  // opaque: the frame rims it
    AddPressFeedback(&root);
    // A tap selects the item this card shows (the gallery names each card after its item).
    root.AddComponent<engine::Button>()->onClick.Add([card = engine::Ref<GameObject>(&root)] {
      GameObject* view = card.get();
      // Looked up at tap time, as the template is not told which gallery its cards belong to.
      auto* gallery = view ? view->GetComponentInParent<Framework::UIGallery>() : nullptr;
      if (!gallery) return;
      Framework::GameUI::PlayButtonSound();
      // The view's name is its item's id, so the index follows from the id. The loop runs on after
      // a match: were an id repeated, the last one would stay selected.
      for (size_t i = 0; i < gallery->items.size(); ++i) {
        if (gallery->items[i].id == view->name()) gallery->Select(static_cast<int>(i));
      }
    });
    // The shape and colour are placeholders; the grid replaces both from the skin in LateUpdate.
    engine::Image* swatch = Plate(Box("Swatch", root.transform(), {0.5f, 1.0f}, {0.0f, -75.0f}, {110.0f, 110.0f}),
                                  palette::kBlue, 22.0f);
    swatch->SetRaycastTarget(false);
    Label(Box("Title", root.transform(), {0.5f, 0.0f}, {0.0f, 78.0f}, {kCardSize.x - 10.0f, 50.0f}), "", 40.0f);
    Label(Box("Price", root.transform(), {0.5f, 0.0f}, {0.0f, 32.0f}, {kCardSize.x - 10.0f, 44.0f}), "", 34.0f,
          palette::kGold);
  });
}

// The look a card shows for `skin`: its colour, or what the player's side wears without it
// (the plain units match the tiles worn).
glm::vec4 SwatchColour(const Skin& skin) {
  if (skin.hasColor) return skin.color;
  return skin.kind == SkinKind::Tile ? Teams::Ally().color : SideUnitColour(PlayerSide());
}

engine::ObjectTemplate ShopTemplate() {
  return UiTemplate("ShopWindowTemplate", [](GameObject& root) {
    auto* window = root.AddComponent<ShopWindow>();
    GameObject* panel = Frame(root, window, {900.0f, 1320.0f}, Tx(TextId::kShop), palette::kGold);
    // A reference, not a copy: the grid and the window keep its address after this builder ends,
    // so they see the shop's live state.
    SkinShop& shop = Shop();

    // The player's coins, where the prices are read.
    GameObject* coins = Box("Coins", panel->transform(), kCentre, {0.0f, 440.0f}, {420.0f, 80.0f});
    Coin("Coin", coins->transform(), {0.0f, 0.5f}, {130.0f, 0.0f}, 66.0f);
    engine::Text* amount = Label(Box("Amount", coins->transform(), {0.0f, 0.5f}, {290.0f, 0.0f}, {240.0f, 80.0f}), "0",
                                 60.0f, palette::kGold);
    amount->SetAlignment(engine::TextAnchor::MiddleLeft);
    auto* coinsLabel = coins->AddComponent<CoinsLabel>();
    coinsLabel->value = &Flow().money;
    coinsLabel->text = amount;

    const glm::vec4 caption(1.0f, 1.0f, 1.0f, 0.7f);
    Label(Box("TilesCaption", panel->transform(), kCentre, {0.0f, 370.0f}, {800.0f, 50.0f}), Tx(TextId::kTiles), 40.0f, caption);
    Label(Box("UnitsCaption", panel->transform(), kCentre, {0.0f, 60.0f}, {800.0f, 50.0f}), Tx(TextId::kUnits), 40.0f, caption);

    GameObject* content = Box("Gallery", panel->transform(), kCentre, {0.0f, 60.0f}, {840.0f, 640.0f});
    auto* gallery = content->AddComponent<Framework::UIGallery>();
    gallery->itemTemplate = ShopItemTemplate();
    auto* grid = content->AddComponent<ShopGalleryGrid>();
    grid->gallery = gallery;
    grid->shop = &shop;
    // The grid wraps by count alone, so the two captions fit while there are exactly four tile
    // skins: a fifth would open the units' row, and with three a unit would join the tiles.
    grid->columns = 4;
    grid->swatch = SwatchColour;
    // With the gallery centred at y 60, rows 320 apart sit at 220 and -100. Cards 240 high then
    // cover 100 to 340 and -220 to 20, which leaves room for the captions at 370 and 60.
    grid->cell = {kCardSize.x + 15.0f, 320.0f};
    // Tiles on the first row, units on the second, as the captions say.
    for (SkinKind kind : {SkinKind::Tile, SkinKind::Unit}) {
      for (const Skin& skin : shop.catalogue().skins) {
        if (skin.kind != kind) continue;
        gallery->items.push_back({skin.id, SkinTitle(skin)});
      }
    }
    // Done after the items are filled in, so that index 0 can refer to a real item.
    gallery->Select(0);
    window->m_uiGallery = gallery;
    window->m_skinShop = &shop;

    window->m_messageLabel =
        Label(Box("Message", panel->transform(), kCentre, {0.0f, -270.0f}, {820.0f, 70.0f}), "", 50.0f, palette::kRed);
    window->m_actionButton = MakeButton("ActionButton", panel->transform(), kCentre, {0.0f, -400.0f}, {520.0f, 130.0f},
                                        Tx(TextId::kBuy), palette::kGreen, GameWindowDirectory::kShopWindow, nullptr);
    window->m_actionLabel = window->m_actionButton->gameObject()->GetComponentInChildren<engine::Text>();
    // The grid recolours this button for the selected card, so the green given above is just a
    // starting colour.
    grid->actionButton = window->m_actionButton->gameObject()->GetComponent<engine::Image>();
    engine::Ref<ShopWindow> self(window);
    MakeButton("CloseButton", panel->transform(), {0.5f, 0.0f}, {0.0f, 110.0f}, {400.0f, 120.0f}, Tx(TextId::kClose),
               palette::kBlue, GameWindowDirectory::kShopWindow, [self] {
                 if (ShopWindow* w = self.get()) w->Close(Framework::WindowCloseMode::UserControlled, true);
               });
  });
}

}  // namespace

// The directory receives templates, not finished windows; the win and loss entries come from one
// function, told apart by its flag.
void RegisterFlowWindows(GameWindowDirectory& directory) {
  directory.RegisterWindow(GameWindowDirectory::kWinScreen, EndGameTemplate(true));
  directory.RegisterWindow(GameWindowDirectory::kLoseScreen, EndGameTemplate(false));
  directory.RegisterWindow(GameWindowDirectory::kOptionsWindow, OptionsTemplate());
  directory.RegisterWindow(GameWindowDirectory::kShopWindow, ShopTemplate());
}

}  // namespace content
