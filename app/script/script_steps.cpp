// How each kind of script step is read from its fields and written back (script.h has the table
// of kinds). Messages name the step through the StepReader.
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "app/script/enum_text.h"
#include "app/script/json_out.h"
#include "app/script/script.h"
#include "app/script/step_reader.h"
#include "engine/time/clock.h"

namespace app {
namespace {

using engine::json::View;

// The flag names a script may set. SetFlag::Read passes these entries one by one by index, so a
// name added here is accepted only once it is passed there too.
constexpr std::string_view kFlags[] = {"HasInterstitialVideo", "IsNetworkActive",
                                       "IsInterstitialFailed"};

// A step that left its frame time open is written without the field, so the written step does not
// turn an open choice into a fixed number.
void addFrameTime(JsonOut& out, const std::optional<double>& frameTime) {
    if (frameTime) {
        out.Add("frameTime", JsonOut::ExactDouble(*frameTime));
    }
}

// Each block that finds its field overwrites the kind and adds to the count, so the count at the
// end is what catches a step naming two places. With "screen" and "ui" both present the kind would
// be UI, but the count is 2 and the step is refused; with none it is 0 and is refused too.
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
        target.path = in.Text(*ui, "ui");
        ++given;
    }
    if (std::optional<View> object = in.Optional("object")) {
        target.kind = PointerTarget::Kind::Object;
        target.path = in.Text(*object, "object");
        ++given;
    }
    if (given != 1) {
        in.Fail("needs exactly one of \"screen\", \"ground\" or \"ui\" (or \"object\")");
    }
    return target;
}

// Works by elimination: all field names go into a set, the branch for the condition removes each
// one it reads, and a name still there at the end is an error. The first branch that matches wins,
// so an object with both "levelState" and "log" is read as a level state and "log" is then
// reported as unknown. A new field must be read through the helper below or it will be refused.
Condition readCondition(StepReader& in, View until) {
    if (!until.IsObject()) {
        in.Fail("\"until\" must be an object");
    }
    Condition condition;
    std::set<std::string> keys;
    until.ForEachMember([&](std::string_view key, View) { keys.insert(std::string(key)); });
    // Dereferences the lookup without a check, so call it only for a field already known to be
    // present.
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
    } else if (until.Find("text")) {
        condition.kind = Condition::Kind::Text;
        condition.path = in.Text(take("text"), "text");
        const bool equals = until.Find("equals").has_value();
        // The two flags are equal when both fields are present or both are missing, so one
        // comparison refuses both cases.
        if (equals == until.Find("contains").has_value()) {
            in.Fail("a text condition needs exactly one of \"equals\" or \"contains\"");
        }
        condition.contains = !equals;
        condition.text =
            in.Text(take(equals ? "equals" : "contains"), equals ? "equals" : "contains");
    } else if (until.Find("log")) {
        condition.kind = Condition::Kind::Log;
        condition.text = in.Text(take("log"), "log");
        if (condition.text.empty()) {
            in.Fail("\"log\" must be a text that is not empty");
        }
    } else if (until.Find("gameTime") || until.Find("realTime")) {
        // With both clocks given, the game clock is taken and "realTime" stays in the set, to be
        // refused at the end.
        const bool game = until.Find("gameTime").has_value();
        const char* key = game ? "gameTime" : "realTime";
        condition.kind = game ? Condition::Kind::GameTime : Condition::Kind::RealTime;
        condition.seconds = in.Number(take(key), key, 0, true);
    } else if (until.Find("loadPending")) {
        condition.kind = Condition::Kind::LoadPending;
        condition.text = in.Text(take("loadPending"), "loadPending");
        if (condition.text.empty()) {
            in.Fail("\"loadPending\" must name a scene");
        }
    } else if (until.Find("unit")) {
        condition.kind = Condition::Kind::Unit;
        View id = take("unit");
        // The range is checked before the value is narrowed to int: 2147483648 is refused here and
        // never reaches the cast.
        if (!id.IsInteger() || id.AsInteger() < 0 ||
            id.AsInteger() > std::numeric_limits<int>::max()) {
            in.Fail("\"unit\" must be a unit's id, a whole number of at least 0");
        }
        condition.unitId = static_cast<int>(id.AsInteger());
        // A unit is waited for by state or by health, not both. Only the state form fills the
        // optional state, and conditionToJson tells the two forms apart by that.
        const bool state = until.Find("state").has_value();
        if (state == until.Find("hpAtMost").has_value()) {
            in.Fail("a unit condition needs exactly one of \"state\" or \"hpAtMost\"");
        }
        if (state) {
            condition.unitState = in.Enum<inkhold::UnitState>(take("state"), "state");
        } else {
            condition.hp =
                static_cast<float>(in.NumberWithin(take("hpAtMost"), "hpAtMost", -1e9, 1e9));
        }
    } else if (until.Find("units")) {
        condition.kind = Condition::Kind::Units;
        condition.enemy = in.Choice(take("units"), "units", {"player", "enemy"}) == "enemy";
        // The type is optional; when it is missing the field stays as it was initialised, and
        // conditionToJson writes "type" only when it holds a value.
        if (until.Find("type")) {
            condition.unitType = in.Enum<inkhold::UnitType>(take("type"), "type");
        }
        int counts = 0;
        // The loop does not stop at the first comparison it finds, so that a second one is
        // counted. "atLeast" 2 with "atMost" 5 stores the latter but ends with a count of 2 and is
        // refused, so a range cannot be asked for in one condition.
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
            "\"until\" needs one of \"levelState\", \"screenOpen\", \"screenClosed\", "
            "\"units\", \"text\", \"log\", \"gameTime\", \"realTime\", \"unit\" or "
            "\"loadPending\"");
    }
    // The set is sorted, so with several unknown names the message gives the first in byte order,
    // not the first in the script.
    if (!keys.empty()) {
        in.Fail("unknown field \"" + engine::json::Excerpt(*keys.begin()) + "\" in \"until\"");
    }
    return condition;
}

