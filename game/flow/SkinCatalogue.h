// What the shop sells: tile skins (the colour of the player's tiles) and unit skins (the
// colour of the player's soldiers and turrets), each with a price in coins. A data asset,
// read once from a JSON file; the game never changes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

enum class SkinKind { Tile, Unit };

struct Skin {
  std::string id;     ///< stored in the preferences; unique in the catalogue
  std::string title;  ///< its name as the file writes it: shown on its card when it has no text id
  int text = 0;       ///< the row of the text table with its name in every language; 0: none
  SkinKind kind = SkinKind::Tile;
  int64_t price = 0;  ///< coins; 0: every player owns it from the start
  bool hasColor = false;  ///< false: the side's own colour (the look the game ships with)
  glm::vec4 color{1.0f};
};

class SkinCatalogue {
 public:
  std::vector<Skin> skins;  ///< in shop order

  /// Reads `path` ({"tileSkins": [...], "unitSkins": [...]}, each skin {"id", "title",
  /// "price", optional "text": a text id from 1, optional "color": [r, g, b, a]}). Throws
  /// AssetError naming the file and the field on a bad file, a repeated id, or a kind
  /// without a free skin to start with.
  static SkinCatalogue Load(const std::string& path);
  /// Load, or the catalogue with only the two free default skins when the file does not
  /// read; `error` (when given) then says why.
  static SkinCatalogue LoadOrDefaults(const std::string& path, std::string* error);

  const Skin* Find(const std::string& id) const;
  /// The first free skin of `kind`: worn until the player equips another.
  const Skin* Default(SkinKind kind) const;
};
