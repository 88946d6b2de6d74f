#pragma once
// A linked GLSL program. Compile and link errors throw with the shader's log, at start-up only.
#include <epoxy/gl.h>

#include <string>

namespace desktop {

class GlProgram {
public:
    GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return program_; }
    // -1 when the program has no such uniform (the driver may drop unused ones).
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

}  // namespace desktop
