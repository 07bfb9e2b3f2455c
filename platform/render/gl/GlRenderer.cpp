/*
 * Draws a scene with OpenGL, one frame per call to draw. It walks the scene once into per-frame
 * lists of drawables, lines, lights, cameras and particle systems, then lets each camera, lowest
 * depth first, cull those lists, render a shadow map for what it sees and draw its picture. The
 * interface layer goes on top at full size, and multisampled frames are resolved last, so capture
 * and present read the finished frame. The passes share one instance buffer, filled anew for each
 * pass, and batches address it by offset. Frame buffer, viewport, depth mask and blending are
 * shared GL state, so the order of the steps matters.
 */
#include "platform/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/ShadowFit.h"
#include "platform/scene/Scene.h"
#include "platform/ui/WorldProjection.h"

namespace sl::gl {

namespace {
// Round shapes (sphere, capsule, cylinder) whose curves have a radius of less
// than this many pixels on screen draw their eight-sided copy: its outline
// strays from the round one by under 8 % of that radius, about half a pixel.
constexpr float kCoarseBelowPixels = 8.0f;
// The flat colour in which a renderer that shows through is drawn where
// something hides it: a light blue that stands out on floors and walls alike.
constexpr Color kSilhouette{0.36f, 0.72f, 1.0f, 1.0f};

// A point p lies on the inner side when dot(n, p) + d >= 0. With n of unit length that sum is the
// distance to the plane.
struct Plane {
    Vec3 n;
    float d;
};

// The six planes of a view-projection matrix, normals pointing inside.
void frustumPlanes(const Mat4& m, Plane out[6]) {
    // A clip-space point is inside when -w <= x <= w, and likewise for y and z. That gives w + x
    // >= 0 and w - x >= 0, so each plane is the matrix's last row plus or minus another row. The
    // transpose makes rows reachable as t[i].
    Mat4 t = glm::transpose(m);
    Vec4 rows[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (int i = 0; i < 6; ++i) {
        // Without this division the plane sums would not be in world units, and sphereVisible
        // could not compare them with a radius.
        float len = glm::length(Vec3(rows[i]));
        out[i] = {Vec3(rows[i]) / len, rows[i].w / len};
    }
}

// Rejects a sphere only when it lies wholly outside one plane: with r = 2, a signed distance of -3
// fails and -1 passes. A sphere just past a corner of the volume may still pass, which costs a
// draw but never drops something visible.
bool sphereVisible(const Plane planes[6], const Vec3& c, float r) {
    for (int i = 0; i < 6; ++i)
        if (glm::dot(planes[i].n, c) + planes[i].d < -r) return false;
    return true;
}

// The columns' lengths are the scales along the axes. Taking the largest keeps a bounding sphere
// big enough under uneven scale: scales of 1, 3 and 2 turn a radius of 0.5 into 1.5.
float maxScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

// A mask of -1 lets through any layer number, even one outside 0 to 31. Otherwise the range check
// comes before the shift, which is undefined for such numbers. A mask of 5 admits layers 0 and 2.
bool inMask(int mask, int layer) { return mask == -1 || (layer >= 0 && layer < 32 && (mask & (1 << layer))); }

// Unlit materials ignore `shadowed`; any other shader value takes a lit program.
const Program& programFor(const Programs& p, Material::Shader s, bool textured, bool shadowed) {
    return s == Material::Shader::Unlit ? p.unlit[textured ? 1 : 0] : p.lit[Programs::litIndex(textured, shadowed)];
}

// In-world texts (the level's enemy counter) are placed through the main camera.
std::optional<ui::ScreenPoint> projectThroughMainCamera(const Vec3& world) {
    const Camera* cam = Camera::main();
    // Nothing is placed without a main camera, or for a point at or before its near plane, where
    // the projection would be meaningless.
    if (!cam) return std::nullopt;
    const Vec3 s = cam->worldToScreenPoint(world);
    if (s.z <= cam->nearClip) return std::nullopt;
    return ui::ScreenPoint{{s.x, s.y}, cam->pixelsPerUnitAt(s.z), s.z};
}
}  // namespace

// Needs the GL context current. On failure it returns null with `error` set, and the half-built
// renderer's destructor frees what was made so far. The sample count and the size must be settled
// before makeTargets, which allocates by them.
std::unique_ptr<GlRenderer> GlRenderer::create(int width, int height, RendererSettings settings, std::string& error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    // Installed only when no projection is set yet, so one put there earlier stays in force.
    if (!ui::WorldProjection::worldToScreen()) ui::WorldProjection::worldToScreen() = projectThroughMainCamera;
    r->settings_ = settings;
    if (!buildPrograms(r->programs_, error)) return nullptr;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A negative sample count asks for a choice: none on a software rasteriser, where every sample
    // costs processor time, and 4 elsewhere. The driver's maximum caps either case, so -1 on a
    // driver that allows 2 ends as 2.
    if (r->settings_.samples < 0) {
        auto name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        std::string renderer = name ? name : "";
        bool software = renderer.find("llvmpipe") != std::string::npos ||
                        renderer.find("softpipe") != std::string::npos || renderer.find("SwiftShader") != std::string::npos;
        r->settings_.samples = software ? 0 : 4;
    }
    r->settings_.samples = std::min(r->settings_.samples, int(maxSamples));
    r->width_ = std::max(1, width);
    r->height_ = std::max(1, height);
    if (!r->makeTargets(error)) return nullptr;
    r->textures_ = std::make_unique<TextureCache>();
    r->shadow_ = std::make_unique<ShadowMap>(std::max(256, settings.shadowMapSize));
    glGenBuffers(1, &r->instanceVbo_);
    r->overlayDrawer_ = std::make_unique<Overlay>();
    // GL calls raise no error of their own, so this one check covers the setup calls above. It
    // also picks up an error left unread before create was called.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while setting up the renderer";
        return nullptr;
    }
    return r;
}

// The line and particle meshes are released by hand because they are not entries of the mesh
// cache. The GL context must still be current here.
GlRenderer::~GlRenderer() {
    meshes_.release(lineGpu_);
    meshes_.release(particleGpu_);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    overlayDrawer_.reset();
    releaseViewTarget();
    releaseTargets();
    destroyPrograms(programs_);
}

// Builds up to two frame buffers from width_, height_ and the sample count: the resolved frame,
// unless drawing directly, and a multisampled one for more than one sample. On failure the objects
// made so far keep their handles, for releaseTargets to free.
bool GlRenderer::makeTargets(std::string& error) {
    auto renderbuffer = [this](GLenum format, bool multisampled) {
        GLuint id = 0;
        glGenRenderbuffers(1, &id);
        glBindRenderbuffer(GL_RENDERBUFFER, id);
        if (multisampled) glRenderbufferStorageMultisample(GL_RENDERBUFFER, settings_.samples, format, width_, height_);
        else glRenderbufferStorage(GL_RENDERBUFFER, format, width_, height_);
        return id;
    };
    auto complete = [&](const char* what) {
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
        error = std::string("cannot make the ") + what + " frame buffer";
        return false;
    };
    if (!direct()) {
        color_ = renderbuffer(GL_RGBA8, false);
        depth_ = renderbuffer(GL_DEPTH_COMPONENT24, false);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (!complete("frame")) return false;
    }
    if (settings_.samples > 1) {
        msColor_ = renderbuffer(GL_RGBA8, true);
        msDepth_ = renderbuffer(GL_DEPTH_COMPONENT24, true);
        glGenFramebuffers(1, &msFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
        if (!complete("multisampled")) return false;
    }
    // New storage has undefined contents; clearing it makes a capture or present before the first
    // draw show black.
    glBindFramebuffer(GL_FRAMEBUFFER, resolvedTarget());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// Handles are zeroed once deleted and zeros are skipped, so this may run twice in a row or after a
// makeTargets that stopped halfway.
void GlRenderer::releaseTargets() {
    for (GLuint* f : {&fbo_, &msFbo_})
        if (*f) glDeleteFramebuffers(1, f), *f = 0;
    for (GLuint* r : {&color_, &depth_, &msColor_, &msDepth_})
        if (*r) glDeleteRenderbuffers(1, r), *r = 0;
}

// Sides are at least 1, so a 0 by 0 window neither asks for empty storage nor makes drawCamera
// divide by zero for its aspect. The scaled view target is left alone here; makeViewTarget notices
// the new size at the next draw.
void GlRenderer::resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == width_ && height == height_) return;
    releaseTargets();
    width_ = width;
    height_ = height;
    std::string error;
    if (!makeTargets(error)) log::error(error);
}

// Refills the lists that the rest of the frame reads. They hold plain pointers into the scene and
// the mesh cache, so they are good for this frame only.
void GlRenderer::gather(Scene& scene) {
    drawables_.clear();
    lights_.clear();
    cameras_.clear();
    particles_.clear();
    size_t lineCount = 0;
    scene.visitInOrder([&](GameObject& object) {
        GameObject* o = &object;
        if (!o->activeInHierarchy()) return false;
        for (auto& c : o->components()) {
            Component* comp = c.get();
            if (!comp->enabled() || comp->pendingDestroy()) continue;
            if (auto* mr = dynamic_cast<MeshRenderer*>(comp)) {
                const auto& mesh = mr->resolvedMesh();
                // An empty mesh is skipped before the cache sees it, so it causes no upload and no
                // draw.
                if (!mesh || mesh->indices.empty()) continue;
                GpuMesh& gpu = meshes_.get(mesh);
                const auto& coarse = Primitives::coarse(mesh);
                GpuMesh* coarseGpu = coarse == mesh ? &gpu : &meshes_.get(coarse);
                // Shadow casters are picked in order: the renderer's own shadow mesh, else the
                // coarse copy, which is the mesh itself when it has no coarser one.
                GpuMesh* shadowGpu = mr->shadowMesh ? &meshes_.get(mr->shadowMesh) : coarseGpu;
                const Mat4& model = o->transform().localToWorld();
                const float scale = maxScale(model);
                const Vec3 centre(model * Vec4(gpu.center, 1));
                // The box's half height in the world: its axes' y parts.
                const float halfHeight = std::abs(model[0][1]) * gpu.halfExtents.x +
                                         std::abs(model[1][1]) * gpu.halfExtents.y +
                                         std::abs(model[2][1]) * gpu.halfExtents.z;
                // 0.5 * scale is the world radius of a round shape one unit across: scale 2 gives
                // 1. The two heights feed the shadow fit. A box with half extents (1, 2, 1),
                // turned a quarter about z, has half height 1, since only its x axis then points
                // up or down.
                drawables_.push_back({mr, &gpu, coarseGpu, 0.5f * scale, shadowGpu, &mr->resolvedMaterial(), model,
                                      mr->finalColor(), centre, gpu.radius * scale, centre.y - halfHeight,
                                      centre.y + halfHeight, o->layer, mr->silhouette});
            } else if (auto* lr = dynamic_cast<LineRenderer*>(comp)) {
                if (lr->positionCount() < 2) continue;
                // lines_ is never shrunk, so each item's point storage is reused from frame to
                // frame. Only the first lineCount_ items are live: after a frame with 5 lines and
                // one with 3, the last two are stale and must not be read.
                if (lines_.size() <= lineCount) lines_.emplace_back();
                LineItem& item = lines_[lineCount++];
                lr->worldPoints(item.points);
                item.width = lr->width;
                item.color = lr->color;
                item.layer = o->layer;
            } else if (auto* ps = dynamic_cast<ParticleSystem*>(comp)) {
                if (ps->particleCount() > 0) particles_.push_back(ps);
            } else if (auto* cam = dynamic_cast<Camera*>(comp)) {
                cameras_.push_back(cam);
            } else if (auto* light = dynamic_cast<Light*>(comp)) {
                // Four is the size of the light arrays sent to the shaders; later lights in scene
                // order are dropped. The first one also supplies the ambient colour and the
                // shadows.
                if (lights_.size() < 4) lights_.push_back(light);
            }
        }
        return false;
    });
    lineCount_ = lineCount;
    // By depth, scene order among equals; an insertion sort, as there are few
    // cameras and std::stable_sort would ask for a buffer every frame.
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j) std::swap(cameras_[j], cameras_[j - 1]);
}

