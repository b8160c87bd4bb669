// A shader: GLSL sources (without a version line) and the named properties materials set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class ShaderPropertyType { Color, Float, Texture };

/// One named input of a shader. Colours and floats travel per instance (so renderers with
/// different values still draw in one batch): `slot` is the instance vec4 it lives in and
/// `component` the float's lane. Textures are per batch.
struct ShaderProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Color;
  glm::vec4 defaultValue{1.0f};  ///< a float's default is in x
  int slot = 0;                  ///< 0..2 for colours and floats
  int component = 0;             ///< 0..3 for floats
};

/// Draw order groups; transparent ones are drawn after opaque ones, back to front.
enum class RenderQueue { Opaque = 2000, Transparent = 3000 };

/// Shaders are immutable definitions; the renderer compiles each once per GL context. The
/// sources are GLSL 3.30 / ES 3.00 bodies: the loader prepends the right version line.
/// Vertex inputs: aPosition (0), aNormal (1), aUv (2), iModel columns (3..6), iParams0..2
/// (7..9), iTexST (10); uniforms uViewProj, uLightDir, uLightColor, uAmbient, _MainTex.
class Shader {
 public:
  Shader(std::string name, std::string vertexSource, std::string fragmentSource,
         std::vector<ShaderProperty> properties, RenderQueue queue);

  /// A built-in shader by name: "Lit", "Tile", "Unlit/Color", "Unlit/Transparent";
  /// null (and a message on stderr) for any other name.
  static const Shader* Find(std::string_view name);

  const std::string& name() const { return _name; }
  const std::string& vertexSource() const { return _vertexSource; }
  const std::string& fragmentSource() const { return _fragmentSource; }
  const std::vector<ShaderProperty>& properties() const { return _properties; }
  /// The property of that name, or null.
  const ShaderProperty* FindProperty(std::string_view propertyName) const;
  int PropertyIndex(std::string_view propertyName) const;  ///< -1 when absent
  RenderQueue renderQueue() const { return _queue; }
  uint32_t id() const { return _id; }  ///< unique per shader, for sorting batches
  /// Whether no later property shares a lane of property `index`'s slot: its value is then
  /// what those lanes of the packed instance values hold, whatever the others are.
  bool OwnsItsLanes(int index) const { return _ownsLanes[static_cast<size_t>(index)]; }

 private:
  std::string _name;
  std::string _vertexSource;
  std::string _fragmentSource;
  std::vector<ShaderProperty> _properties;
  std::vector<bool> _ownsLanes;  // by property index
  RenderQueue _queue;
  uint32_t _id;
};

}  // namespace engine
