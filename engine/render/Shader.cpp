/*
 * Builds the GLSL text of the built-in shaders and describes each one as an immutable Shader:
 * sources, properties, queue and id. The fragment sources are assembled from shared pieces, so
 * they agree on the inputs that the one mesh vertex shader writes. Find creates all the built-ins
 * together on its first call and then looks them up by name. The constructor works out once which
 * properties own their lanes, so that later queries are a plain index. No GL call is made here;
 * the sources are only text until a renderer compiles them.
 */
#include "engine/render/Shader.h"

#include <cstdio>
#include <memory>

namespace engine {

namespace {

// Shared by every mesh shader: instance matrix and values, world normal, tiled uv.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iParams0;
layout(location = 8) in vec4 iParams1;
layout(location = 9) in vec4 iParams2;
layout(location = 10) in vec4 iTexST;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vLocal;
// Per instance, so flat: nothing to interpolate.
flat out vec2 vScale;  // the object's world size along its local X and Z
flat out vec3 vAxisX;  // its local X in world space, unit length
out vec2 vUv;
out vec2 vTexUv;
flat out vec4 vParams0;
flat out vec4 vParams1;
flat out vec4 vParams2;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  // Inverse transpose keeps normals right under non-uniform scale (flattened tiles).
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vLocal = aPosition;
  vScale = vec2(length(model[0].xyz), length(model[2].xyz));
  vAxisX = model[0].xyz / max(vScale.x, 1e-6);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vUv = aUv;
  vTexUv = aUv * iTexST.xy + iTexST.zw;
  vParams0 = iParams0;
  vParams1 = iParams1;
  vParams2 = iParams2;
  gl_Position = uViewProj * world;
}
)";

// What every mesh fragment shader receives from kMeshVertex, and its output.
constexpr const char* kFragmentInputs = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec3 vLocal;
flat in vec2 vScale;
flat in vec3 vAxisX;
in vec2 vUv;
in vec2 vTexUv;
flat in vec4 vParams0;
flat in vec4 vParams1;
flat in vec4 vParams2;
uniform sampler2D _MainTex;
layout(location = 0) out vec4 oColor;
)";

// Put in front of a main() that wants lighting, so that body must not declare the inputs, _MainTex
// or oColor again. Ambient is added outside the shadow factor: with uShadowStrength 0.6 a fully
// shadowed point keeps 1 - 0.6 = 0.4 of the directional light and all of the ambient. This string
// has to stay above the strings built from it, because they are initialised in order of
// definition.
const std::string kLightingHeader = std::string(kFragmentInputs) + R"(
uniform vec3 uLightDir;   // towards the light, world space
uniform vec3 uLightColor; // colour times intensity; black without a light
uniform vec3 uAmbient;
uniform highp sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;     // world to shadow-map texture space
uniform float uShadowStrength;  // 0: no shadow map
// 1 in the light, down to 1 - strength in full shadow. One filtered tap (the sampler blends
// the comparisons of 2x2 texels): the map's texels are about half a screen pixel across the
// arena, so the edge is already soft, and each tap is costly in software renderers.
float Shadow() {
  if (uShadowStrength <= 0.0) return 1.0;
  vec4 p = uShadowMatrix * vec4(vWorld, 1.0);
  vec3 s = p.xyz / p.w;
  if (s.x <= 0.0 || s.y <= 0.0 || s.x >= 1.0 || s.y >= 1.0) return 1.0;
  s.z = min(s.z, 1.0);
  return 1.0 - uShadowStrength * (1.0 - texture(uShadowMap, s));
}
vec3 LightingFor(vec3 normal) {
  float lambert = max(dot(normal, uLightDir), 0.0);
  return uAmbient + uLightColor * lambert * Shadow();
}
vec3 Lighting() { return LightingFor(normalize(vNormal)); }
)";

