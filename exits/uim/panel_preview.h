// The preview of the panel that holds the current segment and the table of
// contents of a document, answered from the host's segments with the same
// panel simulator as the batch program.
#pragma once

#include <cstdint>

#include "zev/zev_api.h"

namespace zev::uim {

// Shows the panel or help module around the current segment in a text
// panel of `view` (or a message when there is none). `debug` writes the
// row-count check on standard output. 1 when something was shown, 0 when
// memory ran out.
std::int32_t ShowPanel(ZEVHDOC document, ZEVHVIEW view, bool debug);

// Adds one entry per panel and help module of the document; returns their
// number.
std::int32_t AddTableOfContents(ZEVHDOC document, ZEVHTOC toc);

}  // namespace zev::uim