// Below 1 the smaller target is made lazily by the next draw; at full size it serves no purpose
// and is freed at once.
void GlRenderer::setRenderScale(float scale) {
    renderScale_ = std::clamp(scale, kMinRenderScale, 1.0f);
    if (renderScale_ >= 1.0f) releaseViewTarget();
}

// Makes sure the smaller target matches the present frame size and scale, and keeps it if it
// already does. A 1280 by 720 frame at 0.75 gets 960 by 540.
bool GlRenderer::makeViewTarget() {
    const int w = std::max(1, int(std::lround(float(width_) * renderScale_)));
    const int h = std::max(1, int(std::lround(float(height_) * renderScale_)));
    if (viewFbo_ && w == viewTargetWidth_ && h == viewTargetHeight_) return true;
    releaseViewTarget();
    // Single-sampled: a multisampled buffer cannot be stretched by a blit.
    glGenRenderbuffers(1, &viewColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, viewColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &viewDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, viewDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &viewFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, viewFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, viewColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, viewDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log::error("cannot make the scaled view's frame buffer; drawing at full size");
        releaseViewTarget();
        // Going back to full scale keeps draw from trying, failing and logging again every frame.
        renderScale_ = 1.0f;
        return false;
    }
    viewTargetWidth_ = w;
    viewTargetHeight_ = h;
    return true;
}