JsonOut point(engine::Vec3 p) {
    return JsonOut::Array()
        .Add(JsonOut::ExactFloat(p.x))
        .Add(JsonOut::ExactFloat(p.y))
        .Add(JsonOut::ExactFloat(p.z));
}

// The reverse of readTarget: one field, chosen by the kind. UI and scene targets share the same
// path member, so the kind alone decides which field name the path goes under.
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
            out.Add("ui", JsonOut::Text(at.path));
            break;
        case PointerTarget::Kind::Object:
            out.Add("object", JsonOut::Text(at.path));
            break;
    }
}

// The reverse of readCondition, so its field names have to match the ones read there. Only members
// that belong to the kind are written; the rest may hold their initial values. The text member
// serves three kinds: the text compared with, the log text and the name of the awaited scene.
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
            // Whatever is not one of the first two comparisons is written as "exactly", so a new
            // comparison needs its own branch here.
            out.Add(c.compare == Condition::Compare::AtLeast  ? "atLeast"
                    : c.compare == Condition::Compare::AtMost ? "atMost"
                                                              : "exactly",
                    JsonOut::Int(c.count));
            return out;
        case Condition::Kind::Text:
            return out.Add("text", JsonOut::Text(c.path))
                .Add(c.contains ? "contains" : "equals", JsonOut::Text(c.text));
        case Condition::Kind::Log:
            return out.Add("log", JsonOut::Text(c.text));
        case Condition::Kind::GameTime:
            return out.Add("gameTime", JsonOut::ExactDouble(c.seconds));
        case Condition::Kind::RealTime:
            return out.Add("realTime", JsonOut::ExactDouble(c.seconds));
        case Condition::Kind::LoadPending:
            return out.Add("loadPending", JsonOut::Text(c.text));
        case Condition::Kind::Unit:
            out.Add("unit", JsonOut::Int(c.unitId));
            if (c.unitState) {
                return out.Add("state", JsonOut::Text(EnumText(*c.unitState)));
            }
            return out.Add("hpAtMost", JsonOut::ExactFloat(c.hp));
    }
    // Each case above returns, so this is reached only by a kind that has no case, and gives an
    // empty object.
    return out;
}

