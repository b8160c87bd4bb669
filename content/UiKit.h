// Small builders for the canvas UI the game flow draws: rectangles, labels, buttons and the
// colours they share, so every screen and window reads as one game.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::ui {

namespace palette {
inline constexpr glm::vec4 kPanel{0.12f, 0.15f, 0.27f, 1.0f};
inline constexpr glm::vec4 kPanelLit{0.2f, 0.25f, 0.43f, 1.0f};  // a rounded panel's tint: its light darkens it
inline constexpr glm::vec4 kTitleBand{0.08f, 0.1f, 0.2f, 1.0f};
inline constexpr glm::vec4 kBand{0.05f, 0.07f, 0.14f, 0.55f};
inline constexpr glm::vec4 kDimmer{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kGold{1.0f, 0.8f, 0.2f, 1.0f};
inline constexpr glm::vec4 kGreen{0.22f, 0.72f, 0.36f, 1.0f};
inline constexpr glm::vec4 kOrange{0.95f, 0.52f, 0.16f, 1.0f};
inline constexpr glm::vec4 kBlue{0.2f, 0.48f, 0.9f, 1.0f};
inline constexpr glm::vec4 kGrey{0.42f, 0.45f, 0.52f, 1.0f};
inline constexpr glm::vec4 kRed{0.92f, 0.3f, 0.28f, 1.0f};
}  // namespace palette

/// The RectTransform of a UI object.
engine::RectTransform* Rect(engine::GameObject* go);
/// A UI object under `parent`, anchored at `anchor` (both corners), its pivot placed at
/// `position` from the anchor, `size` units big.
engine::GameObject* Box(const std::string& name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size);
/// Pins `go` to a point of its parent: `anchor` is both the anchor and the pivot (a corner
/// of the parent pins the same corner of `go`), `offset` the distance between them.
void Pin(engine::GameObject* go, glm::vec2 anchor, glm::vec2 offset);
/// A UI object under `parent`, `size` units big, pinned at `anchor` (see Pin).
engine::GameObject* Pinned(const std::string& name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 offset,
                           glm::vec2 size);
/// A UI object filling its parent.
engine::GameObject* Stretch(const std::string& name, engine::Transform* parent);
/// A plain coloured rectangle (a raycast target: it blocks what lies under it).
engine::Image* Fill(engine::GameObject* go, glm::vec4 color);
/// A raised rounded panel filling `go` (a drop shadow outside its edge, lit from above, an
/// outline), tinted `color`, its corners `radius` units: windows and buttons.
engine::Image* Panel(engine::GameObject* go, glm::vec4 color, float radius = 56.0f);
/// A flat rounded plate filling `go`, tinted `color`: bands, cards and boxes on a panel or
/// over the arena.
engine::Image* Plate(engine::GameObject* go, glm::vec4 color, float radius = 28.0f);
/// A label filling `go`, centred, that the pointer passes through.
engine::Text* Label(engine::GameObject* go, const std::string& text, float fontSize,
                    glm::vec4 color = palette::kText);
/// A label with a soft drop shadow, for text drawn straight over the arena. The shadow and
/// the text are two children of `go`; the text is returned.
engine::Text* ShadowLabel(engine::GameObject* go, const std::string& text, float fontSize,
                          glm::vec4 color = palette::kText);
/// The drop shadow of a text made by ShadowLabel (null for any other text).
engine::Text* ShadowOf(const engine::Text* text);
/// A button with a caption. A click plays the button sound, sends the click analytics
/// (`name`, `windowId`, the object's name), then calls `onClick`.
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 position,
                           glm::vec2 size, const std::string& caption, glm::vec4 color, const std::string& windowId,
                           std::function<void()> onClick);
/// A gold coin picture (a disc with a darker rim).
engine::GameObject* Coin(const std::string& name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 position,
                         float size);

}  // namespace content::ui
