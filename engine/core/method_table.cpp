/*
 * Looks up published methods and converts a call's argument to the type the method wants.
 */
#include "engine/core/method_table.h"

#include <cstdlib>

#include "engine/core/log.h"

namespace engine {

const MethodTable::Invoker* MethodTable::Find(std::string_view name) const {
    // Own entries come before the base's, so a derived table can replace a name.
    for (const MethodTable* table = this; table != nullptr; table = table->base_) {
        auto it = table->methods_.find(name);
        if (it != table->methods_.end()) {
            return &it->second;
        }
    }
    return nullptr;
}

std::string MethodTable::ArgAsText(const MethodArg& arg) {
    if (const std::string* text = std::get_if<std::string>(&arg)) {
        return *text;
    }
    if (const double* number = std::get_if<double>(&arg)) {
        // Str keeps six significant digits: 2 becomes "2", 1234567 becomes "1.23457e+06".
        return Str(*number);
    }
    return {};
}

double MethodTable::ArgAsNumber(const MethodArg& arg) {
    if (const double* number = std::get_if<double>(&arg)) {
        return *number;
    }
    if (const std::string* text = std::get_if<std::string>(&arg)) {
        // Reads a leading number: "12px" gives 12.
        return std::strtod(text->c_str(), nullptr);
    }
    return 0;
}

}  // namespace engine
