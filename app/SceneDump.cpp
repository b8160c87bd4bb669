/*
 * Walks the live object tree and writes what it finds as text, without changing the scene. Write
 * starts one walk per root; Describe prints an object's own line before it recurses, so a parent's
 * line comes ahead of its children's. WriteFile wraps the same walk in a file stream and judges
 * success from the stream's state at the end.
 */
#include "app/SceneDump.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/Toggle.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;  // keys in the order written: path first

// Three decimals: enough for pixels and scales, short enough to read.
double Round(float v) { return std::isfinite(v) ? std::round(static_cast<double>(v) * 1000.0) / 1000.0 : 0.0; }
// Going through Round turns a NaN or infinite component into 0, so the array holds three plain
// numbers.
Json Vec(glm::vec3 v) { return Json::array({Round(v.x), Round(v.y), Round(v.z)}); }

void Describe(const engine::GameObject& go, const std::string& path, std::ostream& out) {
  Json line;
  line["path"] = path;
  line["active"] = go.activeInHierarchy();
  line["layer"] = go.layer();
  const engine::Transform* t = go.transform();
  line["position"] = Vec(t->position());
  line["scale"] = Vec(t->lossyScale());
  if (const auto* r = dynamic_cast<const engine::RectTransform*>(t)) {
    glm::vec2 c[4];
    if (r->GetScreenCorners(c)) {
      // Takes the smallest upright box around the four corners, so a turned rectangle is still
      // covered. Corners spanning (10, 20) to (40, 60) give [10, 20, 30, 40].
      glm::vec2 lo = c[0], hi = c[0];
      for (const glm::vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      line["rect"] = Json::array({Round(lo.x), Round(lo.y), Round(hi.x - lo.x), Round(hi.y - lo.y)});
    }
  }
  if (const auto* group = go.GetComponent<engine::CanvasGroup>()) line["alpha"] = Round(group->alpha());
  if (const auto* text = go.GetComponent<engine::TextGraphic>()) line["text"] = text->text();
  if (const auto* image = go.GetComponent<engine::Image>()) {
    if (image->type() == engine::Image::Type::Filled) line["fill"] = Round(image->fillAmount());
    if (const engine::Image2D* picture = image->sprite().texture) line["sprite"] = picture->name;
  } else if (const auto* raw = go.GetComponent<engine::RawImage>()) {
    if (const engine::Image2D* picture = raw->texture()) line["sprite"] = picture->name;
  }
  if (const auto* toggle = go.GetComponent<engine::Toggle>()) line["on"] = toggle->isOn();
  if (const auto* ps = go.GetComponent<engine::ParticleSystem>()) {
    line["playing"] = ps->isPlaying();
    line["particles"] = ps->particleCount();
  }
  // Indent -1 keeps the object on one line, and the replace handler substitutes invalid UTF-8 in
  // names or labels where the default would throw.
  out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
  for (const engine::Transform* child : t->children()) {
    Describe(*child->gameObject(), path + "/" + child->gameObject()->name(), out);
  }
}

}  // namespace

void SceneDump::Write(const engine::Scene& scene, std::ostream& out) {
  for (const engine::GameObject* root : scene.roots()) Describe(*root, root->name(), out);
}

bool SceneDump::WriteFile(const engine::Scene& scene, const std::string& path, std::string* error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) Write(scene, out);
  // Flushing first brings out errors on buffered data, so the test below catches a failed write as
  // well as a failed open.
  out.flush();
  if (!out) {
    if (error) *error = path + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace app
