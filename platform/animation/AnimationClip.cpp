/*
 * Turns JSON documents into animation clips, keeps them by path, and reads curve values at a given
 * time. load() brings the path to one spelling, asks the cache, and otherwise reads the asset and
 * hands it to fromJson(), which gathers its complaints in a list that load() then logs. Parsing
 * leaves the keys of each curve sorted by time, which locate() relies on for its binary search.
 * The sample functions change nothing and return no value for an empty curve, so the caller can
 * tell "not animated" from a real value.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/Assets.h"
#include "platform/storage/Files.h"

namespace sl {

using Json = nlohmann::json;

namespace {

// Keyed by the result of normalisedPath(). A null entry records a load that failed.
std::map<std::string, std::shared_ptr<const AnimationClip>>& clipCache() {
    static std::map<std::string, std::shared_ptr<const AnimationClip>> c;
    return c;
}

// Reads [[t, v1, .. vN], ...]; false with an error when any key is not 1 + N numbers.
template <int N>
bool readKeys(const Json& j, const std::string& where, std::vector<std::pair<float, glm::vec<N, float>>>& out,
              std::vector<std::string>& errors) {
    // Used in the messages only; a reader of four values serves colours, one of three serves the
    // other curves.
    const char* shape = N == 4 ? "[time, r, g, b, a]" : "[time, x, y, z]";
    if (!j.is_array()) {
        errors.push_back(where + ": expected an array of " + shape + " keys");
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& k = j[i];
        bool ok = k.is_array() && k.size() == N + 1;
        // Entry 0 is the time and entries 1 to N are the values, hence the inclusive bound.
        for (size_t n = 0; ok && n <= N; ++n) ok = k[n].is_number();
        if (!ok) {
            errors.push_back(where + "[" + std::to_string(i) + "]: expected " + shape);
            // Keys read before the bad one stay in the output, so a caller must not use it after a
            // false result.
            return false;
        }
        glm::vec<N, float> v;
        for (int n = 0; n < N; ++n) v[n] = k[size_t(n) + 1].get<float>();
        out.emplace_back(k[0].get<float>(), v);
    }
    // The stable sort keeps keys of equal time in file order, which lets two of them make a jump.
    // With keys at 0, 0.5 (A), 0.5 (B) and 1, the curve runs toward A before 0.5 and starts from B
    // at 0.5.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.first < b.first; });
    return true;
}

// Index of the last key at or before `time` and the fraction toward the next one.
template <class Key>
std::pair<size_t, float> locate(const std::vector<Key>& keys, float time) {
    // The list must not be empty. Both ends return fraction 0, which tells the samplers not to
    // look at a following key.
    if (time <= keys.front().time) return {0, 0.0f};
    if (time >= keys.back().time) return {keys.size() - 1, 0.0f};
    // Finds the first key after the time, so the one before it is the key wanted. With keys at 0,
    // 0.5 and 1, time 0.6 finds index 2, steps back to 1 and gives the fraction 0.1 / 0.5 = 0.2.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    size_t i = size_t(it - keys.begin()) - 1;
    float span = keys[i + 1].time - keys[i].time;
    return {i, span > 0 ? (time - keys[i].time) / span : 0.0f};
}

// Gives "anim/walk" and "anim/walk.json" the same cache entry. The length test comes first because
// the subtraction would wrap around for a shorter path.
std::string normalisedPath(std::string path) {
    if (path.size() < 5 || path.compare(path.size() - 5, 5, ".json") != 0) path += ".json";
    return path;
}

}  // namespace

// Goes on after most errors so that one attempt reports as many faults as it can; the half-filled
// clip is dropped at the end.
std::shared_ptr<const AnimationClip> AnimationClip::fromJson(const Json& doc, const std::string& name,
                                                             std::vector<std::string>& errors) {
    // The list may already hold a caller's errors; only those added from here on make this clip
    // fail.
    const size_t before = errors.size();
    if (!doc.is_object()) {
        errors.push_back(name + ": expected an object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    // After a bad duration the clip keeps its default of 1 second, and the event times further
    // down are checked against that.
    if (auto d = doc.find("duration"); d != doc.end() && d->is_number() && d->get<float>() > 0)
        clip->duration = d->get<float>();
    else
        errors.push_back(name + ": \"duration\" must be a number of seconds above 0");
    if (auto l = doc.find("loop"); l != doc.end()) {
        if (l->is_boolean()) clip->loop = l->get<bool>();
        else errors.push_back(name + ": \"loop\" must be true or false");
    }
    if (auto b = doc.find("bones"); b != doc.end()) {
        if (!b->is_object()) errors.push_back(name + ": \"bones\" must be an object of bone name: curves");
        else
            for (auto& [bone, curves] : b->items()) {
                const std::string where = name + ": bones." + bone;
                if (!curves.is_object()) {
                    errors.push_back(where + ": expected {\"rotation\": [...], \"position\": [...]}");
                    continue;
                }
                BoneCurves out;
                for (auto& [channel, keys] : curves.items()) {
                    const std::string at = where + "." + channel;
                    // Colour is handled apart because its keys carry four values and go into a
                    // different key type.
                    if (channel == "color") {
                        std::vector<std::pair<float, Vec4>> raw;
                        if (readKeys<4>(keys, at, raw, errors))
                            for (auto& [t, v] : raw) out.color.push_back({t, v});
                        continue;
                    }
                    // Position and scale share one key type and so one path; a null pointer here
                    // means rotation or an unknown name, and the next test separates the two.
                    std::vector<PositionKey>* linear = channel == "position" ? &out.position
                                                       : channel == "scale"  ? &out.scale
                                                                             : nullptr;
                    if (!linear && channel != "rotation") {
                        errors.push_back(at + ": unknown curve (rotation, position, scale or color)");
                        continue;
                    }
                    std::vector<std::pair<float, Vec3>> raw;
                    if (!readKeys<3>(keys, at, raw, errors)) continue;
                    for (auto& [t, v] : raw) {
                        // Euler degrees become a quaternion at load, so sampling blends between
                        // orientations and not between angles.
                        if (linear) linear->push_back({t, v});
                        else out.rotation.push_back({t, math::euler(v)});
                    }
                }
                clip->bones[bone] = std::move(out);
            }
    }
    if (auto e = doc.find("events"); e != doc.end()) {
        if (!e->is_array()) errors.push_back(name + ": \"events\" must be an array");
        else
            for (size_t i = 0; i < e->size(); ++i) {
                const Json& ev = (*e)[i];
                const std::string where = name + ": events[" + std::to_string(i) + "]";
                if (!ev.is_object() || !ev.contains("time") || !ev["time"].is_number() ||
                    !ev.contains("function") || !ev["function"].is_string()) {
                    errors.push_back(where + ": expected {\"time\": seconds, \"function\": name}");
                    continue;
                }
                AnimationEvent out{ev["time"].get<float>(), ev["function"].get<std::string>(), Json::array()};
                if (ev.contains("args")) {
                    if (ev["args"].is_array()) out.args = ev["args"];
                    else errors.push_back(where + ": \"args\" must be an array");
                }
                // Both ends are allowed: in a clip of 0.5 seconds, events at 0 and at 0.5 are
                // accepted.
                if (out.time < 0 || out.time > clip->duration)
                    errors.push_back(where + ": time " + std::to_string(out.time) + " lies outside the clip");
                clip->events.push_back(std::move(out));
            }
        // Events of equal time keep their file order, and so fire in that order.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](auto& a, auto& b) { return a.time < b.time; });
    }
    if (errors.size() != before) return nullptr;
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::load(const std::string& path) {
    const std::string file = normalisedPath(path);
    // A stored null is returned as well, without another read or message.
    if (auto it = clipCache().find(file); it != clipCache().end()) return it->second;
    std::shared_ptr<const AnimationClip> clip;
    if (auto text = Assets::readText(file)) {
        Json doc = files::parseOrDiscarded(*text);
        std::vector<std::string> errors;
        if (doc.is_discarded()) errors.push_back(file + ": not valid JSON");
        else clip = fromJson(doc, file, errors);
        for (auto& e : errors) log::error("animation clip " + e);
    } else {
        log::error("animation clip " + file + ": no such asset");
    }
    // Failures are cached too, so a broken clip is reported once and not re-read every frame.
    clipCache()[file] = clip;
    return clip;
}

// Also forgets failed loads, so a repaired file is read again. Clips still held through a
// shared_ptr elsewhere live on.
void AnimationClip::clearCache() { clipCache().clear(); }

std::optional<Quat> AnimationClip::sampleRotation(const BoneCurves& curves, float time) const {
    if (curves.rotation.empty()) return std::nullopt;
    auto [i, f] = locate(curves.rotation, time);
    // Must come before the blend: at the last key there is no key i + 1 to read.
    if (f == 0.0f) return curves.rotation[i].value;
    return math::slerp(curves.rotation[i].value, curves.rotation[i + 1].value, f);
}

namespace {
// Serves position, scale and colour alike. A value of 0 at time 0 and 2 at time 1 gives 0 + (2 -
// 0) * 0.25 = 0.5 at time 0.25.
template <class Key>
std::optional<decltype(Key::value)> sampleLinear(const std::vector<Key>& keys, float time) {
    if (keys.empty()) return std::nullopt;
    auto [i, f] = locate(keys, time);
    if (f == 0.0f) return keys[i].value;
    return keys[i].value + (keys[i + 1].value - keys[i].value) * f;
}
}  // namespace

std::optional<Vec3> AnimationClip::samplePosition(const BoneCurves& curves, float time) const {
    return sampleLinear(curves.position, time);
}

std::optional<Vec3> AnimationClip::sampleScale(const BoneCurves& curves, float time) const {
    return sampleLinear(curves.scale, time);
}

// Blended as a plain four-part vector, alpha included, and turned into a Color only at the end.
std::optional<Color> AnimationClip::sampleColor(const BoneCurves& curves, float time) const {
    auto v = sampleLinear(curves.color, time);
    if (!v) return std::nullopt;
    return Color{v->x, v->y, v->z, v->w};
}

}  // namespace sl
