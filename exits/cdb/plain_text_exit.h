// The hand-off to the host's plain-text exit "ZEVANSI", which processes the
// prepared text in its 80-column form at import and at export. It is loaded
// by name for each hand-off; when it is not installed (or lacks the entry
// point) the step is left out and the work goes on without it.
#pragma once

#include <cstdint>
#include <string>

#include "zev/zev_api.h"

namespace zev::cdb {

inline constexpr const char* kPlainTextExit = "ZEVANSI";

enum class HandOff { kSkipped, kDone, kFailed };

// Gives `file` to the exit's ZEVPRESEG2 with the caller's other arguments.
// `*produced` names the file the exit made (the caller then owns it), or is
// empty when it made none; on kDone it is the processed text.
HandOff PlainTextImport(const char* markupName, const char* modeText, const char* extraText,
                        const std::string& file, std::string* produced, ZEVHWND progressWindow,
                        std::int16_t* cancelFlag);

// Has the exit process `file` in place: its ZEVPOSTUNSEG2, whose contract is
// exactly that, with the caller's arguments and `file` as the exported file.
HandOff PlainTextExport(const char* reserved1, const char* reserved2, const char* reserved3,
                        const std::string& file, std::intptr_t reserved5, std::int16_t* cancelFlag);

}  // namespace zev::cdb
