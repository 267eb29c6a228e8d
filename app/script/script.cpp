#include "app/script/script.h"

#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "app/script/enum_text.h"
#include "app/script/json_out.h"
#include "app/script/overloaded.h"
#include "engine/core/error.h"
#include "engine/json/json.h"
#include "engine/time/clock.h"

namespace app {
namespace {

using engine::json::View;

constexpr std::string_view kFlags[] = {"HasInterstitialVideo", "IsNetworkActive",
                                       "IsInterstitialFailed"};

// A bound as messages give it: 0.001, 100.
std::string format(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// Reads the fields of one step and remembers which it read, so that the rest can be refused.
class StepReader {
public:
    StepReader(View step, int number) : step_(step), number_(number) {}

    [[noreturn]] void Fail(const std::string& problem) const {
        throw ScriptError(number_, "step " + std::to_string(number_) +
                                       (kind_.empty() ? "" : " (" + kind_ + ")") + ": " + problem);
    }
    void SetKind(std::string_view kind) { kind_ = engine::json::Excerpt(kind); }

    bool Has(std::string_view key) const { return step_.Find(key).has_value(); }
    View Require(std::string_view key) {
        std::optional<View> value = step_.Find(key);
        if (!value) {
            Fail("needs \"" + std::string(key) + "\"");
        }
        read_.insert(std::string(key));
        return *value;
    }
    std::optional<View> Optional(std::string_view key) {
        std::optional<View> value = step_.Find(key);
        if (value) {
            read_.insert(std::string(key));
        }
        return value;
    }

    int WholeNumber(std::string_view key, int atLeast) {
        View value = Require(key);
        if (!value.IsInteger() || value.AsInteger() < atLeast ||
            value.AsInteger() > std::numeric_limits<int>::max()) {
            Fail("\"" + std::string(key) + "\" must be a whole number of at least " +
                 std::to_string(atLeast));
        }
        return static_cast<int>(value.AsInteger());
    }
    // A finite number from `least` (or above it, when `least` itself is refused).
    double Number(View value, std::string_view key, double least, bool leastAllowed) {
        const double number = value.IsNumber() ? value.AsDouble() : std::nan("");
        if (!std::isfinite(number) || number < least || (!leastAllowed && number == least)) {
            Fail("\"" + std::string(key) + "\" must be a number " +
                 (leastAllowed ? "of at least " : "above ") + format(least));
        }
        return number;
    }
    double Number(std::string_view key, double least, bool leastAllowed) {
        return Number(Require(key), key, least, leastAllowed);
    }
    // A finite number from `least` to `most`, both allowed.
    double NumberWithin(View value, std::string_view key, double least, double most) {
        const double number = value.IsNumber() ? value.AsDouble() : std::nan("");
        if (!(number >= least && number <= most)) {
            Fail("\"" + std::string(key) + "\" must be a number from " + format(least) + " to " +
                 format(most));
        }
        return number;
    }
    std::optional<double> OptionalFrameTime() {
        std::optional<View> value = Optional("frameTime");
        if (!value) {
            return std::nullopt;
        }
        return NumberWithin(*value, "frameTime", kMinFrameTime, kMaxFrameTime);
    }
    std::string Text(View value, std::string_view key) {
        if (!value.IsString()) {
            Fail("\"" + std::string(key) + "\" must be a text");
        }
        return value.AsString();
    }
    std::string Text(std::string_view key) { return Text(Require(key), key); }
    // One of `choices`; the message lists them.
    std::string Choice(View value, std::string_view key,
                       std::initializer_list<std::string_view> choices) {
        std::string text = value.IsString() ? value.AsString() : std::string();
        std::string list;
        for (std::string_view choice : choices) {
            if (choice == text) {
                return text;
            }
            list += (list.empty() ? "\"" : " | \"") + std::string(choice) + "\"";
        }
        Fail("\"" + std::string(key) + "\" must be " + list);
    }
    template <typename E>
    E Enum(View value, std::string_view key) {
        std::optional<E> parsed =
            value.IsString() ? EnumFromText<E>(value.AsString()) : std::nullopt;
        if (!parsed) {
            Fail("\"" + std::string(key) + "\" must be " + EnumChoices<E>());
        }
        return *parsed;
    }
    std::vector<float> Floats(View value, std::string_view key, size_t count) {
        std::vector<float> out;
        if (value.IsArray() && value.Size() == count) {
            // A number beyond what a float holds would turn into infinity on the way in.
            for (size_t i = 0; i < count && value[i].IsNumber() &&
                               std::abs(value[i].AsDouble()) <= std::numeric_limits<float>::max();
                 ++i) {
                out.push_back(static_cast<float>(value[i].AsDouble()));
            }
        }
        if (out.size() != count) {
            Fail("\"" + std::string(key) + "\" must be a list of " + std::to_string(count) +
                 " numbers");
        }
        return out;
    }
    engine::Vec3 Point(View value, std::string_view key) {
        std::vector<float> p = Floats(value, key, 3);
        return {p[0], p[1], p[2]};
    }

    void RefuseUnread() const {
        step_.ForEachMember([&](std::string_view key, View) {
            if (read_.count(std::string(key)) == 0) {
                Fail("unknown field \"" + engine::json::Excerpt(key) + "\"");
            }
        });
    }

private:
    View step_;
    int number_;
    std::string kind_;
    std::set<std::string> read_;
};

PointerTarget readTarget(StepReader& in) {
    PointerTarget target;
    int given = 0;
    if (std::optional<View> screen = in.Optional("screen")) {
        std::vector<float> p = in.Floats(*screen, "screen", 2);
        target.kind = PointerTarget::Kind::Screen;
        target.screen = {p[0], p[1]};
        ++given;
    }
    if (std::optional<View> ground = in.Optional("ground")) {
        target.kind = PointerTarget::Kind::Ground;
        target.ground = in.Point(*ground, "ground");
        ++given;
    }
    if (std::optional<View> ui = in.Optional("ui")) {
        target.kind = PointerTarget::Kind::UI;
        target.uiPath = in.Text(*ui, "ui");
        ++given;
    }
    if (given != 1) {
        in.Fail("needs exactly one of \"screen\", \"ground\" or \"ui\"");
    }
    return target;
}

Condition readCondition(StepReader& in, View until) {
    if (!until.IsObject()) {
        in.Fail("\"until\" must be an object");
    }
    Condition condition;
    std::set<std::string> keys;
    until.ForEachMember([&](std::string_view key, View) { keys.insert(std::string(key)); });
    auto take = [&](const char* key) {
        keys.erase(key);
        return *until.Find(key);
    };
    if (until.Find("levelState")) {
        condition.kind = Condition::Kind::LevelState;
        condition.levelState = in.Enum<inkhold::LevelState>(take("levelState"), "levelState");
    } else if (until.Find("screenOpen")) {
        condition.kind = Condition::Kind::ScreenOpen;
        condition.screen = in.Text(take("screenOpen"), "screenOpen");
    } else if (until.Find("screenClosed")) {
        condition.kind = Condition::Kind::ScreenClosed;
        condition.screen = in.Text(take("screenClosed"), "screenClosed");
    } else if (until.Find("units")) {
        condition.kind = Condition::Kind::Units;
        condition.enemy = in.Choice(take("units"), "units", {"player", "enemy"}) == "enemy";
        if (until.Find("type")) {
            condition.unitType = in.Enum<inkhold::UnitType>(take("type"), "type");
        }
        int counts = 0;
        for (auto [key, compare] : {std::pair{"atLeast", Condition::Compare::AtLeast},
                                    std::pair{"atMost", Condition::Compare::AtMost},
                                    std::pair{"exactly", Condition::Compare::Exactly}}) {
            if (!until.Find(key)) {
                continue;
            }
            View count = take(key);
            if (!count.IsInteger() || count.AsInteger() < 0 || count.AsInteger() > 1000000) {
                in.Fail("\"" + std::string(key) + "\" must be a whole number of at least 0");
            }
            condition.compare = compare;
            condition.count = static_cast<int>(count.AsInteger());
            ++counts;
        }
        if (counts != 1) {
            in.Fail("a unit count needs exactly one of \"atLeast\", \"atMost\" or \"exactly\"");
        }
    } else {
        in.Fail(
            "\"until\" needs one of \"levelState\", \"screenOpen\", \"screenClosed\" or \"units\"");
    }
    if (!keys.empty()) {
        in.Fail("unknown field \"" + engine::json::Excerpt(*keys.begin()) + "\" in \"until\"");
    }
    return condition;
}

StepAction readAction(StepReader& in, const std::string& kind) {
    if (kind == "wait") {
        const bool frames = in.Has("frames");
        if (frames == in.Has("seconds")) {
            in.Fail("needs either \"frames\" or \"seconds\"");
        }
        if (frames) {
            return WaitFrames{in.WholeNumber("frames", 0)};
        }
        WaitSeconds wait;
        wait.seconds = in.Number("seconds", 0, true);
        if (std::optional<View> clock = in.Optional("clock")) {
            wait.realClock = in.Choice(*clock, "clock", {"game", "real"}) == "real";
        }
        wait.frameTime = in.OptionalFrameTime();
        return wait;
    }
    if (kind == "waitUntil") {
        WaitUntil wait;
        wait.until = readCondition(in, in.Require("until"));
        wait.timeout = in.Number("timeout", 0, false);
        wait.frameTime = in.OptionalFrameTime();
        return wait;
    }
    if (kind == "pointerDown" || kind == "pointerMove" || kind == "pointerUp") {
        PointerStep step;
        step.action = kind == "pointerDown"   ? PointerStep::Action::Down
                      : kind == "pointerMove" ? PointerStep::Action::Move
                                              : PointerStep::Action::Up;
        step.at = readTarget(in);
        return step;
    }
    if (kind == "drag") {
        Drag drag;
        View path = in.Require("ground");
        if (!path.IsArray() || path.Size() < 2) {
            in.Fail("\"ground\" must be a list of at least two points [x, y, z]");
        }
        for (size_t i = 0; i < path.Size(); ++i) {
            drag.ground.push_back(in.Point(path[i], "ground/" + std::to_string(i)));
        }
        drag.frames = in.WholeNumber("frames", 1);
        return drag;
    }
    if (kind == "click") {
        return Click{in.Text("ui")};
    }
    if (kind == "answer") {
        Answer answer;
        answer.ad = in.Choice(in.Require("ad"), "ad", {"reward", "interstitial"}) == "reward"
                        ? AdKind::Reward
                        : AdKind::Interstitial;
        if (std::optional<View> text = in.Optional("text")) {
            answer.text = in.Text(*text, "text");
        }
        if (std::optional<View> when = in.Optional("when")) {
            answer.onNextCall = in.Choice(*when, "when", {"pending", "nextCall"}) == "nextCall";
        }
        return answer;
    }
    if (kind == "flag") {
        SetFlag flag;
        flag.name = in.Choice(in.Require("name"), "name", {kFlags[0], kFlags[1], kFlags[2]});
        View value = in.Require("value");
        if (!value.IsBool()) {
            in.Fail("\"value\" must be true or false");
        }
        flag.value = value.AsBool();
        return flag;
    }
    if (kind == "timeScale") {
        return SetTimeScale{static_cast<float>(
            in.NumberWithin(in.Require("value"), "value", 0, engine::Time::kMaxTimeScale))};
    }
    if (kind == "select") {
        return SelectUnit{in.Enum<inkhold::UnitType>(in.Require("unit"), "unit")};
    }
    if (kind == "snapshot") {
        TakeSnapshot snapshot;
        if (std::optional<View> label = in.Optional("label")) {
            snapshot.label = in.Text(*label, "label");
        }
        return snapshot;
    }
    in.Fail("unknown step kind \"" + engine::json::Excerpt(kind) +
            "\" (wait, waitUntil, pointerDown, pointerMove, pointerUp, drag, click, answer, flag, "
            "timeScale, select, snapshot)");
}

Step readStep(View value, int number) {
    StepReader in(value, number);
    if (!value.IsObject()) {
        in.Fail("must be an object with \"do\"");
    }
    std::optional<View> kind = value.Find("do");
    if (!kind || !kind->IsString()) {
        in.Fail("needs \"do\": the kind of step");
    }
    in.Require("do");
    in.SetKind(kind->AsString());
    Step step{number, readAction(in, kind->AsString())};
    in.RefuseUnread();
    return step;
}

[[noreturn]] void failScript(const std::string& source, const std::string& problem) {
    throw ScriptError(0, source + ": " + problem);
}

JsonOut point(engine::Vec3 p) {
    return JsonOut::Array()
        .Add(JsonOut::ExactFloat(p.x))
        .Add(JsonOut::ExactFloat(p.y))
        .Add(JsonOut::ExactFloat(p.z));
}

void addTarget(JsonOut& out, const PointerTarget& at) {
    switch (at.kind) {
        case PointerTarget::Kind::Screen:
            out.Add("screen", JsonOut::Array()
                                  .Add(JsonOut::ExactFloat(at.screen.x))
                                  .Add(JsonOut::ExactFloat(at.screen.y)));
            break;
        case PointerTarget::Kind::Ground:
            out.Add("ground", point(at.ground));
            break;
        case PointerTarget::Kind::UI:
            out.Add("ui", JsonOut::Text(at.uiPath));
            break;
    }
}

JsonOut conditionToJson(const Condition& c) {
    JsonOut out = JsonOut::Object();
    switch (c.kind) {
        case Condition::Kind::LevelState:
            return out.Add("levelState", JsonOut::Text(EnumText(c.levelState)));
        case Condition::Kind::ScreenOpen:
            return out.Add("screenOpen", JsonOut::Text(c.screen));
        case Condition::Kind::ScreenClosed:
            return out.Add("screenClosed", JsonOut::Text(c.screen));
        case Condition::Kind::Units:
            out.Add("units", JsonOut::Text(c.enemy ? "enemy" : "player"));
            if (c.unitType) {
                out.Add("type", JsonOut::Text(EnumText(*c.unitType)));
            }
            out.Add(c.compare == Condition::Compare::AtLeast  ? "atLeast"
                    : c.compare == Condition::Compare::AtMost ? "atMost"
                                                              : "exactly",
                    JsonOut::Int(c.count));
            return out;
    }
    return out;
}

JsonOut stepToJson(const Step& step) {
    JsonOut out = JsonOut::Object();
    out.Add("do", JsonOut::Text(StepKindName(step.action)));
    auto frameTime = [&](const std::optional<double>& value) {
        if (value) {
            out.Add("frameTime", JsonOut::ExactDouble(*value));
        }
    };
    std::visit(Overloaded{
                   [&](const WaitFrames& s) { out.Add("frames", JsonOut::Int(s.frames)); },
                   [&](const WaitSeconds& s) {
                       out.Add("seconds", JsonOut::ExactDouble(s.seconds));
                       out.Add("clock", JsonOut::Text(s.realClock ? "real" : "game"));
                       frameTime(s.frameTime);
                   },
                   [&](const WaitUntil& s) {
                       out.Add("until", conditionToJson(s.until));
                       out.Add("timeout", JsonOut::ExactDouble(s.timeout));
                       frameTime(s.frameTime);
                   },
                   [&](const PointerStep& s) { addTarget(out, s.at); },
                   [&](const Drag& s) {
                       JsonOut path = JsonOut::Array();
                       for (engine::Vec3 p : s.ground) {
                           path.Add(point(p));
                       }
                       out.Add("ground", std::move(path));
                       out.Add("frames", JsonOut::Int(s.frames));
                   },
                   [&](const Click& s) { out.Add("ui", JsonOut::Text(s.uiPath)); },
                   [&](const Answer& s) {
                       out.Add("ad",
                               JsonOut::Text(s.ad == AdKind::Reward ? "reward" : "interstitial"));
                       out.Add("text", JsonOut::Text(s.text));
                       out.Add("when", JsonOut::Text(s.onNextCall ? "nextCall" : "pending"));
                   },
                   [&](const SetFlag& s) {
                       out.Add("name", JsonOut::Text(s.name));
                       out.Add("value", JsonOut::Bool(s.value));
                   },
                   [&](const SetTimeScale& s) { out.Add("value", JsonOut::ExactFloat(s.value)); },
                   [&](const SelectUnit& s) { out.Add("unit", JsonOut::Text(EnumText(s.unit))); },
                   [&](const TakeSnapshot& s) {
                       if (!s.label.empty()) {
                           out.Add("label", JsonOut::Text(s.label));
                       }
                   },
               },
               step.action);
    return out;
}

}  // namespace

ScriptError::ScriptError(int step, const std::string& what)
    : std::runtime_error(what), step_(step) {}

Script ParseScript(std::string_view text, const std::string& sourceName) {
    engine::json::Document document;
    try {
        document = engine::json::Document::Parse(text, sourceName);
    } catch (const engine::EngineError& e) {
        throw ScriptError(0, e.what());
    }
    View root = document.Root();
    if (!root.IsObject()) {
        failScript(sourceName, "a script is an object with \"steps\"");
    }
    Script script;
    root.ForEachMember([&](std::string_view key, View value) {
        if (key == "seed") {
            if (!value.IsInteger() || value.AsInteger() < 0) {
                failScript(sourceName, "\"seed\" must be a whole number of at least 0");
            }
            script.seed = static_cast<uint64_t>(value.AsInteger());
        } else if (key == "frameTime") {
            if (!value.IsNumber() || !(value.AsDouble() >= kMinFrameTime) ||
                value.AsDouble() > kMaxFrameTime) {
                failScript(sourceName, "\"frameTime\" must be a number from " +
                                           format(kMinFrameTime) + " to " + format(kMaxFrameTime));
            }
            script.frameTime = value.AsDouble();
        } else if (key == "prefs") {
            if (!value.IsObject()) {
                failScript(sourceName, "\"prefs\" must be an object of setting names");
            }
            value.ForEachMember([&](std::string_view name, View setting) {
                if (setting.IsNull()) {
                    script.prefs.emplace_back(std::string(name), std::nullopt);
                    return;
                }
                if (!setting.IsInteger() ||
                    setting.AsInteger() < std::numeric_limits<int32_t>::min() ||
                    setting.AsInteger() > std::numeric_limits<int32_t>::max()) {
                    failScript(sourceName, "\"prefs\": \"" + engine::json::Excerpt(name) +
                                               "\" must be a whole number (32 bits) or null");
                }
                script.prefs.emplace_back(std::string(name),
                                          static_cast<int32_t>(setting.AsInteger()));
            });
        } else if (key != "steps") {
            failScript(sourceName, "unknown field \"" + engine::json::Excerpt(key) + "\"");
        }
    });
    std::optional<View> steps = root.Find("steps");
    if (!steps || !steps->IsArray()) {
        failScript(sourceName, "\"steps\" must be a list of steps");
    }
    for (size_t i = 0; i < steps->Size(); ++i) {
        script.steps.push_back(readStep((*steps)[i], static_cast<int>(i) + 1));
    }
    return script;
}

JsonOut ScriptToJson(const Script& script) {
    JsonOut out = JsonOut::Object();
    if (script.seed) {
        out.Add("seed", JsonOut::Int(static_cast<int64_t>(*script.seed)));
    }
    if (script.frameTime != kScriptFrameTime) {
        out.Add("frameTime", JsonOut::ExactDouble(script.frameTime));
    }
    JsonOut prefs = JsonOut::Object();
    for (const auto& [name, value] : script.prefs) {
        prefs.Add(name, value ? JsonOut::Int(*value) : JsonOut::Null());
    }
    out.Add("prefs", std::move(prefs));
    JsonOut steps = JsonOut::Array();
    for (const Step& step : script.steps) {
        steps.Add(stepToJson(step));
    }
    out.Add("steps", std::move(steps));
    return out;
}

std::string_view StepKindName(const StepAction& action) {
    return std::visit(Overloaded{
                          [](const WaitFrames&) { return "wait"; },
                          [](const WaitSeconds&) { return "wait"; },
                          [](const WaitUntil&) { return "waitUntil"; },
                          [](const PointerStep& s) {
                              return s.action == PointerStep::Action::Down   ? "pointerDown"
                                     : s.action == PointerStep::Action::Move ? "pointerMove"
                                                                             : "pointerUp";
                          },
                          [](const Drag&) { return "drag"; },
                          [](const Click&) { return "click"; },
                          [](const Answer&) { return "answer"; },
                          [](const SetFlag&) { return "flag"; },
                          [](const SetTimeScale&) { return "timeScale"; },
                          [](const SelectUnit&) { return "select"; },
                          [](const TakeSnapshot&) { return "snapshot"; },
                      },
                      action);
}

std::string_view AdCallMethod(AdKind ad) {
    return ad == AdKind::Reward ? "ShowRewardVideo" : "ShowInterstitialVideo";
}

std::string_view AdAnswerMethod(AdKind ad) {
    return ad == AdKind::Reward ? "OnRewardVideoFinish" : "OnInterstitialFinish";
}

}  // namespace app
