/*
 * Resolves the mesh and material a renderer names into shared objects, on demand, and works out
 * its final colour. The names are plain fields that may change at any time, so the resolving
 * methods compare them with the name last loaded and load again only on a difference. Failed loads
 * are remembered too, which keeps a bad name from being read again on each call.
 */
#include "platform/render/MeshRenderer.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Assets.h"
#include "platform/storage/Files.h"

namespace sl {

SL_REGISTER(MeshRenderer) {
    c.field("mesh", &MeshRenderer::mesh);
    c.field("material", &MeshRenderer::material);
    c.field("color", &MeshRenderer::color);
    c.field("castShadows", &MeshRenderer::castShadows);
    c.field("receiveShadows", &MeshRenderer::receiveShadows);
    c.field("silhouette", &MeshRenderer::silhouette);
    c.op("setMaterial", &MeshRenderer::setMaterial);
}

namespace {
// On false, `out` may already hold the entries before the bad one, so the caller has to discard
// it.
bool readVec3s(const nlohmann::json& a, std::vector<Vec3>& out) {
    if (!a.is_array()) return false;
    for (auto& v : a) {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            return false;
        out.push_back({v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
    }
    return true;
}

std::shared_ptr<Mesh> loadMeshAsset(const std::string& path) {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    static unsigned generation = Assets::generation();
    // A new asset generation makes cached meshes stale, so they are dropped before the lookup.
    if (generation != Assets::generation()) {
        cache.clear();
        generation = Assets::generation();
    }
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<Mesh> result;
    std::string file = (Assets::root() / (path + ".json")).string();
    auto text = Assets::readText(path + ".json");
    auto doc = text ? sl::files::parseOrDiscarded(*text) : nlohmann::json();
    auto m = std::make_shared<Mesh>();
    m->name = path;
    bool ok = doc.is_object() && readVec3s(doc.value("vertices", nlohmann::json()), m->vertices) &&
              doc.contains("indices") && doc["indices"].is_array();
    if (ok) {
        for (auto& i : doc["indices"]) {
            // Negative, fractional and out-of-range indices reject the whole mesh, because
            // recalculateNormals and drawing look vertices up by them.
            if (!i.is_number_unsigned() || i.get<std::uint32_t>() >= m->vertices.size()) ok = false;
            else m->indices.push_back(i.get<std::uint32_t>());
        }
        ok = ok && m->indices.size() % 3 == 0;
    }
    if (ok && doc.contains("normals")) ok = readVec3s(doc["normals"], m->normals) && m->normals.size() == m->vertices.size();
    if (ok && doc.contains("uvs") && doc["uvs"].is_array())
        for (auto& uv : doc["uvs"])
            if (uv.is_array() && uv.size() == 2) m->uvs.push_back({uv[0].get<float>(), uv[1].get<float>()});
    if (ok) {
        if (m->normals.empty()) m->recalculateNormals();
        // Malformed pairs were skipped above, which would shift later ones onto the wrong
        // vertices; any count mismatch therefore drops the coordinates but keeps the mesh.
        if (m->uvs.size() != m->vertices.size()) m->uvs.clear();
        result = m;
    } else {
        log::error(text ? file + ": not a mesh (needs \"vertices\" and \"indices\" in range)"
                        : "mesh '" + path + "': no primitive of that name and cannot read " + file);
    }
    // A failure is stored as null, so its error is logged once per path and generation.
    cache[path] = result;
    return result;
}
}  // namespace

void MeshRenderer::awake() {
    resolvedMesh();
    resolvedMaterial();
}

bool MeshRenderer::setMaterial(const std::string& path) {
    material = path;
    // Recorded even when the load fails, so resolvedMaterial does not retry and falls back to the
    // default material.
    loadedMaterialPath_ = path;
    ownsMaterial_ = false;
    sharedMaterial = path.empty() ? nullptr : Materials::load(path);
    return sharedMaterial != nullptr;
}

Material& MeshRenderer::materialInstance() {
    // Must come before cloning: a changed path still waiting to load would otherwise replace the
    // clone, and the edits made to it, at the next resolve.
    resolvedMaterial();
    if (!ownsMaterial_) {
        // Cloning keeps edits from recolouring every other user of the shared material.
        sharedMaterial = sharedMaterial ? sharedMaterial->clone() : Materials::defaultMaterial()->clone();
        ownsMaterial_ = true;
    }
    return *sharedMaterial;
}

const std::shared_ptr<Mesh>& MeshRenderer::resolvedMesh() {
    if (sharedMesh) return sharedMesh;
    // The second test covers the empty name, which equals the initial loaded name and would
    // otherwise never reach the primitive lookup.
    if (mesh != loadedMeshName_ || (!namedMesh_ && loadedMeshName_.empty())) {
        loadedMeshName_ = mesh;
        namedMesh_ = Primitives::named(mesh);
        if (!namedMesh_ && !mesh.empty()) namedMesh_ = loadMeshAsset(mesh);
    }
    return namedMesh_;
}

const Material& MeshRenderer::resolvedMaterial() {
    if (material != loadedMaterialPath_) setMaterial(material);
    return sharedMaterial ? *sharedMaterial : *Materials::defaultMaterial();
}

Color MeshRenderer::finalColor() {
    Color m = resolvedMaterial().color;
    // Alphas multiply as well, so 0.5 on both material and renderer gives 0.25.
    return {m.r * color.r, m.g * color.g, m.b * color.b, m.a * color.a};
}

}  // namespace sl
