/*
 * Compiles a vertex and a fragment body behind a header that suits the current context, links them
 * with fixed attribute slots and caches uniform locations. A failure throws with the driver's log
 * after deleting the GL objects made so far, so a constructed program is a linked one. A GL
 * context must be current throughout.
 */
#include "engine/render/gl_program.h"

#include <epoxy/gl.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

namespace {
// The GLSL header that matches the current context (#version and precision lines): asked of the
// context, so that shaders compiled anywhere pick its dialect.
const char* GlslHeader() {
  const GLubyte* v = glGetString(GL_VERSION);
  const bool gles = v && std::string(reinterpret_cast<const char*>(v)).find("OpenGL ES") != std::string::npos;
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
              : "#version 330 core\n";
}

GLuint Compile(GLenum kind, const std::string& body) {
  // GLSL wants #version ahead of everything but comments and blanks, so a body must not bring its
  // own.
  std::string src = std::string(GlslHeader()) + body;
  GLuint s = glCreateShader(kind);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    glDeleteShader(s);
    throw std::runtime_error(std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                             " shader does not compile: " + log.data());
  }
  return s;
}
}  // namespace

GLProgram::GLProgram(const std::string& vertexBody, const std::string& fragmentBody) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody);
  GLuint fs = 0;
  try {
    fs = Compile(GL_FRAGMENT_SHADER, fragmentBody);
  } catch (...) {
    // No destructor runs when a constructor throws, so the vertex shader is released here.
    glDeleteShader(vs);
    throw;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  // Slots take effect at the next link, so they are bound before it; 0 to 2 match the attribute
  // pointers GpuMesh sets.
  glBindAttribLocation(id_, 0, "aPosition");
  glBindAttribLocation(id_, 1, "aNormal");
  glBindAttribLocation(id_, 2, "aUv");
  glBindAttribLocation(id_, 3, "aColor");
  glLinkProgram(id_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    glDeleteProgram(id_);
    throw std::runtime_error(std::string("shader program does not link: ") + log);
  }
}

GLProgram::~GLProgram() {
  if (id_) glDeleteProgram(id_);
}

void GLProgram::Use() const { glUseProgram(id_); }

int GLProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  int loc = glGetUniformLocation(id_, name);
  // A name the program does not use gives -1, which is kept too; glUniform calls ignore that
  // location.
  uniforms_.emplace(name, loc);
  return loc;
}

}  // namespace engine
