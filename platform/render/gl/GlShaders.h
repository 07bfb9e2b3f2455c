// The renderer's GLSL programs. Sources are written in the GLSL ES 3.00
// subset; only the first line differs between desktop GL 3.3 core
// ("#version 330 core") and GLES 3.0 ("#version 300 es" plus precisions).
//
// Vertex attribute locations shared by every mesh program:
//   0 position, 1 normal, 2 uv, 3 vertex colour,
//   4-7 instance model matrix, 8 instance colour, 9 instance flags (x: receives shadows),
//   10-12 instance normal matrix (computed once per object on the CPU, not per vertex)
#pragma once

#include <string>

#include <epoxy/gl.h>

namespace sl::gl {

enum Attribute : GLuint {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kColor = 3,
    kModel = 4,
    kTint = 8,
    kFlags = 9,
    kNormalMatrix = 10,
    k2dPosition = 0,
    k2dUv = 1,
    k2dColor = 2,
};

struct Program {
    GLuint id = 0;
    GLint viewProj = -1, lightViewProj = -1, lightDir = -1, lightColor = -1, lightCount = -1, ambient = -1,
          shadowMap = -1, shadowStrength = -1, texture = -1, screen = -1;
};

// Mesh programs come in variants rather than switching on uniforms: with or
// without a texture, and for lit ones with or without the sun's shadow.
struct Programs {
    Program lit[4];    // by litIndex()
    Program unlit[2];  // [textured]
    Program particles;  // unlit, each quad a soft round dot
    Program depth, overlay;

    static int litIndex(bool textured, bool shadowed) { return (textured ? 2 : 0) + (shadowed ? 1 : 0); }
    template <class F> void forEach(F&& f) {
        for (Program& p : lit) f(p);
        for (Program& p : unlit) f(p);
        f(particles);
        f(depth);
        f(overlay);
    }
};

// True when the context is OpenGL ES (the version line changes accordingly).
bool isGles();
// Compiles and links every program; false with `error` set on failure.
bool buildPrograms(Programs& out, std::string& error);
void destroyPrograms(Programs& p);

}  // namespace sl::gl
