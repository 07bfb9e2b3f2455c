/*
 * Turns a shared mesh into a Bullet triangle shape at world size, handing back the scaled
 * triangles together with the shape that reads them.
 */
#include "platform/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

namespace sl {

SL_REGISTER(MeshCollider) { c.inherit<Collider>(); }

namespace {
// Owns the scaled copy of the triangles the Bullet shape points into.
class OwnedTriangles : public btTriangleIndexVertexArray {
public:
    // Both arrays are filled before Bullet gets their addresses, since later growth could move
    // them. Leftover indices are dropped: 8 indices give 2 triangles.
    OwnedTriangles(const Mesh& m, const Vec3& s) {
        vertices_.reserve(m.vertices.size() * 3);
        for (const Vec3& v : m.vertices) {
            vertices_.push_back(v.x * s.x);
            vertices_.push_back(v.y * s.y);
            vertices_.push_back(v.z * s.z);
        }
        const size_t triangles = m.indices.size() / 3;
        indices_.reserve(triangles * 3);
        for (size_t i = 0; i < triangles * 3; ++i) indices_.push_back(int(m.indices[i]));
        btIndexedMesh part;
        part.m_numTriangles = int(triangles);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = int(m.vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices_.data());
        part.m_vertexStride = 3 * sizeof(float);
        addIndexedMesh(part, PHY_INTEGER);
    }

private:
    std::vector<float> vertices_;
    std::vector<int> indices_;
};

// A single index out of range rejects the whole mesh, as Bullet would read past the vertex array.
bool usable(const Mesh* m) {
    if (!m || m->indices.size() < 3) return false;
    for (std::uint32_t i : m->indices)
        if (i >= m->vertices.size()) return false;
    return true;
}
}  // namespace

// Compares the mesh pointer and version, not the triangles, so an edit in place goes unnoticed
// until the version changes.
Collider::ShapeKey MeshCollider::shapeKey() const {
    ShapeKey k;
    k.source = mesh.get();
    k.version = mesh ? mesh->version : 0;
    return k;
}

// An unusable mesh yields an empty shape, so the caller still gets a valid object.
Collider::BuiltShape MeshCollider::buildShape(const Vec3& s) const {
    if (!usable(mesh.get())) return {std::make_unique<btEmptyShape>(), nullptr};
    auto triangles = std::make_unique<OwnedTriangles>(*mesh, s);
    auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
    return {std::move(shape), std::move(triangles)};
}

}  // namespace sl
