// The resource path of an animator's controller: a text that counts its writes, so that the
// animator notices a new path when one is set instead of comparing the text on every frame. Read
// from templates as a resource path (ReadResourcePath). A value type owned by its animator; main
// thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/scene/fields.h"

namespace engine {

class ControllerPath {
public:
    ControllerPath() = default;
    ControllerPath(const ControllerPath& other) : text_(other.text_) {}
    ControllerPath& operator=(const ControllerPath& other) { return *this = other.text_; }
    ControllerPath& operator=(std::string path) {
        text_ = std::move(path);
        ++writes_;
        return *this;
    }

    const std::string& Text() const { return text_; }
    bool empty() const { return text_.empty(); }
    bool operator==(std::string_view other) const { return text_ == other; }
    // Counts every write, also of the same text: a change of this count is where to look again.
    uint64_t Writes() const { return writes_; }

private:
    std::string text_;
    uint64_t writes_ = 0;
};

template <>
struct FieldCodec<ControllerPath> {
    static void Read(json::View v, ControllerPath& out, const ReadContext& ctx) {
        std::string path;
        ReadResourcePath(v, path, ctx);
        out = std::move(path);
    }
    static void Copy(const ControllerPath& src, ControllerPath& dst, const CopyContext&) {
        dst = src;
    }
};

}  // namespace engine
