// Templates: building, references, nested copies, and bad files reported with
// the file and the JSON path instead of crashing.
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Template.h"
#include "support/SceneFixture.h"

namespace sl {

// Feeds JSON documents to the template parser and checks the objects they build or the errors they
// cause. Holder is a probe component: its registered fields cover the kinds of value the documents
// set, and its awake records whether a reference was already there. The Templates fixture
// registers it and supplies the scene, and parse passes "test.json" as the file name so the error
// checks can look for it. Malformed documents share one parameterised test, while a value of the
// wrong type is logged and does not stop the template from loading.
class Holder : public Component {
    SL_COMPONENT(Holder)
public:
    int count = 3;
    float speed = 1.5f;
    std::string label = "none";
    Ref<GameObject> target;
    Ref<Holder> peer;
    std::vector<Ref<GameObject>> list;
    bool awoke = false;
    // False both when awake never ran and when it ran before the target was set; awoke tells the
    // two apart.
    bool sawTargetAtAwake = false;
    void awake() override {
        awoke = true;
        // Sampled here because a look at target after instantiate could not tell when it was
        // filled in.
        sawTargetAtAwake = bool(target);
    }
};
// These names are the keys a document may use under "fields"; a key not listed here, such as
// "cnt", is an error. The two awake flags are left out, so a document has no way to set them.
SL_REGISTER(Holder) {
    c.field("count", &Holder::count);
    c.field("speed", &Holder::speed);
    c.field("label", &Holder::label);
    c.field("target", &Holder::target);
    c.field("peer", &Holder::peer);
    c.field("list", &Holder::list);
}

namespace {

using nlohmann::json;

class Templates : public test::SceneFixture {
protected:
    void SetUp() override {
        // Documents find the component by its type name, so it has to be registered before the
        // first one is parsed.
        registerComponent<Holder>();
        SceneFixture::SetUp();
    }
    std::shared_ptr<Template> parse(const json& doc, std::vector<std::string>& errors) {
        return Template::fromJson(doc, "test.json", errors);
    }
};

// The root's component refers to "gun" and "other" before the children with those ids appear, so
// references must be resolved after the whole tree is known. Both name objects, yet peer is a Ref
// to Holder and must end up at the component on that object.
TEST_F(Templates, BuildsTreeSetsFieldsAndResolvesReferencesBeforeCreation) {
    json doc = json::parse(R"({"root": {"name": "Hero", "tag": "Player", "layer": "picked", "position": [1, 2, 3],
        "components": [{"type": "Holder", "fields": {"count": 7, "label": "x", "target": {"ref": "gun"},
                        "peer": {"ref": "other"}, "list": [{"ref": "gun"}, null]}}],
        "children": [{"id": "gun", "name": "Gun", "active": false},
                     {"id": "other", "name": "Other", "components": [{"type": "Holder", "enabled": false}]}]}})");
    std::vector<std::string> errors;
    auto tpl = parse(doc, errors);
    ASSERT_TRUE(tpl) << (errors.empty() ? "" : errors[0]);
    GameObject* hero = tpl->instantiate(*scene);
    ASSERT_NE(hero, nullptr);
    auto* h = hero->getComponent<Holder>();
    EXPECT_EQ(hero->tag, "Player");
    EXPECT_EQ(hero->layerName(), "picked");
    EXPECT_EQ(h->count, 7);
    EXPECT_FLOAT_EQ(h->speed, 1.5f) << "unset fields keep their defaults";
    EXPECT_TRUE(h->awoke);
    EXPECT_TRUE(h->sawTargetAtAwake) << "fields are set before creation runs";
    ASSERT_TRUE(h->target);
    EXPECT_EQ(h->target->name, "Gun");
    EXPECT_FALSE(h->target->activeSelf());
    ASSERT_TRUE(h->peer);
    EXPECT_FALSE(h->peer->enabled());
    // The null entry keeps its place as an empty reference, so the indexes in the document and in
    // the list agree.
    ASSERT_EQ(h->list.size(), 2u);
    EXPECT_FALSE(h->list[1]);
}

