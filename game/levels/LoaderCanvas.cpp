#include "game/levels/LoaderCanvas.h"

#include "engine/core/Engine.h"

namespace Tarnkit {

void LoaderCanvas::Start() { StartCoroutine(ClearOverlay()); }

void LoaderCanvas::Hide() {
  if (engine::CanvasGroup* g = canvasGroup.get()) g->SetAlpha(0.0f);
}

engine::Routine LoaderCanvas::ClearOverlay() {
  engine::DontDestroyOnLoad(gameObject());
  Hide();
  co_await engine::WaitForSeconds{kLifetime};
  // Again: something may have faded it back in meanwhile.
  Hide();
  engine::Destroy(gameObject());
}

}  // namespace Tarnkit
