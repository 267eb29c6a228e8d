/*
 * Feeds raw bytes to the readers of config tables, templates and scenes, preferences and scripts,
 * and returns the problems they report as text. SetUpOnce has to run first: it installs the
 * modules and builds the scratch directory that the table and preferences entries write to. Errors
 * of the expected type are caught and returned, while a failed round trip throws Broken out of the
 * entry.
 */
#include "fuzz/fuzz_entries.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/script/json_out.h"
#include "app/script/script.h"
#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/json/json.h"
#include "engine/prefs/file_prefs_store.h"
#include "engine/runtime/engine_install.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "engine/scene/template_loader.h"
#include "game/checks/table_check.h"
#include "game/core/config.h"
#include "game/dev/dev_install.h"
#include "game/game_install.h"

namespace fuzzing {
namespace {
namespace fs = std::filesystem;

// A broken promise of the code under test (a round trip that changes the values), as opposed to
// an input error it reports. Nothing catches it, so the fuzzer stops on it.
class Broken : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct Setup {
    fs::path assets;
    fs::path scratch;  // private to this process: tables under test, the prefs file
};

// Empty until SetUpOnce fills it. The other users dereference it without checking, so they depend
// on that call having been made.
std::optional<Setup>& setup() {
    static std::optional<Setup> s;
    return s;
}

// Binary mode keeps the input's bytes as they are, line endings included.
void writeFile(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Every error line logged while it lives, as the problems an entry answers.
class ErrorLines {
public:
    // Clears the capture as well, lines of other levels included, so a second call gives only what
    // was logged since the first.
    std::vector<std::string> Take() {
        std::vector<std::string> errors;
        for (const engine::LogLine& line : capture_.Lines()) {
            if (line.level == engine::LogLevel::Error) {
                errors.push_back(line.text);
            }
        }
        capture_.Clear();
        return errors;
    }

private:
    engine::LogCapture capture_;
};

void append(std::vector<std::string>& to, std::vector<std::string> more) {
    to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// A fresh run on `assetsRoot`, as every test starts.
void freshRun(const fs::path& assetsRoot) {
    // The project settings come from the shipped assets even when the assets root is the scratch
    // tables directory.
    engine::Runtime::ResetAll();
    engine::Resources::SetAssetsRoot(assetsRoot);
    engine::Runtime::LoadProjectSettings(setup()->assets);
}

// The order is part of the input format: FeedTables picks by index from the first byte, so
// reordering sends saved inputs to other tables. The count of 4 written there has to match this
// list.
constexpr const char* kTables[] = {"Level", "UnitData", "Ink", "InkCost"};

}  // namespace

void SetUpOnce(const fs::path& assetsRoot) {
    // Later calls change nothing, even when they pass another root.
    if (setup()) {
        return;
    }
    engine::Log::SetConsoleEnabled(false);
    engine::Runtime::InstallEngineModules();
    inkhold::InstallGame();
    inkhold::InstallDev();
    Setup s;
    s.assets = assetsRoot;
    // The process id keeps fuzzers running side by side out of each other's files; the removal
    // below clears what an earlier process with the same id may have left.
    s.scratch = fs::temp_directory_path() / ("inkhold-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(s.scratch);
    // The tables under test beside links to the shipped scenes and level templates they name.
    fs::create_directories(s.scratch / "tables" / "Resources" / "Configs");
    fs::copy_file(assetsRoot / "ProjectSettings.json",
                  s.scratch / "tables" / "ProjectSettings.json");
    // Links save copying, and remove_all deletes a link itself rather than what it points to, so
    // clearing the scratch directory leaves the shipped assets alone.
    fs::create_directory_symlink(assetsRoot / "Scenes", s.scratch / "tables" / "Scenes");
    fs::create_directory_symlink(assetsRoot / "Resources" / "Levels",
                                 s.scratch / "tables" / "Resources" / "Levels");
    fs::create_directories(s.scratch / "prefs");
    setup() = std::move(s);
    // libFuzzer ends a bounded run through exit(), and so does a test binary.
    std::atexit([] {
        // The static inside setup() was constructed before this handler was registered, so it is
        // destroyed only after the handler has run. The error code overload reports a failed
        // removal without throwing, as an exception leaving an exit handler would terminate the
        // process.
        std::error_code ignored;
        fs::remove_all(setup()->scratch, ignored);
    });
}

// The first byte chooses the table and the rest becomes that file's text: 'B' is 66, 66 % 4 is 2,
// so the remainder is written to Ink.json. Empty input has no byte to choose with and gives no
// problems.
std::vector<std::string> FeedTables(std::string_view input) {
    if (input.empty()) {
        return {};
    }
    const fs::path root = setup()->scratch / "tables";
    const fs::path configs = root / "Resources" / "Configs";
    const size_t chosen = static_cast<unsigned char>(input[0]) % 4;
    for (size_t table = 0; table < 4; ++table) {
        fs::path file = configs / (std::string(kTables[table]) + ".json");
        if (table == chosen) {
            writeFile(file, input.substr(1));
        } else {
            // Copied again for each input, because the previous one may have replaced this table
            // with its own text.
            fs::copy_file(setup()->assets / "Resources" / "Configs" / file.filename(), file,
                          fs::copy_options::overwrite_existing);
        }
    }
    // Capturing starts before the fresh run, so errors logged while it loads are returned too.
    ErrorLines logged;
    freshRun(root);
    std::vector<std::string> problems = inkhold::CheckTables();
    inkhold::Config& config = inkhold::Config::Instance();
    // Each lookup gets its own catch, so one that fails does not keep the rest from being tried.
    auto lookUp = [&](const std::function<void()>& lookup) {
        try {
            lookup();
        } catch (const engine::EngineError& e) {
            problems.push_back(e.what());
        }
    };
    // The ends of int and values on both sides of 0, 10 and 20. PlayableLevel is called outside
    // lookUp, so an exception from it would leave FeedTables.
    for (int level : {INT_MIN, -1, 0, 1, 9, 10, 11, 20, 21, 1000, INT_MAX}) {
        config.PlayableLevel(level);
        lookUp([&] { config.RequirePlayableLevelData(level).Text("Prefab"); });
        lookUp([&] { config.RequireUnitData(level).Int("CastleHP"); });
    }
    for (const char* type : {"Knight", "Archer", "HopLite", "Dragon", "Giant", ""}) {
        lookUp([&] { config.GetInkCost(type); });
    }
    append(problems, logged.Take());
    return problems;
}

// Builds one parsed document twice, first as a template that is also cloned, then as a scene. The
// two have separate try blocks, so a document that fails as a template is still tried as a scene;
// one that does not parse returns at once with that single error.
std::vector<std::string> FeedTemplate(std::string_view input) {
    freshRun(setup()->assets);
    ErrorLines logged;
    std::vector<std::string> problems;
    std::optional<engine::json::Document> document;
    try {
        document = engine::json::Document::Parse(input, "fuzz-input.json");
    } catch (const engine::EngineError& e) {
        return {e.what()};
    }
    try {
        std::unique_ptr<engine::Object> original =
            engine::BuildTemplate(document->Root(), "fuzz-input.json");
        engine::Instantiate(*original);
    } catch (const engine::EngineError& e) {
        problems.push_back(e.what());
    }
    try {
        for (auto& object : engine::BuildScene(document->Root(), "fuzz-input.json")) {
            // Ownership of each root moves to the world one at a time; if adopting one throws, the
            // roots not yet moved are freed with the list.
            engine::World::Get().AdoptTree(std::move(object), nullptr,
                                           engine::Placement::KeepLocal);
        }
    } catch (const engine::EngineError& e) {
        problems.push_back(e.what());
    }
    // Comes before Take so that errors logged during the flush are among the returned problems.
    engine::World::Get().FlushDestroyed();
    append(problems, logged.Take());
    return problems;
}

std::vector<std::string> FeedPrefsFile(std::string_view input) {
    const fs::path directory = setup()->scratch / "prefs";
    // Starts from an empty directory, so no file beside prefs.json survives from the previous
    // input.
    fs::remove_all(directory);
    fs::create_directories(directory);
    const fs::path file = directory / "prefs.json";
    writeFile(file, input);
    ErrorLines logged;
    // The clock is fixed at zero, so a run does not depend on the time at which it happens.
    engine::FilePrefsStore store(file, [] { return std::time_t{0}; });
    std::map<std::string, int32_t> values = store.Load();
    if (!store.Save(values)) {
        throw Broken("the values loaded could not be saved back");
    }
    // A second store has to read the file again, so this compares what reached the disk with the
    // values first loaded.
    if (engine::FilePrefsStore(file).Load() != values) {
        throw Broken("saving and loading again changed the values");
    }
    return logged.Take();
}

std::vector<std::string> FeedScript(std::string_view input) {
    app::Script script;
    try {
        script = app::ParseScript(input, "fuzz-script.json");
    } catch (const app::ScriptError& e) {
        // As --script reports it: errors of one step leave the file's name to the caller.
        return {(e.StepNumber() > 0 ? "fuzz-script.json: " : "") + std::string(e.what())};
    }
    // The round trip compares this text with the one written after reading it back, not with the
    // input, so the input's own spacing does not matter.
    const std::string written = app::ScriptToJson(script).Compact();
    app::Script again;
    try {
        again = app::ParseScript(written, "fuzz-script-again.json");
    } catch (const app::ScriptError& e) {
        // Here the text came from ScriptToJson, so a script error is no longer the input's fault
        // and becomes Broken.
        throw Broken(std::string("a script written back does not read again: ") + e.what());
    }
    if (app::ScriptToJson(again).Compact() != written) {
        throw Broken("a script written back reads as another script");
    }
    return {};
}

}  // namespace fuzzing
