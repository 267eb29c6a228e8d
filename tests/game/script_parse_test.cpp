// Reading scripts: every mistake names its step (1-based) and what is wrong; a written script
// reads back as it was; snapshot numbers have one form.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/script/json_out.h"
#include "app/script/script.h"

namespace {

using app::JsonOut;
using app::ParseScript;
using app::ScriptError;

// Feeds scripts to the parser and checks what comes out, without running a game. The first part is
// a table of faulty scripts, each expected to throw an error that carries a step number and a
// telling message. The second part parses good scripts, writes them out, parses the written text
// and writes it again; the two written texts must be equal. The last part checks the JSON writer
// underneath: the short rounded form of numbers, the exact form of floats, and the escaping and
// nesting of values.
struct BadScript {
    const char* text;
    int step;  // 0: the script as a whole
    // A fragment of the expected message, so a row can pin down the telling words and leave the
    // rest of the sentence free.
    const char* message;
};
// GoogleTest finds this function by the type of its argument and prints the script itself when a
// row fails, in place of the raw bytes of the struct.
void PrintTo(const BadScript& bad, std::ostream* out) {
    *out << bad.text;
}

class ScriptParseBad : public testing::TestWithParam<BadScript> {};

// Runs once for each row of the table, so one faulty row fails alone and the others are still
// checked.
TEST_P(ScriptParseBad, NamesTheStepAndTheProblem) {
    const BadScript& bad = GetParam();
    // The exception is caught by hand because its number and text are both examined. An exception
    // of another type is not caught here and fails the test through GoogleTest.
    try {
        ParseScript(bad.text, "bad.json");
        // Reached only when the parser returns normally, which means the mistake went unnoticed.
        FAIL() << "read without complaint: " << bad.text;
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.StepNumber(), bad.step) << e.what();
        EXPECT_THAT(e.what(), testing::HasSubstr(bad.message));
        // Step 0 stands for the whole script, so no "step" prefix is expected there. The prefix
        // alone would let "step 12" pass for step 1; the comparison of numbers above rules that
        // out.
        if (bad.step > 0) {
            EXPECT_THAT(e.what(), testing::StartsWith("step " + std::to_string(bad.step)));
        }
    }
}