TEST_F(Templates, InstantiatePlacesInWorldUnderAParent) {
    auto& parent = object("Parent");
    parent.transform().setLocalPosition({10, 0, 0});
    std::vector<std::string> errors;
    auto tpl = parse(json::parse(R"({"root": {"name": "A", "position": [1, 0, 0]}})"), errors);
    ASSERT_TRUE(tpl);
    GameObject* local = tpl->instantiate(*scene, &parent.transform());
    // Without a position argument the template's own position is local to the parent: 10 + 1 = 11.
    EXPECT_FLOAT_EQ(local->transform().position().x, 11.0f);
    // The position argument is in world space and replaces the template's own, so x is 3 although
    // the parent stands at 10.
    GameObject* placed = tpl->instantiate(*scene, &parent.transform(), Vec3(3, 0, 0));
    EXPECT_FLOAT_EQ(placed->transform().position().x, 3.0f);
    EXPECT_EQ(placed->transform().parent(), &parent.transform());
}

struct BadCase {
    const char* what;
    const char* doc;
    const char* expectedInError;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadCase;
// otherwise failures show the parameter as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class BadTemplates : public Templates, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadTemplates, AreRejectedWithFileAndPath) {
    std::vector<std::string> errors;
    json doc = json::parse(GetParam().doc);
    auto tpl = parse(doc, errors);
    EXPECT_FALSE(tpl);
    // Has to stop the test, since the checks below index errors[0].
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("test.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().expectedInError), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadTemplates,
    ::testing::Values(
        BadCase{"no root", R"({"thing": 1})", "expected \"root\""},
        BadCase{"unknown type", R"({"root": {"components": [{"type": "Nope"}]}})", "/root/components/0/type: unknown component type 'Nope'"},
        BadCase{"unknown field", R"({"root": {"components": [{"type": "Holder", "fields": {"cnt": 1}}]}})", "/root/components/0/fields/cnt"},
        BadCase{"unknown ref", R"({"root": {"components": [{"type": "Holder", "fields": {"target": {"ref": "ghost"}}}]}})", "unknown id 'ghost'"},
        BadCase{"duplicate id", R"({"root": {"id": "a", "children": [{"id": "a"}]}})", "duplicate id"},
        BadCase{"bad vector", R"({"root": {"position": [1, 2]}})", "/root/position"},
        BadCase{"bad child list", R"({"root": {"children": {"name": "x"}}})", "/root/children"},
        BadCase{"missing nested", R"({"root": {"template": "no/such/template"}})", "nested template 'no/such/template'"}),
    [](const ::testing::TestParamInfo<BadCase>& i) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "no root"
        // becomes "no_root". Names must also stay unique after the replacement.
        std::string n = i.param.what;
        for (auto& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(Templates, WrongValueTypeIsReportedAndKeepsTheDefault) {
    std::vector<std::string> logged;
    log::setSink([&](log::Level, const std::string& m) { logged.push_back(m); });
    std::vector<std::string> errors;
    auto tpl = parse(json::parse(R"({"root": {"components": [{"type": "Holder", "fields": {"count": "many"}}]}})"), errors);
    ASSERT_TRUE(tpl);
    GameObject* o = tpl->instantiate(*scene);
    log::setSink(nullptr);
    // "many" cannot become an int, so count stays at its initial 3.
    EXPECT_EQ(o->getComponent<Holder>()->count, 3);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("test.json: /root/components/0/fields/count"), std::string::npos) << logged[0];
}

TEST_F(Templates, FileThatIsNotJsonFailsCleanly) {
    // The process id keeps test processes that run side by side from sharing one file.
    std::string path = ::testing::TempDir() + "broken_template-" + std::to_string(::getpid()) + ".json";
    // The unnamed stream closes at the end of the statement, so the cut-off text is on disk before
    // fromFile opens it.
    std::ofstream(path) << "{ \"root\": ";
    std::vector<std::string> errors;
    EXPECT_FALSE(Template::fromFile(path, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("not valid JSON"), std::string::npos);
}

}  // namespace
}  // namespace sl
