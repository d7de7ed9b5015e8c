// The markup's max-bytes rules applied to a segmented document: the text
// after a limited tag runs over every segment up to the next segment that
// opens with a tag of the markup, whatever sentences the host cut it into.
#pragma once

#include <string>
#include <vector>

#include "zev/exits/segment_markup.h"
#include "zev/workbench/markup_table.h"

namespace zev::workbench {

// Whether the limited text that segment `index` belongs to fits its rule:
// empty when it does (or no rule applies), else what is wrong.
std::string ByteLimitProblem(const MarkupTable& table,
                             const std::vector<exits::SegmentView>& segments, std::size_t index);

}  // namespace zev::workbench
