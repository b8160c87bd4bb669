/*
 * Turns a vertex and a fragment source into a linked GL program and looks up its uniform slots by
 * name. Build passes both sources and the shared prefix to LinkProgram, which compiles each stage
 * through CompileStage. A program or shader name of 0 travels back up as failure, with the
 * driver's text in `log`. A GL context must be current throughout.
 */
#include "engine/render/GlProgram.h"

#include <cstdio>

namespace engine {

namespace {

GLuint CompileStage(GLenum stage, const std::string& source, std::string& log) {
  const GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // GL ends what it writes with a null, so a log longer than 2047 characters arrives cut short.
    char buf[2048] = {};
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    log = buf;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint LinkProgram(const std::string& prefix, const std::string& vs, const std::string& fs, std::string& log) {
  const GLuint v = CompileStage(GL_VERTEX_SHADER, prefix + vs, log);
  if (!v) return 0;
  const GLuint f = CompileStage(GL_FRAGMENT_SHADER, prefix + fs, log);
  // The vertex stage already compiled, so it has to be deleted here or it would leak.
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Deleting an attached shader just flags it: GL keeps it until the program itself is deleted.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048] = {};
    glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
    log = buf;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace

GlProgram GlProgram::Build(const std::string& prefix, const std::string& vertex, const std::string& fragment,
                           const char* what) {
  std::string log;
  const GLuint id = LinkProgram(prefix, vertex, fragment, log);
  GlProgram p;
  if (!id) {
    p.failed = true;
    std::fprintf(stderr, "%s failed to build and is skipped: %s\n", what, log.c_str());
    return p;
  }
  p.id = id;
  // A name the linked program does not use gives -1, and glUniform calls ignore that location.
  p.viewProj = glGetUniformLocation(id, "uViewProj");
  p.lightDir = glGetUniformLocation(id, "uLightDir");
  p.lightColor = glGetUniformLocation(id, "uLightColor");
  p.ambient = glGetUniformLocation(id, "uAmbient");
  p.mainTex = glGetUniformLocation(id, "_MainTex");
  p.shadowMap = glGetUniformLocation(id, "uShadowMap");
  p.shadowMatrix = glGetUniformLocation(id, "uShadowMatrix");
  p.shadowStrength = glGetUniformLocation(id, "uShadowStrength");
  return p;
}

// Resetting to defaults also clears `failed` and puts the slots back to -1; a second call does
// nothing.
void GlProgram::Free() {
  if (id) glDeleteProgram(id);
  *this = {};
}

}  // namespace engine