// `ui` or `object`, and `unit` too where a step takes it.
ObjectPath readObjectPath(StepReader& in, bool unitToo) {
    // Presence is counted before a field is read, so the message can tell none from too many.
    // "unit" counts only where the caller allows it: a click with nothing but "unit" has a count
    // of 0 and is told that it needs "ui" or "object".
    const int given =
        (in.Has("ui") ? 1 : 0) + (in.Has("object") ? 1 : 0) + (unitToo && in.Has("unit") ? 1 : 0);
    if (given != 1) {
        const std::string names =
            unitToo ? "\"ui\", \"object\" or \"unit\"" : "\"ui\" or \"object\"";
        in.Fail(given == 0 ? "needs " + names : "needs " + names + ", not more than one");
    }
    if (unitToo && in.Has("unit")) {
        // A unit has an empty path and counts as being in the scene; its id is what marks it as a
        // unit.
        return {true, {}, in.WholeNumber("unit", 0)};
    }
    const bool ui = in.Has("ui");
    return {!ui, in.Text(ui ? "ui" : "object"), std::nullopt};
}

// The id has to be tested first. A unit is also flagged as being in the scene, so testing that
// flag first would write it as an "object" with an empty path.
void addObjectPath(JsonOut& out, const ObjectPath& at) {
    if (at.unitId) {
        out.Add("unit", JsonOut::Int(*at.unitId));
    } else {
        out.Add(at.inScene ? "object" : "ui", JsonOut::Text(at.path));
    }
}

}  // namespace

// [SECTION] wait
bool WaitFrames::Reads(std::string_view kind, const StepReader& in) {
    // Also takes a wait with neither or both, to say that one of them is needed.
    return kind == "wait" && (in.Has("frames") || !in.Has("seconds"));
}
// A wait with both fields or with neither also arrives here, because WaitFrames::Reads claims it,
// so this check is where such a step gets its message.
WaitFrames WaitFrames::Read(StepReader& in, std::string_view) {
    if (in.Has("frames") == in.Has("seconds")) {
        in.Fail("needs either \"frames\" or \"seconds\"");
    }
    WaitFrames wait;
    wait.frames = in.WholeNumber("frames", 0);
    wait.frameTime = in.OptionalFrameTime();
    return wait;
}
void WaitFrames::Write(JsonOut& out) const {
    out.Add("frames", JsonOut::Int(frames));
    addFrameTime(out, frameTime);
}

// The exact opposite of WaitFrames::Reads for a wait, so one of the two claims it whatever its
// fields are. With only "seconds" it is this one; with "frames" and "seconds" together it is the
// other. Change the two conditions together, or a wait could be claimed twice or not at all.
bool WaitSeconds::Reads(std::string_view kind, const StepReader& in) {
    return kind == "wait" && in.Has("seconds") && !in.Has("frames");
}
WaitSeconds WaitSeconds::Read(StepReader& in, std::string_view) {
    WaitSeconds wait;
    wait.seconds = in.Number("seconds", 0, true);
    if (std::optional<View> clock = in.Optional("clock")) {
        wait.realClock = in.Choice(*clock, "clock", {"game", "real"}) == "real";
    }
    wait.frameTime = in.OptionalFrameTime();
    return wait;
}
// The clock is written even when the script did not name one, which makes the one in use visible;
// the frame time is written only when it was given.
void WaitSeconds::Write(JsonOut& out) const {
    out.Add("seconds", JsonOut::ExactDouble(seconds));
    out.Add("clock", JsonOut::Text(realClock ? "real" : "game"));
    addFrameTime(out, frameTime);
}

