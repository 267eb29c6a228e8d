/*
 * Reads form a chain: Int parses what Text returns, and Text takes the field's text form from the
 * View, so a failure at either stage becomes a ContentError that places it.
 */
#include "engine/json/record.h"

#include <utility>

#include "engine/core/error.h"
#include "engine/core/log.h"

namespace engine::json {
namespace {

std::string fieldPlace(const std::string& recordKey, std::string_view field) {
    return Str("record ", recordKey, ", field \"", field, "\"");
}

}  // namespace

Record::Record(std::shared_ptr<const Document> table, View object, std::string recordKey)
    : table_(std::move(table)), object_(object), key_(std::move(recordKey)) {
    // TableName reads table_, so table must not be null. It must also be the Document that object
    // points into, since holding it is what keeps the view valid.
    if (!object_.IsObject()) {
        throw ContentError(TableName(), Str("record ", key_),
                           Str("expected an object, found ", DescribeKind(object_.GetKind())));
    }
}

// True for a field holding null as well, which Text then refuses.
bool Record::Has(std::string_view field) const {
    return object_.Find(field).has_value();
}

std::string Record::Text(std::string_view field) const {
    std::string where = fieldPlace(key_, field);
    std::optional<View> value = object_.Find(field);
    if (!value) {
        throw ContentError(TableName(), where, "missing");
    }
    std::optional<std::string> text = value->TextForm();
    if (!text) {
        throw ContentError(TableName(), where,
                           Str("has no text form (it is ", DescribeKind(value->GetKind()), ")"));
    }
    return *text;
}

int32_t Record::Int(std::string_view field) const {
    // Both 12 and "12" give 12; 1.5 fails inside Text, "1.5" at the parse below.
    std::string text = Text(field);
    std::optional<int32_t> value = ParseInt(text);
    if (!value) {
        throw ContentError(TableName(), fieldPlace(key_, field),
                           "not an integer: " + Quote(Excerpt(text)));
    }
    return *value;
}

}  // namespace engine::json
