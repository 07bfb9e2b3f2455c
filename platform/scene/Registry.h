// The per-class table of fields and operations.
//
// Every component class lists, next to its definition, the fields it exposes
// (authored values and run-time state, under the game's own names) and the
// operations that can be called by name. Templates set fields through it,
// animation events, delayed calls and test scripts call operations through it,
// and the state dump reads it. See SL_REGISTER in Component.h.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace sl {

// Forward declarations are enough for the tables and codecs. GameObject.h is included near the
// end, just before the one template that needs the full class.
class Component;
class GameObject;
class Transform;

using Json = nlohmann::json;

// Turns a JSON reference ({"ref": id} in a template, {"path": "A/B"} in a
// script) into a scene object. The default resolves paths only.
struct RefContext {
    // Leave it empty to get the path lookup; when set, it handles every reference passed to this
    // context.
    std::function<GameObject*(const Json& value, std::string& error)> resolve;
    GameObject* resolveObject(const Json& value, std::string& error) const;
};

// JSON <-> value conversion for a field type. Specialised below.
template <class T, class Enable = void>
struct FieldCodec;

// One field with its type erased. The accessors cast the Component to the class that registered
// the field without checking, so call them only on an instance of that class or of one derived
// from it.
struct FieldInfo {
    std::string name;
    std::string type;  // "bool", "int", "float", "string", "vec3", "color", "ref", "list<...>"...
    std::function<Json(const Component&)> get;
    // Sets the field from JSON; false with `error` set when the value does not fit.
    std::function<bool(Component&, const Json&, const RefContext&, std::string& error)> set;
};

// What an operation returns when it may refuse its arguments or the state it
// is called in: empty when it did its work, else the reason (a script's call
// step fails with it; other callers log it).
struct Refusal {
    std::string reason;
    explicit operator bool() const { return !reason.empty(); }
};

// The range an operation's numeric argument must lie in (inclusive), with the
// argument's name for the message. Checked before the operation runs.
struct ArgRange {
    const char* name;
    double lowest, highest;
};

// "damage 1e+09 is outside 0..1000".
std::string rangeMessage(const ArgRange& range, const std::string& value);

struct OperationInfo {
    std::string name;
    // The least number of arguments a call needs; extra array elements are ignored.
    int arity = 0;
    bool isRoutine = false;
    // Returns false with error set when arguments are too few or do not convert, and then the
    // function has not run. Its own return value is not passed back.
    std::function<bool(Component&, const Json& args, std::string& error)> call;
};

// These accessors take no Component, because the variable belongs to the class and not to an
// instance.
struct StaticFieldInfo {
    std::string name;
    std::function<Json()> get;
    std::function<bool(const Json&, std::string& error)> set;
};