void GlRenderer::releaseViewTarget() {
    if (viewFbo_) glDeleteFramebuffers(1, &viewFbo_), viewFbo_ = 0;
    for (GLuint* r : {&viewColor_, &viewDepth_})
        if (*r) glDeleteRenderbuffers(1, r), *r = 0;
    viewTargetWidth_ = viewTargetHeight_ = 0;
}

// gather must come first, as everything after it reads the lists. The view members set below tell
// drawCamera where to draw, because its shadow pass binds another frame buffer and it has to find
// its way back.
void GlRenderer::draw(Scene& scene) {
    drawCallsThisFrame_ = 0;
    gather(scene);
    const bool scaled = renderScale_ < 1.0f && makeViewTarget();
    // The stretched view lands in the resolved frame: a blit may not write
    // into a multisampled one.
    const GLuint target = scaled ? resolvedTarget() : drawTarget();
    viewTarget_ = scaled ? viewFbo_ : target;
    viewWidth_ = scaled ? viewTargetWidth_ : width_;
    viewHeight_ = scaled ? viewTargetHeight_ : height_;
    glBindFramebuffer(GL_FRAMEBUFFER, viewTarget_);
    glViewport(0, 0, viewWidth_, viewHeight_);
    glDepthMask(GL_TRUE);
    // Clearing is otherwise left to the cameras, so without one the last frame would stay in the
    // picture.
    if (cameras_.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* cam : cameras_) drawCamera(*cam);
    // Only colour is stretched to the full frame. The viewport then returns to full size, so the
    // interface is drawn sharp whatever the render scale.
    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, viewFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        glBlitFramebuffer(0, 0, viewWidth_, viewHeight_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, width_, height_);
    }
    drawOverlay(scene);
    // The targets differ only when this frame was drawn multisampled. Such a blit averages the
    // samples and needs source and destination rectangles of equal size.
    if (target != resolvedTarget()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedTarget());
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    textures_->endFrame();
    // Collecting waits until here because the drawables and queues point at cache entries while
    // the frame is drawn.
    if (++frames_ % 120 == 0) meshes_.collect();
    lastDrawCalls_ = drawCallsThisFrame_;
}