// Light scales only the colour; alpha goes through untouched.
const std::string kLitFragment = kLightingHeader + R"(
void main() {
  vec4 albedo = vParams0 * texture(_MainTex, vTexUv);
  oColor = vec4(albedo.rgb * Lighting(), albedo.a);
}
)";

// The fill grows from the tile's centre: a centred square whose half-size is the border
// times half the tile shows the fill colour, the rest the empty colour. Measured in the
// mesh's own XZ plane (a unit box), so the top and the sides agree.
// The top's rim is bevelled in the lighting: within `_Bevel` world units of an edge the
// normal rolls over towards the side (a rounded edge, lit on the sun's side, dark on the
// other), and the sides darken towards the floor, so tiles read as solid blocks.
const std::string kTileFragment = kLightingHeader + R"(
void main() {
  vec2 d = abs(vLocal.xz) * 2.0;
  float filled = (max(d.x, d.y) < vParams2.x || vParams2.x >= 1.0) ? 1.0 : 0.0;
  vec4 albedo = mix(vParams0, vParams1, filled) * texture(_MainTex, vTexUv);
  vec3 n = normalize(vNormal);
  float bevel = vParams2.y;
  float shade = 1.0;
  if (vLocal.y > 0.49 && bevel > 0.0) {
    // A quarter-round edge of radius `bevel`: the normal's sideways part grows linearly
    // from nothing at the rim's inner line to all at the edge.
    vec2 toEdge = (0.5 - abs(vLocal.xz)) * vScale;  // world units to each edge
    vec2 roll = clamp(1.0 - toEdge / bevel, 0.0, 0.95);
    vec3 axisZ = cross(vAxisX, n);  // the top's normal is the local Y: X x Y = Z
    vec3 side = vAxisX * sign(vLocal.x) * roll.x + axisZ * sign(vLocal.z) * roll.y;
    float up = sqrt(max(1.0 - dot(roll, roll), 0.05));
    n = normalize(n * up + side);
    shade = 1.0 + 0.06 * (1.0 - max(roll.x, roll.y));  // a faint sheen on the flat top
  } else if (vLocal.y < 0.49) {
    shade = mix(0.62, 0.9, clamp(vLocal.y + 0.5, 0.0, 1.0));
  }
  oColor = vec4(albedo.rgb * shade * LightingFor(n), albedo.a);
}
)";

// Built on the bare inputs rather than the lighting header, so it needs none of the light or
// shadow uniforms.
const std::string kUnlitFragment = std::string(kFragmentInputs) + R"(
void main() {
  oColor = vParams0 * texture(_MainTex, vTexUv);
}
)";

// The property set for shaders that multiply one colour by one texture. Slot 0 is what the
// fragment shaders read as vParams0.
std::vector<ShaderProperty> ColorAndTexture() {
  // White is neutral in that product: it leaves the texture's own colours as they are.
  return {{"_Color", ShaderPropertyType::Color, glm::vec4(1.0f), 0, 0},
          {"_MainTex", ShaderPropertyType::Texture, glm::vec4(1.0f), 0, 0}};
}

// The initialisers copy the source strings, so each Shader owns its text.
struct BuiltIns {
  Shader lit{"Lit", kMeshVertex, kLitFragment, ColorAndTexture(), RenderQueue::Opaque};
  // Slots and lanes must match what kTileFragment reads: slot 0 is the empty colour, slot 1 the
  // fill, slot 2 holds the border in x and the bevel in y. At the default border 0 no point passes
  // the fill test, and at 1 or more every point does; at 0.5 the fill covers local x and z between
  // -0.25 and 0.25. A bevel of 0 skips the rounded rim.
  Shader tile{"Tile", kMeshVertex, kTileFragment,
              {{"_EmptyColor", ShaderPropertyType::Color, glm::vec4(1.0f), 0, 0},
               {"_FillColor", ShaderPropertyType::Color, glm::vec4(1.0f), 1, 0},
               {"_ProgressBorder", ShaderPropertyType::Float, glm::vec4(0.0f), 2, 0},
               {"_Bevel", ShaderPropertyType::Float, glm::vec4(0.0f), 2, 1},
               {"_MainTex", ShaderPropertyType::Texture, glm::vec4(1.0f), 0, 0}},
              RenderQueue::Opaque};
  // Same sources and properties as the transparent variant below; the two differ in name and
  // queue, and so in when they are drawn.
  Shader unlit{"Unlit/Color", kMeshVertex, kUnlitFragment, ColorAndTexture(), RenderQueue::Opaque};
  Shader unlitTransparent{"Unlit/Transparent", kMeshVertex, kUnlitFragment, ColorAndTexture(),
                          RenderQueue::Transparent};
};

