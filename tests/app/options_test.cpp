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
        app::ParseResult parsed = app::ParseOptions({"--autoplay", "1", option, ""});
        EXPECT_THAT(parsed.error, testing::HasSubstr(std::string(option) + " needs a"));
        EXPECT_THAT(parsed.error, testing::HasSubstr("not an empty name"));
    }
    app::ParseResult fine = app::ParseOptions({"--data-dir", "/tmp/inkhold", "--assets", "."});
    EXPECT_EQ(fine.error, "");
    EXPECT_EQ(fine.options.dataDirectory, "/tmp/inkhold");
}

}  // namespace
