// The OpenGL 3.3 / GLES 3.0 renderer: draws a scene into its own frame
// buffer, then the window copies it to the screen (present) or a headless
// run reads it back (screenshot).
//
// Per frame: every enabled Camera in ascending depth; for each, the sun's
// shadow map, opaque meshes in instanced batches (one draw per mesh, shader
// and texture), opaque lines, translucent meshes far to near, translucent
// lines, particles; then the interface overlay (overlayBuilder()) over
// everything. Below render scale 1 the cameras draw into a smaller frame
// buffer of their own, stretched over the frame with linear filtering before
// the overlay is drawn at full resolution. Meshes are culled against the camera's view and its
// cullingMask. Create it with the GL context current; it must be destroyed
// while that context is still current.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/DrawList2D.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/Picture.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/gl/GlMeshCache.h"
#include "platform/render/gl/GlOverlay.h"
#include "platform/render/gl/GlShaders.h"
#include "platform/render/gl/GlShadowMap.h"
#include "platform/render/gl/GlTextures.h"

namespace sl {
class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
}  // namespace sl

namespace sl::gl {

struct RendererSettings {
    // Multisampling: 0 or 1 off; -1 chooses 4 on a GPU and off on a software
    // rasteriser (llvmpipe), where it would cost a third of the frame.
    int samples = -1;
    int shadowMapSize = 1024;   // texels per side at most; the map is as large as the view needs
    float shadowTexelsPerUnit = 16.0f;
    // Draw straight into frame buffer 0 (a window's) instead of a frame buffer
    // of our own that present() then copies: one full-screen copy less per
    // frame, which a software rasteriser feels. Without multisampling only.
    bool drawToWindow = false;
};

class GlRenderer : public FrameRenderer {
public:
    // nullptr with `error` set when the shaders or frame buffers cannot be made.
    static std::unique_ptr<GlRenderer> create(int width, int height, RendererSettings settings, std::string& error);
    ~GlRenderer() override;

    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    void draw(Scene& scene) override;
    bool screenshot(const std::string& pngPath) override;
    long drawCalls() const override { return lastDrawCalls_; }

    // The last frame as a picture (pixel (0, 0) bottom-left).
    Picture capture();
    // Copies the last frame into frame buffer `target` of that size (the window's, 0).
    void present(GLuint target, int targetWidth, int targetHeight);

    MeshCache& meshes() { return meshes_; }

    // The share of the frame's width and height the cameras draw at, in
    // [kMinRenderScale, 1] (clamped): a software rasteriser's fill cost goes
    // with its square. The interface overlay is always drawn at full size,
    // and screen coordinates (Screen, Camera's projections, touches) stay
    // those of the full frame. At 1 (the default) the cameras draw straight
    // into the frame, as they always have.
    static constexpr float kMinRenderScale = 0.5f;
    void setRenderScale(float scale);
    float renderScale() const { return renderScale_; }

private:
    struct Instance {
        Mat4 model;
        Color tint;
        Vec4 flags;
        glm::mat3 normal;
        static Instance of(const Mat4& model, Color tint, float receiveShadows);
    };
    struct Drawable {
        MeshRenderer* renderer;
        GpuMesh* gpu;
        GpuMesh* coarseGpu;  // what a camera draws when the mesh is a few pixels across
        float roundRadius;   // world radius of the round shape's curves: 0.5 x its largest scale
        GpuMesh* shadowGpu;  // what the shadow map draws: the same mesh, or a coarser one
        const Material* material;
        Mat4 model;
        Color color;
        Vec3 centre;
        float radius;
        float low, high;  // world heights of the bounding box
        int layer;
        bool silhouette;  // shows through what hides it (MeshRenderer::silhouette)
    };
    struct LineItem {
        std::vector<Vec3> points;
        float width;
        Color color;
        int layer;
    };

    GlRenderer() = default;
    bool direct() const { return settings_.drawToWindow && settings_.samples <= 1; }
    GLuint drawTarget() const { return settings_.samples > 1 ? msFbo_ : direct() ? 0 : fbo_; }
    GLuint resolvedTarget() const { return direct() ? 0 : fbo_; }
    bool makeTargets(std::string& error);
    void releaseTargets();
    // The cameras' frame buffer at the render scale, made or resized as needed.
    bool makeViewTarget();
    void releaseViewTarget();
    void gather(Scene& scene);
    void drawCamera(Camera& camera);
    void renderShadows(const Mat4& lightViewProj);
    // The sun's map for `camera`'s view, drawn when something in view receives a shadow.
    void prepareShadows(const Camera& camera, float aspect, float receiversLow, float receiversHigh);
    // `instanceBase`: where the queue's instances begin in the bound buffer.
    void drawQueue(const RenderQueue& queue, const Program* forcedProgram, size_t firstBatch, size_t endBatch,
                   size_t instanceBase = 0);
    void drawDynamic(GpuMesh& gpu, const Mesh& mesh, bool round);
    // The lights' uniforms, worked out once per camera for every program.
    struct FrameLights {
        Vec3 directions[4]{}, colors[4]{};
        int count = 0;
        Color ambient{0.8f, 0.8f, 0.85f, 1};  // without a light
        float shadowStrength = 0.0f;
    };
    FrameLights frameLights() const;
    void setFrameUniforms(const Program& p, const Mat4& viewProj, const FrameLights& lights);
    void drawOverlay(Scene& scene);
    void bindInstances(const std::vector<Instance>& instances);
    void pointInstances(size_t first);

    RendererSettings settings_;
    int width_ = 0, height_ = 0;
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;  // multisampled target (when samples > 1)
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;        // resolved target
    float renderScale_ = 1.0f;
    GLuint viewFbo_ = 0, viewColor_ = 0, viewDepth_ = 0;  // the cameras' target below scale 1
    int viewTargetWidth_ = 0, viewTargetHeight_ = 0;
    // Where and at what size this frame's cameras draw.
    GLuint viewTarget_ = 0;
    int viewWidth_ = 0, viewHeight_ = 0;
    Programs programs_;
    MeshCache meshes_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<ShadowMap> shadow_;
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    std::unique_ptr<Overlay> overlayDrawer_;

    // Per frame.
    std::vector<Drawable> drawables_;
    std::vector<Light*> lights_;
    std::vector<Camera*> cameras_;
    std::vector<LineItem> lines_;  // the first lineCount_ are this frame's; the rest keep their buffers
    size_t lineCount_ = 0;
    std::vector<ParticleSystem*> particles_;
    RenderQueue queue_, shadowQueue_;
    RenderQueue silhouetteQueue_;  // this camera's renderers that show through what hides them
    std::vector<Instance> instances_;
    Mesh lineMesh_, lineScratch_, particleMesh_;
    GpuMesh lineGpu_, particleGpu_;
    DrawList2D overlay_;
    Mat4 lightViewProj_{1};
    bool shadowOn_ = false;
    long drawCallsThisFrame_ = 0, lastDrawCalls_ = 0;
    long frames_ = 0;
};

}  // namespace sl::gl
