#include "engine/render/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"

namespace engine {

namespace {

// Only the position and the instance matrix matter for depth.
constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uViewProj;
void main() {
  gl_Position = uViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";
constexpr const char* kDepthFragment = R"(
void main() {}
)";

// Clip space (-1..1) to texture space (0..1).
const glm::mat4 kClipToTexture = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));

}  // namespace

void ShadowMap::Create(std::string prefix) { _prefix = std::move(prefix); }

void ShadowMap::Destroy() {
  _depth.Free();
  if (_fbo) glDeleteFramebuffers(1, &_fbo);
  if (_texture) glDeleteTextures(1, &_texture);
  _fbo = _texture = 0;
  _size = 0;
  _broken = false;
  _drawn = false;
  _drawnCasters.clear();
}

bool ShadowMap::Ensure(int size) {
  if (_broken) return false;
  if (!_depth.id && !_depth.failed) _depth = GlProgram::Build(_prefix, kDepthVertex, kDepthFragment, "the shadow depth shader");
  if (_depth.failed) return false;
  if (_fbo && _size == size) return true;
  _drawn = false;
  if (!_fbo) {
    glGenFramebuffers(1, &_fbo);
    glGenTextures(1, &_texture);
  }
  _size = size;
  glBindTexture(GL_TEXTURE_2D, _texture);
  // 16 bits are plenty over the casters' depth range and halve what every tap reads.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  // Compare in the sampler, filtered: the hardware's 2x2 blend of comparisons softens edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    std::fprintf(stderr, "no shadows: this context cannot draw into a depth texture\n");
    _broken = true;
    return false;
  }
  return true;
}

bool ShadowMap::SameAsDrawn(const MeshBatch& batch, glm::vec3 lightTravel, int size) {
  _casters.clear();
  for (const DrawItem& it : batch.casters()) {
    _casters.push_back({it.mesh->id(), it.mesh->version(), it.sub.firstIndex, it.sub.indexCount,
                        it.transform->localToWorldMatrix()});
  }
  return _drawn && size == _size && lightTravel == _drawnTravel && _casters == _drawnCasters;
}

int ShadowMap::Render(MeshBatch& batch, glm::vec3 lightTravel, int size, FrameLighting& lighting) {
  lighting.shadowTexture = 0;
  const auto& casters = batch.casters();
  if (casters.empty() || size <= 0 || !Ensure(size)) return 0;
  // Most frames move nothing that casts (a menu, a board at rest): the map still holds.
  if (SameAsDrawn(batch, lightTravel, size)) {
    lighting.shadowMatrix = _drawnMatrix;
    lighting.shadowTexture = _texture;
    return 0;
  }

  // The light's view: looking along its travel, any up not parallel to it.
  const glm::vec3 up = std::abs(lightTravel.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), lightTravel, up);
  // Fit around the casters' bounding spheres, in the light's view.
  glm::vec3 lo(std::numeric_limits<float>::max());
  glm::vec3 hi(-std::numeric_limits<float>::max());
  for (const DrawItem& it : casters) {
    const glm::mat4& m = it.transform->localToWorldMatrix();
    const glm::vec3 e = it.mesh->boundsExtents();
    const float scale = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    const float r = glm::length(e) * scale;
    const glm::vec3 c = glm::vec3(view * m * glm::vec4(it.mesh->boundsCenter(), 1.0f));
    lo = glm::min(lo, c - r);
    hi = glm::max(hi, c + r);
  }
  // Receivers lie beyond the casters along the light: leave depth room behind them.
  hi.z += (hi.z - lo.z) + 1.0f;
  lo.z -= 1.0f;
  const glm::mat4 proj = glm::orthoLH_NO(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z);

  FrameLighting depthPass;
  depthPass.viewProj = proj * view;
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glViewport(0, 0, size, size);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearDepthf(1.0f);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // Back faces into the map: a lit surface never compares against itself (no acne).
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.0f, 2.0f);
  const int calls = batch.Draw(casters, 0xffffffffu, depthPass, &_depth);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);

  lighting.shadowMatrix = kClipToTexture * depthPass.viewProj;
  lighting.shadowTexture = _texture;
  _drawn = true;
  _drawnCasters.swap(_casters);
  _drawnTravel = lightTravel;
  _drawnMatrix = lighting.shadowMatrix;
  ++_redraws;
  return calls;
}

}  // namespace engine
