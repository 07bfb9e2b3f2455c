/*
 * Builds the banner asset from its JSON file and gives it the same request and removal steps as
 * the scene banner. load() hands back an object even when the file is absent or malformed, with
 * unread fields left at their defaults.
 */
#include "ads/bannerreklamSO.h"

#include <nlohmann/json.hpp>

#include "ads/BannerRequest.h"
#include "platform/core/Log.h"
#include "platform/scene/Assets.h"
#include "platform/storage/Files.h"

namespace game {

std::shared_ptr<bannerreklamSO> bannerreklamSO::load(const std::string& address) {
    auto so = std::make_shared<bannerreklamSO>();
    const std::string file = (sl::Assets::root() / (address + ".json")).string();
    auto text = sl::Assets::readText(address + ".json");
    // A missing file leaves j null, which fails the is_object() test below, so a single branch
    // reports both cases.
    auto j = text ? sl::files::parseOrDiscarded(*text) : nlohmann::json();
    if (!j.is_object()) {
        sl::log::error(file + (text ? ": not a JSON object" : ": missing") + "; the banner asset has no ad unit");
        return so;
    }
    auto read = [&](const char* key, std::string& out) {
        if (!j.contains(key)) return;
        if (j[key].is_string()) out = j[key];
        else sl::log::error(file + ": " + key + " must be a string, not " + j[key].dump() + "; left empty");
    };
    read("AndroidBannerReklamKimligi", so->AndroidBannerReklamKimligi);
    read("İosBannerReklamKimligi", so->İosBannerReklamKimligi);
    if (j.contains("ads") && j["ads"].is_boolean()) so->ads = j["ads"];
    return so;
}

// weak_from_this() gives a working handle only while a shared_ptr owns the asset, as with one made
// by load().
void bannerreklamSO::RequestBanner() { banner::request(*this, weak_from_this()); }

void bannerreklamSO::BannerKaldir() { banner::remove(*this); }

}  // namespace game
