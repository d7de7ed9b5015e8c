// Reading the attributes and keywords of a tag unit.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zev::uimsim {

// The value of attribute `name` (upper case, as "NAME") in a tag unit, upper-
// cased; the values of repeated occurrences are joined with one blank.
// Nothing when the attribute is missing or its value empty.
std::optional<std::string> Attribute(std::string_view tag, std::string_view name);

// Attribute value or an empty text.
std::string AttributeOr(std::string_view tag, std::string_view name);

// A numeric attribute: used only when its value begins with a digit.
std::optional<int> NumericAttribute(std::string_view tag, std::string_view name);

// Whether keyword `word` (upper case, as "COMPACT") stands in the tag.
bool HasKeyword(std::string_view tag, std::string_view word);

// The words of a value, split at blanks, newlines and tabs.
std::vector<std::string> Words(std::string_view value);

}  // namespace zev::uimsim
