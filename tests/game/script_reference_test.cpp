// The script reference (docs/scripts.md) lists every kind of step the game reads, in the table's
// order, each with its usage exactly as the table gives it: a new or changed step cannot go
// undocumented.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script.h"

namespace {

std::string reference() {
    const std::filesystem::path file =
        std::filesystem::path(INKHOLD_ASSETS_DIR).parent_path() / "docs" / "scripts.md";
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of each "### `kind`" section under "## Steps", by kind, in the order met.
std::vector<std::pair<std::string, std::string>> stepSections(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> sections;
    const size_t steps = text.find("\n## Steps\n");
    if (steps == std::string::npos) {
        return sections;
    }
    const size_t end = text.find("\n## ", steps + 1);
    std::istringstream lines(text.substr(steps, end - steps));
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("### `") && line.ends_with("`")) {
            sections.emplace_back(line.substr(5, line.size() - 6), "");
        } else if (!sections.empty()) {
            sections.back().second += line + "\n";
        }
    }
    return sections;
}

TEST(ScriptReference, ListsEveryStepKindWithItsUsage) {
    const std::vector<std::pair<std::string, std::string>> sections = stepSections(reference());
    const std::vector<app::StepKindUsage> kinds = app::StepKinds();
    std::vector<std::string> documented;
    std::vector<std::string> table;
    for (const auto& [kind, text] : sections) {
        documented.push_back(kind);
    }
    for (const app::StepKindUsage& kind : kinds) {
        table.emplace_back(kind.name);
    }
    ASSERT_EQ(documented, table);
    for (size_t i = 0; i < kinds.size(); ++i) {
        for (std::string_view usage : kinds[i].usage) {
            EXPECT_NE(sections[i].second.find("```text\n"), std::string::npos) << kinds[i].name;
            EXPECT_NE(sections[i].second.find(std::string(usage) + "\n"), std::string::npos)
                << "the reference's " << kinds[i].name << " lacks the usage\n"
                << usage;
        }
    }
}

}  // namespace
