#include "platform/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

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

// A compound that owns its child boxes.
class OwnedBoxes : public btCompoundShape {
public:
    explicit OwnedBoxes(int count) : btCompoundShape(true, count) {}
    ~OwnedBoxes() override {
        for (int i = 0; i < getNumChildShapes(); ++i) delete getChildShape(i);
    }
    OwnedBoxes(const OwnedBoxes&) = delete;
    OwnedBoxes& operator=(const OwnedBoxes&) = delete;
};

// The boxes as one compound with its tree of bounds; null when a placement
// is not a box (sheared, or flat along an axis).
std::unique_ptr<btCollisionShape> boxCompound(const std::vector<Mat4>& boxes, const Vec3& s) {
    if (boxes.empty()) return nullptr;
    auto compound = std::make_unique<OwnedBoxes>(int(boxes.size()));
    for (const Mat4& m : boxes) {
        Vec3 axis[3];
        btVector3 half;
        for (int i = 0; i < 3; ++i) {
            const Vec3 a = s * Vec3(m[i]);
            const float length = glm::length(a);
            if (!(length > 1e-6f)) return nullptr;
            axis[i] = a / length;
            half[i] = length * 0.5f;
        }
        for (int i = 0; i < 3; ++i)
            if (std::abs(glm::dot(axis[i], axis[(i + 1) % 3])) > 1e-4f) return nullptr;
        const btMatrix3x3 basis(axis[0].x, axis[1].x, axis[2].x, axis[0].y, axis[1].y, axis[2].y, axis[0].z,
                                axis[1].z, axis[2].z);
        const Vec3 centre = s * Vec3(m[3]);
        // The margin is inside the half extents; queries read them with it.
        auto* box = new btBoxShape(half);
        compound->addChildShape(btTransform(basis, btVector3(centre.x, centre.y, centre.z)), box);
    }
    // Balanced once, so a query's walk stays short (split top-down to the last
    // few leaves: bottom-up joining of many leaves costs far more than it gains).
    if (btDbvt* tree = compound->getDynamicAabbTree()) tree->optimizeTopDown(4);
    return compound;
}

// A single index out of range rejects the whole mesh, as Bullet would read past the vertex array.
bool usable(const Mesh* m) {
    if (!m || m->indices.size() < 3) return false;
    for (std::uint32_t i : m->indices)
        if (i >= m->vertices.size()) return false;
    return true;
}
}  // namespace

Collider::ShapeKey MeshCollider::shapeKey() const {
    ShapeKey k;
    k.source = mesh.get();
    k.version = mesh ? mesh->version : 0;
    k.values[0] = float(boxes.size());
    return k;
}

Collider::BuiltShape MeshCollider::buildShape(const Vec3& s) const {
    if (!usable(mesh.get())) return {std::make_unique<btEmptyShape>(), nullptr, nullptr};
    auto triangles = std::make_unique<OwnedTriangles>(*mesh, s);
    auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
    return {std::move(shape), std::move(triangles), boxCompound(boxes, s)};
}

}  // namespace sl