struct ClassInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract classes
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<StaticFieldInfo> statics;

    // The three lookups return null for an unknown name. The pointer refers into the vector, so it
    // lasts only while that vector is not changed.
    const FieldInfo* field(const std::string& n) const;
    const OperationInfo* operation(const std::string& n) const;
    const StaticFieldInfo* staticField(const std::string& n) const;
};

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // Takes over the fields and operations of a registered base class.
    template <class Base>
    ClassBuilder& inherit() {
        static_assert(std::is_base_of_v<Base, T>);
        const ClassInfo& b = Base::staticClass();
        // Copies are appended without a check for duplicates, and statics are not taken over. Call
        // this before adding T's own entries: a later field or op of the same name then replaces
        // the inherited one, whereas one added earlier would be listed beside it.
        info_.fields.insert(info_.fields.end(), b.fields.begin(), b.fields.end());
        info_.operations.insert(info_.operations.end(), b.operations.begin(), b.operations.end());
        return *this;
    }

    // Members of a base class of T are accepted too.
    template <class M, class C>
    ClassBuilder& field(const std::string& name, M C::*member) {
        // A member pointer from a base C can be applied to a T, which is what lets inherited
        // members be listed here.
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.type = FieldCodec<M>::type();
        f.get = [member](const Component& self) {
            return FieldCodec<M>::save(static_cast<const T&>(self).*member);
        };
        // The codec writes straight into the member, so whether a failed load leaves the old value
        // depends on the codec for M.
        f.set = [member](Component& self, const Json& v, const RefContext& ctx, std::string& err) {
            return FieldCodec<M>::load(static_cast<T&>(self).*member, v, ctx, err);
        };
        replaceOrAdd(info_.fields, std::move(f));
        return *this;
    }

    // A field computed by functions (for example a widget's text); `set` may be empty (read-only).
    ClassBuilder& property(const std::string& name, const std::string& type,
                           std::function<Json(const T&)> get,
                           std::function<bool(T&, const Json&, std::string&)> set = {}) {
        FieldInfo f;
        f.name = name;
        f.type = type;
        f.get = [get](const Component& self) { return get(static_cast<const T&>(self)); };
        // The setter always exists, even for a read-only property, so callers get an error text
        // and need not test for an empty function.
        f.set = [set, name](Component& self, const Json& v, const RefContext&, std::string& err) {
            if (!set) {
                err = "field '" + name + "' is read-only";
                return false;
            }
            return set(static_cast<T&>(self), v, err);
        };
        replaceOrAdd(info_.fields, std::move(f));
        return *this;
    }

    template <class M>
    ClassBuilder& staticField(const std::string& name, M* variable) {
        StaticFieldInfo s;
        s.name = name;
        // Holds the address of the variable, which must therefore outlive the registry entry.
        s.get = [variable] { return FieldCodec<M>::save(*variable); };
        s.set = [variable](const Json& v, std::string& err) {
            // The context is empty, so a reference stored in a static field resolves only by path.
            return FieldCodec<M>::load(*variable, v, RefContext{}, err);
        };
        info_.statics.push_back(std::move(s));
        return *this;
    }

    // A member function callable by name. Arguments come from a JSON array;
    // a function returning Routine is started as a timed routine.
    // `ranges` (in argument order, fewer than the arguments allowed) bound the
    // numeric arguments: one outside its range is refused with its name, the
    // value and the range, and the operation does not run.
    template <class R, class C, class... A>
    ClassBuilder& op(const std::string& name, R (C::*fn)(A...), std::vector<ArgRange> ranges = {}) {
        static_assert(std::is_base_of_v<C, T>);
        OperationInfo o;
        o.name = name;
        o.arity = int(sizeof...(A));
        o.isRoutine = std::is_same_v<R, Routine>;
        o.call = [fn, name, ranges](Component& self, const Json& args, std::string& err) {
            if (!withinRanges(args, ranges, err)) return false;
            return invokeWith<R, C, A...>(static_cast<T&>(self), fn, args, err, std::index_sequence_for<A...>{});
        };
        replaceOrAdd(info_.operations, std::move(o));
        return *this;
    }

private:
    template <class R, class C, class... A, size_t... I>
    static bool invokeWith(T& self, R (C::*fn)(A...), const Json& args, std::string& err,
                           std::index_sequence<I...>) {
        if (!args.is_array() || args.size() < sizeof...(A)) {
            err = "expects " + std::to_string(sizeof...(A)) + " argument(s)";
            return false;
        }
        std::tuple<std::decay_t<A>...> values;
        bool ok = true;
        ((ok = ok && FieldCodec<std::decay_t<A>>::load(std::get<I>(values), args[I], RefContext{}, err)), ...);
        if (!ok) return false;
        if constexpr (std::is_same_v<R, Routine>) {
            self.startRoutine((self.*fn)(std::get<I>(values)...));
        } else if constexpr (std::is_same_v<R, Refusal>) {
            if (Refusal refused = (self.*fn)(std::get<I>(values)...)) {
                err = refused.reason;
                return false;
            }
        } else {
            (self.*fn)(std::get<I>(values)...);
        }
        return true;
    }

    static bool withinRanges(const Json& args, const std::vector<ArgRange>& ranges, std::string& err) {
        for (size_t k = 0; k < ranges.size() && args.is_array() && k < args.size(); ++k) {
            const Json& v = args[k];
            if (!v.is_number()) continue;  // the codec refuses what is no number
            const double x = v.get<double>();
            if (x >= ranges[k].lowest && x <= ranges[k].highest) continue;
            err = rangeMessage(ranges[k], v.dump());
            return false;
        }
        return true;
    }

    // Keeps names unique by overwriting in place, so an override keeps the position of the
    // inherited entry. With inherited a, b and a new a, the order stays a, b.
    template <class V>
    static void replaceOrAdd(std::vector<V>& list, V&& item) {
        for (auto& e : list)
            if (e.name == item.name) {
                e = std::move(item);
                return;
            }
        list.push_back(std::move(item));
    }

    // Refers to the caller's ClassInfo, which must outlive the builder.
    ClassInfo& info_;
};

