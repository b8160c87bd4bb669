/*
 * Reads both skin lists of a JSON file into one vector, tile skins first, checking the fields on
 * the way. A failed check throws, so Load never returns a half-read catalogue; LoadOrDefaults
 * turns that error into a small built-in one. Lookups scan the vector in order.
 */
#include "game/flow/SkinCatalogue.h"

#include <set>

#include "game/shared/JsonAsset.h"

namespace {

constexpr int64_t kMaxPrice = 1'000'000'000;  // far above any total play can earn soon; catches typos
constexpr int kMaxTextId = 9999;              // row 0 is the table's header, never a name

// `ids` is shared by the calls for both kinds, because Find looks an id up without knowing its
// kind.
void ReadKind(const JsonReader& root, const char* field, SkinKind kind, std::set<std::string>& ids,
              std::vector<Skin>& out) {
  const JsonReader list = root.Field(field);
  bool free = false;
  for (size_t i = 0; i < list.Size(); ++i) {
    const JsonReader entry = list.Element(i);
    Skin skin;
    skin.kind = kind;
    skin.id = entry.Field("id").String();
    // SkinShop stores the owned ids joined by commas, so an id such as "a,b" would read back as
    // two skins.
    if (skin.id.empty() || skin.id.find(',') != std::string::npos) entry.Field("id").Fail("a name without commas");
    if (!ids.insert(skin.id).second) entry.Field("id").Fail("an id no other skin has");
    skin.title = entry.Field("title").String();
    // The cast is lossless: 1,000,000,000 fits a 32-bit int.
    skin.price = entry.Field("price").Int(0, static_cast<int>(kMaxPrice));
    if (entry.Has("text")) skin.text = entry.Field("text").Int(1, kMaxTextId);
    if (entry.Has("color")) {
      const JsonReader c = entry.Field("color");
      if (c.Size() != 4) c.Fail("[r, g, b, a] from 0 to 1");
      for (int k = 0; k < 4; ++k) skin.color[k] = c.Element(static_cast<size_t>(k)).Float(0.0f, 1.0f);
      // Tells an explicit white from no colour given, as both leave the same value in `color`.
      skin.hasColor = true;
    }
    free = free || skin.price == 0;
    out.push_back(std::move(skin));
  }
  // Checked for each kind on its own; otherwise Default would return null for a kind with only
  // priced skins.
  if (!free) list.Fail("at least one skin with price 0 (the one worn at first)");
}

}  // namespace

SkinCatalogue SkinCatalogue::Load(const std::string& path) {
  const nlohmann::json doc = JsonReader::ParseFile(path);
  JsonReader::ExpectObject(doc, path);
  const JsonReader root(doc, path);
  SkinCatalogue catalogue;
  std::set<std::string> ids;
  ReadKind(root, "tileSkins", SkinKind::Tile, ids, catalogue.skins);
  ReadKind(root, "unitSkins", SkinKind::Unit, ids, catalogue.skins);
  return catalogue;
}

SkinCatalogue SkinCatalogue::LoadOrDefaults(const std::string& path, std::string* error) {
  try {
    return Load(path);
  } catch (const AssetError& e) {
    if (error) *error = e.what();
    SkinCatalogue fallback;
    // One free skin of each kind keeps the rule Load enforces, so Default still finds both.
    fallback.skins = {{"classic", "Classic", 0, SkinKind::Tile, 0, false, glm::vec4(1.0f)},
                      {"field", "Field", 0, SkinKind::Unit, 0, false, glm::vec4(1.0f)}};
    return fallback;
  }
}

// The pointer leads into `skins` and holds only as long as that vector is not changed.
const Skin* SkinCatalogue::Find(const std::string& id) const {
  for (const Skin& s : skins) {
    if (s.id == id) return &s;
  }
  return nullptr;
}

const Skin* SkinCatalogue::Default(SkinKind kind) const {
  for (const Skin& s : skins) {
    if (s.kind == kind && s.price == 0) return &s;
  }
  return nullptr;
}
