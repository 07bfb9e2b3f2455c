/*
 * Keeps the process-wide table of component classes and turns JSON into the values of their fields
 * and arguments. Registry::define fills a ClassInfo and hands it to add(); later a class is looked
 * up by name, then its field, operation or static by name within that ClassInfo. The functions
 * stored there call the FieldCodec loads below, which return false and set err when the JSON does
 * not fit. Reference fields first go through RefContext::resolveObject to reach a scene object.
 */
#include "platform/scene/Registry.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

namespace sl {

GameObject* RefContext::resolveObject(const Json& value, std::string& error) const {
    // A supplied resolver takes over completely: the path lookup below is not tried when it
    // returns null.
    if (resolve) return resolve(value, error);
    if (value.is_object() && value.contains("path") && value["path"].is_string()) {
        Scene* s = Scene::current();
        // With no current scene this gives the same "no object" error as an unknown path.
        GameObject* o = s ? s->findByPath(value["path"].get<std::string>()) : nullptr;
        if (!o) error = "no object at path '" + value["path"].get<std::string>() + "'";
        return o;
    }
    error = "expected a reference {\"path\": ...}";
    return nullptr;
}

// Linear search. The result points into the vector, so it holds only while the list is not
// modified.
const FieldInfo* ClassInfo::field(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}
const OperationInfo* ClassInfo::operation(const std::string& n) const {
    for (auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}
// The first match wins: ClassBuilder::staticField appends without replacing an entry of the same
// name.
const StaticFieldInfo* ClassInfo::staticField(const std::string& n) const {
    for (auto& s : statics)
        if (s.name == n) return &s;
    return nullptr;
}

Registry& Registry::get() {
    static Registry r;
    return r;
}

// Takes ownership. Names must be unique, because adding one again frees the earlier table, to
// which staticClass() keeps a reference.
const ClassInfo& Registry::add(std::unique_ptr<ClassInfo> info) {
    // The key is read before the move below empties `info`.
    auto& slot = classes_[info->name];
    slot = std::move(info);
    return *slot;
}

const ClassInfo* Registry::find(const std::string& name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second.get();
}

// Sorted by class name, the map's order.
std::vector<const ClassInfo*> Registry::all() const {
    std::vector<const ClassInfo*> out;
    for (auto& [n, c] : classes_) out.push_back(c.get());
    return out;
}

// ---- codecs -----------------------------------------------------------------

namespace {
// Needs exactly n numbers, and `out` must have room for n adjacent floats. Values are stored as
// they are read: [1, "a", 3] fails at [1] with out[0] already set to 1.
bool readFloats(const Json& j, float* out, size_t n, std::string& err) {
    if (!j.is_array() || j.size() != n) {
        err = "expected an array of " + std::to_string(n) + " numbers";
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            err = "expected a number at [" + std::to_string(i) + "]";
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}
}  // namespace

bool FieldCodec<bool>::load(bool& v, const Json& j, const RefContext&, std::string& err) {
    // Integers count as true unless zero; a float such as 1.0 is refused.
    if (j.is_boolean()) v = j.get<bool>();
    else if (j.is_number_integer()) v = j.get<int>() != 0;
    else {
        err = "expected true or false";
        return false;
    }
    return true;
}

std::string rangeMessage(const ArgRange& range, const std::string& value) {
    auto text = [](double x) {
        char buf[32];
        // Bounds print without padding, so 1000.0 reads "1000".
        std::snprintf(buf, sizeof buf, "%.15g", x);
        return std::string(buf);
    };
    return std::string(range.name) + " " + value + " is outside " + text(range.lowest) + ".." + text(range.highest);
}

// Accepts whole floats (3.0 gives 3) and booleans (true gives 1), but refuses 2.5.
bool FieldCodec<int>::load(int& v, const Json& j, const RefContext&, std::string& err) {
    // A number beyond int is refused, never wrapped or converted (1e20 would
    // come out as INT_MIN).
    if (j.is_number() && !j.is_boolean() &&
        !(j.get<double>() >= double(INT_MIN) && j.get<double>() <= double(INT_MAX))) {
        err = "expected an integer from -2147483648 to 2147483647, not " + j.dump();
        return false;
    }
    if (j.is_number_integer()) v = j.get<int>();
    else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) v = int(j.get<double>());
    else if (j.is_boolean()) v = j.get<bool>() ? 1 : 0;
    else {
        err = "expected an integer";
        return false;
    }
    return true;
}

bool FieldCodec<float>::load(float& v, const Json& j, const RefContext&, std::string& err) {
    if (!j.is_number()) {
        err = "expected a number";
        return false;
    }
    const double d = j.get<double>();
    // Tested as a double before narrowing, since converting an out-of-range value to float is
    // undefined: 1e39 stops here.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) {
        err = "expected a number within a float's range, not " + j.dump();
        return false;
    }
    v = float(d);
    return true;
}

bool FieldCodec<double>::load(double& v, const Json& j, const RefContext&, std::string& err) {
    if (!j.is_number()) {
        err = "expected a number";
        return false;
    }
    v = j.get<double>();
    return true;
}

bool FieldCodec<std::string>::load(std::string& v, const Json& j, const RefContext&, std::string& err) {
    if (!j.is_string()) {
        err = "expected a string";
        return false;
    }
    v = j.get<std::string>();
    return true;
}

bool FieldCodec<Vec2>::load(Vec2& v, const Json& j, const RefContext&, std::string& err) {
    return readFloats(j, &v.x, 2, err);
}
bool FieldCodec<Vec3>::load(Vec3& v, const Json& j, const RefContext&, std::string& err) {
    return readFloats(j, &v.x, 3, err);
}

Json FieldCodec<Quat>::save(const Quat& q) {
    Vec3 e = math::eulerAngles(q);
    return Json::array({e.x, e.y, e.z});
}
bool FieldCodec<Quat>::load(Quat& v, const Json& j, const RefContext&, std::string& err) {
    Vec3 e;
    // Read into a temporary, so a bad array leaves the rotation unchanged.
    if (!readFloats(j, &e.x, 3, err)) return false;
    v = math::euler(e);
    return true;
}

bool FieldCodec<Color>::load(Color& v, const Json& j, const RefContext&, std::string& err) {
    if (j.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            unsigned long x = std::strtoul(s.c_str() + 1, nullptr, 16);
            // Six digits lack alpha, so they move up a byte and gain an opaque one: "#ff8000"
            // becomes 0xff8000ff, giving r 1, g 128/255, b 0, a 1.
            if (s.size() == 7) x = (x << 8) | 0xFF;
            v = {float((x >> 24) & 0xFF) / 255.0f, float((x >> 16) & 0xFF) / 255.0f, float((x >> 8) & 0xFF) / 255.0f,
                 float(x & 0xFF) / 255.0f};
            return true;
        }
        err = "expected a colour \"#rrggbb\" or [r, g, b, a]";
        return false;
    }
    // Three numbers mean an opaque colour; everything else must be an array of four.
    if (j.is_array() && j.size() == 3) {
        v.a = 1;
        return readFloats(j, &v.r, 3, err);
    }
    return readFloats(j, &v.r, 4, err);
}

namespace detail {
Json refToJson(const GameObject* target) { return target ? Json(target->path()) : Json(nullptr); }
// The component must already be attached, as gameObject() dereferences its owner.
GameObject* componentOwner(const Component* c) { return &c->gameObject(); }
GameObject* transformOwner(const Transform* t) { return &t->gameObject(); }
Transform* transformOf(GameObject* o) { return &o->transform(); }
// classInfo() is virtual, so this is the registered name of the object's actual class, or of its
// nearest base with SL_COMPONENT. findComponent compares it with the "component" key.
std::string typeNameOf(const Component* c) { return c->classInfo().name; }
}  // namespace detail

}  // namespace sl
