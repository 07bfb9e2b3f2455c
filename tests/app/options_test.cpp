// The autoplay, soak and record options: what they take and what they refuse
// with a reason rather than a half-understood run.
#include <gtest/gtest.h>

#include <vector>

#include "app/Options.h"

namespace sl::app {
namespace {

// Feeds argument lists to parseOptions in the same process, with no game started, and looks at
// what comes back. A list goes through parse, which puts the program name first as a real command
// line would have it. The accepted lists are then checked field by field in the Options they
// filled, while each row of the refused table needs a false result and a telling piece of the
// error text.
bool parse(std::vector<const char*> args, Options& o, std::string& error) {
    args.insert(args.begin(), "sightline");
    // The pointer array has no closing null entry, so the count passed here is its sole bound.
    return parseOptions(int(args.size()), const_cast<char**>(args.data()), o, error);
}

TEST(AutoplayOptions, TakeALevelATimeLimitAndFiles) {
    Options o;
    std::string error;
    ASSERT_TRUE(parse({"--headless", "--autoplay", "--level", "17", "--max-minutes", "2.5", "--record", "r.json",
                       "--figures", "f.jsonl"},
                      o, error))
        << error;
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.level, 17);
    EXPECT_DOUBLE_EQ(o.maxMinutes, 2.5);
    EXPECT_EQ(o.record, "r.json");
    EXPECT_EQ(o.figures, "f.jsonl");

    // A fresh Options, because values left from the first parse, such as level 17, would hide the
    // defaults checked here.
    Options d;
    ASSERT_TRUE(parse({"--soak"}, d, error)) << error;
    EXPECT_TRUE(d.soak && d.autoplay) << "the soak is played by the bot";
    EXPECT_DOUBLE_EQ(d.maxMinutes, 20) << "twenty minutes of game time by default";
    EXPECT_FALSE(d.level.has_value()) << "without --level the stored level number is played";
    EXPECT_FALSE(d.last.has_value()) << "without --last the soak plays on to the last level number";

    Options stretch;
    ASSERT_TRUE(parse({"--soak", "--level", "3", "--last", "25"}, stretch, error)) << error;
    EXPECT_EQ(stretch.level, 3);
    EXPECT_EQ(stretch.last, 25) << "a soak over a stretch of levels stops after the last one";
}

struct Refused {
    const char* name;
    std::vector<const char*> args;
    // A fragment of the message, so the wording around it can change without breaking the case.
    const char* says;
};

// Named in test listings by its case name, not its bytes.
void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class AutoplayRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(AutoplayRefuses, WithAReason) {
    Options o;
    std::string error;
    EXPECT_FALSE(parse(GetParam().args, o, error));
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

// Each row breaks one rule. In the last, 4 comes before 9, while the stretch from 3 to 25 above is
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Options, AutoplayRefuses,
    ::testing::Values(Refused{"no_time_at_all", {"--autoplay", "--max-minutes", "0"}, "positive number"},
                      Refused{"a_time_that_is_not_a_number", {"--autoplay", "--max-minutes", "soon"}, "positive number"},
                      Refused{"a_negative_level", {"--autoplay", "--level", "-3"}, "non-negative integer"},
                      Refused{"frames_with_the_bot", {"--autoplay", "--frames", "10"}, "play by themselves"},
                      Refused{"a_script_with_the_soak", {"--soak", "--script", "s.json"}, "play by themselves"},
                      Refused{"record_without_a_file", {"--record"}, "needs a value"},
                      Refused{"a_last_level_without_the_soak", {"--autoplay", "--last", "4"}, "needs --soak"},
                      Refused{"a_last_level_before_the_first", {"--soak", "--level", "9", "--last", "4"}, "comes before"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sl::app
