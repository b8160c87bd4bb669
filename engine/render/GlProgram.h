// A linked GLSL program and the uniform slots the renderer fills. Sources carry no
// #version line: the prefix adds "330 core" or "300 es", so one source serves both.
#pragma once

#include <string>

#include <epoxy/gl.h>

namespace engine {

struct GlProgram {
  GLuint id = 0;
  GLint viewProj = -1, lightDir = -1, lightColor = -1, ambient = -1, mainTex = -1;
  GLint shadowMap = -1, shadowMatrix = -1, shadowStrength = -1;
  bool failed = false;  ///< tried and did not build: callers skip what it would draw

  /// Compiles and links; on failure the program is marked failed and the log is printed
  /// once, naming `what`.
  static GlProgram Build(const std::string& prefix, const std::string& vertex, const std::string& fragment,
                         const char* what);
  void Free();
};

}  // namespace engine
