// One record (a JSON object) of a content table, read by field name in its text form. Errors name
// the table, the record and the field. The record shares the table's Document, so copies are cheap
// and stay valid while anyone holds one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/json.h"

namespace engine::json {

class Record {
public:
    Record(std::shared_ptr<const Document> table, View object, std::string recordKey);

    const std::string& TableName() const { return table_->SourceName(); }
    const std::string& Key() const { return key_; }
    bool Has(std::string_view field) const;

    // The field's text form. Throws ContentError "<table>: record <key>, field \"<field>\": ..."
    // when the field is missing or has no text form.
    std::string Text(std::string_view field) const;
    // The field's text form parsed as a decimal 32-bit integer; throws like Text, and also when
    // the text is not an integer.
    int32_t Int(std::string_view field) const;

    View Object() const { return object_; }

private:
    std::shared_ptr<const Document> table_;
    View object_;
    std::string key_;
};

}  // namespace engine::json
