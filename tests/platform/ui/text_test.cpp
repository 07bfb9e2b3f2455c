#include <gtest/gtest.h>

#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Painter.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextLayoutCache.h"
#include "platform/ui/Utf8.h"

namespace sl::ui {
namespace {

TEST(Utf8, DecodesAndReplacesBadSequences) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u32string expected;
    } cases[] = {
        {"ascii", "Ab\n", U"Ab\n"},
        {"two bytes (Turkish)", "\xC5\x9F\xC4\xB1", U"\u015F\u0131"},  // ş ı
        {"two bytes (Cyrillic)", "\xD0\x9F\xD1\x80", U"\u041F\u0440"},  // Пр
        {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"stray continuation", "a\x80z", U"a\uFFFDz"},
        {"truncated at the end", "a\xC5", U"a\uFFFD"},
        {"truncated before ascii", "\xE2\x82z", U"\uFFFDz"},
        {"overlong", "\xC0\xAF", U"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
        {"invalid lead", "\xFF", U"\uFFFD"},
    };
    for (const auto& k : cases) EXPECT_EQ(decodeUtf8(k.bytes), k.expected) << k.what;
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::get(FontFace::Regular);
        ASSERT_NE(font, nullptr) << "DejaVu Sans is needed";
    }
    Font* font = nullptr;
    TextStyle style{40, FontFace::Regular, 1};
};

TEST_F(TextTest, TurkishAndCyrillicGlyphsArePresent) {
    for (char32_t cp : std::u32string(U"İıŞşĞğÇçÖöÜüПриветмир")) EXPECT_TRUE(font->hasGlyph(cp)) << unsigned(cp);
    EXPECT_TRUE(Font::get(FontFace::Bold)->hasGlyph(U'Ş'));
    EXPECT_FALSE(font->hasGlyph(0xE000));  // private use area
}

TEST_F(TextTest, WidthGrowsWithTextAndSize) {
    const Vec2 one = measureText("Işık", style);
    const Vec2 two = measureText("Işık Işık", style);
    EXPECT_GT(one.x, 0);
    EXPECT_GT(two.x, one.x * 2);  // plus the space
    EXPECT_FLOAT_EQ(one.y, two.y);
    EXPECT_NEAR(measureText("Işık", {80, FontFace::Regular, 1}).x, one.x * 2, 1.0f);
    EXPECT_GT(measureText("BAŞLA", {40, FontFace::Bold, 1}).x, measureText("BAŞLA", style).x);
    EXPECT_EQ(measureText("", style), Vec2(0));
}

TEST_F(TextTest, LineBreaksAddHeightNotWidth) {
    const Vec2 one = measureText("Привет", style);
    const Vec2 two = measureText("Привет\nмир", style);
    EXPECT_FLOAT_EQ(two.x, one.x);
    EXPECT_FLOAT_EQ(two.y, one.y * 2);
    EXPECT_FLOAT_EQ(measureText("a\n\nb", style).y, one.y * 3);
    EXPECT_GT(one.y, 40);  // a line is taller than the em
}

TEST_F(TextTest, WrapsAtSpacesAndInsideLongWords) {
    const float word = measureText("Привет", style).x;
    const TextLayout wrapped = layoutText("Привет мир Привет", style, word * 2);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    EXPECT_EQ(wrapped.lines[0].glyphs.size(), 11u);  // "Привет мир" with the space before the break
    EXPECT_LE(wrapped.size.x, word * 2);

    const TextLayout broken = layoutText("Приветмир", style, word * 0.5f);
    EXPECT_GE(broken.lines.size(), 3u);
    for (const auto& l : broken.lines) EXPECT_LE(l.width, word * 0.5f + 1e-3f);
}

// A button label that does not fit shrinks until every word fits whole on a
// line, rather than break inside a word (the Russian privacy button), and a
// text taller than its box shrinks until it fits.
TEST_F(TextTest, TextShrinksToFitBeforeBreakingInsideAWord) {
    const std::string label = "Политика конфиденциальности";
    const float longest = measureText("конфиденциальности", style).x;
    struct Case {
        const char* what;
        Vec2 box;
        bool wrap;
    };
    const Case cases[] = {{"narrow wrapped", {longest * 0.7f, 400}, true},
                          {"low wrapped", {longest * 1.1f, style.pixelSize * 1.3f}, true},
                          {"one line", {longest * 0.8f, 400}, false}};
    for (const Case& c : cases) {
        EXPECT_TRUE(layoutText(label, style, c.wrap ? c.box.x : 0).brokeInsideWord ||
                    layoutText(label, style, c.wrap ? c.box.x : 0).size.y > c.box.y ||
                    layoutText(label, style, 0).size.x > c.box.x)
            << c.what << ": the case must not fit at the authored size";
        TextStyle fitted = style;
        const TextLayout l = layoutToFit(label, fitted, c.box, c.wrap);
        EXPECT_LT(fitted.pixelSize, style.pixelSize) << c.what;
        EXPECT_GE(fitted.pixelSize, style.pixelSize * kSmallestFitScale) << c.what;
        EXPECT_FALSE(l.brokeInsideWord) << c.what;
        EXPECT_LE(l.size.y, c.box.y + 0.5f) << c.what;
        EXPECT_LE(l.size.x, c.box.x + 0.5f) << c.what;
    }
    TextStyle same = style;
    layoutToFit("Кредиты", same, {longest, 400}, true);
    EXPECT_EQ(same.pixelSize, style.pixelSize) << "a text that fits keeps its size";
}

