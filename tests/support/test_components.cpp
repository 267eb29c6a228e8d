/*
 * Keeps the journal that Recorder writes its hooks to, and registers the test components' fields
 * by name.
 */
#include "support/test_components.h"

#include "engine/scene/component_registry.h"

namespace testing_support {

std::vector<std::string>& Journal() {
    // The journal lives as long as the process and Recorder only appends, so entries from earlier
    // tests stay until a test clears it.
    static std::vector<std::string> journal;
    return journal;
}

std::vector<std::string> JournalOf(const std::string& label) {
    std::vector<std::string> out;
    for (const std::string& line : Journal()) {
        // The dot keeps label "a" from matching "ab.Enabled", and position 0 limits the search to
        // the start of the line.
        if (line.rfind(label + ".", 0) == 0) {
            out.push_back(line);
        }
    }
    return out;
}

const engine::MethodTable* Recorder::Methods() const {
    // Static, so the returned pointer stays valid and all recorders share one table.
    static const engine::MethodTable table =
        engine::MethodTable().Add("Ping", &Recorder::Ping).Add("Say", &Recorder::Say);
    return &table;
}

void RegisterTestComponents() {
    auto& registry = engine::ComponentRegistry::Get();
    registry.Register<Recorder>().Field("label", &Recorder::label);
    registry.Register<Linked>()
        .Field("speed", &Linked::speed)
        .Field("count", &Linked::count)
        .Field("title", &Linked::title)
        .Field("offset", &Linked::offset)
        .Field("tint", &Linked::tint)
        .Field("flag", &Linked::flag)
        .Field("target", &Linked::target)
        .Field("recorder", &Linked::recorder)
        .Field("points", &Linked::points);
}

}  // namespace testing_support