// Rows with step 0 go wrong outside any single step: broken JSON, a wrong top-level field or a bad
// value in one. Where a row expects step 2, the first step is valid, which shows that the count
// moves on: a "wait" followed by "jump" must blame 2, not 1. Limits are tried from outside, such
// as 100.5 for a time scale that ends at 100, or 0 for a "times" that starts at 1. Unknown fields
// are errors too, so that a misspelt "frame" beside "frames" does not pass silently.
INSTANTIATE_TEST_SUITE_P(
    Script, ScriptParseBad,
    testing::Values(
        BadScript{"steps: [", 0, "bad.json"}, BadScript{"[1, 2]", 0, "an object with \"steps\""},
        BadScript{R"({"steps": 3})", 0, "\"steps\" must be a list"},
        BadScript{R"({"steps": [], "speed": 2})", 0, "unknown field \"speed\""},
        BadScript{R"({"seed": -1, "steps": []})", 0, "\"seed\" must be a whole number"},
        BadScript{R"({"prefs": {"CurLevel": "4"}, "steps": []})", 0,
                  "\"CurLevel\" must be a whole number"},
        BadScript{R"({"steps": [{"do": "wait", "frames": 3}, {"do": "jump"}]})", 2,
                  "unknown step kind \"jump\""},
        BadScript{R"({"steps": [{"do": "wait", "frames": 1}, 7]})", 2, "must be an object"},
        BadScript{R"({"steps": [{"frames": 3}]})", 1, "needs \"do\""},
        BadScript{R"({"steps": [{"do": "wait"}]})", 1, "needs either \"frames\" or \"seconds\""},
        BadScript{R"({"steps": [{"do": "wait", "frames": "3"}]})", 1,
                  "\"frames\" must be a whole number of at least 0"},
        BadScript{R"({"steps": [{"do": "wait", "frames": 3, "frame": 1}]})", 1,
                  "(wait): unknown field \"frame\""},
        BadScript{R"({"steps": [{"do": "wait", "seconds": 1, "clock": "wall"}]})", 1,
                  "\"clock\" must be \"game\" | \"real\""},
        BadScript{R"({"steps": [{"do": "waitUntil", "until": {"screenOpen": "WinUI"}}]})", 1,
                  "needs \"timeout\""},
        BadScript{R"({"steps": [{"do": "waitUntil", "until": {"levelState": "Paused"},
                                 "timeout": 5}]})",
                  1, "\"levelState\" must be \"Waitting\" | \"CountingDown\""},
        BadScript{R"({"steps": [{"do": "waitUntil", "timeout": 5,
                                 "until": {"units": "enemy", "atMost": 0, "exactly": 1}}]})",
                  1, "exactly one of \"atLeast\", \"atMost\" or \"exactly\""},
        BadScript{R"({"steps": [{"do": "waitUntil", "timeout": 5,
                                 "until": {"screenOpen": "WinUI", "soon": true}}]})",
                  1, "unknown field \"soon\" in \"until\""},
        BadScript{R"({"steps": [{"do": "waitUntil", "timeout": 0,
                                 "until": {"screenOpen": "WinUI"}}]})",
                  1, "\"timeout\" must be a number above 0"},
        BadScript{R"({"steps": [{"do": "pointerDown", "screen": [1, 2], "ui": "MainUI"}]})", 1,
                  "exactly one of \"screen\", \"ground\" or \"ui\""},
        BadScript{R"({"steps": [{"do": "pointerMove", "screen": [1]}]})", 1,
                  "\"screen\" must be a list of 2 numbers"},
        BadScript{R"({"steps": [{"do": "drag", "ground": [[0, 0, 0]], "frames": 4}]})", 1,
                  "at least two points"},
        BadScript{R"({"steps": [{"do": "drag", "ground": [[0, 0, 0], [1, 0]], "frames": 4}]})", 1,
                  "\"ground/1\" must be a list of 3 numbers"},
        BadScript{R"({"steps": [{"do": "drag", "ground": [[0, 0, 0], [1, 0, 0]], "frames": 0}]})",
                  1, "\"frames\" must be a whole number of at least 1"},
        BadScript{R"({"steps": [{"do": "click"}]})", 1, "(click): needs \"ui\""},
        BadScript{R"({"steps": [{"do": "answer", "ad": "banner"}]})", 1,
                  "\"ad\" must be \"reward\" | \"interstitial\""},
        BadScript{R"({"steps": [{"do": "answer", "ad": "reward", "when": "later"}]})", 1,
                  "\"when\" must be \"pending\" | \"nextCall\""},
        BadScript{R"({"steps": [{"do": "flag", "name": "IsOnline", "value": true}]})", 1,
                  "\"name\" must be \"HasInterstitialVideo\""},
        BadScript{R"({"steps": [{"do": "flag", "name": "IsNetworkActive", "value": 1}]})", 1,
                  "\"value\" must be true or false"},
        BadScript{R"({"steps": [{"do": "timeScale", "value": -1}]})", 1,
                  "(timeScale): \"value\" must be a number from 0 to 100"},
        // A time scale or frame time out of range would make one frame, or one wait, endless.
        BadScript{R"({"steps": [{"do": "wait", "frames": 1}, {"do": "timeScale", "value": 1e30}]})",
                  2, "(timeScale): \"value\" must be a number from 0 to 100"},
        BadScript{R"({"steps": [{"do": "timeScale", "value": 100.5}]})", 1,
                  "\"value\" must be a number from 0 to 100"},
        BadScript{R"({"frameTime": 1e-300, "steps": []})", 0,
                  "\"frameTime\" must be a number from 0.001 to 1"},
        BadScript{R"({"steps": [{"do": "wait", "seconds": 2, "frameTime": 1e-300}]})", 1,
                  "(wait): \"frameTime\" must be a number from 0.001 to 1"},
        BadScript{R"({"steps": [{"do": "waitUntil", "until": {"screenOpen": "WinUI"},
                                 "timeout": 5, "frameTime": 2}]})",
                  1, "(waitUntil): \"frameTime\" must be a number from 0.001 to 1"},
        BadScript{R"({"steps": [{"do": "select", "unit": "Wizard"}]})", 1,
                  "\"unit\" must be \"Knight\" | \"Archer\""},
        BadScript{R"({"steps": [{"do": "snapshot", "label": 3}]})", 1, "\"label\" must be a text"},
        BadScript{R"({"steps": [{"do": "inspect", "ui": "MainUI", "object": "LogicRoot"}]})", 1,
                  "(inspect): needs \"ui\", \"object\" or \"unit\", not more than one"},
        BadScript{R"({"steps": [{"do": "inspect", "ui": "MainUI", "depth": -1}]})", 1,
                  "\"depth\" must be a whole number of at least 0"},
        BadScript{R"({"steps": [{"do": "waitUntil", "timeout": 5,
                                 "until": {"text": "MainUI/Strip/LevelTxt"}}]})",
                  1, "exactly one of \"equals\" or \"contains\""},
        BadScript{R"({"steps": [{"do": "waitUntil", "timeout": 5, "until": {"log": ""}}]})", 1,
                  "\"log\" must be a text that is not empty"},
        BadScript{R"({"steps": [{"do": "waitUntil", "timeout": 5,
                                 "until": {"unit": 3, "state": "Dead", "hpAtMost": 1}}]})",
                  1, "exactly one of \"state\" or \"hpAtMost\""},
        BadScript{R"({"steps": [{"do": "waitUntil", "timeout": 5,
                                 "until": {"unit": 3, "state": "Gone"}}]})",
                  1, "\"state\" must be \"None\" | \"Waiting\""},
        BadScript{R"({"steps": [{"do": "place", "side": "enemy", "unit": "Giant", "level": 0,
                                 "at": [0, 0, 0]}]})",
                  1, "(place): \"level\" must be a whole number of at least 1"},
        BadScript{R"({"steps": [{"do": "place", "side": "enemy", "unit": "Giant",
                                 "at": [0, 0, 0], "facing": [0, 0, 0]}]})",
                  1, "\"facing\" must not be [0, 0, 0]"},
        BadScript{R"({"steps": [{"do": "damage", "unit": 3}]})", 1, "(damage): needs \"amount\""},
        BadScript{R"({"steps": [{"do": "kill", "unit": 3, "amount": 2}]})", 1,
                  "(kill): unknown field \"amount\""},
        BadScript{R"({"steps": [{"do": "set", "game": "InkRest", "value": 1.5}]})", 1,
                  "\"value\" of InkRest must be a whole number"},
        BadScript{R"({"steps": [{"do": "set", "game": "Coins", "value": 1}]})", 1,
                  "\"game\" must be \"InkRest\" | \"RewardThisLevel\""},
        BadScript{R"({"steps": [{"do": "set", "pref": "Diamond", "value": "3"}]})", 1,
                  "must be a whole number (32 bits) or null"},
        BadScript{R"({"scene": "", "steps": []})", 0, "\"scene\" must name a scene"},
        BadScript{R"({"steps": [{"do": "hostFails", "method": "ShowRewardVideo", "times": 0}]})", 1,
                  "(hostFails): \"times\" must be a whole number of at least 1"},
        BadScript{R"({"steps": [{"do": "appHidden", "seconds": 2}]})", 1,
                  "(appHidden): unknown field \"seconds\""},
        BadScript{R"({"steps": [{"do": "holdSceneLoad", "frames": 0}]})", 1,
                  "(holdSceneLoad): \"frames\" must be a whole number of at least 1"},
        BadScript{R"({"steps": [{"do": "releaseSceneLoad", "frames": 2}]})", 1,
                  "(releaseSceneLoad): unknown field \"frames\""},
        BadScript{R"({"steps": [{"do": "waitUntil", "timeout": 5, "until": {"loadPending": 1}}]})",
                  1, "\"loadPending\" must be a text"},
        BadScript{R"({"assets": "", "steps": []})", 0, "\"assets\" must name a folder"},
        BadScript{R"({"dataDir": 3, "steps": []})", 0, "\"dataDir\" must name a folder"}));

