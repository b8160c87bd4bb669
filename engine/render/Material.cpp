/*
 * Stores property values by name and mirrors the colours and floats into `_packed`, the vec4 slots
 * used for instancing. Setters write the map first and then repack the affected slot. Three stores
 * must agree: the map holds the values, `_byIndex` points into its nodes, and `_packed` is derived
 * from both the values and the shader's layout. Textures live in a map of their own and are not
 * packed.
 */
#include "engine/render/Material.h"

namespace engine {

// Every colour and float property gets an entry here, so later lookups by index find a node for
// it.
Material::Material(const Shader* shader) : _shader(shader ? shader : Shader::Find("Lit")) {
  for (const ShaderProperty& p : _shader->properties()) {
    if (p.type != ShaderPropertyType::Texture) _values.emplace(p.name, p.defaultValue);
  }
  Repack();
}

void Material::SetShader(const Shader* shader) {
  if (!shader) return;
  _shader = shader;
  // Must happen before Repack: ValueAt judges the table by its size alone, and a new shader with
  // the same number of properties would otherwise be read through the old one's pointers.
  _byIndex.values.clear();
  for (const ShaderProperty& p : _shader->properties()) {
    // try_emplace leaves an existing value alone. Values the new shader lacks also stay in the map
    // and return if a later shader has them.
    if (p.type != ShaderPropertyType::Texture) _values.try_emplace(p.name, p.defaultValue);
  }
  Repack();
}

glm::vec4 Material::GetColor(std::string_view name) const {
  auto it = _values.find(name);
  return it == _values.end() ? glm::vec4(0.0f) : it->second;
}

void Material::SetColor(std::string_view name, glm::vec4 color) {
  auto it = _values.find(name);
  if (it == _values.end()) {
    _values.emplace(std::string(name), color);
  } else {
    it->second = color;
  }
  // Only the instance vec4 this property lives in changes (a tween sets one every frame).
  const int index = _shader->PropertyIndex(name);
  // Unknown names are kept in the map but have no slot to pack.
  if (index < 0) return;
  if (_shader->properties()[static_cast<size_t>(index)].type != ShaderPropertyType::Texture) Repack(index, color);
}

void Material::Repack(int index, glm::vec4 value) {
  const ShaderProperty& changed = _shader->properties()[static_cast<size_t>(index)];
  // Nothing later in the slot covers its lanes: they are its value, and the slot's other
  // values (each in a map node of its own, far apart) need not be read again.
  if (_shader->OwnsItsLanes(index)) {
    glm::vec4& packed = _packed[static_cast<size_t>(changed.slot)];
    if (changed.type == ShaderPropertyType::Color) {
      packed = value;
    } else {
      // A float touches one lane: component 2 set to 0.5 changes z and leaves x, y and w.
      packed[changed.component] = value.x;
    }
    return;
  }
  RepackSlot(changed.slot, index, value);
}

// Fills the whole pointer table on first use, then answers by index. `index` must come from the
// current shader.
glm::vec4* Material::ValueAt(int index) const {
  const auto& properties = _shader->properties();
  if (_byIndex.values.size() != properties.size()) {
    _byIndex.values.assign(properties.size(), nullptr);
    for (size_t i = 0; i < properties.size(); ++i) {
      if (properties[i].type == ShaderPropertyType::Texture) continue;
      auto it = const_cast<Material*>(this)->_values.find(properties[i].name);
      if (it != _values.end()) _byIndex.values[i] = &it->second;  // map nodes stay put
    }
  }
  return _byIndex.values[static_cast<size_t>(index)];
}

// One PropertyName can serve several materials: it looks its name up again when the shader differs
// from the last. A missing name is remembered as -1, so it costs no repeated search.
glm::vec4* Material::ValueOf(PropertyName& property) const {
  if (property.shader != _shader) {
    property.shader = _shader;
    property.index = _shader->PropertyIndex(property.name);
  }
  return property.index >= 0 ? ValueAt(property.index) : nullptr;
}

glm::vec4 Material::GetColor(PropertyName& property) const {
  const glm::vec4* value = ValueOf(property);
  return value ? *value : GetColor(property.name);
}

void Material::SetColor(PropertyName& property, glm::vec4 color) {
  glm::vec4* value = ValueOf(property);
  if (!value) {
    SetColor(property.name, color);
    return;
  }
  *value = color;
  Repack(property.index, color);
}

float Material::GetFloat(std::string_view name) const {
  auto it = _values.find(name);
  return it == _values.end() ? 0.0f : it->second.x;
}

// Floats share the map with colours, so this also zeroes y, z and w of whatever was stored under
// the name.
void Material::SetFloat(std::string_view name, float value) { SetColor(name, glm::vec4(value, 0.0f, 0.0f, 0.0f)); }

void Material::SetTexture(std::string_view name, const Image2D* texture) {
  auto it = _textures.find(name);
  if (it == _textures.end()) {
    _textures.emplace(std::string(name), texture);
  } else {
    it->second = texture;
  }
}

const Image2D* Material::GetTexture(std::string_view name) const {
  auto it = _textures.find(name);
  return it == _textures.end() ? nullptr : it->second;
}

void Material::Repack() {
  for (int slot = 0; slot < static_cast<int>(_packed.size()); ++slot) RepackSlot(slot);
}

void Material::RepackSlot(int slot, int known, glm::vec4 knownValue) {
  // The slot's properties in the shader's order: where two share a lane, the later wins.
  glm::vec4& packed = _packed[static_cast<size_t>(slot)];
  // Lanes no property claims stay 0. Example: a colour (1, 0.5, 0.25, 1) followed by a float 0.2
  // at component 3 packs to (1, 0.5, 0.25, 0.2).
  packed = glm::vec4(0.0f);
  const auto& properties = _shader->properties();
  for (size_t i = 0; i < properties.size(); ++i) {
    const ShaderProperty& p = properties[i];
    if (p.type == ShaderPropertyType::Texture || p.slot != slot) continue;
    const glm::vec4* value = ValueAt(static_cast<int>(i));
    const glm::vec4 v = static_cast<int>(i) == known ? knownValue : value ? *value : GetColor(p.name);
    if (p.type == ShaderPropertyType::Color) {
      packed = v;
    } else {
      packed[p.component] = v.x;
    }
  }
}

}  // namespace engine
