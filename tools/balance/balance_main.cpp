// inkhold_balance: the native half of scripts/balance. Boots the game headless on its content
// with settings in memory and prints one JSON line per level played:
//   play --level N [--skill S] [--seed K] [--unit-level U] [--ink-level I] [--max-seconds T]
//     one level at a skill with the given upgrades owned;
//   campaign [--ads] [--levels N] [--seed K]
//     levels 1 to N in order at full skill, as the simulated player earns and buys (economy.h).
// Exit codes: 0 done, 2 a usage or content error (errors logged while playing included), 1 else.
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/runtime/boot.h"
#include "game/core/config.h"
#include "game/core/player_data.h"
#include "game/game_install.h"
#include "tools/balance/economy.h"
#include "tools/balance/level_play.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

const char* kUsage =
    "usage: inkhold_balance [--assets DIR] play --level N [--skill S] [--seed K]\n"
    "                       [--unit-level U] [--ink-level I] [--max-seconds T]\n"
    "       inkhold_balance [--assets DIR] campaign [--ads] [--levels N] [--seed K]\n";

struct Arguments {
    std::filesystem::path assets = INKHOLD_ASSETS_DIR;
    std::string mode;
    int level = 1;
    float skill = 1.0f;
    uint64_t seed = 1;
    std::optional<int> unitLevel;
    std::optional<int> inkLevel;
    double maxSeconds = 300;
    bool ads = false;
    std::optional<int> levels;
};

// Not derived from std::exception, so main can tell it apart: this one prints the usage text and
// exits with 2, while a std::exception exits with 1.
struct UsageError {
    std::string what;
};

// Reads the value that follows the option at `i` and leaves `i` on that value, so the loop in
// parse steps to the next option. With {"--skill", "0.5"} and `i` 0 it returns 0.5 and leaves `i`
// at 1. Both bounds are allowed values.
double number(const std::vector<std::string>& args, size_t& i, double low, double high) {
    const std::string& name = args[i];
    if (i + 1 >= args.size()) {
        throw UsageError{name + " needs a value"};
    }
    const std::string& text = args[++i];
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "12abc" stops strtod at 'a' and is refused. An empty text
    // needs its own test, since strtod then stops at the terminator as if all had been read. The
    // range is written as a negated "inside" so that NaN, which fails every comparison, is refused
    // too.
    if (text.empty() || *end != '\0' || !(value >= low && value <= high)) {
        std::ostringstream out;
        out << name << " " << text << ": not a number from " << low << " to " << high;
        throw UsageError{out.str()};
    }
    return value;
}

// Goes through number first, so the range is checked before the cast to int; `low` and `high` are
// ints, so the cast cannot overflow. 2.5 is refused because it differs from 2, while "1e3" passes
// as 1000.
int whole(const std::vector<std::string>& args, size_t& i, int low, int high) {
    const std::string name = args[i];
    double value = number(args, i, low, high);
    if (value != static_cast<int>(value)) {
        // number has moved `i` on, so args[i] is now the value's text and no longer the option's
        // name.
        throw UsageError{name + " " + args[i] + ": not a whole number"};
    }
    return static_cast<int>(value);
}

// Options may stand before or after the mode and are not tied to it: `campaign --skill 0.5`
// parses, but campaign never reads the skill. When an option is repeated, the last one counts.
Arguments parse(const std::vector<std::string>& args) {
    Arguments parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "play" || a == "campaign") {
            parsed.mode = a;
        } else if (a == "--assets" && i + 1 < args.size()) {
            parsed.assets = args[++i];
        } else if (a == "--level") {
            parsed.level = whole(args, i, 1, 1000000);
        } else if (a == "--skill") {
            parsed.skill = static_cast<float>(number(args, i, 0, 1));
        } else if (a == "--seed") {
            // Seeds are read through whole, so their range has to fit an int although the field is
            // wider.
            parsed.seed = static_cast<uint64_t>(whole(args, i, 0, 1000000000));
        } else if (a == "--unit-level") {
            parsed.unitLevel = whole(args, i, 1, 1000000);
        } else if (a == "--ink-level") {
            parsed.inkLevel = whole(args, i, 1, 1000000);
        } else if (a == "--max-seconds") {
            parsed.maxSeconds = number(args, i, 1, 3600);
        } else if (a == "--ads") {
            parsed.ads = true;
        } else if (a == "--levels") {
            parsed.levels = whole(args, i, 1, 1000000);
        } else {
            throw UsageError{"unknown argument " + a};
        }
    }
    if (parsed.mode.empty()) {
        throw UsageError{"play or campaign?"};
    }
    return parsed;
}

std::string outcome(const balance::LevelResult& result) {
    switch (result.state) {
        case inkhold::LevelState::Win:
            return "won";
        case inkhold::LevelState::Lose:
            return "lost";
        default:
            return "unsettled";  // the time ran out
    }
}

// Writes the fields without the enclosing braces, so that each mode can put its own fields around
// them. The fixed format and the precision of 2 (41.5 seconds prints as 41.50) stay set on the
// stream afterwards.
void writeResult(std::ostream& out, const balance::LevelResult& result) {
    out << "\"result\": \"" << outcome(result) << "\", \"seconds\": " << std::fixed
        << std::setprecision(2) << result.seconds << ", \"strokes\": " << result.strokes
        << ", \"soldiers\": " << result.soldiers << ", \"enemies\": " << result.enemies
        << ", \"coinBoxes\": " << result.coinBoxes << ", \"reward\": " << result.reward;
}

