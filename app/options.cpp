/*
 * Reads the argument list from left to right into an Options value, or stops with an error text.
 * Switches set a flag, while the other options pull their value from the next argument through two
 * lambdas that share the loop index and the result. A bad or missing value ends the parse at once,
 * and the options read before it stay in the result. Combinations that exclude or need each other
 * are checked after the loop.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {
namespace {
// Succeeds only when a decimal number fills the whole text. std::from_chars skips no spaces, takes
// no plus sign, and reports an empty text or a value too large for Int as an error. For "12x" it
// succeeds but stops at the x, so the end test returns false; out already holds 12 by then and
// must not be used.
template <typename Int>
bool parseNumber(const std::string& text, Int& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size();
}
}  // namespace

// The text is separate from the parser's branches, so an option added to ParseOptions has to be
// added here by hand.
std::string UsageText() {
    return "usage: inkhold [options]\n"
           "  --headless         run without a window or an audio device (the default when\n"
           "                     there is no display)\n"
           "  --frames N         stop after N frames\n"
           "  --autoplay N       a bot plays N levels through the real screens\n"
           "  --seed S           seed of the run's random numbers\n"
           "  --skill S          with --autoplay: the bot plays as a player of skill S, from 0\n"
           "                     (barely has the idea) to 1 (its best, the default)\n"
           "  --scene NAME       start in the scene NAME (for example Gallery or Sandbox)\n"
           "  --data-dir DIR     stored settings and the event log (default: XDG data home)\n"
           "  --assets DIR       another content folder\n"
           "  --screenshot FILE  render in a hidden window and save the last frame as PNG\n"
           "  --window WxH       the window's size (default 540x960)\n"
           "  --tree-overlay-at X,Y\n"
           "                     open the scene tree overlay (F1 in the window) on the object\n"
           "                     at X,Y (window units from the top-left corner); for\n"
           "                     screenshots\n"
           "  --script FILE      run a script of steps headless (exit 3: a wait timed out);\n"
           "                     its header may name its scene and its content and data\n"
           "                     folders, which --assets and --data-dir override\n"
           "  --dump FILE        with --script or --record: snapshots as JSON lines\n"
           "  --record FILE      with --autoplay: write the bot's run as a script\n"
           "  --validate         load every table, template and scene and report every error\n"
           "  --reference-search units search by walking every opposing unit (the same\n"
           "                     battles as the spatial index, slower; for comparing)\n"
           "  --report-boot      print when the first screen after the start scene is shown\n"
           "  --verbose          also print the debug log's info lines (every blow) on the\n"
           "                     console; they always go to the event log\n"
           "  --help             this text\n"
           "exit codes: 0 done, 2 content or usage error, 1 anything else\n";
}

// args must leave out the program's own name, as its first entry is already read as an option. A
// repeated option overwrites the earlier value, and --help does not stop the parse, so a later
// mistake still sets error.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves the loop index onto the value, so the loop goes on behind it: for --frames 10 at
        // index 0, i becomes 1 and the next turn reads 2. arg still refers to the option, which
        // keeps the messages right. A leading dash is no obstacle, so --frames -5 reaches the
        // number check. On null the error is already set and the caller only returns.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                result.error = arg + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        // An empty name would quietly mean the default place (the player's own data folder,
        // say), which is not what was asked for.
        auto path = [&](const char* what) -> const std::string* {
            const std::string* v = value(what);
            if (v != nullptr && v->empty()) {
                result.error = arg + " needs " + what + ", not an empty name";
                return nullptr;
            }
            return v;
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--validate") {
            o.validate = true;
        } else if (arg == "--reference-search") {
            o.referenceSearch = true;
        } else if (arg == "--report-boot") {
            o.reportBoot = true;
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--frames") {
            const std::string* v = value("a number of frames");
            int64_t frames = 0;
            if (v == nullptr) {
                return result;
            }
            // The signed type lets -5 parse, so the range test has to reject it. 0 passes, and
            // o.frames then holds a value, which counts as given in the checks after the loop.
            if (!parseNumber(*v, frames) || frames < 0) {
                result.error = "--frames needs a number of frames, not \"" + *v + "\"";
                return result;
            }
            o.frames = frames;
        } else if (arg == "--autoplay") {
            const std::string* v = value("a number of levels");
            int levels = 0;
            if (v == nullptr) {
                return result;
            }
            if (!parseNumber(*v, levels) || levels < 0) {
                result.error = "--autoplay needs a number of levels, not \"" + *v + "\"";
                return result;
            }
            o.autoplay = levels;
        } else if (arg == "--skill") {
            const std::string* v = value("a skill from 0 to 1");
            if (v == nullptr) {
                return result;
            }
            char* end = nullptr;
            const float skill = std::strtof(v->c_str(), &end);
            // An empty text needs its own test, because strtof then leaves end on the terminator.
            // The range test is negated as a whole because "nan" parses and fails both
            // comparisons, while skill < 0 || skill > 1 would let it through.
            if (v->empty() || *end != '\0' || !(skill >= 0 && skill <= 1)) {
                result.error = "--skill needs a number from 0 to 1, not \"" + *v + "\"";
                return result;
            }
            o.skill = skill;
        } else if (arg == "--seed") {
            const std::string* v = value("a number");
            uint64_t seed = 0;
            if (v == nullptr) {
                return result;
            }
            // The unsigned type makes from_chars refuse a minus sign, so no range test follows.
            if (!parseNumber(*v, seed)) {
                result.error = "--seed needs a number, not \"" + *v + "\"";
                return result;
            }
            o.seed = seed;
        } else if (arg == "--scene") {
            const std::string* v = value("a scene name");
            if (v == nullptr) {
                return result;
            }
            o.scene = *v;
        } else if (arg == "--data-dir") {
            const std::string* v = path("a folder");
            if (v == nullptr) {
                return result;
            }
            o.dataDirectory = *v;
        } else if (arg == "--assets") {
            const std::string* v = path("a folder");
            if (v == nullptr) {
                return result;
            }
            o.assetsRoot = *v;
        } else if (arg == "--script" || arg == "--dump" || arg == "--record") {
            // The three file options share these checks, and the conditional below picks the
            // member to assign.
            const std::string* v = path("a file name");
            if (v == nullptr) {
                return result;
            }
            (arg == "--script" ? o.script : arg == "--dump" ? o.dump : o.record) = *v;
        } else if (arg == "--window") {
            const std::string* v = value("a size such as 1080x1920");
            if (v == nullptr) {
                return result;
            }
            size_t x = v->find('x');
            int width = 0;
            int height = 0;
            // The npos test comes first because x + 1 would wrap to 0, and "500" would be read as
            // both width and height. In "10x20x30" the second x stays in the height part and fails
            // there.
            if (x == std::string::npos || !parseNumber(v->substr(0, x), width) ||
                !parseNumber(v->substr(x + 1), height) || width <= 0 || height <= 0) {
                result.error = "--window needs a size such as 1080x1920, not \"" + *v + "\"";
                return result;
            }
            o.windowSize = std::pair{width, height};
        } else if (arg == "--tree-overlay-at") {
            const std::string* v = value("a point such as 270,480");
            if (v == nullptr) {
                return result;
            }
            const size_t comma = v->find(',');
            char* xEnd = nullptr;
            char* yEnd = nullptr;
            const std::string xText = v->substr(0, comma);
            // Without a comma y stays empty, which the check below rejects.
            const std::string yText = comma == std::string::npos ? "" : v->substr(comma + 1);
            const float x = std::strtof(xText.c_str(), &xEnd);
            const float y = std::strtof(yText.c_str(), &yEnd);
            // strtof also reads "inf" and "nan", and nan would pass x < 0, so isfinite has to rule
            // them out.
            if (xText.empty() || yText.empty() || *xEnd != '\0' || *yEnd != '\0' ||
                !std::isfinite(x) || !std::isfinite(y) || x < 0 || y < 0) {
                result.error =
                    "--tree-overlay-at needs a point such as 270,480, not \"" + *v + "\"";
                return result;
            }
            o.treeOverlayAt = std::pair{x, y};
        } else if (arg == "--screenshot") {
            const std::string* v = path("a file name");
            if (v == nullptr) {
                return result;
            }
            o.screenshot = *v;
        } else {
            result.error = "unknown option \"" + arg + "\"";
            return result;
        }
    }
    // Checking after the loop makes the order of the arguments irrelevant: --screenshot a.png
    // --headless and its reverse give the same message. The chain reports only the first conflict
    // it meets.
    if (o.headless && !o.screenshot.empty()) {
        result.error = "--screenshot needs a window, so it does not go with --headless";
    } else if (o.headless && o.windowSize) {
        result.error = "--window sizes a window, so it does not go with --headless";
    } else if (o.headless && o.treeOverlayAt) {
        result.error =
            "--tree-overlay-at opens the window's scene tree overlay, so it does not go with "
            "--headless";
    } else if (!o.script.empty() && (o.autoplay || o.frames || !o.screenshot.empty() ||
                                     o.validate || !o.record.empty())) {
        result.error =
            "--script runs on its own steps: no --autoplay, --frames, --screenshot, "
            "--record or --validate with it";
    } else if (!o.record.empty() && !o.autoplay) {
        result.error = "--record needs --autoplay N";
    } else if (!o.dump.empty() && o.script.empty() && o.record.empty()) {
        result.error = "--dump goes with --script or --record";
    }
    return result;
}

}  // namespace app
