// The menu's panels as the game scene lays them out, in every language: the
// texts that must read on one line do, buttons keep clear of each other, and
// the level-complete panel's coin sits beside its score, not on it. Measured
// with the real font in reference units (the 1080 x 1920 canvas).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "localisation/TranslationTable.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLayout.h"

namespace game {
namespace panel_texts {

using nlohmann::json;
using sl::Vec2;
using sl::ui::Rect;

constexpr const char* kLanguages[] = {"English", "Turkish", "French", "German", "Russian", "Spanish"};

const json& menuCanvas() {
    static const json canvas = [] {
        std::ifstream in(std::filesystem::path(SIGHTLINE_ASSET_DIR) / "scenes/game.json");
        const json scene = json::parse(in);
        for (auto& o : scene["objects"])
            if (o["name"] == "Menu")
                for (auto& c : o["children"])
                    if (c["name"] == "MenuCanvas") return c;
        return json();
    }();
    return canvas;
}

// A member that is a list, by reference (empty when missing).
const json& list(const json& node, const char* member) {
    static const json empty = json::array();
    auto it = node.find(member);
    return it == node.end() ? empty : *it;
}

const json* component(const json& node, const std::string& type) {
    for (auto& c : list(node, "components"))
        if (c["type"] == type) return &c["fields"];
    return nullptr;
}

Vec2 vec(const json& v) { return {v[0].get<float>(), v[1].get<float>()}; }

// A node's rectangle inside a parent rectangle.
Rect place(const json& node, const Rect& parent) {
    const json* r = component(node, "RectTransform");
    if (!r) return parent;
    const Vec2 size = parent.size();
    const Vec2 aMin = vec((*r)["anchorMin"]), aMax = vec((*r)["anchorMax"]), pivot = vec((*r)["pivot"]);
    const Vec2 own = (aMax - aMin) * size + vec((*r)["sizeDelta"]);
    const Vec2 at = parent.min + aMin * size + (aMax - aMin) * size * pivot + vec((*r)["anchoredPosition"]);
    return {at - own * pivot, at - own * pivot + own};
}

struct Found {
    const json* node = nullptr;
    Rect rect;
};

// The node at a "/" path below the menu canvas, with its rectangle.
Found find(const std::string& path) {
    Found f{&menuCanvas(), Rect{{0, 0}, {1080, 1920}}};
    size_t from = 0;
    while (f.node && from <= path.size()) {
        const size_t to = std::min(path.find('/', from), path.size());
        const std::string name = path.substr(from, to - from);
        const json* next = nullptr;
        for (auto& c : list(*f.node, "children"))
            if (c["name"] == name) next = &c;
        if (!next) return {};
        f = {next, place(*next, f.rect)};
        from = to + 1;
    }
    return f;
}

// The text a localised text shows in `language`.
std::string shown(const json& node, const std::string& language) {
    const json* l = component(node, "TextLocalizer");
    if (!l) return {};
    const std::string key = (*l)["key"];
    const auto& keys = sl::localisation::keys();
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return sl::localisation::entries(language)[i];
    return sl::localisation::extraText(key, language);
}

struct Drawn {
    sl::ui::TextLayout layout;
    float pixelSize = 0;
};

// How the text of a node is drawn in its box, shrunk to fit as the painter does.
Drawn draw(const json& node, const Rect& box, const std::string& text) {
    const json* t = component(node, "TextMeshProUGUI");
    if (!t) t = component(node, "Text");
    sl::ui::TextStyle style;
    style.pixelSize = (*t)["fontSize"].get<float>();
    style.face = t->value("bold", false) ? sl::ui::FontFace::Bold : sl::ui::FontFace::Regular;
    Drawn d;
    d.layout = sl::ui::layoutToFit(text, style, box.size(), t->value("wrap", true));
    d.pixelSize = style.pixelSize;
    return d;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Titles and button labels that a second line would spoil.
TEST(PanelTexts, TitlesAndButtonLabelsReadOnOneLineInEveryLanguage) {
    const char* paths[] = {
        "LevelPanel/Title",       "LevelPanel/NextLevel/Label",        "LevelPanel/WatchVideo/Label",
        "PauseScreen/Resume/Label", "PauseScreen/Restart/Label",       "GameCompletePanel/Restart/Label",
        "GameOverPanel/TryAgain/Label",
    };
    for (const char* path : paths) {
        const Found f = find(path);
        ASSERT_NE(f.node, nullptr) << path;
        for (const char* language : kLanguages) {
            const std::string text = shown(*f.node, language);
            ASSERT_FALSE(text.empty()) << path << " has no " << language << " text";
            const Drawn d = draw(*f.node, f.rect, text);
            ASSERT_FALSE(d.layout.lines.empty()) << "no font";
            EXPECT_EQ(d.layout.lines.size(), 1u) << path << " in " << language << ": \"" << text << "\"";
            EXPECT_LE(d.layout.size.x, f.rect.size().x + 0.5f) << path << " in " << language;
        }
    }
}

TEST(PanelTexts, WatchVideoHasItsOwnTextInEveryLanguage) {
    const Found f = find("LevelPanel/WatchVideo/Label");
    ASSERT_NE(f.node, nullptr);
    const std::string english = shown(*f.node, "English");
    EXPECT_EQ(english, "Watch Video");
    for (const char* language : kLanguages) {
        if (std::string(language) == "English") continue;
        EXPECT_NE(shown(*f.node, language), english) << language;
    }
}

TEST(PanelTexts, FrenchResumeSaysResumeNotStartOver) {
    const Found f = find("PauseScreen/Resume/Label");
    ASSERT_NE(f.node, nullptr);
    EXPECT_EQ(shown(*f.node, "French"), "Reprendre");
}

TEST(PanelTexts, TheLevelCompleteButtonsAndTheCoinKeepClearOfEachOther) {
    const Found next = find("LevelPanel/NextLevel"), video = find("LevelPanel/WatchVideo");
    const Found coin = find("LevelPanel/Coin"), score = find("LevelPanel/Score");
    const Found offer = find("LevelPanel/GunOffer"), panel = find("LevelPanel");
    ASSERT_TRUE(next.node && video.node && coin.node && score.node && offer.node && panel.node);
    EXPECT_FALSE(overlap(next.rect, video.rect)) << "Watch Video over Next Level";
    EXPECT_GE(next.rect.min.y - video.rect.max.y, 20) << "a fingertip's gap between the two";
    EXPECT_FALSE(overlap(next.rect, offer.rect));
    for (const Found* inside : {&next, &video, &offer, &coin, &score}) {
        EXPECT_GE(inside->rect.min.y, panel.rect.min.y);
        EXPECT_LE(inside->rect.max.y, panel.rect.max.y);
    }
    // The score is left-aligned: its first digit starts at the box's left edge.
    EXPECT_GE(score.rect.min.x, coin.rect.max.x) << "the coin covers the score's first digit";
    // The AD badge keeps to the left of the label in every language.
    const Found label = find("LevelPanel/WatchVideo/Label"), badge = find("LevelPanel/WatchVideo/AdBadge");
    ASSERT_TRUE(label.node && badge.node);
    for (const char* language : kLanguages) {
        const Drawn d = draw(*label.node, label.rect, shown(*label.node, language));
        const float textLeft = label.rect.center().x - d.layout.size.x / 2;
        EXPECT_GE(textLeft, badge.rect.max.x) << language;
    }
}

}  // namespace panel_texts
}  // namespace game
