/*
 * Wraps nlohmann's ordered JSON tree behind untyped pointers: Document owns the root node, and a
 * View points at one node, which node() casts back at each read. Parse turns the parser's errors
 * into ContentError, with a line and column where one can be found. The View accessors check the
 * kind first, so a mismatch throws EngineError rather than the library's own exception. The text
 * helpers at the end serve both error messages and the reading of numbers kept as text.
 */
#include "engine/json/json.h"

#include <algorithm>
#include <charconv>
#include <limits>

// Ordered so that members keep the order they have in the text: templates list children and
// components in the order they should be built.
#include <nlohmann/json.hpp>

#include "engine/core/error.h"
#include "engine/core/log.h"

namespace engine::json {
namespace {

using Node = nlohmann::ordered_json;

// A null pointer, as in a default View or the root of a moved-from Document, reads as one shared
// JSON null, so the accessors need no null check of their own.
const Node& node(const void* pointer) {
    static const Node nullNode;
    return pointer ? *static_cast<const Node*>(pointer) : nullNode;
}

[[noreturn]] void wrongKind(const char* expected, Kind found) {
    throw EngineError(Str("JSON value: expected ", expected, ", found ", DescribeKind(found)));
}

// nlohmann reports the offset of the character it stopped at (1-based); editors want a line and
// a column.
std::string positionOf(std::string_view text, size_t byte) {
    size_t offset = std::min(byte == 0 ? 0 : byte - 1, text.size());
    std::string_view before = text.substr(0, offset);
    size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
    size_t lineStart = before.rfind('\n');
    // Columns count bytes, so a multi-byte UTF-8 character earlier on the line moves the column by
    // more than one.
    size_t column = lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
    return Str("line ", line, ", column ", column);
}

// "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ...; last read:
// '<token>'" keeps only what went wrong, with an excerpt of the token (an unterminated string
// runs to the end of the file); the position is reported separately.
std::string problemOf(const nlohmann::json::parse_error& error) {
    std::string_view message = error.what();
    size_t column = message.find("column ");
    // With no "column " in the message the search starts at its beginning; with no colon either,
    // the whole message is kept.
    size_t colon = message.find(": ", column == std::string_view::npos ? 0 : column);
    std::string_view problem =
        colon == std::string_view::npos ? message : message.substr(colon + 2);
    constexpr std::string_view kLastRead = "last read: '";
    size_t token = problem.find(kLastRead);
    // When the token marker is not found the test ends before back(), which must not be called on
    // an empty view.
    if (token == std::string_view::npos || problem.back() != '\'') {
        return std::string(problem);
    }
    token += kLastRead.size();
    return Str(problem.substr(0, token), Excerpt(problem.substr(token, problem.size() - 1 - token)),
               "'");
}

// Thrown by the parse callback at the first array or object nested deeper than kMaxDepth.
struct TooDeep {};

// The 1-based offset of the bracket that opens level kMaxDepth + 1. Only asked once the parser
// stopped there, so the text before it is valid JSON and its strings are closed.
size_t tooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skipping the escaped character keeps an escaped quote from ending the string, and an
            // escaped backslash from hiding the real closing quote. Brackets inside strings must
            // not count as nesting.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The 257th bracket open at once takes depth past 256; the index plus one is the
            // 1-based offset that positionOf expects.
            if (++depth > kMaxDepth) {
                return i + 1;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// [SECTION] View

const char* DescribeKind(Kind kind) {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "a boolean";
        case Kind::Integer:
            return "an integer";
        case Kind::Float:
            return "a number";
        case Kind::String:
            return "a string";
        case Kind::Array:
            return "an array";
        case Kind::Object:
            return "an object";
    }
    return "an unknown kind";
}

Kind View::GetKind() const {
    switch (node(node_).type()) {
        case Node::value_t::boolean:
            return Kind::Bool;
        case Node::value_t::number_integer:
        case Node::value_t::number_unsigned:
            return Kind::Integer;
        // The parser stores an integer too large for 64 bits as a float, so it fails AsInteger and
        // has no text form.
        case Node::value_t::number_float:
            return Kind::Float;
        case Node::value_t::string:
            return Kind::String;
        case Node::value_t::array:
            return Kind::Array;
        case Node::value_t::object:
            return Kind::Object;
        default:
            return Kind::Null;
    }
}

bool View::AsBool() const {
    if (!IsBool()) {
        wrongKind("a boolean", GetKind());
    }
    return node(node_).get<bool>();
}

double View::AsDouble() const {
    if (!IsNumber()) {
        wrongKind("a number", GetKind());
    }
    // Integers are accepted too; beyond 2^53 the conversion may round them.
    return node(node_).get<double>();
}

int64_t View::AsInteger() const {
    if (!IsInteger()) {
        wrongKind("an integer", GetKind());
    }
    const Node& n = node(node_);
    // The parser keeps non-negative integers unsigned. One above 9223372036854775807 would come
    // out negative after the conversion, so it is refused.
    if (n.is_number_unsigned() &&
        n.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        throw EngineError(Str("JSON value: integer ", n.get<uint64_t>(), " is out of range"));
    }
    return n.get<int64_t>();
}

std::string View::AsString() const {
    if (!IsString()) {
        wrongKind("a string", GetKind());
    }
    return node(node_).get<std::string>();
}

std::optional<std::string> View::TextForm() const {
    const Node& n = node(node_);
    if (n.is_string()) {
        return n.get<std::string>();
    }
    // This test must come before the next one, because is_number_integer is also true for unsigned
    // nodes: 18446744073709551615 would otherwise print as -1. Unlike AsInteger, the text form
    // therefore covers the full unsigned range.
    if (n.is_number_unsigned()) {
        return std::to_string(n.get<uint64_t>());
    }
    if (n.is_number_integer()) {
        return std::to_string(n.get<int64_t>());
    }
    return std::nullopt;
}

size_t View::Size() const {
    if (!IsArray() && !IsObject()) {
        wrongKind("an array or an object", GetKind());
    }
    return node(node_).size();
}

View View::operator[](size_t index) const {
    if (!IsArray()) {
        wrongKind("an array", GetKind());
    }
    const Node& n = node(node_);
    if (index >= n.size()) {
        throw EngineError(
            Str("JSON array: index ", index, " is out of range (size ", n.size(), ")"));
    }
    return View(&n[index]);
}

std::optional<View> View::Find(std::string_view key) const {
    const Node& n = node(node_);
    if (!n.is_object()) {
        return std::nullopt;
    }
    auto found = n.find(key);
    if (found == n.end()) {
        return std::nullopt;
    }
    return View(&*found);
}

void View::ForEachMember(const std::function<void(std::string_view key, View value)>& visit) const {
    if (!IsObject()) {
        wrongKind("an object", GetKind());
    }
    for (const auto& [key, value] : node(node_).items()) {
        visit(key, View(&value));
    }
}

std::string View::Dump() const {
    return node(node_).dump();
}

std::string View::DumpExcerpt() const {
    return Excerpt(Dump());
}

// [SECTION] Document

struct Document::Tree {
    // The tree lives on the heap, so moving a Document leaves the views into it valid. Assigning
    // over a Document frees its old tree and ends the views into that one.
    Node root;
};

Document::Document() : tree_(std::make_unique<Tree>()) {}
// The destructor and the moves are defaulted here, not in the header, because unique_ptr can
// delete a Tree only where the type is complete.
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

Document Document::Parse(std::string_view text, const std::string& sourceName) {
    Document document;
    document.sourceName_ = sourceName;
    // The callback sees each array and object open with the number of those around it.
    auto limitDepth = [](int depth, Node::parse_event_t event, Node&) {
        // The root arrives with depth 0 and level 256 with depth 255, so depth 256 is the first
        // one refused.
        if ((event == Node::parse_event_t::array_start ||
             event == Node::parse_event_t::object_start) &&
            depth >= kMaxDepth) {
            // Returning false would only drop this node and let the parser go on; throwing stops
            // it at once.
            throw TooDeep{};
        }
        return true;
    };
    try {
        document.tree_->root = Node::parse(text, limitDepth);
    } catch (const TooDeep&) {
        // TooDeep carries no position, so the text is scanned again, on this failure path only.
        throw ContentError(sourceName, positionOf(text, tooDeepAt(text)),
                           Str("arrays and objects nested deeper than ", kMaxDepth, " levels"));
    } catch (const nlohmann::json::parse_error& error) {
        throw ContentError(sourceName, positionOf(text, error.byte), problemOf(error));
    } catch (const nlohmann::json::out_of_range&) {
        // A number beyond what a double holds (1e999); the parser gives no position for it.
        throw ContentError(sourceName, "", "a number too large to read");
    }
    return document;
}

View Document::Root() const {
    return View(tree_ ? &tree_->root : nullptr);
}

// [SECTION] Text helpers

std::string Quote(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: {
                // Where char is signed, a byte such as 0xC3 is negative and would pass the test
                // below as a control character without this cast.
                auto byte = static_cast<unsigned char>(c);
                if (byte < 0x20) {
                    out += "\\u00";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0xF];
                } else {
                    // Bytes from 0x80 up are copied as they are: our texts are UTF-8.
                    out += c;
                }
            }
        }
    }
    out += '"';
    return out;
}

std::string Excerpt(std::string_view text, size_t limit) {
    if (text.size() <= limit) {
        return std::string(text);
    }
    size_t cut = limit;
    // text[cut] is the first byte left out. If it is a UTF-8 continuation byte, the cut falls
    // inside a character and moves back to that character's start: "abé" is four bytes, so limit 3
    // steps back to 2 and gives "ab...". The dots come on top of the limit.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return Str(text.substr(0, cut), "...");
}

std::optional<int32_t> ParseInt(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    // Refuses a sign alone, a second sign as in "+-5" and a space after the sign as in "- 5".
    // Passing it also proves that text is not empty, which the front() below relies on.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) {
        return std::nullopt;
    }
    // from_chars takes a minus sign but not a plus sign.
    std::string_view number = text.front() == '+' ? digits : text;
    int32_t value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Digits alone are not enough: "2147483648" gets this far and fails as out of range, while
    // "-2147483648" is accepted.
    if (error != std::errc() || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace engine::json
