/*
 * Keeps one table of layer names for the whole process and converts between names, indices and bit
 * masks. Lookups scan the table; nameToLayer may also fill a free slot, so reading a mask from
 * JSON can add layers, while mask() and find() leave the table as it is.
 */
#include "platform/scene/Layers.h"

#include <array>

#include "platform/core/Log.h"

namespace sl::Layers {
namespace {
std::array<std::string, kCount>& table() {
    // Built on first use, so it is ready whenever the first caller arrives. Slots left out here
    // stay empty strings.
    static std::array<std::string, kCount> t = [] {
        std::array<std::string, kCount> a{};
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return t;
}
}  // namespace

int find(const std::string& name) {
    auto& t = table();
    for (int i = 0; i < kCount; ++i)
        if (t[i] == name) return i;
    return -1;
}

int nameToLayer(const std::string& name) {
    if (int i = find(name); i >= 0) return i;
    auto& t = table();
    // Automatic names start at 8, keeping the lower slots for built-in or explicitly defined
    // names. With the initial table the first unknown name becomes layer 8.
    for (int i = 8; i < kCount; ++i)
        if (t[i].empty()) {
            t[i] = name;
            log::warning("layer '" + name + "' is not in the settings; added as layer " + std::to_string(i));
            return i;
        }
    log::error("layer table full; '" + name + "' falls back to Default");
    return 0;
}

std::string layerToName(int layer) {
    if (layer < 0 || layer >= kCount) return "";
    return table()[layer];
}

void define(int index, const std::string& name) {
    if (index >= 0 && index < kCount) table()[index] = name;
}

bool maskFromJson(const nlohmann::json& v, Mask& out, std::string& error) {
    // A negative number is not unsigned, so it drops through to the error below.
    if (v.is_number_unsigned()) {
        out = v.get<Mask>();
        return true;
    }
    if (!v.is_array()) {
        error = "expected a layer mask: a number or a list of layer names";
        return false;
    }
    Mask m = 0;
    for (auto& e : v) {
        if (!e.is_string()) {
            error = "layer names must be strings";
            return false;
        }
        // With the initial names, ["Default", "UI"] gives 1 | 32 = 33. "Everything" sets all bits,
        // and names after it cannot clear any.
        if (e.get<std::string>() == "Everything") m = kAll;
        else m |= bit(nameToLayer(e.get<std::string>()));
    }
    // Written only after the whole list has been read, so a bad entry leaves the caller's mask
    // unchanged.
    out = m;
    return true;
}

// Unknown names are skipped without being added, so they contribute no bit.
Mask mask(std::initializer_list<const char*> names) {
    Mask m = 0;
    for (const char* n : names)
        if (int i = find(n); i >= 0) m |= bit(i);
    return m;
}

}  // namespace sl::Layers
