/*
 * Turns a resource path into a file, reads it and keeps the result in one process-wide cache,
 * which also holds the assets root. A load looks in the cache first, then goes through Resolve,
 * ReadFile and, for templates, the JSON parser and BuildTemplate. Resolve puts the path through
 * PathProblem before it asks the disk. Failures are not cached, so the next request tries again.
 * Pointers from LoadTemplate point into the cache and end with ClearCache or SetAssetsRoot.
 */
#include "engine/scene/resources.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/scene/template_loader.h"

namespace engine::Resources {
namespace {
// std::less<> lets the maps be searched with a string_view, without building a string for each
// lookup.
struct Cache {
    std::filesystem::path root = "assets";
    std::map<std::string, std::unique_ptr<Object>, std::less<>> templates;
    std::map<std::string, std::string, std::less<>> texts;
};
Cache& cache() {
    static Cache c;
    return c;
}

bool leavesResources(const std::filesystem::path& relative) {
    // has_root_name catches a Windows path such as "C:x", which is not absolute yet names a drive.
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) {
        return true;
    }
    // Normalising works on the text alone, so the file need not exist: "a/../b" becomes "b" and
    // stays inside, "a/../../x" becomes "../x" and leaves. Looking at the first part is enough,
    // because a ".." that survives in a relative path stands at the front.
    std::filesystem::path normal = relative.lexically_normal();
    return normal.empty() || *normal.begin() == "..";
}
}  // namespace

void SetAssetsRoot(std::filesystem::path root) {
    cache().root = std::move(root);
    // Entries are keyed by resource path without the root, so those of the old root would
    // otherwise be served for the new one.
    ClearCache();
}

const std::filesystem::path& AssetsRoot() {
    return cache().root;
}

std::optional<std::string> PathProblem(std::string_view resourcePath) {
    for (char c : resourcePath) {
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there
        // and count as below 0x20.
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\') {
            // substr(1) drops the opening quotation mark that Quote adds, since the message
            // already has one.
            return Str("resource path \"", json::Quote(json::Excerpt(resourcePath)).substr(1),
                       " holds a control character or a backslash");
        }
    }
    if (leavesResources(std::filesystem::path{std::string(resourcePath)})) {
        return Str("resource path \"", json::Excerpt(resourcePath), "\" leaves ",
                   (cache().root / "Resources").string());
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> Resolve(std::string_view resourcePath,
                                             std::initializer_list<std::string_view> extensions) {
    if (std::optional<std::string> problem = PathProblem(resourcePath)) {
        Log::Error(*problem + "; refused");
        return std::nullopt;
    }
    std::filesystem::path relative{std::string(resourcePath)};
    std::filesystem::path base = cache().root / "Resources" / relative.lexically_normal();
    for (std::string_view extension : extensions) {
        std::filesystem::path candidate = base;
        // += appends to the file name with no separator and keeps dots already in it: "Level.v2"
        // gives "Level.v2.json".
        candidate += extension;
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::vector<std::filesystem::path> ListFiles(std::initializer_list<std::string_view> suffixes) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path resources = cache().root / "Resources";
    std::error_code error;
    if (!std::filesystem::is_directory(resources, error)) {
        return files;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(resources, error)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file()) {
            continue;
        }
        for (std::string_view suffix : suffixes) {
            // The strict comparison leaves out a file named just ".anim.json", and the break lists
            // a file once even when two suffixes fit.
            if (name.size() > suffix.size() && name.ends_with(suffix)) {
                files.push_back(entry.path());
                break;
            }
        }
    }
    if (error) {
        Log::Error(Str(resources.string(), ": cannot be listed: ", error.message()));
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"),
                                                       &std::fclose);
    if (!in) {
        Log::Error(Str("cannot read ", file.string()));
        return std::nullopt;
    }
    std::string text;
    char chunk[16384];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in.get())) > 0;) {
        text.append(chunk, got);
    }
    // fread gives 0 both at the end and on an error; ferror tells them apart, so a partly read
    // text is not returned as whole.
    if (std::ferror(in.get())) {
        Log::Error(Str("cannot read ", file.string()));
        return std::nullopt;
    }
    return text;
}

namespace {
// Builds the template at `resourcePath` into the cache; with `report`, each failure is logged.
const Object* cacheTemplate(std::string_view resourcePath, bool report) {
    // Resolve logs a bad path, so the quiet case tests it first.
    if (!report && PathProblem(resourcePath)) {
        return nullptr;
    }
    std::optional<std::filesystem::path> file = Resolve(resourcePath, {".json"});
    if (!file) {
        if (report) {
            Log::Error(Str("template \"", json::Excerpt(resourcePath), "\" not found under ",
                           (cache().root / "Resources").string()));
        }
        return nullptr;
    }
    std::optional<std::string> text = ReadFile(*file);
    if (!text) {
        return nullptr;
    }
    try {
        json::Document doc = json::Document::Parse(*text, file->string());
        std::unique_ptr<Object> root = BuildTemplate(doc.Root(), file->string());
        // A template without a name is named after its file, as the asset it is.
        if (!doc.Root().Find("name")) {
            root->SetName(std::filesystem::path(std::string(resourcePath)).filename().string());
        }
        // Taken before the move empties `root`. Both callers have checked that the path is not
        // cached, so emplace inserts the tree and the pointer stays good.
        const Object* raw = root.get();
        cache().templates.emplace(std::string(resourcePath), std::move(root));
        return raw;
    } catch (const EngineError& e) {
        if (report) {
            Log::Error(Str("template \"", resourcePath, "\" is damaged: ", e.what()));
        }
        return nullptr;
    }
}
}  // namespace

const Object* LoadTemplate(std::string_view resourcePath) {
    auto& templates = cache().templates;
    if (auto it = templates.find(resourcePath); it != templates.end()) {
        return it->second.get();
    }
    return cacheTemplate(resourcePath, true);
}

bool PrefetchTemplate(std::string_view resourcePath) {
    if (cache().templates.contains(resourcePath)) {
        return true;
    }
    return cacheTemplate(resourcePath, false) != nullptr;
}

std::optional<std::string> LoadText(std::string_view resourcePath) {
    auto& texts = cache().texts;
    if (auto it = texts.find(resourcePath); it != texts.end()) {
        return it->second;
    }
    std::optional<std::filesystem::path> file = Resolve(resourcePath, {".json", ".txt"});
    if (!file) {
        return std::nullopt;
    }
    std::optional<std::string> text = ReadFile(*file);
    if (text) {
        texts.emplace(std::string(resourcePath), *text);
    }
    return text;
}

void ClearCache() {
    cache().templates.clear();
    cache().texts.clear();
}

// The assets root stays as it was set.
void Reset() {
    ClearCache();
}

}  // namespace engine::Resources
