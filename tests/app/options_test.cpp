// The command line: a folder or file option given an empty name is a usage error, never the
// default place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

TEST(OptionsTest, AnEmptyFolderOrFileNameIsAUsageError) {
    for (const char* option :
         {"--data-dir", "--assets", "--script", "--dump", "--record", "--screenshot"}) {
        SCOPED_TRACE(option);
        // The rest of the command line is the same for each option, so a different outcome can
        // only come from the option itself.
        app::ParseResult parsed = app::ParseOptions({"--autoplay", "1", option, ""});
        // The message has to name the option at fault as well as the reason, hence two checks.
        EXPECT_THAT(parsed.error, testing::HasSubstr(std::string(option) + " needs a"));
        EXPECT_THAT(parsed.error, testing::HasSubstr("not an empty name"));
    }
    // A lone dot is a name like any other and is accepted.
    app::ParseResult fine = app::ParseOptions({"--data-dir", "/tmp/inkhold", "--assets", "."});
    EXPECT_EQ(fine.error, "");
    EXPECT_EQ(fine.options.dataDirectory, "/tmp/inkhold");
}

TEST(OptionsTest, ASkillIsANumberFromZeroToOne) {
    EXPECT_FLOAT_EQ(app::ParseOptions({"--autoplay", "1", "--skill", "0.25"}).options.skill, 0.25f);
    // Without the option the skill is 1, the top of the range.
    EXPECT_FLOAT_EQ(app::ParseOptions({"--autoplay", "1"}).options.skill, 1.0f);
    // Values on both sides of the range, then texts that are no number. "nan" needs its own case
    // because it compares false with both bounds, so a plain below-or-above check would let it
    // through.
    for (const char* bad : {"1.5", "-0.1", "half", "", "nan"}) {
        app::ParseResult parsed = app::ParseOptions({"--autoplay", "1", "--skill", bad});
        EXPECT_NE(parsed.error.find("--skill needs a number from 0 to 1"), std::string::npos)
            << bad << ": " << parsed.error;
    }
}

TEST(OptionsTest, TheTreeOverlayOpensAtAPointOfTheWindow) {
    app::ParseResult parsed = app::ParseOptions({"--tree-overlay-at", "270.5,480"});
    EXPECT_EQ(parsed.error, "");
    // Fatal on failure, since the next lines dereference the optional.
    ASSERT_TRUE(parsed.options.treeOverlayAt);
    EXPECT_FLOAT_EQ(parsed.options.treeOverlayAt->first, 270.5f);
    EXPECT_FLOAT_EQ(parsed.options.treeOverlayAt->second, 480.0f);
    // One number missing on either side, words, a negative coordinate, a third number, and nan.
    for (const char* bad : {"270", "270,", ",480", "a,b", "-1,5", "1,2,3", "nan,1"}) {
        EXPECT_THAT(app::ParseOptions({"--tree-overlay-at", bad}).error,
                    testing::HasSubstr("--tree-overlay-at needs a point such as 270,480"))
            << bad;
    }
    // The point itself is well formed here, so the error must come from the combination.
    EXPECT_THAT(app::ParseOptions({"--headless", "--tree-overlay-at", "1,1"}).error,
                testing::HasSubstr("does not go with --headless"));
}

}  // namespace
