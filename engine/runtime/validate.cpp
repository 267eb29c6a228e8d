/*
 * Gathers the .json files below a content folder, parses and builds each one, and keeps the
 * failures as text instead of stopping at the first. ValidateContent runs scenes first, then
 * templates, then the checks added through AddContentCheck, so errors appear in that order. The
 * list of checks is shared by the whole process and outlives a single validation.
 */
#include "engine/runtime/validate.h"

#include <algorithm>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/scene/resources.h"
#include "engine/scene/template_loader.h"

namespace engine::Runtime {
namespace {
struct NamedCheck {
    std::string name;
    ContentCheck check;
};
// Being local to the function, the list is constructed on first use, so a check can be added even
// during static initialisation.
std::vector<NamedCheck>& checks() {
    static std::vector<NamedCheck> list;
    return list;
}

std::vector<std::filesystem::path> jsonFilesUnder(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // A missing folder yields an empty list, not an error: content without Scenes reports 0
    // scenes.
    if (!std::filesystem::is_directory(dir, error)) {
        return files;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no specified order; sorting keeps the report the same from run to
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

// Loads one file with `build`, turning every failure into one error line.
template <typename Build>
void check(const std::filesystem::path& file, ValidationReport& report, Build&& build) {
    std::optional<std::string> text = Resources::ReadFile(file);
    if (!text) {
        report.errors.push_back(file.string() + ": cannot be read");
        return;
    }
    // The first EngineError ends this file with one line, and the caller goes on to the next.
    // Other exception types pass through.
    try {
        json::Document doc = json::Document::Parse(*text, file.string());
        build(doc.Root(), file.string());
    } catch (const EngineError& e) {
        report.errors.push_back(e.what());
    }
}
}  // namespace

void AddContentCheck(std::string name, ContentCheck check) {
    auto& list = checks();
    // A repeated name replaces the earlier check, and the new one runs last. This must come before
    // the push, which moves the name away.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const NamedCheck& c) { return c.name == name; }),
               list.end());
    list.push_back({std::move(name), std::move(check)});
}

ValidationReport ValidateContent(const std::filesystem::path& assetsRoot) {
    ValidationReport report;
    for (const auto& file : jsonFilesUnder(assetsRoot / "Scenes")) {
        // Counted before the build, so broken files are included in the total.
        ++report.scenes;
        check(file, report,
              [](json::View root, const std::string& name) { BuildScene(root, name); });
    }
    const std::filesystem::path resources = assetsRoot / "Resources";
    for (const auto& file : jsonFilesUnder(resources)) {
        std::filesystem::path relative = file.lexically_relative(resources);
        // Tables live in Configs/; other kinds of JSON assets carry a second extension
        // ("hit.anim.json", "coin.sprite.json") and are checked by their own modules.
        if (*relative.begin() == "Configs" || file.stem().has_extension()) {
            continue;
        }
        ++report.templates;
        check(file, report,
              [](json::View root, const std::string& name) { BuildTemplate(root, name); });
    }
    for (const NamedCheck& c : checks()) {
        for (std::string& error : c.check()) {
            report.errors.push_back(std::move(error));
        }
    }
    return report;
}

}  // namespace engine::Runtime
