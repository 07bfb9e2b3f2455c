/*
 * Loads gravity and the layer collision matrix from JSON and answers which layers may touch.
 * Loading builds both values in locals and stores them only once the whole document has passed,
 * while a failure puts the defaults in place. The matrix has one bit mask per layer and is kept
 * symmetric by changing both rows together, so a query needs to read just one.
 */
#include "platform/physics/PhysicsSettings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/engine/EngineContext.h"
#include "platform/scene/Assets.h"
#include "platform/storage/Files.h"

namespace sl {

PhysicsSettings& PhysicsSettings::get() { return EngineContext::current().physics(); }

// The asset folder of this run (--assets), not the one the build was made from.
std::string PhysicsSettings::defaultPath() { return (Assets::root() / "settings" / "physics.json").string(); }

void PhysicsSettings::resetToDefaults() {
    matrix_.fill(Layers::kAll);
    gravity = Vec3(0.0f, -9.81f, 0.0f);
}

bool PhysicsSettings::load(const std::string& path) {
    auto fail = [&](const std::string& why) {
        log::error(path + ": " + why + "; every layer collides with every other");
        resetToDefaults();
        return false;
    };
    std::string error;
    auto doc = files::readJson(path, error);
    if (!doc) {
        log::error(error + "; every layer collides with every other");
        resetToDefaults();
        return false;
    }
    const nlohmann::json& j = *doc;
    if (!j.is_object()) return fail("must be an object");

    // Starts from the default, so a file without "gravity" does not inherit the value set before
    // the load.
    Vec3 g{0.0f, -9.81f, 0.0f};
    if (j.contains("gravity")) {
        const auto& a = j["gravity"];
        if (!a.is_array() || a.size() != 3 || !a[0].is_number() || !a[1].is_number() || !a[2].is_number())
            return fail("\"gravity\" must be three numbers");
        g = Vec3(a[0].get<float>(), a[1].get<float>(), a[2].get<float>());
    }
    if (j.contains("layers")) {
        const auto& names = j["layers"];
        if (!names.is_array() || names.size() > size_t(Layers::kCount))
            return fail("\"layers\" must be an array of at most 32 names");
        for (const auto& n : names)
            if (!n.is_string()) return fail("\"layers\" holds a value that is not a name");
        // Must run before "ignoreCollisions" is read, since its names are looked up with
        // Layers::find(). An empty name leaves that layer's slot untouched but still uses up its
        // index.
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string name = names[i];
            if (!name.empty()) Layers::define(int(i), name);
        }
    }
    std::array<Layers::Mask, Layers::kCount> m;
    m.fill(Layers::kAll);
    if (j.contains("ignoreCollisions")) {
        const auto& pairs = j["ignoreCollisions"];
        if (!pairs.is_array()) return fail("\"ignoreCollisions\" must be an array of name pairs");
        for (const auto& p : pairs) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string())
                return fail("\"ignoreCollisions\" holds an entry that is not a pair of names");
            const int a = Layers::find(p[0].get<std::string>());
            const int b = Layers::find(p[1].get<std::string>());
            if (a < 0 || b < 0) return fail("\"ignoreCollisions\" names an undefined layer");
            // For layers 3 and 5, row 3 loses bit 5 and row 5 loses bit 3. A layer paired with
            // itself clears the same bit twice, which is harmless.
            m[a] &= ~Layers::bit(b);
            m[b] &= ~Layers::bit(a);
        }
    }
    matrix_ = m;
    gravity = g;
    return true;
}

bool PhysicsSettings::layersCollide(int a, int b) const {
    // An index outside the matrix collides with everything, matching collisionMask(), while
    // setLayersCollide() ignores such an index.
    if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return true;
    return (matrix_[a] & Layers::bit(b)) != 0;
}

void PhysicsSettings::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return;
    if (collide) {
        matrix_[a] |= Layers::bit(b);
        matrix_[b] |= Layers::bit(a);
    } else {
        matrix_[a] &= ~Layers::bit(b);
        matrix_[b] &= ~Layers::bit(a);
    }
}

Layers::Mask PhysicsSettings::collisionMask(int layer) const {
    return layer >= 0 && layer < Layers::kCount ? matrix_[layer] : Layers::kAll;
}

}  // namespace sl