// [SECTION] waitUntil
WaitUntil WaitUntil::Read(StepReader& in, std::string_view) {
    WaitUntil wait;
    // The condition sits in an object of its own and its unknown fields are refused by
    // readCondition, so a "timeout" placed inside "until" by mistake is an error there.
    wait.until = readCondition(in, in.Require("until"));
    wait.timeout = in.Number("timeout", 0, false);
    wait.frameTime = in.OptionalFrameTime();
    return wait;
}
void WaitUntil::Write(JsonOut& out) const {
    out.Add("until", conditionToJson(until));
    out.Add("timeout", JsonOut::ExactDouble(timeout));
    addFrameTime(out, frameTime);
}

// [SECTION] pointerDown, pointerMove, pointerUp
PointerStep PointerStep::Read(StepReader& in, std::string_view kind) {
    PointerStep step;
    // Anything but the first two names becomes Up, so a further pointer kind needs a branch of its
    // own.
    step.action = kind == "pointerDown"   ? Action::Down
                  : kind == "pointerMove" ? Action::Move
                                          : Action::Up;
    step.at = readTarget(in);
    return step;
}
void PointerStep::Write(JsonOut& out) const {
    addTarget(out, at);
}
std::string_view PointerStep::Kind() const {
    // The action's number is the index into the table of kinds, so the entries there must stand in
    // the order of the Action values. Reordering either one alone would write a press under the
    // name of another action.
    return kKinds[static_cast<size_t>(action)].name;
}

// [SECTION] drag
Drag Drag::Read(StepReader& in, std::string_view) {
    Drag drag;
    View path = in.Require("ground");
    // One point gives no path to move along, so two are the least.
    if (!path.IsArray() || path.Size() < 2) {
        in.Fail("\"ground\" must be a list of at least two points [x, y, z]");
    }
    for (size_t i = 0; i < path.Size(); ++i) {
        // The index goes into the name used in messages: a bad third point is reported as
        // "ground/2".
        drag.ground.push_back(in.Point(path[i], "ground/" + std::to_string(i)));
    }
    drag.frames = in.WholeNumber("frames", 1);
    return drag;
}
void Drag::Write(JsonOut& out) const {
    JsonOut path = JsonOut::Array();
    for (engine::Vec3 p : ground) {
        path.Add(point(p));
    }
    out.Add("ground", std::move(path));
    out.Add("frames", JsonOut::Int(frames));
}

// [SECTION] click
Click Click::Read(StepReader& in, std::string_view) {
    // False keeps units out: a click is aimed by a UI path or a scene path, while Inspect::Read
    // passes true and takes a unit's id as well.
    return Click{readObjectPath(in, false)};
}
void Click::Write(JsonOut& out) const {
    addObjectPath(out, at);
}

