// The engine's error type: thrown for authoring errors (a bad table, template or scene) and caught
// at the hook that met it, where the frame loop logs it with context and goes on.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class EngineError : public std::runtime_error {
public:
    explicit EngineError(const std::string& what) : std::runtime_error(what) {}
};

// An error in content: names the file and, where known, the place inside it (a JSON path).
class ContentError : public EngineError {
public:
    ContentError(const std::string& file, const std::string& where, const std::string& what)
        : EngineError(file + (where.empty() ? "" : ": " + where) + ": " + what), file_(file) {}
    const std::string& File() const { return file_; }

private:
    std::string file_;
};

}  // namespace engine
