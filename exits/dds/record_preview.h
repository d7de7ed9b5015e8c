// The preview of the DDS record that holds the current segment and the
// table of contents of a document's records, answered from the host's
// segments with the record renderer of the batch simulator.
#pragma once

#include <cstdint>

#include "zev/zev_api.h"

namespace zev::dds {

// Shows the record around the current segment in a text panel of `view`,
// or a message when there is none. 1 when something was shown, 0 when
// memory ran out.
std::int32_t ShowRecord(ZEVHDOC document, ZEVHVIEW view);

// Adds one entry per record: its name and its first translatable text.
// Returns the number of entries.
std::int32_t AddRecordContents(ZEVHDOC document, ZEVHTOC toc);

}  // namespace zev::dds
