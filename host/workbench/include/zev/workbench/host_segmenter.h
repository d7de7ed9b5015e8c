// The host's segmentation of a prepared file: the markup table's tags and
// special lines start segments, text under a break tag or a text key is
// translatable and is cut further at sentence ends and blank lines; every
// byte of the input lands in exactly one segment.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "zev/workbench/markup_table.h"

namespace zev::workbench {

// Called with the share of the input done, 0 to 100.
using ProgressFunction = std::function<void(int percent)>;

// The input as a segmented file (":qff n=1." ... ":eqff.", numbered from 1).
std::string SegmentPreparedText(const MarkupTable& table, std::string_view prepared,
                                const ProgressFunction& progress = {});

// Asked between tokens; true stops the segmentation.
using StopFunction = std::function<bool()>;

// The same, unless `stop` answers true: then false and nothing in `segmented`.
bool SegmentPreparedText(const MarkupTable& table, std::string_view prepared,
                         const ProgressFunction& progress, const StopFunction& stop,
                         std::string* segmented);

}  // namespace zev::workbench
