/*
 * Checks how JSON text is parsed into a Document and read through View and Record, and what the
 * errors say when either step fails. The name given to Document::Parse travels with the document
 * and heads the ContentError messages, while reading a View as the wrong kind throws EngineError.
 * Each test keeps the Document alive while it uses views into it; a Record does this itself by
 * sharing ownership. Record's integer reads build on two pieces tested alone first, the text form
 * of a value and ParseInt.
 */
#include "engine/json/json.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/json/record.h"

namespace engine::json {
namespace {

TEST(JsonDocument, MembersKeepTheirOrderInTheText) {
    Document doc =
        Document::Parse(R"({"zebra": 1, "apple": [true, 2.5], "mango": null})", "t.json");
    std::vector<std::string> keys;
    // The keys are copied into strings, so the list does not depend on how long the views passed
    // to the callback stay valid.
    doc.Root().ForEachMember([&](std::string_view key, View) { keys.emplace_back(key); });
    EXPECT_EQ(keys, (std::vector<std::string>{"zebra", "apple", "mango"}));
    EXPECT_EQ(doc.Root().Dump(), R"({"zebra":1,"apple":[true,2.5],"mango":null})");
    View apple = *doc.Root().Find("apple");
    EXPECT_EQ(apple.Size(), 2u);
    EXPECT_TRUE(apple[0].AsBool());
    EXPECT_DOUBLE_EQ(apple[1].AsDouble(), 2.5);
    // Asking an array for a member gives an empty result, but an index past the end throws, so the
    // two need different handling.
    EXPECT_FALSE(apple.Find("zebra").has_value());
    EXPECT_THROW(apple[2], EngineError);
}

TEST(JsonDocument, ParseErrorNamesFileLineAndColumn) {
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": tru\n}", "Levels/level1.json: line 3, column 11: "},
        {"[1,,2]", "Levels/level1.json: line 1, column 4: "},
        {"{\"a\": 1}\n// comments are not JSON\n", "Levels/level1.json: line 2, column 1: "},
        {"", "Levels/level1.json: line 1, column 1: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Document::Parse(c.text, "Levels/level1.json");
            ADD_FAILURE() << "parsed";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), "Levels/level1.json");
            std::string message = e.what();
            // A search limited to position 0 is a prefix test. The wording after the position is
            // left open, and the next check only asks that there is some.
            EXPECT_EQ(message.rfind(c.where, 0), 0u) << message;
            EXPECT_GT(message.size(), std::string(c.where).size()) << "says what went wrong";
        }
    }
}

// Repeats all openings, then all closings: two levels of brackets give [[]]. With an object
// opening that ends in a colon the innermost value is absent, so that form suits only texts that
// hit the depth limit first.
std::string nested(int levels, const std::string& open, const std::string& close) {
    std::string text;
    for (int i = 0; i < levels; ++i) {
        text += open;
    }
    for (int i = 0; i < levels; ++i) {
        text += close;
    }
    return text;
}

TEST(JsonDocument, NestingDeeperThanTheLimitIsAContentErrorThatSaysWhere) {
    EXPECT_NO_THROW(Document::Parse(nested(kMaxDepth, "[", "]"), "t.json"));
    // Each repeat opens an object and an array, so half the count reaches exactly the limit of 256
    // levels.
    EXPECT_NO_THROW(Document::Parse(nested(kMaxDepth / 2, "{\"a\": [", "]}"), "t.json"));
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {nested(kMaxDepth + 1, "[", "]"), "t.json: line 1, column 257: "},
        // Far deeper, and never closed: the reader stops at the first level too many.
        {std::string(100000, '['), "t.json: line 1, column 257: "},
        {nested(kMaxDepth + 1, "{\"a\":", "}"), "t.json: line 1, column 1281: "},
        // Brackets inside strings, escaped quotes among them, do not count.
        {"[\"[[{\\\"[\",\n" + nested(kMaxDepth, "[", "]") + "]", "t.json: line 2, column 256: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        try {
            Document::Parse(c.text, "t.json");
            ADD_FAILURE() << "parsed";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string(c.message) + "arrays and objects nested deeper than 256 levels");
        }
    }
    // A syntax error before the deep part is the one reported.
    try {
        Document::Parse("[1,,\n" + nested(kMaxDepth + 1, "[", "]") + "]", "t.json");
        ADD_FAILURE() << "parsed";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("t.json: line 1, column 4: ", 0), 0u) << e.what();
    }
}