// The levels a player may own are those the tables have a record for.
void checkOwnedLevels(int unitLevel, int inkLevel) {
    inkhold::Config& config = inkhold::Config::Instance();
    if (unitLevel > config.GetUnitMaxLevel()) {
        throw UsageError{"--unit-level " + std::to_string(unitLevel) +
                         ": the unit data table goes to " +
                         std::to_string(config.GetUnitMaxLevel())};
    }
    if (config.GetInkConfig(std::to_string(inkLevel)) == nullptr) {
        throw UsageError{"--ink-level " + std::to_string(inkLevel) + ": not in the ink table"};
    }
}

// Plays one level and prints its line. A level lost or unsettled still returns 0: the result is in
// the JSON, and the exit code only tells whether the run itself worked.
int play(const Arguments& args) {
    inkhold::PlayerData& player = inkhold::PlayerData::Instance();
    if (inkhold::Config::Instance().GetLevelData(std::to_string(args.level)) == nullptr) {
        throw UsageError{"--level " + std::to_string(args.level) + ": not in the level table"};
    }
    // PlayLevel takes the level and the upgrades from PlayerData, not from its options, so they
    // must be set before it is called.
    player.SetCurLevel(args.level);
    player.SetUnitLevel(args.unitLevel.value_or(player.UnitLevel()));
    player.SetInkLevel(args.inkLevel.value_or(player.InkLevel()));
    // Reads the levels back from the player, so that the ones kept because no option was given are
    // checked as well.
    checkOwnedLevels(player.UnitLevel(), player.InkLevel());
    balance::LevelResult result =
        balance::PlayLevel({.seed = args.seed, .maxSeconds = args.maxSeconds, .skill = args.skill});
    std::cout << "{\"level\": " << args.level << ", \"skill\": " << std::setprecision(3)
              << args.skill << ", \"seed\": " << args.seed
              << ", \"unitLevel\": " << player.UnitLevel()
              << ", \"inkLevel\": " << player.InkLevel() << ", ";
    writeResult(std::cout, result);
    std::cout << "}" << std::endl;
    return kExitDone;
}

// Counts upwards from level 1 and stops at the first number without a record: a table holding 1, 2
// and 4 gives 2.
int levelCount() {
    int count = 0;
    while (inkhold::Config::Instance().GetLevelData(std::to_string(count + 1)) != nullptr) {
        ++count;
    }
    return count;
}

// Prints each level's line as soon as it has ended, flushed, so a long run shows its progress. The
// callback always returns true, so only a level not won ends the campaign before its last level;
// that also returns 0.
int campaign(const Arguments& args) {
    const balance::Ads ads = args.ads ? balance::Ads::Rewarded : balance::Ads::Never;
    balance::PlayCampaign(
        args.levels.value_or(levelCount()), ads, args.seed, [](const balance::CampaignStep& step) {
            std::cout << "{\"level\": " << step.level
                      << ", \"diamondsBefore\": " << step.diamondsBefore
                      << ", \"inkLevel\": " << step.inkLevel
                      << ", \"unitLevel\": " << step.unitLevel << ", \"tries\": " << step.tries
                      << ", ";
            writeResult(std::cout, step.result);
            std::cout << ", \"diamondsAfter\": " << step.diamondsAfter << "}" << std::endl;
            return true;
        });
    return kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleMinimum(engine::LogLevel::Warning);
    try {
        // Parsed before the game is installed and booted, so a wrong command line fails at once.
        // argv[0], the program's name, is left out.
        Arguments args = parse(std::vector<std::string>(argv + 1, argv + argc));
        inkhold::InstallGame();
        engine::Runtime::BootOptions boot;
        boot.assetsRoot = args.assets;
        boot.useMemoryPrefs = true;
        engine::Runtime::BootReport report = engine::Runtime::Boot(boot);
        if (!report.ok) {
            std::cerr << "inkhold_balance: " << report.error << "\n";
            return kExitUsage;
        }
        // Lives until the end of the run and serves two checks. A table error returns right after
        // LoadAll, so the count is still zero when play starts and the later check sees only
        // errors logged while playing.
        engine::LogCapture errors(0);
        inkhold::Config::Instance().LoadAll();
        if (errors.Total(engine::LogLevel::Error) > 0) {
            std::cerr << "inkhold_balance: the tables in " << args.assets.string()
                      << " did not load\n";
            return kExitUsage;
        }
        int exit = args.mode == "play" ? play(args) : campaign(args);
        // Errors logged while playing override the mode's own exit code; the JSON lines are
        // already printed by then.
        if (int logged = errors.Total(engine::LogLevel::Error); logged > 0) {
            std::cerr << "inkhold_balance: " << logged << " errors logged while playing\n";
            return kExitUsage;
        }
        // UsageErrors thrown by play and checkOwnedLevels, after the boot, arrive here as well as
        // those from parse.
        return exit;
    } catch (const UsageError& e) {
        std::cerr << "inkhold_balance: " << e.what << "\n" << kUsage;
        return kExitUsage;
    } catch (const std::exception& e) {
        std::cerr << "inkhold_balance: " << e.what() << "\n";
        return kExitFailure;
    }
}