// [SECTION] answer
Answer Answer::Read(StepReader& in, std::string_view) {
    Answer answer;
    // Choice is handed the two allowed words, so comparing with one of them settles which ad is
    // meant.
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
void Answer::Write(JsonOut& out) const {
    // All three fields are written, including the text and the moment that a script may leave out,
    // so the written step shows what will be used.
    out.Add("ad", JsonOut::Text(ad == AdKind::Reward ? "reward" : "interstitial"));
    out.Add("text", JsonOut::Text(text));
    out.Add("when", JsonOut::Text(onNextCall ? "nextCall" : "pending"));
}

// [SECTION] flag
SetFlag SetFlag::Read(StepReader& in, std::string_view) {
    SetFlag flag;
    flag.name = in.Choice(in.Require("name"), "name", {kFlags[0], kFlags[1], kFlags[2]});
    View value = in.Require("value");
    // Only a JSON boolean will do; 1 or "true" in quotes is refused.
    if (!value.IsBool()) {
        in.Fail("\"value\" must be true or false");
    }
    flag.value = value.AsBool();
    return flag;
}
void SetFlag::Write(JsonOut& out) const {
    out.Add("name", JsonOut::Text(name));
    out.Add("value", JsonOut::Bool(value));
}

// [SECTION] timeScale
SetTimeScale SetTimeScale::Read(StepReader& in, std::string_view) {
    // The upper limit is the engine clock's own constant, so a change there carries over to
    // scripts. The limit applies to the number as read, before it is narrowed to float.
    return SetTimeScale{static_cast<float>(
        in.NumberWithin(in.Require("value"), "value", 0, engine::Time::kMaxTimeScale))};
}
void SetTimeScale::Write(JsonOut& out) const {
    out.Add("value", JsonOut::ExactFloat(value));
}

// [SECTION] select
SelectUnit SelectUnit::Read(StepReader& in, std::string_view) {
    return SelectUnit{in.Enum<inkhold::UnitType>(in.Require("unit"), "unit")};
}
void SelectUnit::Write(JsonOut& out) const {
    out.Add("unit", JsonOut::Text(EnumText(unit)));
}

// [SECTION] snapshot
TakeSnapshot TakeSnapshot::Read(StepReader& in, std::string_view) {
    TakeSnapshot snapshot;
    if (std::optional<View> label = in.Optional("label")) {
        snapshot.label = in.Text(*label, "label");
    }
    return snapshot;
}
void TakeSnapshot::Write(JsonOut& out) const {
    // An empty label is not written, so a step with "label" set to "" comes back without the
    // field.
    if (!label.empty()) {
        out.Add("label", JsonOut::Text(label));
    }
}

// [SECTION] inspect
Inspect Inspect::Read(StepReader& in, std::string_view) {
    Inspect inspect;
    inspect.at = readObjectPath(in, true);
    // Without the field the depth keeps its initial value. Write leaves out a negative depth but
    // does write 0, so 0 is a depth in its own right and not a sign for "not given".
    if (in.Has("depth")) {
        inspect.depth = in.WholeNumber("depth", 0);
    }
    if (std::optional<View> label = in.Optional("label")) {
        inspect.label = in.Text(*label, "label");
    }
    return inspect;
}
void Inspect::Write(JsonOut& out) const {
    addObjectPath(out, at);
    if (depth >= 0) {
        out.Add("depth", JsonOut::Int(depth));
    }
    if (!label.empty()) {
        out.Add("label", JsonOut::Text(label));
    }
}

// [SECTION] place
PlaceUnit PlaceUnit::Read(StepReader& in, std::string_view) {
    PlaceUnit place;
    place.enemy = in.Choice(in.Require("side"), "side", {"player", "enemy"}) == "enemy";
    place.unit = in.Enum<inkhold::UnitType>(in.Require("unit"), "unit");
    if (in.Has("level")) {
        place.level = in.WholeNumber("level", 1);
    }
    place.at = in.Point(in.Require("at"), "at");
    // The default depends on the side, so the side must be read first: enemies look along negative
    // z and the player's units along positive z, which turns them towards each other when the
    // enemy stands at the higher z. A facing in the script replaces this.
    place.facing = place.enemy ? engine::Vec3{0, 0, -1} : engine::Vec3{0, 0, 1};
    if (std::optional<View> facing = in.Optional("facing")) {
        place.facing = in.Point(*facing, "facing");
        // A vector of length 0 has no direction. Other lengths are kept as given, without scaling:
        // [0, 0, 5] stays [0, 0, 5].
        if (engine::Length(place.facing) == 0) {
            in.Fail("\"facing\" must not be [0, 0, 0]");
        }
    }
    return place;
}
// Level and facing are written even when the script left them out, so the side's default direction
// appears in the written step as plain numbers.
void PlaceUnit::Write(JsonOut& out) const {
    out.Add("side", JsonOut::Text(enemy ? "enemy" : "player"))
        .Add("unit", JsonOut::Text(EnumText(unit)))
        .Add("level", JsonOut::Int(level))
        .Add("at", point(at))
        .Add("facing", point(facing));
}

// [SECTION] damage, kill
DamageUnit DamageUnit::Read(StepReader& in, std::string_view kind) {
    DamageUnit damage;
    damage.unit = in.WholeNumber("unit", 0);
    damage.kill = kind == "kill";
    // A kill has no amount: the field is neither read here nor written by Write.
    if (!damage.kill) {
        damage.amount = static_cast<float>(in.NumberWithin(in.Require("amount"), "amount", 0, 1e9));
    }
    return damage;
}
void DamageUnit::Write(JsonOut& out) const {
    out.Add("unit", JsonOut::Int(unit));
    if (!kill) {
        out.Add("amount", JsonOut::ExactFloat(amount));
    }
}

// [SECTION] set
SetValue SetValue::Read(StepReader& in, std::string_view) {
    // Covers two targets with different rules for the value. A game value must be a number, while
    // a stored setting takes a 32-bit whole number or null. Null leaves the optional value empty,
    // and Write turns that back into null.
    SetValue set;
    const bool game = in.Has("game");
    if (game == in.Has("pref")) {
        in.Fail("needs exactly one of \"game\" or \"pref\"");
    }
    set.pref = !game;
    View value = in.Require("value");
    if (game) {
        set.name = in.Choice(in.Require("game"), "game", {"InkRest", "RewardThisLevel"});
        // InkRest takes whole numbers only, the other name takes fractions too: 2.5 is refused for
        // InkRest and accepted for RewardThisLevel.
        const bool whole = set.name == "InkRest";
        if (whole ? !value.IsInteger() || std::abs(value.AsInteger()) > 1000000000
                  : !value.IsNumber()) {
            in.Fail(whole ? "\"value\" of InkRest must be a whole number"
                          : "\"value\" must be a number");
        }
        set.value = in.NumberWithin(value, "value", -1e9, 1e9);
        return set;
    }
    set.name = in.Text("pref");
    if (set.name.empty()) {
        in.Fail("\"pref\" must name a stored setting");
    }
    if (!value.IsNull()) {
        if (!value.IsInteger() || value.AsInteger() < std::numeric_limits<int32_t>::min() ||
            value.AsInteger() > std::numeric_limits<int32_t>::max()) {
            in.Fail("\"value\" of a stored setting must be a whole number (32 bits) or null");
        }
        // A double holds each 32-bit whole number exactly, so the cast back in Write gives the
        // same number.
        set.value = static_cast<double>(value.AsInteger());
    }
    return set;
}
void SetValue::Write(JsonOut& out) const {
    out.Add(pref ? "pref" : "game", JsonOut::Text(name));
    if (!value) {
        out.Add("value", JsonOut::Null());
    } else if (pref || name == "InkRest") {
        out.Add("value", JsonOut::Int(static_cast<int64_t>(*value)));
    } else {
        out.Add("value", JsonOut::ExactDouble(*value));
    }
}

// [SECTION] appHidden, appShown
AppVisibility AppVisibility::Read(StepReader&, std::string_view kind) {
    // The step has no fields to read; its kind says it all, and any kind other than "appShown"
    // means hidden.
    return AppVisibility{kind == "appShown"};
}

// [SECTION] hostFails
FailHostCalls FailHostCalls::Read(StepReader& in, std::string_view) {
    FailHostCalls fail;
    fail.method = in.Text("method");
    // Only an empty name is refused here; whether the host has such a method is not looked up
    // while reading.
    if (fail.method.empty()) {
        in.Fail("\"method\" must name a host method");
    }
    if (in.Has("times")) {
        fail.times = in.WholeNumber("times", 1);
    }
    return fail;
}
void FailHostCalls::Write(JsonOut& out) const {
    out.Add("method", JsonOut::Text(method)).Add("times", JsonOut::Int(times));
}

// [SECTION] holdSceneLoad, releaseSceneLoad
SceneLoadHold SceneLoadHold::Read(StepReader& in, std::string_view kind) {
    SceneLoadHold hold;
    hold.release = kind == "releaseSceneLoad";
    // Only a hold can have a frame count. For a release the field is not read, and for a hold
    // without one the optional stays empty.
    if (!hold.release && in.Has("frames")) {
        hold.frames = in.WholeNumber("frames", 1);
    }
    return hold;
}
void SceneLoadHold::Write(JsonOut& out) const {
    // Tests whether a count was given, not whether it is above 0.
    if (frames) {
        out.Add("frames", JsonOut::Int(*frames));
    }
}

}  // namespace app
