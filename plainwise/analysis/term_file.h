// A term added to the text of a term file: the pure part of
// PLWUpdateTermFile.
#pragma once

#include <string>
#include <string_view>

namespace zev::plainwise {

// The term file's text with `term` in its place: before the first term that
// sorts after it (letter case aside), comment lines ("/*") left where they
// stand and taking no part in the order. *added is false when the file holds
// the term already, in any letter case (the text is then unchanged).
std::string InsertTerm(std::string_view content, std::string_view term, bool* added);

}  // namespace zev::plainwise