TEST(JsonDocument, ParseErrorQuotesAnExcerptOfAHugeToken) {
    const std::string unterminated = "{\"name\": \"" + std::string(60000, 'x');
    try {
        Document::Parse(unterminated, "t.json");
        ADD_FAILURE() << "parsed";
    } catch (const ContentError& e) {
        std::string message = e.what();
        // The token alone has over 60000 characters, so a message this short cannot contain it
        // whole.
        EXPECT_LT(message.size(), 250u) << message.substr(0, 300);
        EXPECT_NE(message.find("missing closing quote; last read: '\"xxxx"), std::string::npos)
            << message;
        // The dots stand inside the closing quote mark, which shows that the excerpt was cut and
        // not the message.
        EXPECT_EQ(message.substr(message.size() - 4), "...'") << message;
    }
}

TEST(JsonText, ExcerptCutsLongTextsBeforeACharacterThatDoesNotFit) {
    const std::string eighty(80, 'a');
    struct Case {
        std::string text;
        std::string excerpt;
    };
    // The limit is 80 bytes, and the dots come on top of it. Exactly 80 bytes stay as they are;
    // with 78 letters the two-byte character ends at byte 80 and is kept.
    const Case cases[] = {
        {"", ""},
        {"short", "short"},
        {eighty, eighty},
        {eighty + "b", eighty + "..."},
        {std::string(60000, 'c'), std::string(80, 'c') + "..."},
        // A two-byte character at bytes 80 and 81 would be cut in half: it goes whole.
        {std::string(79, 'a') + "\xc3\xa9zz", std::string(79, 'a') + "..."},
        {std::string(78, 'a') + "\xc3\xa9zz", std::string(78, 'a') + "\xc3\xa9..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 90));
        EXPECT_EQ(Excerpt(c.text), c.excerpt);
    }
    // The text has 51 opening and 51 closing brackets, 102 in all. Its first 80 characters are the
    // 51 openings and 29 closings.
    Document doc = Document::Parse("[" + std::string(50, '[') + std::string(50, ']') + "]", "t");
    EXPECT_EQ(doc.Root().DumpExcerpt(), std::string(51, '[') + std::string(29, ']') + "...");
}

TEST(JsonView, WrongKindSaysExpectedAndFound) {
    Document doc = Document::Parse(R"({"n": 5, "s": "x"})", "t.json");
    View n = *doc.Root().Find("n");
    try {
        n.AsString();
        ADD_FAILURE() << "no error";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("expected a string, found an integer"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_THROW(doc.Root().Find("s")->AsDouble(), EngineError);
    EXPECT_THROW(n.ForEachMember([](std::string_view, View) {}), EngineError);
    // A default View refers to no value, and reading it has to throw like any other wrong kind.
    EXPECT_THROW(View().AsInteger(), EngineError);
    // This is the largest unsigned 64-bit value. It does not fit a signed one, so it throws and
    // does not wrap to -1.
    EXPECT_THROW(Document::Parse("18446744073709551615", "t.json").Root().AsInteger(), EngineError);
}

TEST(JsonView, TextFormOfStringsAndIntegersOnly) {
    struct Case {
        const char* json;
        std::optional<std::string> text;
    };
    // An empty string has a text form, the empty text, which differs from having none. Numbers
    // written with a point or an exponent have none even when they are whole, as 2.0 and 1e3.
    // Integers keep their digits over the full signed and unsigned 64-bit range.
    const Case cases[] = {
        {R"("abc")", "abc"},
        {R"("")", ""},
        {R"("12")", "12"},
        {R"("a\"b\\c\u00e9")", "a\"b\\c\xc3\xa9"},
        {"0", "0"},
        {"42", "42"},
        {"-7", "-7"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"18446744073709551615", "18446744073709551615"},
        {"2.0", std::nullopt},
        {"1e3", std::nullopt},
        {"-0.5", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
        {"[1]", std::nullopt},
        {R"({"a": 1})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(Document::Parse(c.json, "t.json").Root().TextForm(), c.text);
    }
}

TEST(JsonText, ParseIntAcceptsOnlyDecimal32BitIntegers) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // The whole text must be used up: one sign at most, directly before the digits, with white
    // space allowed only around the number. Leading zeros do not mean octal, so 007 is 7. One step
    // past either end of the range gives no value; it neither wraps nor stops at the limit.
    const Case cases[] = {
        {"42", 42},
        {"+7", 7},
        {"-15", -15},
        {"-0", 0},
        {"007", 7},
        {" \t12\n", 12},
        {"\r\n-3 ", -3},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-5", std::nullopt},
        {"- 5", std::nullopt},
        {"1 2", std::nullopt},
        {"12a", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"\xd9\xa3", std::nullopt},  // an Arabic-Indic digit three
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(ParseInt(c.text), c.value);
    }
}

TEST(JsonText, QuoteGivesALiteralThatParsesBackToTheText) {
    // The length 9 is spelled out for the last text because a plain literal would end at the zero
    // byte and leave just "zero".
    const std::string texts[] = {
        "",
        "plain",
        "say \"hi\"",
        "back\\slash",
        "line\nbreak\ttab\r",
        "bell\x07 nul",
        "caf\xc3\xa9 \xe2\x9a\x94",
        std::string("zero\0byte", 9),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::string literal = Quote(text);
        // Where char is signed, the bytes of the accented letter are negative and would fail the
        // comparison, hence the cast.
        for (char c : literal) {
            EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "raw control character in literal";
        }
        EXPECT_EQ(Document::Parse(literal, "quoted").Root().AsString(), text);
    }
    EXPECT_EQ(Quote("a\x01"), "\"a\\u0001\"");
    EXPECT_EQ(Quote("\x1f"), "\"\\u001f\"");
}

// The one record covers the kinds of field that matter: a number held as a string, a plain
// integer, an array, a word and a fraction.
class JsonRecord : public ::testing::Test {
protected:
    // Must be declared before soldier_, whose initializer reads it.
    std::shared_ptr<const Document> table_ = std::make_shared<const Document>(Document::Parse(
        R"({"soldier": {"hp": "120", "speed": 3, "tags": [1], "name": "abc", "ratio": 0.5}})",
        "Configs/units.json"));
    // The name passed last is what the error messages call the record.
    Record soldier_{table_, *table_->Root().Find("soldier"), "soldier"};
};

TEST_F(JsonRecord, ReadsFieldsByTextForm) {
    EXPECT_EQ(soldier_.TableName(), "Configs/units.json");
    EXPECT_TRUE(soldier_.Has("hp"));
    EXPECT_FALSE(soldier_.Has("armor"));
    // One field is a string in the JSON and the other a number, yet both read the same way as text
    // and as integer.
    EXPECT_EQ(soldier_.Text("hp"), "120");
    EXPECT_EQ(soldier_.Text("speed"), "3");
    EXPECT_EQ(soldier_.Int("hp"), 120);
    EXPECT_EQ(soldier_.Int("speed"), 3);
}

TEST_F(JsonRecord, ErrorsNameTableRecordAndField) {
    struct Case {
        const char* field;
        bool asInt;
        const char* message;
    };
    // An integer read goes through the text form first, so the fraction fails there with the same
    // message a text read would give. The word gets past that step and fails as an integer, and
    // its message quotes the text.
    const Case cases[] = {
        {"armor", false, R"(Configs/units.json: record soldier, field "armor": missing)"},
        {"armor", true, R"(Configs/units.json: record soldier, field "armor": missing)"},
        {"tags", false,
         R"(Configs/units.json: record soldier, field "tags": has no text form (it is an array))"},
        {"ratio", true,
         R"(Configs/units.json: record soldier, field "ratio": has no text form (it is a number))"},
        {"name", true,
         R"(Configs/units.json: record soldier, field "name": not an integer: "abc")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        try {
            if (c.asInt) {
                soldier_.Int(c.field);
            } else {
                soldier_.Text(c.field);
            }
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), "Configs/units.json");
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(JsonRecord, CopiesOutliveTheTablesOtherOwners) {
    Record copy = soldier_;
    // Drops the fixture's own reference, so the records alone now keep the document alive.
    table_.reset();
    // Assigning over the old record releases its share as well; the copy's share is what keeps the
    // text readable.
    soldier_ = Record(copy);
    EXPECT_EQ(copy.Text("name"), "abc");
    EXPECT_EQ(copy.TableName(), "Configs/units.json");
}

TEST_F(JsonRecord, RecordThatIsNotAnObjectIsAContentError) {
    auto list = std::make_shared<const Document>(Document::Parse("{\"a\": [1]}", "Configs/x.json"));
    // The check is made in the constructor, so a Record that exists has an object behind it.
    EXPECT_THROW(Record(list, *list->Root().Find("a"), "a"), ContentError);
}

}  // namespace
}  // namespace engine::json
