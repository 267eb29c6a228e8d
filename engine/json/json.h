// JSON documents for content (templates, scenes, tables) and stored files, with the "text form"
// reading that the game's tables use. The parser lives behind this header so that only json.cpp
// pays for including it. A Document owns a parsed tree; a View reads one node of it and is valid
// while its Document lives. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::json {

enum class Kind { Null, Bool, Integer, Float, String, Array, Object };

// "an integer", "an array", ...: the kind as error messages name it.
const char* DescribeKind(Kind kind);

// Read-only view of one node. Members of an object keep their order in the text.
class View {
public:
    View() = default;

    Kind GetKind() const;
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsBool() const { return GetKind() == Kind::Bool; }
    bool IsInteger() const { return GetKind() == Kind::Integer; }
    bool IsNumber() const { return GetKind() == Kind::Integer || GetKind() == Kind::Float; }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsArray() const { return GetKind() == Kind::Array; }
    bool IsObject() const { return GetKind() == Kind::Object; }

    // Each accessor requires the matching kind (a number for AsDouble) and throws EngineError
    // otherwise; callers that know the file wrap it into a ContentError.
    bool AsBool() const;
    double AsDouble() const;
    int64_t AsInteger() const;
    std::string AsString() const;

    // Text form: a string gives its characters, an integer its decimal digits. Anything else
    // has no text form (nullopt).
    std::optional<std::string> TextForm() const;

    // Arrays: element count and elements. Objects: member count.
    size_t Size() const;
    View operator[](size_t index) const;
    // Objects: the member of that name, or nullopt (also when this is not an object).
    std::optional<View> Find(std::string_view key) const;
    void ForEachMember(const std::function<void(std::string_view key, View value)>& visit) const;

    // The node written back as compact JSON text.
    std::string Dump() const;
    // The same text cut as Excerpt cuts it: how error messages quote a bad value.
    std::string DumpExcerpt() const;

private:
    friend class Document;
    explicit View(const void* node) : node_(node) {}
    const void* node_ = nullptr;
};

// Arrays and objects nest at most this deep (the root is level 1). Every reader of the tree walks
// it recursively, so deeper text would overflow the stack; our content stays far below it.
inline constexpr int kMaxDepth = 256;

class Document {
public:
    // Parses text; a syntax error, or nesting deeper than kMaxDepth, throws ContentError naming
    // sourceName and the line and column.
    static Document Parse(std::string_view text, const std::string& sourceName);

    Document();
    ~Document();
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;

    View Root() const;
    const std::string& SourceName() const { return sourceName_; }

private:
    struct Tree;
    std::unique_ptr<Tree> tree_;
    std::string sourceName_;
};

// The text as a JSON string literal, quotes and escapes included.
std::string Quote(std::string_view text);

// At most `limit` bytes of the text, cut before a UTF-8 character that does not fit and then
// ended with "...": messages quote values from files this way, so that a huge value still gives
// a readable line.
inline constexpr size_t kExcerptLength = 80;
std::string Excerpt(std::string_view text, size_t limit = kExcerptLength);

// A decimal 32-bit integer with an optional sign and surrounding white space; nullopt otherwise
// (empty, other characters, out of range).
std::optional<int32_t> ParseInt(std::string_view text);

}  // namespace engine::json