// The overlay asks the cache every frame: it must give what a fresh layout
// gives, keep what was asked for since the last frame, and drop the rest.
TEST_F(TextTest, LayoutCacheGivesTheFreshLayoutAndKeepsOnlyWhatIsStillDrawn) {
    TextLayoutCache cache;
    const std::string label = "Политика конфиденциальности";
    const Vec2 box{measureText("конфиденциальности", style).x * 0.7f, 400};
    TextStyle fresh = style;
    const TextLayout expected = layoutToFit(label, fresh, box, true);
    for (int frame = 0; frame < 2; ++frame) {
        cache.beginFrame();
        TextStyle asked = style;
        const TextLayout& got = cache.layout(label, asked, box, true, true);
        EXPECT_EQ(asked.pixelSize, fresh.pixelSize) << "frame " << frame << ": the fitted size comes back";
        ASSERT_EQ(got.lines.size(), expected.lines.size());
        EXPECT_EQ(got.size, expected.size);
        TextStyle plain = style;
        cache.layout("12", plain, box, false, false);
        EXPECT_EQ(plain.pixelSize, style.pixelSize);
        EXPECT_EQ(cache.size(), 2u) << "frame " << frame << ": one entry per text, not per frame";
    }
    TextStyle bigger = style;
    bigger.pixelSize *= 2;
    cache.layout("12", bigger, box, false, false);
    EXPECT_EQ(cache.size(), 3u) << "another size is another layout";
    cache.beginFrame();  // all three were asked for in the last frame
    cache.beginFrame();  // none since
    EXPECT_EQ(cache.size(), 0u);
}

TEST(TextAlignmentNames, ParseBothNamingsAndRoundTrip) {
    EXPECT_EQ(TextAlignment::parse("TopLeft"), (TextAlignment{HorizontalAlign::Left, VerticalAlign::Top}));
    EXPECT_EQ(TextAlignment::parse("MiddleCenter"), TextAlignment{});
    EXPECT_EQ(TextAlignment::parse("LowerRight")->name(), "BottomRight");
    EXPECT_FALSE(TextAlignment::parse("middle"));
}

// An outline is the glyph's own shape grown by the outline's width: drawn
// behind the glyph as one quad, where it used to take eight shifted copies.
TEST_F(TextTest, AnOutlinedGlyphIsItsShapeGrownByTheOutlineWidth) {
    const GlyphQuad plain = font->glyph(U'I', 40);
    const GlyphQuad outlined = font->glyph(U'I', 40, 3);
    ASSERT_GT(plain.size.x, 0);
    const int pad = 4;  // the width, rounded up, and a pixel to fade over
    EXPECT_EQ(outlined.size, plain.size + Vec2(2 * pad));
    EXPECT_EQ(outlined.offset, plain.offset - Vec2(pad));
    const Texture2D& atlas = Font::atlas().texture();
    auto alpha = [&](const GlyphAtlas::Slot& s, int x, int y) {
        return atlas.rgba[(size_t(s.y + y) * size_t(atlas.width) + size_t(s.x + x)) * 4 + 3];
    };
    // The stem's left edge on the middle row, then points left of it.
    const int row = plain.slot.height / 2;
    int edge = 0;
    while (edge < plain.slot.width && alpha(plain.slot, edge, row) < 128) ++edge;
    ASSERT_LT(edge, plain.slot.width);
    struct Case {
        const char* where;
        int outside;  // pixels left of the edge
        int atLeast, atMost;
    };
    for (const Case& c : {Case{"inside the stem", -1, 250, 255}, Case{"two pixels out", 2, 200, 255},
                          Case{"five pixels out", 5, 0, 0}})
        EXPECT_TRUE(alpha(outlined.slot, pad + edge - c.outside, pad + row) >= c.atLeast &&
                    alpha(outlined.slot, pad + edge - c.outside, pad + row) <= c.atMost)
            << c.where << ": " << int(alpha(outlined.slot, pad + edge - c.outside, pad + row));

    DrawList2D list;
    {
        Painter painter(list);
        TextDraw how;
        how.style = style;
        how.outlinePixels = 3;
        how.fit = false;
        painter.text("II", Rect{{0, 0}, {400, 100}}, how);
    }
    EXPECT_EQ(list.vertices.size(), 2u * 2u * 4u) << "two glyphs, each an outline quad and a fill quad";
}

TEST(GlyphAtlasGrowth, GrowsDownwardKeepingPixelsAndVersioning) {
    GlyphAtlas atlas(64, 16, 64);
    const std::uint8_t full[100] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    auto first = atlas.reserve(10, 10);
    ASSERT_TRUE(first);
    atlas.write(*first, full, 10);
    const auto v = atlas.texture().version;
    auto second = atlas.reserve(60, 10);  // needs a new shelf below
    ASSERT_TRUE(second);
    EXPECT_EQ(atlas.texture().height, 32);
    EXPECT_GT(atlas.texture().version, v);
    // The first glyph's top-left texel is still where it was.
    const size_t at = (size_t(first->y) * 64 + size_t(first->x)) * 4 + 3;
    EXPECT_EQ(atlas.texture().rgba[at], 255);
    EXPECT_FALSE(atlas.reserve(70, 10));  // wider than the texture
    EXPECT_TRUE(atlas.reserve(60, 20));
    EXPECT_FALSE(atlas.reserve(60, 20));  // full at the largest height
}

}  // namespace
}  // namespace sl::ui