// Built on first use and kept until the program exits, so pointers into it can be held without
// owning them. The fragment strings above are start-up objects themselves, so the first call
// belongs after static initialisation.
const BuiltIns& Shaders() {
  static const BuiltIns shaders;
  return shaders;
}

// Counts up from 1. The counter has no lock, so shaders are to be constructed on one thread at a
// time.
uint32_t NextShaderId() {
  static uint32_t next = 1;
  return next++;
}

}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource,
               std::vector<ShaderProperty> properties, RenderQueue queue)
    : _name(std::move(name)),
      _vertexSource(std::move(vertexSource)),
      _fragmentSource(std::move(fragmentSource)),
      _properties(std::move(properties)),
      _queue(queue),
      _id(NextShaderId()) {
  // A colour fills its slot's four lanes, a float one of them; where two share a lane the
  // later one wins (see Material's packing).
  _ownsLanes.assign(_properties.size(), false);
  // Compares each property with the ones after it, since only a later one can overwrite its lanes.
  for (size_t i = 0; i < _properties.size(); ++i) {
    const ShaderProperty& p = _properties[i];
    // Textures take no lane, so their entry stays false.
    if (p.type == ShaderPropertyType::Texture) continue;
    bool owns = true;
    for (size_t j = i + 1; j < _properties.size() && owns; ++j) {
      const ShaderProperty& later = _properties[j];
      if (later.type == ShaderPropertyType::Texture || later.slot != p.slot) continue;
      // Two properties in one slot leave each other alone only if both are floats in different
      // lanes. Tile's _ProgressBorder (slot 2, lane 0) and _Bevel (slot 2, lane 1) therefore both
      // own theirs. A colour in slot 0 followed by a float in slot 0 would lose ownership, while
      // the float would keep it.
      owns = later.type != ShaderPropertyType::Color && p.type != ShaderPropertyType::Color &&
             later.component != p.component;
    }
    _ownsLanes[i] = owns;
  }
}

// The match is exact, including case. The caller gets a pointer to a shared definition and must
// not delete it.
const Shader* Shader::Find(std::string_view name) {
  const BuiltIns& s = Shaders();
  for (const Shader* shader : {&s.lit, &s.tile, &s.unlit, &s.unlitTransparent}) {
    if (shader->name() == name) return shader;
  }
  // The precision argument is needed because a string_view need not end in a zero byte.
  std::fprintf(stderr, "no shader named '%.*s' (built-ins: Lit, Tile, Unlit/Color, Unlit/Transparent)\n",
               static_cast<int>(name.size()), name.data());
  return nullptr;
}

// The pointer leads into this shader's own property list, so it is good for as long as the shader
// is.
const ShaderProperty* Shader::FindProperty(std::string_view propertyName) const {
  const int i = PropertyIndex(propertyName);
  return i < 0 ? nullptr : &_properties[static_cast<size_t>(i)];
}

// A linear search; if two properties had the same name, the first would be found.
int Shader::PropertyIndex(std::string_view propertyName) const {
  for (size_t i = 0; i < _properties.size(); ++i) {
    if (_properties[i].name == propertyName) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine
