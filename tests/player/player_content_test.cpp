// The player's web page packs the content without the development scenes and links the game
// without their code (inkhold_dev). This program does the same, which is why it is one of its
// own: every scene and template the page ships must load with the game's components alone, and
// every text in it must have its glyphs in the page's font, cut down to the characters it shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/runtime/validate.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"
#include "game/game_install.h"
#include "support/engine_test.h"

namespace {

class PlayerContentTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        inkhold::InstallGame();
        EngineTest::SetUp();
    }
    // A scratch copy of the content as the page ships it.
    std::filesystem::path PlayerContent() {
        const std::filesystem::path root = UseScratchCopyOfAssets();
        std::istringstream devAssets(INKHOLD_DEV_ASSETS);  // relative to the content folder
        for (std::string relative; std::getline(devAssets, relative, ',');) {
            EXPECT_TRUE(std::filesystem::exists(root / relative)) << relative;
            std::filesystem::remove_all(root / relative);
        }
        return root;
    }
};

// Every string in a JSON value, keys aside.
void collectStrings(const nlohmann::json& value, std::vector<std::string>& out) {
    if (value.is_string()) {
        out.push_back(value.get<std::string>());
    } else if (value.is_structured()) {
        for (const nlohmann::json& item : value) {
            collectStrings(item, out);
        }
    }
}

TEST_F(PlayerContentTest, WhatThePageShipsNeedsNoDevelopmentCode) {
    const std::filesystem::path root = PlayerContent();
    engine::Runtime::ValidationReport report = engine::Runtime::ValidateContent(root);
    EXPECT_THAT(report.errors, testing::IsEmpty());
    EXPECT_GE(report.scenes, 4);
}

// Every string of every file the page ships (texts, and names that are never shown alike), each
// of its characters drawn by the page's font.
TEST_F(PlayerContentTest, ThePagesFontHasEveryCharacterOfItsTexts) {
    const std::filesystem::path root = PlayerContent();
    std::filesystem::create_directories(root / "Resources/PageFont");
    std::filesystem::copy_file(INKHOLD_PLAYER_FONT, root / "Resources/PageFont/Subset.ttf");
    std::shared_ptr<const engine::Font> font = engine::Font::Load("PageFont/Subset");
    ASSERT_NE(font, nullptr);
    int files = 0;
    std::set<uint32_t> missing;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        ++files;
        std::ifstream in(entry.path());
        std::vector<std::string> strings;
        collectStrings(nlohmann::json::parse(in), strings);
        for (const std::string& text : strings) {
            for (uint32_t codepoint : engine::DecodeUtf8(text)) {
                if (codepoint >= 0x20 && !font->HasGlyph(codepoint)) {
                    missing.insert(codepoint);
                    ADD_FAILURE() << entry.path() << ": U+" << std::hex << codepoint
                                  << " is not in the page's font, in \"" << text << "\"";
                }
            }
        }
    }
    EXPECT_GT(files, 20);
    EXPECT_THAT(missing, testing::IsEmpty());
    // The cut is real: far fewer glyphs than the whole face.
    EXPECT_LT(std::filesystem::file_size(INKHOLD_PLAYER_FONT), 100u * 1024);
}

}  // namespace
