/*
 * Builds materials from JSON documents in the asset folder and shares them through one map keyed
 * by resource path. load() tries the map first, then reads and parses the text and passes the
 * document to fromJson(), which fills in a material key by key. Paths that fail are stored as null
 * entries, so asking again gives null without another read or message until clearCache(). The map
 * hands out its own pointers, so an edit made through one holder shows up for the others.
 */
#include "platform/render/Material.h"

#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/render/Picture.h"
#include "platform/scene/Assets.h"
#include "platform/storage/Files.h"

namespace sl {

namespace {
// Both names stand for the single `color` field, so a value set as "_BaseColor" is also what
// "_Color" reads back.
bool isColorProperty(const std::string& p) { return p == "_Color" || p == "_BaseColor"; }

std::map<std::string, std::shared_ptr<Material>>& cache() {
    static std::map<std::string, std::shared_ptr<Material>> c;
    return c;
}
}  // namespace

void Material::setColor(const std::string& property, Color c) {
    if (isColorProperty(property)) color = c;
}

Color Material::getColor(const std::string& property) const {
    return isColorProperty(property) ? color : Color{};
}

bool Material::hasProperty(const std::string& property) const { return isColorProperty(property); }

namespace Materials {

std::shared_ptr<Material> fromJson(const nlohmann::json& doc, const std::string& file, std::string& error) {
    if (!doc.is_object()) {
        error = file + ": a material must be a JSON object";
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    m->name = file;
    auto complain = [&](const std::string& what) { log::error(file + ": " + what + "; using the default"); };
    if (auto it = doc.find("shader"); it != doc.end()) {
        // A value that is not a string simply compares unequal here, so a number or null ends up
        // in complain() instead of throwing.
        if (*it == "lit") m->shader = Material::Shader::Lit;
        else if (*it == "unlit") m->shader = Material::Shader::Unlit;
        else complain("\"shader\" must be \"lit\" or \"unlit\"");
    }
    if (auto it = doc.find("color"); it != doc.end()) {
        bool ok = it->is_array() && (it->size() == 3 || it->size() == 4);
        // Stops at the first entry that is not a number, because get<float>() below would throw on
        // a string. [1, 0.5, 0] passes and gets alpha 1; lists of two or five entries fail on
        // size. Values are not clamped to 0..1.
        for (size_t i = 0; ok && i < it->size(); ++i) ok = (*it)[i].is_number();
        if (ok) {
            m->color = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                        it->size() == 4 ? (*it)[3].get<float>() : 1.0f};
        } else {
            complain("\"color\" must be [r, g, b] or [r, g, b, a]");
        }
    }
    if (auto it = doc.find("texture"); it != doc.end()) {
        if (it->is_string()) {
            m->texturePath = it->get<std::string>();
            // When the picture cannot be read, fromAsset() has already logged why; the material
            // still loads, with its path kept and `texture` null.
            if (auto img = Picture::fromAsset(m->texturePath)) m->texture = img->toTexture();
        } else {
            complain("\"texture\" must be a path");
        }
    }
    return m;
}

std::shared_ptr<Material> load(const std::string& resourcePath) {
    if (auto it = cache().find(resourcePath); it != cache().end()) return it->second;
    std::string relative = resourcePath + ".json";
    auto text = Assets::readText(relative);
    std::string where = (Assets::root() / relative).string();
    if (!text) {
        log::error("material '" + resourcePath + "': cannot read " + where);
        cache()[resourcePath] = nullptr;  // report a missing file once, not on every wall
        return nullptr;
    }
    auto doc = sl::files::parseOrDiscarded(*text);
    std::string error;
    // `error` is filled only when fromJson() refuses the document. Text that did not parse leaves
    // it empty, which is why the log line below picks its own message for that case.
    auto m = doc.is_discarded() ? nullptr : fromJson(doc, where, error);
    if (!m) {
        log::error(doc.is_discarded() ? where + ": not valid JSON" : error);
        cache()[resourcePath] = nullptr;
        return nullptr;
    }
    // fromJson() named the material after the full file location, which suits messages; holders
    // see the resource path instead.
    m->name = resourcePath;
    cache()[resourcePath] = m;
    return m;
}

// Created on the first call and shared by its users, so clone it before changing anything, as
// MeshRenderer::materialInstance() does.
const std::shared_ptr<Material>& defaultMaterial() {
    static const std::shared_ptr<Material> m = [] {
        auto d = std::make_shared<Material>();
        d->name = "Default";
        return d;
    }();
    return m;
}

// Drops only the map's references: materials held elsewhere live on unchanged, and the next load()
// of their path builds a separate object. Paths stored as failed are tried again.
void clearCache() { cache().clear(); }

}  // namespace Materials
}  // namespace sl
