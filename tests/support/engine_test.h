// Test fixture: every test starts from a fresh run (world, clocks, routines, calls, scenes, caches,
// stored settings in memory, recording host and services, input, game singletons) on the real
// content, and steps frames with exact clocks. Console logging is off; `log` captures every line.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override;
    void TearDown() override;

    // Runs `frames` frames of `realDelta` seconds each.
    void Step(int frames = 1, double realDelta = kFrame);
    // Runs frames until `seconds` of real time have passed.
    void StepSeconds(double seconds, double realDelta = kFrame);

    // A private content folder for this test (a copy of nothing: write what the test needs),
    // made the current assets root. Holds ProjectSettings.json with the real layer names.
    std::filesystem::path UseScratchAssets();
    // A private copy of the real content, made the current assets root; tests then overwrite the
    // files they change.
    std::filesystem::path UseScratchCopyOfAssets();
    // Writes `text` to `relative` under the current scratch assets folder.
    void WriteAsset(const std::string& relative, const std::string& text);

    engine::LogCapture log;

private:
    std::filesystem::path scratch_;
};

}  // namespace testing_support
