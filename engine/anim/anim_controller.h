// Animation controllers: the asset an Animator plays, a JSON file "X.anim.json" under
// assets/Resources/, loaded by resource path ("Unit/Anim/Melee") and cached for the run. The
// cache owns the controllers; pointers stay valid until the run is reset. Main thread. Format:
//   {"parameter": "animation",                        optional, this is the default
//    "states": {"<integer value>": {"clip": "Attack", "length": 1.0 (seconds, > 0),
//                                   "loop": true (default; false holds the last pose),
//                                   "speed": 1 (>= 0, default 1),
//                                   "events": [{"time": 0.45, "method": "OnAnimAttack",
//                                               "arg": 2 or "text" (optional)}]}}}
// The integer parameter selects the state with that value. Event times are clip seconds in
// [0, length]; each event calls the published method of that name on the object's components.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/method_table.h"
#include "engine/json/json.h"

namespace engine {

struct AnimEvent {
    float time = 0;
    std::string method;
    MethodArg arg;
};

struct AnimState {
    int value = 0;
    std::string clip;
    float length = 1;
    bool loop = true;
    float speed = 1;
    std::vector<AnimEvent> events;  // in time order
};

struct AnimController {
    std::string file;  // where it came from, for messages
    std::string parameter = "animation";
    std::map<int, AnimState> states;

    // The state for a parameter value; null when the controller has none.
    const AnimState* Find(int value) const;
};

// Reads a controller; an error throws ContentError naming `file` and the JSON path.
AnimController ReadAnimController(json::View root, const std::string& file);

namespace AnimControllers {
// The controller at that resource path, loaded once. Null when it is missing or damaged: the
// error is logged the first time, with the file and the place in it.
const AnimController* Load(std::string_view resourcePath);
// Every "*.anim.json" under the content folder's Resources/, read afresh: one error line each.
std::vector<std::string> CheckAll();
void Reset();
}  // namespace AnimControllers

}  // namespace engine
