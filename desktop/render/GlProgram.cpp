/*
 * Builds a GL program from two shader sources in the constructor, which either leaves a linked
 * program or throws with the driver's log after releasing what it created. A GL context must be
 * current for construction and destruction.
 */
#include "desktop/render/GlProgram.h"

#include <stdexcept>
#include <vector>

namespace desktop {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length includes the closing null and is 0 when there is no log; one zeroed character
    // then still reads as an empty string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint Compile(const std::string& name, GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    // The log belongs to the shader, so it is copied out before the delete.
    const std::string log = InfoLog(shader, false);
    glDeleteShader(shader);
    throw std::runtime_error("shader \"" + name + "\" (" + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                             ") does not compile: " + log);
}

}  // namespace

GlProgram::GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the vertex shader is released
        // by hand.
        glDeleteShader(vertex);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion and go with the program, so this covers both
    // link outcomes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return;
    const std::string log = InfoLog(program_, true);
    glDeleteProgram(program_);
    program_ = 0;
    throw std::runtime_error("shader program \"" + name + "\" does not link: " + log);
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

}  // namespace desktop
