// A whole engine input file through the checker, and the term collection.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "checker.h"
#include "results_lines.h"

namespace zev::intrnplw {

// The lines of the engine input file: each ends with CR LF (a lone LF is
// taken too); a last line without its end is still a line.
std::vector<std::string> SplitInputLines(const std::string& bytes);

enum class RunEnd { Done, Cancelled };

// Finding lines and the summary line, each ended by `lineEnd`.
RunEnd CheckDocument(Checker& checker, const std::vector<std::string>& lines,
                     const std::function<bool()>& cancelled, const char* lineEnd,
                     std::string* results, Summary* summary);

RunEnd CollectTerms(Checker& checker, const std::vector<std::string>& lines, const UserWords& terms,
                    const std::function<bool()>& cancelled, std::string* results);

}  // namespace zev::intrnplw
