#include "game/flow/ShopWindow.h"

bool ShopWindow::Initialize(Framework::WindowOpenMode openMode, const Framework::ParameterContainer& parameters,
                            bool refreshed) {
  Window::Initialize(openMode, parameters, refreshed);
  return true;
}

void ShopWindow::Open(const std::string& analyticsSource, bool playSound, bool animate) {
  Window::Open(analyticsSource, playSound, animate);
  if (Framework::UIGallery* g = m_uiGallery.get()) g->Open();
}

void ShopWindow::Close(Framework::WindowCloseMode closeMode, bool animate) {
  Window::Close(closeMode, animate);
  if (Framework::UIGallery* g = m_uiGallery.get()) g->Close();
}
