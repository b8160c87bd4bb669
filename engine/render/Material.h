// A material: a shader and the values of its named properties, plus main-texture tiling.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Image2D.h"
#include "engine/render/Shader.h"

namespace engine {

/// Copying a material makes an independent instance (renderers do so on first access of
/// their own material). Properties the shader lacks can still be set and read back; they
/// just don't show.
class Material {
 public:
  /// A null shader falls back to "Lit".
  explicit Material(const Shader* shader = nullptr);

  const Shader* shader() const { return _shader; }
  /// Keeps the values of properties the new shader shares with the old one.
  void SetShader(const Shader* shader);

  bool HasProperty(std::string_view name) const { return _shader->PropertyIndex(name) >= 0; }
  /// The colour, or (0, 0, 0, 0) when none was set and the shader has none.
  glm::vec4 GetColor(std::string_view name) const;
  void SetColor(std::string_view name, glm::vec4 color);
  /// The float, or 0 when none was set and the shader has none.
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  /// A property's name looked up in the shader once (again only when the material's shader
  /// changes): what a value set every frame, a tween's, goes through. Names the shader lacks
  /// (or gives a texture) go by name as above.
  struct PropertyName {
    explicit PropertyName(std::string n) : name(std::move(n)) {}
    std::string name;
    const Shader* shader = nullptr;  // the shader `index` was looked up in
    int index = -1;
  };
  glm::vec4 GetColor(PropertyName& property) const;
  void SetColor(PropertyName& property, glm::vec4 color);
  float GetFloat(PropertyName& property) const { return GetColor(property).x; }
  void SetFloat(PropertyName& property, float value) { SetColor(property, glm::vec4(value, 0.0f, 0.0f, 0.0f)); }
  /// The texture is not owned: it must outlive its use by this material.
  void SetTexture(std::string_view name, const Image2D* texture);
  const Image2D* GetTexture(std::string_view name) const;

  /// "_Color", the main colour.
  glm::vec4 color() const { return GetColor("_Color"); }
  void SetColor(glm::vec4 c) { SetColor("_Color", c); }
  const Image2D* mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(const Image2D* t) { SetTexture("_MainTex", t); }
  /// Tiling of the main texture: uv × scale + offset.
  glm::vec2 mainTextureScale() const { return _texScale; }
  glm::vec2 mainTextureOffset() const { return _texOffset; }
  void SetMainTextureScale(glm::vec2 s) { _texScale = s; }
  void SetMainTextureOffset(glm::vec2 o) { _texOffset = o; }

  RenderQueue renderQueue() const { return _shader->renderQueue(); }
  std::string name;

  /// The per-instance values the shader reads (iParams0..2), kept packed for batching.
  const std::array<glm::vec4, 3>& packedParams() const { return _packed; }
  glm::vec4 textureST() const { return glm::vec4(_texScale, _texOffset); }

 private:
  void Repack();
  /// After property `index` (a colour or a float) took `value`: its slot packed anew.
  void Repack(int index, glm::vec4 value);
  /// The value of the shader's property `index` (null for a texture), by the shader's order.
  glm::vec4* ValueAt(int index) const;
  glm::vec4* ValueOf(PropertyName& property) const;  // null: go by name
  /// Packs the slot anew; property `known` (an index, or -1) is taken as `knownValue`.
  void RepackSlot(int slot, int known = -1, glm::vec4 knownValue = glm::vec4(0.0f));

  const Shader* _shader;
  std::map<std::string, glm::vec4, std::less<>> _values;  // colours; floats in x
  // Pointers into _values by the shader's property index, made on first use: a copy (another
  // material's map) and a new shader start without.
  struct ValuesByIndex {
    ValuesByIndex() = default;
    ValuesByIndex(const ValuesByIndex&) {}
    ValuesByIndex& operator=(const ValuesByIndex&) {
      values.clear();
      return *this;
    }
    std::vector<glm::vec4*> values;
  };
  mutable ValuesByIndex _byIndex;
  std::map<std::string, const Image2D*, std::less<>> _textures;
  std::array<glm::vec4, 3> _packed{};
  glm::vec2 _texScale{1.0f};
  glm::vec2 _texOffset{0.0f};
};

}  // namespace engine