// Unused slots keep their defaults; `count` says how many are filled. Ambient colour and shadow
// strength come from the first light alone.
GlRenderer::FrameLights GlRenderer::frameLights() const {
    FrameLights f;
    for (Light* l : lights_) {
        f.directions[f.count] = math::normalized(l->direction());
        f.colors[f.count] = Vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
        ++f.count;
    }
    if (!lights_.empty()) {
        f.ambient = lights_[0]->ambientColor;
        f.shadowStrength = std::clamp(lights_[0]->shadowStrength, 0.0f, 1.0f);
    }
    return f;
}

// A location below 0 means the program has no such uniform; a missing light count ends the work
// early for programs without lighting. lightViewProj_ must already be this camera's, so
// prepareShadows has to run before this.
void GlRenderer::setFrameUniforms(const Program& p, const Mat4& viewProj, const FrameLights& lights) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    if (p.lightViewProj >= 0) glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, &lightViewProj_[0][0]);
    if (p.lightCount < 0) return;
    glUniform3fv(p.lightDir, 4, &lights.directions[0][0]);
    glUniform3fv(p.lightColor, 4, &lights.colors[0][0]);
    glUniform1i(p.lightCount, lights.count);
    glUniform3f(p.ambient, lights.ambient.r, lights.ambient.g, lights.ambient.b);
    glUniform1f(p.shadowStrength, lights.shadowStrength);
}

