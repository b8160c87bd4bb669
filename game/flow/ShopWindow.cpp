/*
 * Drives the skin shop's view from two events, a card selection and a press of the action button.
 * Both lead to Refresh, which works out the caption and the button's state again from the
 * gallery's selection and the shop, so no ownership is remembered here.
 */
#include "game/flow/ShopWindow.h"

#include "game/shared/Captions.h"

bool ShopWindow::Initialize(Framework::WindowOpenMode openMode, const Framework::ParameterContainer& parameters,
                            bool refreshed) {
  Window::Initialize(openMode, parameters, refreshed);
  return true;
}

void ShopWindow::Open(const std::string& analyticsSource, bool playSound, bool animate) {
  Window::Open(analyticsSource, playSound, animate);
  if (Framework::UIGallery* g = m_uiGallery.get()) g->Open();
  _lastResult = SkinShop::Result::Unknown;
  // Clears what an earlier visit left on the message line.
  Say("");
  Refresh();
}

void ShopWindow::Close(Framework::WindowCloseMode closeMode, bool animate) {
  Window::Close(closeMode, animate);
  if (Framework::UIGallery* g = m_uiGallery.get()) g->Close();
}

void ShopWindow::OnEnable() {
  if (engine::Button* b = m_actionButton.get()) b->onClick.Add(this, &ShopWindow::OnAction);
  if (Framework::UIGallery* g = m_uiGallery.get()) g->itemSelected.Add(this, &ShopWindow::OnSelected);
  // Selection or ownership may have changed while the window was not listening.
  Refresh();
}

void ShopWindow::OnDisable() {
  if (engine::Button* b = m_actionButton.get()) b->onClick.Remove(this, &ShopWindow::OnAction);
  if (Framework::UIGallery* g = m_uiGallery.get()) g->itemSelected.Remove(this, &ShopWindow::OnSelected);
}

std::string ShopWindow::ActionCaption(const SkinShop& shop, const Skin& skin) {
  // Ownership comes first: a skin not owned shows its price, and only an owned one is checked for
  // being worn.
  if (!shop.Owns(skin.id)) return Captions::Get(Caption::BuyFormat, std::to_string(skin.price));
  return Captions::Get(shop.IsEquipped(skin.id) ? Caption::Equipped : Caption::Equip);
}

// Null without a shop, a gallery or a selection, or when the item's id is not in the catalogue. A
// non-null result therefore proves m_skinShop is set, which OnAction and Refresh rely on.
const Skin* ShopWindow::SelectedSkin() const {
  const Framework::UIGallery* g = m_uiGallery.get();
  if (!m_skinShop || !g || g->selectedIndex() < 0) return nullptr;
  return m_skinShop->catalogue().Find(g->items[static_cast<size_t>(g->selectedIndex())].id);
}

void ShopWindow::OnAction() {
  const Skin* skin = SelectedSkin();
  if (!skin) return;
  // One button does both jobs. Buy also equips the skin, so after a purchase the Refresh below
  // shows it as worn.
  _lastResult = m_skinShop->Owns(skin->id) ? m_skinShop->Equip(skin->id) : m_skinShop->Buy(skin->id);
  Say(SkinShop::Message(_lastResult));
  const bool good = _lastResult == SkinShop::Result::Bought || _lastResult == SkinShop::Result::Equipped;
  if (engine::Text* t = m_messageLabel.get()) t->SetColor(good ? m_goodNewsColour : m_badNewsColour);
  Refresh();
}

void ShopWindow::OnSelected(const Framework::UIGalleryItem&) {
  Say("");
  Refresh();
}

void ShopWindow::Refresh() {
  const Skin* skin = SelectedSkin();
  if (engine::Text* t = m_actionLabel.get()) t->SetText(skin ? ActionCaption(*m_skinShop, *skin) : "");
  // Without a skin the && stops before the shop is used. A skin the player cannot afford keeps its
  // button enabled, so that the press can say why it fails.
  if (engine::Button* b = m_actionButton.get()) b->SetInteractable(skin && !m_skinShop->IsEquipped(skin->id));
}

void ShopWindow::Say(const std::string& message) {
  if (engine::Text* t = m_messageLabel.get()) t->SetText(message);
}