// Owns the description of every registered class. Each one sits in its own allocation, so a
// pointer from find stays valid as further classes are added, until its name is registered again.
class Registry {
public:
    static Registry& get();

    template <class T>
    static const ClassInfo& define(const std::string& name) {
        auto info = std::make_unique<ClassInfo>();
        info->name = name;
        // A class without a default constructor is treated like an abstract one: it is registered
        // and its fields can be used, but it cannot be created by name.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info->create = [] { return std::unique_ptr<Component>(new T()); };
        ClassBuilder<T> builder(*info);
        // The description is completed before it enters the registry, so find does not return a
        // half-filled one.
        T::describe(builder);
        return get().add(std::move(info));
    }

    const ClassInfo* find(const std::string& name) const;
    std::vector<const ClassInfo*> all() const;

private:
    const ClassInfo& add(std::unique_ptr<ClassInfo> info);
    std::map<std::string, std::unique_ptr<ClassInfo>> classes_;
};

// Makes a component class known by name (idempotent). Called from the
// registration lists, never from static initialisers.
template <class T>
void registerComponent() {
    // The call is made for its effect; the returned description is not needed here.
    T::staticClass();
}

// ---- codecs -----------------------------------------------------------------

template <>
struct FieldCodec<bool> {
    static std::string type() { return "bool"; }
    static Json save(bool v) { return v; }
    static bool load(bool& v, const Json& j, const RefContext&, std::string& err);
};
template <>
struct FieldCodec<int> {
    static std::string type() { return "int"; }
    static Json save(int v) { return v; }
    static bool load(int& v, const Json& j, const RefContext&, std::string& err);
};
template <>
struct FieldCodec<float> {
    static std::string type() { return "float"; }
    static Json save(float v) { return v; }
    static bool load(float& v, const Json& j, const RefContext&, std::string& err);
};
template <>
struct FieldCodec<double> {
    // Reports the same type name as float, so readers of the table see a single floating-point
    // kind.
    static std::string type() { return "float"; }
    static Json save(double v) { return v; }
    static bool load(double& v, const Json& j, const RefContext&, std::string& err);
};
template <>
struct FieldCodec<std::string> {
    static std::string type() { return "string"; }
    static Json save(const std::string& v) { return v; }
    static bool load(std::string& v, const Json& j, const RefContext&, std::string& err);
};
template <>
struct FieldCodec<Vec2> {
    static std::string type() { return "vec2"; }
    static Json save(const Vec2& v) { return Json::array({v.x, v.y}); }
    static bool load(Vec2& v, const Json& j, const RefContext&, std::string& err);
};
template <>
struct FieldCodec<Vec3> {
    static std::string type() { return "vec3"; }
    static Json save(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static bool load(Vec3& v, const Json& j, const RefContext&, std::string& err);
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static std::string type() { return "rotation"; }
    // Not inline like its neighbours because it has to convert to angles first; the result is an
    // array of three numbers, not four.
    static Json save(const Quat& v);
    static bool load(Quat& v, const Json& j, const RefContext&, std::string& err);
};
template <>
struct FieldCodec<Color> {
    static std::string type() { return "color"; }
    static Json save(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
    static bool load(Color& v, const Json& j, const RefContext&, std::string& err);
};
// Covers every enum type through the int codec, so values are saved as numbers and follow the same
// conversion rules: 2 and 2.0 both load as the enumerator with value 2.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string type() { return "int"; }
    static Json save(E v) { return int(v); }
    static bool load(E& v, const Json& j, const RefContext& c, std::string& err) {
        // Loaded into a local first, so a failure leaves the enum as it was.
        int i = 0;
        if (!FieldCodec<int>::load(i, j, c, err)) return false;
        v = E(i);
        return true;
    }
};

// Resolution helpers for references (implemented in Registry.cpp).
namespace detail {
Json refToJson(const GameObject* target);
GameObject* componentOwner(const Component* c);
GameObject* transformOwner(const Transform* t);
Transform* transformOf(GameObject* o);
std::string typeNameOf(const Component* c);
}  // namespace detail

// A reference is stored as the object that holds the target, whatever T is. GameObject and
// Transform have their own branches because they are not looked up in the component list.
template <class T>
struct FieldCodec<Ref<T>> {
    static std::string type() { return "ref"; }
    static Json save(const Ref<T>& r) {
        // Reading through get() makes a reference to a destroyed target save as null, the same as
        // one that was never set.
        T* t = r.get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) return detail::refToJson(t);
        else if constexpr (std::is_same_v<T, Transform>) return detail::refToJson(detail::transformOwner(t));
        else return detail::refToJson(detail::componentOwner(t));
    }
    static bool load(Ref<T>& r, const Json& j, const RefContext& ctx, std::string& err) {
        // Null clears the reference and counts as success, so a field can be emptied on purpose.
        if (j.is_null()) {
            r.reset();
            return true;
        }
        GameObject* o = ctx.resolveObject(j, err);
        // The error text was left to the resolver. The existing reference is kept on this and the
        // later failure.
        if (!o) return false;
        if constexpr (std::is_same_v<T, GameObject>) {
            r.reset(o);
        } else if constexpr (std::is_same_v<T, Transform>) {
            r.reset(detail::transformOf(o));
        } else {
            T* c = findComponent(o, j);
            if (!c) {
                err = "referenced object has no component of the field's type";
                return false;
            }
            r.reset(c);
        }
        return true;
    }
    static T* findComponent(GameObject* o, const Json& j);
};