// Covers paths with an index, the further wait conditions, and the steps that change units,
// values, the host and scene loading. "assets" and "dataDir" stand after the steps on purpose of
// the check: the order of the top-level fields must not matter.
TEST(ScriptParse, TheNewerStepsReadBackAsTheyWere) {
    const char* text = R"({"scene": "Gallery", "steps": [
        {"do": "wait", "frames": 4, "frameTime": 0.05},
        {"do": "click", "object": "Canvas/Back[1]"},
        {"do": "pointerDown", "object": "LogicRoot/Castle"},
        {"do": "inspect", "object": "LogicRoot/Units[2]", "depth": 1, "label": "units"},
        {"do": "inspect", "ui": "MainUI"},
        {"do": "waitUntil", "until": {"text": "MainUI/Strip/LevelTxt", "equals": "LV.2"},
         "timeout": 3},
        {"do": "waitUntil", "until": {"text": "MainUI/Strip/LevelTxt", "contains": "LV"},
         "timeout": 3},
        {"do": "waitUntil", "until": {"log": "lose"}, "timeout": 3},
        {"do": "waitUntil", "until": {"gameTime": 12.5}, "timeout": 30},
        {"do": "waitUntil", "until": {"realTime": 4}, "timeout": 30},
        {"do": "waitUntil", "until": {"unit": 7, "state": "Dead"}, "timeout": 3},
        {"do": "waitUntil", "until": {"unit": 7, "hpAtMost": 10.5}, "timeout": 3},
        {"do": "place", "side": "player", "unit": "Archer", "level": 3, "at": [1, 0, -2.5]},
        {"do": "damage", "unit": 7, "amount": 25},
        {"do": "kill", "unit": 7},
        {"do": "set", "game": "InkRest", "value": 40},
        {"do": "set", "game": "RewardThisLevel", "value": 2.5},
        {"do": "set", "pref": "Diamond", "value": 3},
        {"do": "set", "pref": "CurLevel", "value": null},
        {"do": "appHidden"},
        {"do": "appShown"},
        {"do": "hostFails", "method": "ShowRewardVideo", "times": 2},
        {"do": "holdSceneLoad", "frames": 5},
        {"do": "holdSceneLoad"},
        {"do": "releaseSceneLoad"},
        {"do": "waitUntil", "until": {"loadPending": "Scene1"}, "timeout": 3}
    ], "assets": "content", "dataDir": "data"})";
    const app::Script script = ParseScript(text, "newer.json");
    const std::string written = app::ScriptToJson(script).Pretty();
    // The comparison is between two written texts, not with the source above, because writing
    // changes the layout and fills in defaults. If a field were written in a form the parser reads
    // differently, the second text would differ from the first.
    EXPECT_EQ(app::ScriptToJson(ParseScript(written, "written.json")).Pretty(), written);
    // Equal texts alone would not reveal a step lost in the first reading, since it would be
    // missing from both. The kinds are therefore taken from the script as first parsed and
    // compared with a list written by hand.
    std::vector<std::string> kinds;
    for (const app::Step& step : script.steps) {
        kinds.emplace_back(app::StepKindName(step.action));
    }
    // These three fields belong to the script and not to a step, so the list of kinds says nothing
    // about them.
    EXPECT_THAT(written, testing::HasSubstr(R"("scene": "Gallery")"));
    EXPECT_THAT(written, testing::HasSubstr(R"("assets": "content")"));
    EXPECT_THAT(written, testing::HasSubstr(R"("dataDir": "data")"));
    // The script holds a scene load twice, once with "frames" and once without; this is the one
    // whose count must survive.
    EXPECT_THAT(written, testing::HasSubstr(R"({"do": "holdSceneLoad", "frames": 5})"));
    // Compares number and order as well as names: 26 steps in, 26 kinds out. A step added to the
    // text above needs its kind added here at the same place.
    EXPECT_THAT(kinds, testing::ElementsAre("wait", "click", "pointerDown", "inspect", "inspect",
                                            "waitUntil", "waitUntil", "waitUntil", "waitUntil",
                                            "waitUntil", "waitUntil", "waitUntil", "place",
                                            "damage", "kill", "set", "set", "set", "set",
                                            "appHidden", "appShown", "hostFails", "holdSceneLoad",
                                            "holdSceneLoad", "releaseSceneLoad", "waitUntil"));
    // A placed unit faces its side's way unless told.
    EXPECT_THAT(written,
                testing::HasSubstr(R"("level": 3, "at": [1, 0, -2.5], "facing": [0, 0, 1]})"));
    // A null preference must stay an explicit null; leaving the field out or writing 0 would make
    // it another step.
    EXPECT_THAT(written, testing::HasSubstr(R"({"do": "set", "pref": "CurLevel", "value": null})"));
}

