#include "platform/render/gl/GlShaders.h"

#include <vector>

namespace sl::gl {

namespace {

// The vertex inputs (GlMeshCache) and instance inputs (GlRenderer) every mesh
// shader reads, at the locations they are bound to; put in front of each mesh
// vertex shader.
const char* kMeshInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;
layout(location = 9) in vec4 aFlags;
layout(location = 10) in vec3 aNormal0;
layout(location = 11) in vec3 aNormal1;
layout(location = 12) in vec3 aNormal2;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
)";

const char* kMeshVertex = R"(
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
out float vReceive;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vUv = aUv;
    vColor = aColor * aTint;
    vShadow = uLightViewProj * world;
    vReceive = aFlags.x;
    gl_Position = uViewProj * world;
}
)";

// Lit meshes are lit per vertex: their faces are flat (boxes, merged level
// geometry), where that gives the same light as per pixel, and a software
// rasteriser spends most of a frame on its pixels, each of which interpolates
// every value passed on. So the vertex does all it can: the colour is
// multiplied into the light, and the sun's share that its shadow can take away
// (none on a face turned from it, or on a mesh that receives no shadows) is
// kept apart. Back faces are culled, so every face drawn faces the camera.
const char* kLitVertex = R"(
uniform vec3 uLightDir[4];
uniform vec3 uLightColor[4];
uniform int uLightCount;
uniform vec3 uAmbient;
uniform float uShadowStrength;
out vec2 vUv;
out vec3 vLit;     // colour times the light no shadow takes away
out vec3 vShaded;  // colour times the sun's light that its shadow takes away
out float vAlpha;
out vec3 vShadow;  // in the shadow map: texture coordinates and the biased depth
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
    // Sky above, warm ground bounce below: shapes stay readable in the shade.
    vec3 light = uAmbient * mix(0.75, 1.1, n.y * 0.5 + 0.5);
    vec3 sun = vec3(0.0);
    float ndl = 0.0;
    if (uLightCount > 0) {
        ndl = max(dot(n, -uLightDir[0]), 0.0);
        sun = uLightColor[0] * ndl;
    }
    for (int i = 1; i < 4; ++i) {
        if (i >= uLightCount) break;
        light += uLightColor[i] * max(dot(n, -uLightDir[i]), 0.0);
    }
    float strength = aFlags.x > 0.5 ? uShadowStrength : 0.0;
    vec4 color = aColor * aTint;
    vLit = color.rgb * (light + sun * (1.0 - strength));
    vShaded = color.rgb * sun * strength;
    vAlpha = color.a;
    vec4 s = uLightViewProj * world;
    vShadow = s.xyz / s.w * 0.5 + 0.5;
    vShadow.z -= mix(0.0025, 0.0006, ndl);
    vUv = aUv;
    gl_Position = uViewProj * world;
}
)";

// TEXTURED and SHADOWED are defined per program (see buildPrograms): a software
// rasteriser runs both sides of a branch on every pixel and only masks the
// result, so a texture read behind an `if` costs as much as one always made.
const char* kLitFragment = R"(
in vec2 vUv;
in vec3 vLit;
in vec3 vShaded;
in float vAlpha;
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;

void main() {
    float visible = 1.0;
#if SHADOWED
    // One filtered 2 x 2 comparison: an edge about two texels soft. Outside
    // the map nothing is shadowed.
    vec3 p = vShadow;
    if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) visible = texture(uShadowMap, p);
#endif
    vec4 c = vec4(vLit + vShaded * visible, vAlpha);
#if TEXTURED
    c *= texture(uTexture, vUv);
#endif
    fragColor = c;
}
)";

// TEXTURED and ROUND are defined per program, as for the lit ones.
const char* kUnlitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
in float vReceive;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = vColor;
#if TEXTURED
    c *= texture(uTexture, vUv);
#endif
#if ROUND
    // Particles: a soft round dot on each quad.
    c.a *= 1.0 - smoothstep(0.55, 1.0, length(vUv * 2.0 - 1.0));
#endif
    fragColor = c;
}
)";

const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * aModel * vec4(aPosition, 1.0); }
)";

const char* kDepthFragment = R"(
void main() {}
)";

const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

std::string header() {
    return isGles() ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
                    : "#version 330 core\n";
}

GLuint compile(GLenum type, const char* body, std::string& error, const char* inputs, const std::string& defines) {
    std::string src = header() + defines + inputs + body;
    const char* p = src.c_str();
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(size_t(std::max(len, 1)));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// `defines` are "#define NAME VALUE" lines for the fragment shader.
bool link(Program& prog, const char* vs, const char* fs, std::string& error, const char* vsInputs = "",
          const std::string& defines = "") {
    GLuint v = compile(GL_VERTEX_SHADER, vs, error, vsInputs, "");
    if (!v) return false;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, error, "", defines);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, v);
    glAttachShader(id, f);
    glLinkProgram(id);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(id);
        return false;
    }
    prog.id = id;
    auto u = [id](const char* n) { return glGetUniformLocation(id, n); };
    prog.viewProj = u("uViewProj");
    prog.lightViewProj = u("uLightViewProj");
    prog.lightDir = u("uLightDir");
    prog.lightColor = u("uLightColor");
    prog.lightCount = u("uLightCount");
    prog.ambient = u("uAmbient");
    prog.shadowMap = u("uShadowMap");
    prog.shadowStrength = u("uShadowStrength");
    prog.texture = u("uTexture");
    prog.screen = u("uScreen");
    glUseProgram(id);
    if (prog.texture >= 0) glUniform1i(prog.texture, 0);
    if (prog.shadowMap >= 0) glUniform1i(prog.shadowMap, 1);
    glUseProgram(0);
    return true;
}

// "#define NAME 1" or "... 0" for each flag, to put in front of a shader.
std::string defines(std::initializer_list<std::pair<const char*, bool>> flags) {
    std::string out;
    for (const auto& [name, on] : flags) out += std::string("#define ") + name + (on ? " 1\n" : " 0\n");
    return out;
}

}  // namespace

bool isGles() { return !epoxy_is_desktop_gl(); }

bool buildPrograms(Programs& out, std::string& error) {
    for (bool textured : {false, true}) {
        for (bool shadowed : {false, true})
            if (!link(out.lit[Programs::litIndex(textured, shadowed)], kLitVertex, kLitFragment, error, kMeshInputs,
                      defines({{"TEXTURED", textured}, {"SHADOWED", shadowed}})))
                return false;
        if (!link(out.unlit[textured ? 1 : 0], kMeshVertex, kUnlitFragment, error, kMeshInputs,
                  defines({{"TEXTURED", textured}, {"ROUND", false}})))
            return false;
    }
    return link(out.particles, kMeshVertex, kUnlitFragment, error, kMeshInputs,
                defines({{"TEXTURED", false}, {"ROUND", true}})) &&
           link(out.depth, kDepthVertex, kDepthFragment, error) &&
           link(out.overlay, kOverlayVertex, kOverlayFragment, error);
}

void destroyPrograms(Programs& p) {
    p.forEach([](Program& q) {
        if (q.id) glDeleteProgram(q.id);
        q = Program{};
    });
}

}  // namespace sl::gl