// Works for any element type with a codec, nested lists included: a vector of int vectors has the
// type "list<list<int>>".
template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string type() { return "list<" + FieldCodec<T>::type() + ">"; }
    static Json save(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::save(e));
        return a;
    }
    static bool load(std::vector<T>& v, const Json& j, const RefContext& ctx, std::string& err) {
        if (!j.is_array()) {
            err = "expected an array";
            return false;
        }
        // Elements are loaded into a new list that replaces the old one only when all have
        // succeeded. A failed load therefore leaves v unchanged, and a successful one replaces it
        // and does not append.
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if (!FieldCodec<T>::load(out[i], j[i], ctx, err)) {
                // Each level puts its index in front. A bad third number in the second entry of a
                // list of vec3 reads "[1]: expected a number at [2]".
                err = "[" + std::to_string(i) + "]: " + err;
                return false;
            }
        }
        v = std::move(out);
        return true;
    }
};

}  // namespace sl

// Component lookup for Ref<T> fields needs the full GameObject definition.
#include "platform/scene/GameObject.h"

// Picks the component a reference means when the object may hold several that fit T. An optional
// "component" entry gives the exact class name; without it the first live match is taken.
template <class T>
T* sl::FieldCodec<sl::Ref<T>>::findComponent(GameObject* o, const Json& j) {
    if (j.is_object() && j.contains("component") && j["component"].is_string()) {
        const std::string want = j["component"];
        // Both tests are needed: the cast ensures the pointer fits the field, and the name picks
        // among derived classes. For a field of a base type on an object holding A and B,
        // "component": "B" selects B.
        for (auto& c : o->components())
            if (auto p = dynamic_cast<T*>(c.get()); p && detail::typeNameOf(c.get()) == want) return p;
        // A named class that is not found gives null with no fallback to another match, and load
        // turns that into an error.
        return nullptr;
    }
    return o->getComponent<T>();
}