// The same round trip for the basic steps, together with the seed, the frame time and the starting
// preferences.
TEST(ScriptParse, AWrittenScriptReadsBackAsItWas) {
    const char* text = R"({
      "seed": 7, "frameTime": 0.02, "prefs": {"CurLevel": 4, "Diamond": null},
      "steps": [
        {"do": "wait", "frames": 3},
        {"do": "wait", "seconds": 1.25, "clock": "real", "frameTime": 0.05},
        {"do": "waitUntil", "until": {"units": "enemy", "type": "Knight", "atMost": 0},
         "timeout": 30},
        {"do": "waitUntil", "until": {"levelState": "Win"}, "timeout": 60},
        {"do": "pointerDown", "screen": [540.123474, 960.5]},
        {"do": "pointerMove", "ground": [1.5, 0, -2]},
        {"do": "pointerUp", "ui": "MainUI/StartGameBtn"},
        {"do": "drag", "ground": [[-6, 0, -1], [0, 0, 2], [6, 0, -1]], "frames": 12},
        {"do": "click", "ui": "WinUI/Panel/NextBtn"},
        {"do": "answer", "ad": "interstitial", "when": "nextCall"},
        {"do": "flag", "name": "IsNetworkActive", "value": true},
        {"do": "timeScale", "value": 0.5},
        {"do": "select", "unit": "Giant"},
        {"do": "snapshot", "label": "here"}
      ]})";
    app::Script script = ParseScript(text, "round.json");
    // Stops the test on a wrong count, because the next lines index into the steps.
    ASSERT_EQ(script.steps.size(), 14u);
    // Steps are numbered from 1, so the one at index 13 carries 14, the number an error message
    // would show.
    EXPECT_EQ(script.steps[13].number, 14);
    const std::string written = app::ScriptToJson(script).Pretty();
    app::Script again = ParseScript(written, "written.json");
    // Both sides come from the writer, so spacing and the order of fields in the source do not
    // matter.
    EXPECT_EQ(app::ScriptToJson(again).Pretty(), written);
    // Screen points come back to the same float.
    const auto& press = std::get<app::PointerStep>(again.steps[4].action);
    // Index 4 is the "pointerDown" step, read from the second parse, so the value has been through
    // the writer once. The comparison is exact on purpose: a replayed press must land on the same
    // point, not near it.
    EXPECT_EQ(press.at.screen.x, 540.123474f);
    // Preferences keep their order, and null stays distinct from a number.
    EXPECT_THAT(written, testing::HasSubstr(R"("prefs": {"CurLevel": 4, "Diamond": null})"));
    // The source gives no "text" for the answer, yet the writer puts out the empty default. The
    // line breaks in the pattern also fix the layout: one step to a line, indented by four spaces.
    EXPECT_THAT(written, testing::HasSubstr(
                             "\n    {\"do\": \"answer\", \"ad\": \"interstitial\", \"text\": \"\", "
                             "\"when\": \"nextCall\"},\n"));
}