// Replaces the whole instance buffer, so offsets from an earlier call no longer apply. Capacity
// grows by half again: 100 instances reserve room for 150, and 120 next time still fit. Counting
// at least one instance avoids a buffer of size zero.
void GlRenderer::bindInstances(const std::vector<Instance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    size_t bytes = std::max<size_t>(1, instances.size()) * sizeof(Instance);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = bytes + bytes / 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for the last frame.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    if (!instances.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data());
}

// Normals need the inverse transpose to stay at right angles to a surface that is scaled unevenly.
// The model's upper 3 by 3 part has to be invertible for that.
GlRenderer::Instance GlRenderer::Instance::of(const Mat4& model, Color tint, float receiveShadows) {
    return {model, tint, Vec4(receiveShadows, 0, 0, 0), glm::transpose(glm::inverse(glm::mat3(model)))};
}

// Points the instance attributes of the bound vertex array at instance `first`.
void GlRenderer::pointInstances(size_t first) {
    // Each attribute pointer records the array buffer bound at the time of the call, so the
    // instance buffer must be bound first.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizei stride = sizeof(Instance);
    size_t base = first * sizeof(Instance);
    // A matrix attribute takes one location per column. These offsets start at `base` itself and
    // so rely on the model being the first member of Instance. A divisor of 1 moves on once per
    // instance instead of once per vertex.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(kModel + i);
        glVertexAttribPointer(kModel + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + i * sizeof(Vec4)));
        glVertexAttribDivisor(kModel + i, 1);
    }
    glEnableVertexAttribArray(kTint);
    glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, tint)));
    glVertexAttribDivisor(kTint, 1);
    glEnableVertexAttribArray(kFlags);
    glVertexAttribPointer(kFlags, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, flags)));
    glVertexAttribDivisor(kFlags, 1);
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(kNormalMatrix + i);
        glVertexAttribPointer(kNormalMatrix + i, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, normal) + i * sizeof(Vec3)));
        glVertexAttribDivisor(kNormalMatrix + i, 1);
    }
}

// Draws the batches from firstBatch up to but not including endBatch. A batch counts its instances
// from the start of its queue, and instanceBase says where that queue begins in the buffer: base
// 40 and batch.first 3 start at instance 43. Depth, blend and cull state are the caller's. Unless
// a program is forced, shadowOn_ must already be settled, as it picks the lit variant.
void GlRenderer::drawQueue(const RenderQueue& queue, const Program* forced, size_t firstBatch, size_t endBatch,
                           size_t instanceBase) {
    const Program* current = nullptr;
    for (size_t b = firstBatch; b < endBatch; ++b) {
        const DrawBatch& batch = queue.batches()[b];
        const Program& prog = forced ? *forced : programFor(programs_, batch.shader, batch.texture, shadowOn_);
        if (&prog != current) {
            glUseProgram(prog.id);
            current = &prog;
        }
        if (!forced && batch.texture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, textures_->get(batch.texture));
        }
        // The queue keeps meshes as untyped pointers; the cast holds because renderShadows and
        // drawCamera add nothing but GpuMesh pointers.
        auto* gpu = static_cast<const GpuMesh*>(batch.mesh);
        glBindVertexArray(gpu->vao);
        pointInstances(instanceBase + batch.first);
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(gpu->indexCount), GL_UNSIGNED_INT, nullptr, GLsizei(batch.count));
        ++drawCallsThisFrame_;
    }
    glBindVertexArray(0);
}

