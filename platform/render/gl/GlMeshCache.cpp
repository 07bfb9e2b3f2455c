/*
 * Copies meshes into GL buffers and refills them when their version changes. get looks an entry up
 * by the mesh's address, uses a weak pointer to tell whether that address still belongs to the
 * same mesh, and calls upload when the copy is out of date. upload also fills buffers held outside
 * the map, and collect frees entries whose mesh is gone.
 */
#include "platform/render/gl/GlMeshCache.h"

#include <vector>

#include "platform/render/gl/GlShaders.h"

namespace sl::gl {

namespace {
// Vertex buffer layout: [positions | normals | uvs | colours], each section
// sized for the capacity, so growing only moves the section offsets.
constexpr size_t kStride = sizeof(Vec3) + sizeof(Vec3) + sizeof(Vec2) + sizeof(Color);

// Expects the mesh's vertex array bound.
void pointAttributes(GpuMesh& g) {
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // Offsets follow the capacity, not the vertex count, so they hold until the buffer grows. At
    // capacity 4, normals start at byte 48, uvs at 96 and colours at 128.
    size_t cap = g.vertexCapacity;
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<void*>(cap * sizeof(Vec3)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<void*>(cap * 2 * sizeof(Vec3)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, 0,
                          reinterpret_cast<void*>(cap * (2 * sizeof(Vec3) + sizeof(Vec2))));
}

// Writes `count` elements into the bound array buffer: a longer list is cut and a shorter one
// padded with `fill`, so a refill without normals, say, does not show those of the previous
// contents.
template <class T>
void section(size_t offset, const std::vector<T>& data, size_t count, const T& fill) {
    if (data.size() >= count) {
        if (count) glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(count * sizeof(T)), data.data());
        return;
    }
    std::vector<T> padded(data);
    padded.resize(count, fill);
    if (count) glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(count * sizeof(T)), padded.data());
}
}  // namespace

MeshCache::~MeshCache() {
    for (auto& [k, e] : entries_) release(e.gpu);
}

// Resetting the struct makes a second release do nothing and lets a later upload create new
// buffers.
void MeshCache::release(GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    g = GpuMesh{};
}

void MeshCache::upload(const Mesh& m, GpuMesh& g) {
    auto nv = std::uint32_t(m.vertices.size());
    auto ni = std::uint32_t(m.indices.size());
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    glBindVertexArray(g.vao);
    // A first upload without vertices still allocates room for four, so the attributes get
    // pointed. A first 100 vertices get exactly 100; a refill of 120 grows that to 180.
    bool grewVertices = nv > g.vertexCapacity || !g.vertexCapacity;
    if (grewVertices) {
        g.vertexCapacity = std::max<std::uint32_t>(4, g.vertexCapacity ? nv + nv / 2 : nv);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.vertexCapacity * kStride), nullptr, GL_DYNAMIC_DRAW);
        ++allocations_;
        pointAttributes(g);
    }
    // The index buffer binding is part of the vertex array's state, so this must come while g.vao
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    if (ni > g.indexCapacity || !g.indexCapacity) {
        g.indexCapacity = std::max<std::uint32_t>(6, g.indexCapacity ? ni + ni / 2 : ni);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(g.indexCapacity * sizeof(std::uint32_t)), nullptr,
                     GL_DYNAMIC_DRAW);
        ++allocations_;
    }
    if (ni) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ni * sizeof(std::uint32_t)), m.indices.data());
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    size_t cap = g.vertexCapacity;
    section(0, m.vertices, nv, Vec3(0));
    section(cap * sizeof(Vec3), m.normals, nv, Vec3(0, 1, 0));
    section(cap * 2 * sizeof(Vec3), m.uvs, nv, Vec2(0));
    section(cap * (2 * sizeof(Vec3) + sizeof(Vec2)), m.colors, nv, Color{});
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    g.indexCount = ni;
    g.version = m.version;
    Vec3 lo = m.boundsMin(), hi = m.boundsMax();
    g.center = (lo + hi) * 0.5f;
    g.radius = glm::length(hi - lo) * 0.5f;
    g.halfExtents = (hi - lo) * 0.5f;
    ++uploads_;
}

// The reference stays good while other meshes are added, as unordered_map does not move its
// elements; collect() ends it once the mesh has been released.
GpuMesh& MeshCache::get(const std::shared_ptr<Mesh>& mesh) {
    auto& e = entries_[mesh.get()];
    auto held = e.owner.lock();
    if (held != mesh) {
        // A new mesh at an address a released one used: start afresh.
        e.owner = mesh;
        e.gpu.version = 0;
    }
    if (e.gpu.version != mesh->version || !e.gpu.vao) upload(*mesh, e.gpu);
    return e.gpu;
}

void MeshCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            release(it->second.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sl::gl
