// GPU copies of meshes, kept in step with Mesh::version.
//
// A mesh is uploaded the first time it is drawn and again only when its
// version changed; a refill that fits the buffers' capacity overwrites them in
// place, a larger one grows them by half again, so a view cone refilled every
// tick costs one small copy and no allocation. Entries whose mesh has been
// released are dropped by collect(). Needs the GL context current.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace sl::gl {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint32_t vertexCapacity = 0, indexCapacity = 0;
    std::uint32_t indexCount = 0;
    std::uint64_t version = 0;
    Vec3 center{0};  // bounding box centre and sphere in the mesh's own space
    float radius = 0;
    Vec3 halfExtents{0};  // bounding box half size in the mesh's own space
};

class MeshCache {
public:
    ~MeshCache();
    // The GPU mesh for `mesh`, uploaded if needed.
    GpuMesh& get(const std::shared_ptr<Mesh>& mesh);
    // For meshes the renderer owns (lines, particles): uploads into `gpu`.
    void upload(const Mesh& mesh, GpuMesh& gpu);
    // Forgets meshes nobody holds any more.
    void collect();
    void release(GpuMesh& gpu);

    // Counters for tests: uploads of data, and buffer (re)allocations.
    long uploads() const { return uploads_; }
    long allocations() const { return allocations_; }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Mesh> owner;
        GpuMesh gpu;
    };
    std::unordered_map<const Mesh*, Entry> entries_;
    long uploads_ = 0, allocations_ = 0;
};

}  // namespace sl::gl
