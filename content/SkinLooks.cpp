#include "content/SkinLooks.h"

#include <cstdio>
#include <memory>

#include "content/Assets.h"
#include "content/FlowData.h"
#include "content/Texts.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/arena/Tile.h"

namespace content {

namespace {

struct SkinData {
  SkinCatalogue catalogue;
  std::string error;
  std::unique_ptr<SkinShop> shop;
  Team playerSide;
};

SkinData& Data() {
  static SkinData data;
  if (!data.shop) {
    data.catalogue = SkinCatalogue::LoadOrDefaults(AssetPath("skins.json"), &data.error);
    if (!data.error.empty()) std::fprintf(stderr, "skins: only the free looks are offered: %s\n", data.error.c_str());
    data.shop = std::make_unique<SkinShop>(data.catalogue, Flow().money);
  }
  return data;
}

}  // namespace

SkinShop& Shop() { return *Data().shop; }

std::string SkinTitle(const Skin& skin) { return skin.text > 0 ? Tx(skin.text) : skin.title; }

const std::string& SkinsError() { return Data().error; }

const Team& PlayerSide() {
  // Taken afresh at every call (a level's build, a change of skin): the object stays, so the
  // tiles that hold it keep it, and it never shows a skin the preferences no longer name.
  SkinData& data = Data();
  data.playerSide = Teams::Ally();
  const Skin* skin = data.shop->Equipped(SkinKind::Tile);
  if (skin && skin->hasColor) data.playerSide.color = skin->color;
  return data.playerSide;
}

const Team* SideFor(const std::string& name) {
  const Team* team = Teams::Find(name);
  return team && team->IsAlly() ? &PlayerSide() : team;
}

glm::vec4 UnitColour(const Team& team) {
  if (!team.IsAlly()) return SideUnitColour(team);
  // Without a unit skin the player's units match the player's tiles, skinned or not.
  const Skin* skin = Shop().Equipped(SkinKind::Unit);
  return skin && skin->hasColor ? skin->color : SideUnitColour(PlayerSide());
}

glm::vec4 SideUnitColour(const Team& team) { return {glm::vec3(team.color) * 0.75f, 1.0f}; }

void SkinFollower::LateUpdate() {
  if (_seenVersion == SkinShop::Version()) return;
  _seenVersion = SkinShop::Version();
  const Team& side = PlayerSide();
  for (Tile* tile : engine::Engine::Current()->scene().FindObjectsOfType<Tile>()) {
    if (tile->Team() != &side || !tile->MeshRenderer()) continue;
    // Both colours: a tile filled by a capture shows its fill colour.
    engine::Material* material = tile->MeshRenderer()->material();
    material->SetColor("_EmptyColor", side.color);
    material->SetColor("_FillColor", side.color);
  }
}

}  // namespace content
