// The display text of a sentence check: the pure part of
// PLWLoadPLWResultSentence.
#pragma once

#include <string>
#include <string_view>

namespace zev::plainwise {

// The engine's sentence result as the writer reads it: "Clarity: N" for the
// summary line and each shown problem with its markers as line breaks.
// *problems counts the problem lines added.
std::string SentenceDisplayText(std::string_view result, int* problems);

}  // namespace zev::plainwise
