// The pictures of the catalogue screens are rendered from the models by
// tools/portraits; what is committed must be exactly what the tool makes of
// the committed models, and each row must show its own model.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/ui/Sprite.h"
#include "support/TempDir.h"

namespace {

std::string bytesOf(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The rows of one catalogue container of the game scene, in index order.
std::vector<nlohmann::json> rows(const std::vector<std::string>& path) {
    std::ifstream in(std::filesystem::path(SIGHTLINE_ASSET_DIR) / "scenes/game.json");
    nlohmann::json level = nlohmann::json::parse(in)["objects"];
    for (const std::string& name : path) {
        nlohmann::json next;
        for (auto& n : level)
            if (n.value("name", "") == name) next = n.value("children", nlohmann::json::array());
        level = next;
    }
    return {level.begin(), level.end()};
}

std::string iconOf(const nlohmann::json& row) {
    for (auto& child : row["children"])
        if (child["name"] == "Icon")
            for (auto& c : child["components"])
                if (c["type"] == "Image") return c["fields"]["sprite"];
    return "";
}

TEST(Portraits, RegeneratingGivesTheCommittedFilesByteForByte) {
    sl::test::TempDir out;
    const std::string cmd = std::string(SIGHTLINE_PORTRAITS) + " --out '" + out.path().string() + "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const char* file : {"heroes.png", "heroes.json", "guns.png", "guns.json"}) {
        const auto made = out.path() / "ui" / file;
        const auto committed = std::filesystem::path(SIGHTLINE_ASSET_DIR) / "ui" / file;
        ASSERT_TRUE(std::filesystem::exists(made)) << file;
        EXPECT_TRUE(bytesOf(made) == bytesOf(committed)) << file << " differs from what tools/portraits makes";
    }
}

// Every row of the hero and gun screens and of the offers shows a picture of
// its own model, not one shape for all.
TEST(Portraits, EachCatalogueRowShowsItsOwnModel) {
    struct Screen {
        std::vector<std::string> path;
        const char* atlas;
        size_t count;
    };
    const Screen screens[] = {
        {{"Menu", "MenuCanvas", "CharacterSelectScreen", "Buttons"}, "ui/heroes:", 11},
        {{"Menu", "MenuCanvas", "GunsSelectScreen", "Buttons"}, "ui/guns:", 10},
        {{"Menu", "MenuCanvas", "HeroOffers"}, "ui/heroes:", 11},
        {{"Menu", "MenuCanvas", "ItemOffers"}, "ui/guns:", 10},
    };
    for (const Screen& s : screens) {
        const auto buttons = rows(s.path);
        ASSERT_EQ(buttons.size(), s.count) << s.path.back();
        std::set<std::string> shown;
        for (size_t i = 0; i < buttons.size(); ++i) {
            const std::string icon = iconOf(buttons[i]);
            EXPECT_EQ(icon.rfind(s.atlas, 0), 0u) << s.path.back() << " row " << i << ": " << icon;
            const sl::ui::Sprite* sprite = sl::ui::findSprite(icon);
            ASSERT_TRUE(sprite && sprite->texture) << icon;
            shown.insert(icon);
        }
        EXPECT_EQ(shown.size(), s.count) << s.path.back() << ": rows share pictures";
    }
    EXPECT_EQ(iconOf(rows({"Menu", "MenuCanvas", "CharacterSelectScreen", "Buttons"})[3]), "ui/heroes:Karakter3");
}

// A picture is the model over a round backdrop: opaque in the middle, clear in the corners.
TEST(Portraits, PicturesAreRoundAndFilled) {
    for (const char* name : {"ui/heroes:Karakter0", "ui/guns:casual_gun"}) {
        const sl::ui::Sprite* s = sl::ui::findSprite(name);
        ASSERT_TRUE(s && s->texture) << name;
        const sl::Texture2D& t = *s->texture;
        const int x0 = int(s->uvMin.x * float(t.width) + 0.5f), size = int(s->pixelSize.x);
        auto alpha = [&](int x, int y) { return t.rgba[(size_t(y) * size_t(t.width) + size_t(x0 + x)) * 4 + 3]; };
        EXPECT_EQ(alpha(size / 2, size / 2), 255) << name;
        EXPECT_EQ(alpha(0, 0), 0) << name;
        EXPECT_EQ(alpha(size - 1, size - 1), 0) << name;
    }
}

}  // namespace
