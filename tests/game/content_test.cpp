// The shipped content as a whole: every scene, template, table and asset loads without an error.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/runtime/validate.h"
#include "support/game_test.h"

namespace {

class ContentTest : public testing_support::GameTest {};

TEST_F(ContentTest, ShippedContentValidates) {
    engine::Runtime::ValidationReport report = engine::Runtime::ValidateContent(INKHOLD_ASSETS_DIR);
    EXPECT_THAT(report.errors, testing::IsEmpty());
    EXPECT_GE(report.scenes, 4);
    EXPECT_GE(report.templates, 20);
}

}  // namespace