// Two forms are checked: a rounded one that keeps snapshots short and comparable as text, and an
// exact one for floats that must be read back unchanged.
TEST(ScriptJsonOut, NumbersHaveOneFixedForm) {
    struct Case {
        double value;
        const char* text;
    };
    // At most four decimals are kept and trailing zeros dropped: 1/24 is 0.041666..., written
    // 0.0417, and 2 has no decimal point. A small negative such as -0.00001 rounds to zero and
    // must lose its sign, or equal states could differ as "-0" and "0". Large values stay free of
    // exponents. JSON has no form for NaN or infinity, so both become null.
    for (Case c : {Case{1.5, "1.5"}, Case{2, "2"}, Case{-0.00001, "0"}, Case{-0.0, "0"},
                   Case{1.0 / 24, "0.0417"}, Case{-3.14159, "-3.1416"}, Case{1e7, "10000000"},
                   Case{std::nan(""), "null"}, Case{HUGE_VAL, "null"}}) {
        EXPECT_EQ(JsonOut::Fixed(c.value).Compact(), c.text) << c.value;
    }
    // These are values that four decimals would damage: 1/3 would come back as 0.3333, -1e-7 as 0,
    // and 540.00006 as 540.0001, which is already the next float.
    for (float f : {0.1f, 1.0f / 3, 540.00006f, -1e-7f, 1919.99f}) {
        // The text is read as a double and narrowed to float before the exact comparison. The
        // temporary string lives until the end of the full expression, so its pointer is valid
        // throughout the call.
        EXPECT_EQ(
            static_cast<float>(std::strtod(JsonOut::ExactFloat(f).Compact().c_str(), nullptr)), f);
    }
    // Shows that the quote inside the text is escaped, that fields keep the order in which they
    // were added, and that an array can be nested as a value. The compact form has no spaces,
    // which the substring checks on snapshots elsewhere rely on.
    EXPECT_EQ(JsonOut::Object()
                  .Add("a", JsonOut::Text("x\"y"))
                  .Add("b", JsonOut::Array().Add(JsonOut::Int(1)).Add(JsonOut::Null()))
                  .Compact(),
              R"({"a":"x\"y","b":[1,null]})");
}

}  // namespace
