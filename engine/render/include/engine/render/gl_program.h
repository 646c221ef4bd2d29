// GLProgram: a linked vertex + fragment shader pair, compiled for the current context's GLSL
// dialect (desktop 3.3 core or GLES 3.0), with its uniform locations looked up once.
#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class GLProgram {
 public:
  // Sources without a #version line. Throws std::runtime_error with the compiler's log.
  GLProgram(const std::string& vertexBody, const std::string& fragmentBody);
  ~GLProgram();
  GLProgram(const GLProgram&) = delete;
  GLProgram& operator=(const GLProgram&) = delete;

  void Use() const;
  int Uniform(const char* name);
  unsigned Id() const { return id_; }

 private:
  unsigned id_ = 0;
  std::unordered_map<std::string, int> uniforms_;
};

}  // namespace engine