// Casters are culled against the light's volume, not the camera's view, so one out of sight can
// still throw a shadow into it. Anything with alpha below 1 casts none.
void GlRenderer::renderShadows(const Mat4& lightViewProj) {
    Plane planes[6];
    frustumPlanes(lightViewProj, planes);
    shadowQueue_.clear();
    for (const Drawable& d : drawables_) {
        if (!d.renderer->castShadows || d.color.a < 1.0f || !sphereVisible(planes, d.centre, d.radius)) continue;
        shadowQueue_.add({d.shadowGpu, Material::Shader::Lit, nullptr, d.model, Color{}, false, 0, d.radius});
    }
    shadowQueue_.finish();
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_->framebuffer());
    glViewport(0, 0, shadow_->size(), shadow_->size());
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Casters are closed solids (boxes, capsules, merged blocks): the map keeps
    // the depth of the faces towards the sun, so the faces away from it need
    // not be drawn. The light's view does not mirror: those wind
    // counter-clockwise.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // Pushes the stored depths slightly away from the light, more on slanted faces, so that lit
    // surfaces do not shadow themselves in stripes. It is switched off at the end, or the camera
    // pass would be shifted too.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    instances_.clear();
    // Depth needs no normals, so the instances are filled directly, which saves the matrix inverse
    // that Instance::of does for each one.
    for (const DrawItem& it : shadowQueue_.ordered()) instances_.push_back({it.model, Color{}, Vec4(0), glm::mat3(1)});
    bindInstances(instances_);
    glUseProgram(programs_.depth.id);
    glUniformMatrix4fv(programs_.depth.lightViewProj, 1, GL_FALSE, &lightViewProj[0][0]);
    drawQueue(shadowQueue_, &programs_.depth, 0, shadowQueue_.batches().size());
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Uploads and draws a mesh built this frame in world space. It must run after drawCamera's
// bindInstances, since it counts on the last instance in the buffer being the identity.
void GlRenderer::drawDynamic(GpuMesh& gpu, const Mesh& mesh, bool round) {
    if (mesh.indices.empty()) return;
    meshes_.upload(mesh, gpu);
    glUseProgram(round ? programs_.particles.id : programs_.unlit[0].id);
    glBindVertexArray(gpu.vao);
    // The identity instance the camera pass appended after the queue's.
    pointInstances(instances_.size() - 1);
    glDrawElements(GL_TRIANGLES, GLsizei(mesh.indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++drawCallsThisFrame_;
}

void GlRenderer::prepareShadows(const Camera& cam, float aspect, float low, float high) {
    Light* sun = lights_.empty() ? nullptr : lights_[0];
    // Reset for every camera, so that each early return below leaves the lit programs without
    // shadows instead of reading a map made for another view.
    shadowOn_ = false;
    if (!sun || !sun->shadows || sun->shadowStrength <= 0) return;
    ShadowDensity density;
    density.texelsPerUnit = settings_.shadowTexelsPerUnit;
    density.maxSize = std::max(density.minSize, settings_.shadowMapSize);
    // With no receiver in view, low is still above high; the fit then reports none and the pass is
    // skipped.
    const ShadowFit fit = fitShadow(viewCorners(cam, aspect, sun->shadowDistance), sun->direction(), low, high, density);
    if (!fit.any) return;
    // The size must be set before renderShadows, which takes its viewport from the map.
    shadow_->resize(fit.size);
    lightViewProj_ = fit.viewProj;
    renderShadows(lightViewProj_);
    shadowOn_ = true;
}

void GlRenderer::drawCamera(Camera& cam) {
    // Taken from the full frame even when the view is drawn smaller, so the rounding of the scaled
    // size does not change the projection.
    float aspect = float(width_) / float(height_);
    Mat4 viewProj = cam.projectionMatrix(aspect) * cam.viewMatrix();
    Vec3 eye = cam.eyePosition();

    // What this camera sees first: the shadow map only needs to cover the
    // heights its visible receivers span.
    Plane planes[6];
    frustumPlanes(viewProj, planes);
    const Vec3 forward = cam.transform().transformDirection({0, 0, 1});
    queue_.clear();
    silhouetteQueue_.clear();
    // An inverted range: the first receiver sets both ends, and if there is none it stays
    // inverted, which prepareShadows passes on as no fit.
    float low = std::numeric_limits<float>::max(), high = -std::numeric_limits<float>::max();
    for (const Drawable& d : drawables_) {
        if (!inMask(cam.cullingMask, d.layer) || !sphereVisible(planes, d.centre, d.radius)) continue;
        const Material& m = *d.material;
        const float distance = glm::length(d.centre - eye);
        const float ahead = glm::dot(d.centre - eye, forward);  // what the camera's scale goes by
        // A round shape of radius 0.5 at 12 pixels per unit is 6 pixels and goes coarse; at 20 per
        // unit it is 10 and stays full. The first test keeps the full mesh for anything the eye is
        // in, close to or past, where the scale is no guide.
        const bool small = ahead > d.radius && d.roundRadius * cam.pixelsPerUnitAt(ahead) < kCoarseBelowPixels;
        GpuMesh* gpu = small ? d.coarseGpu : d.gpu;
        (d.silhouette ? silhouetteQueue_ : queue_)
            .add({gpu, m.shader, m.texture.get(), d.model, d.color, d.renderer->receiveShadows, distance, d.radius});
        if (d.renderer->receiveShadows && m.shader == Material::Shader::Lit) {
            low = std::min(low, d.low);
            high = std::max(high, d.high);
        }
    }
    queue_.finish();
    silhouetteQueue_.finish();
    prepareShadows(cam, aspect, low, high);

    // The shadow pass may have left its own frame buffer and viewport bound, so the view's are set
    // again.
    glBindFramebuffer(GL_FRAMEBUFFER, viewTarget_);
    glViewport(0, 0, viewWidth_, viewHeight_);
    glDepthMask(GL_TRUE);
    // Any other value clears nothing, so this camera draws on over the picture and depth of the
    // one before.
    if (cam.clearFlags == "color") {
        const Color& bg = cam.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam.clearFlags == "depth") {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // The shadow map stays on unit 1 for the whole pass, while drawQueue changes material textures
    // on unit 0.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_->texture());
    const FrameLights lights = frameLights();
    for (const Program& p : programs_.lit) setFrameUniforms(p, viewProj, lights);
    for (const Program& p : programs_.unlit) setFrameUniforms(p, viewProj, lights);
    setFrameUniforms(programs_.particles, viewProj, lights);

    // One buffer holds everything the pass draws, in a fixed order: the queue, the silhouette
    // renderers as they are, the same in flat colour, then one identity. With 40 and 3 items,
    // ownBase is 40, shapeBase 43 and the identity sits at 46.
    instances_.clear();
    for (const DrawItem& it : queue_.ordered())
        instances_.push_back(Instance::of(it.model, it.color, it.receiveShadows ? 1.0f : 0.0f));
    // Renderers that show through: once as they are, once in the flat colour
    // of their shape behind what hides them.
    const size_t ownBase = instances_.size();
    for (const DrawItem& it : silhouetteQueue_.ordered())
        instances_.push_back(Instance::of(it.model, it.color, it.receiveShadows ? 1.0f : 0.0f));
    const size_t shapeBase = instances_.size();
    for (const DrawItem& it : silhouetteQueue_.ordered()) instances_.push_back(Instance::of(it.model, kSilhouette, 0));
    instances_.push_back(Instance::of(Mat4(1), Color{}, 0));  // for lines and particles, built in world space
    bindInstances(instances_);

    // Our view mirrors z (forward is +z), so front faces wind clockwise on screen.
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    // Opaque batches go first and write depth, which the silhouettes, lines and translucent
    // batches after them test against.
    drawQueue(queue_, nullptr, 0, queue_.opaqueBatchCount());
    if (!silhouetteQueue_.batches().empty()) {
        // The shape first, only where the world already drawn lies in front
        // of it and without depth, then the renderers themselves over it
        // wherever they are in sight; so the shape never tints what shows.
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_GREATER);
        // Only opaque batches get a flat shape; translucent renderers that show through are just
        // drawn with the other translucent things below.
        drawQueue(silhouetteQueue_, &programs_.unlit[0], 0, silhouetteQueue_.opaqueBatchCount(), shapeBase);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LEQUAL);
        drawQueue(silhouetteQueue_, nullptr, 0, silhouetteQueue_.opaqueBatchCount(), ownBase);
    }

    // Lines: opaque ones now, translucent ones after the translucent meshes.
    glDisable(GL_CULL_FACE);
    // Joins all matching lines into one mesh for a single draw call. Each ribbon numbers its
    // vertices from 0, so its indices are moved past those already there: after 8 vertices, index
    // 0 becomes 8. Ribbons depend on the eye and are rebuilt for each camera.
    auto buildLines = [&](bool translucent) {
        lineMesh_.clear();
        for (size_t li = 0; li < lineCount_; ++li) {
            const LineItem& l = lines_[li];
            if ((l.color.a < 1.0f) != translucent || !inMask(cam.cullingMask, l.layer)) continue;
            buildRibbon(l.points, l.width, l.color, eye, lineScratch_);
            auto base = std::uint32_t(lineMesh_.vertices.size());
            lineMesh_.vertices.insert(lineMesh_.vertices.end(), lineScratch_.vertices.begin(), lineScratch_.vertices.end());
            lineMesh_.colors.insert(lineMesh_.colors.end(), lineScratch_.colors.begin(), lineScratch_.colors.end());
            lineMesh_.uvs.insert(lineMesh_.uvs.end(), lineScratch_.uvs.begin(), lineScratch_.uvs.end());
            for (auto i : lineScratch_.indices) lineMesh_.indices.push_back(base + i);
        }
    };
    buildLines(false);
    drawDynamic(lineGpu_, lineMesh_, false);

    glEnable(GL_BLEND);
    // Alpha has its own factors so that it adds up as coverage: 0.5 over an empty 0 gives 0.5,
    // where the colour factors would give 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent things are still hidden by what is opaque, but leave no depth of their own, so
    // they do not cut out others drawn after them.
    glDepthMask(GL_FALSE);
    // Back faces stay hidden: a glass box shows one layer, not two.
    glEnable(GL_CULL_FACE);
    drawQueue(queue_, nullptr, queue_.opaqueBatchCount(), queue_.batches().size());
    drawQueue(silhouetteQueue_, nullptr, silhouetteQueue_.opaqueBatchCount(), silhouetteQueue_.batches().size(), ownBase);
    glDisable(GL_CULL_FACE);
    buildLines(true);
    drawDynamic(lineGpu_, lineMesh_, false);

    particleMesh_.clear();
    // Blending needs the far systems first. The order is by each system's position, not by single
    // particles, and has to be redone for each camera's eye.
    std::stable_sort(particles_.begin(), particles_.end(), [&](ParticleSystem* a, ParticleSystem* b) {
        return glm::length(a->transform().position() - eye) > glm::length(b->transform().position() - eye);
    });
    Vec3 right = cam.transform().right(), up = cam.transform().up();
    for (ParticleSystem* ps : particles_)
        if (inMask(cam.cullingMask, ps->gameObject().layer)) ps->appendQuads(right, up, particleMesh_);
    drawDynamic(particleGpu_, particleMesh_, true);
    // The next camera's clear and opaque draws need depth writes on and blending off; a depth
    // clear does nothing while the mask is off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::drawOverlay(Scene& scene) {
    const OverlayBuilder& build = overlayBuilder();
    if (!build) return;
    overlay_.clear();
    build(scene, overlay_);
    // Uses the full frame size, not the scaled view's, to match the viewport draw has set by now.
    drawCallsThisFrame_ += overlayDrawer_->draw(overlay_, programs_.overlay, *textures_, width_, height_);
}

// Returns the last drawn frame from the resolved target, so multisampled frames must have been
// resolved by draw first.
Picture GlRenderer::capture() {
    size_t row = size_t(width_) * 4;
    std::vector<std::uint8_t> glRows(row * size_t(height_)), topFirst(glRows.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedTarget());
    // When drawing directly, the frame lies in the window's back buffer, so it has to be read
    // before the buffers are swapped.
    if (direct()) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, glRows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom row first; pictures keep the top row first.
    for (int y = 0; y < height_; ++y)
        std::copy_n(&glRows[size_t(height_ - 1 - y) * row], row, &topFirst[size_t(y) * row]);
    // Blending leaves all sorts of alpha values in the frame; the picture is made fully opaque.
    for (size_t i = 3; i < topFirst.size(); i += 4) topFirst[i] = 255;
    return Picture::fromPixels(width_, height_, std::move(topFirst));
}

bool GlRenderer::screenshot(const std::string& pngPath) {
    Picture img = capture();
    return writePng(pngPath, img.width(), img.height(), img.rgba().data());
}

// Copies the finished frame to `target`, stretched if the sizes differ. Equal sizes use the
// nearest filter for an exact copy, others the linear one.
void GlRenderer::present(GLuint target, int w, int h) {
    if (direct() && target == 0) return;  // drawn there already
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedTarget());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, w, h, GL_COLOR_BUFFER_BIT, w == width_ && h == height_ ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace sl::gl
