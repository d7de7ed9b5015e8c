// The longest translation, in host bytes, that each UIM tag accepts.
#pragma once

#include <optional>
#include <string_view>

namespace zev::uim {

// The limit for a tag name (any letter case); nothing for a tag without one.
std::optional<int> TextLengthLimit(std::string_view tagName);

}  // namespace zev::uim
