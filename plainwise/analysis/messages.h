// The host messages the library shows, by number, through the core services
// with the context's owner window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zev/plainwise/zevplw.h"

namespace zev::plainwise {

inline constexpr std::uint16_t kMessageEngineMemory = 1;
inline constexpr std::uint16_t kMessageEngineOther = 2;
inline constexpr std::uint16_t kMessageNoHandler = 17;  // handler or class name
inline constexpr std::uint16_t kMessageNoProgressDialog = 24;
inline constexpr std::uint16_t kMessageFileMissing = 43;    // path
inline constexpr std::uint16_t kMessageNoProperties = 352;  // folder or short name
inline constexpr std::uint16_t kMessagePropertiesNotSaved = 353;
inline constexpr std::uint16_t kMessageUnknownLanguage = 397;  // switch text
inline constexpr std::uint16_t kMessageStopAnalysis = 410;     // question
inline constexpr std::uint16_t kMessageChangeTooLong = 611;
inline constexpr std::uint16_t kMessageProposalTooLong = 612;  // segment, bytes
inline constexpr std::uint16_t kMessageSegmentMarkup = 613;    // segment
inline constexpr std::uint16_t kMessageBadSwitch = 937;        // switch text
inline constexpr std::uint16_t kMessageNoArguments = 940;
inline constexpr std::uint16_t kMessageSaveChanges = 955;  // question: document path
// segment, document, bytes, the longest line the analysis takes
inline constexpr std::uint16_t kMessageSegmentNotChecked = 958;
// The core services' own message for a file that cannot be written.
inline constexpr std::uint16_t kMessageCannotWrite = 1004;  // path, why

// Shows an error message; returns the answer.
std::uint16_t ShowError(const PlwContext* context, std::uint16_t id,
                        const std::vector<std::string>& inserts = {});

// Shows a warning (kind 3); returns the answer.
std::uint16_t ShowWarning(const PlwContext* context, std::uint16_t id,
                          const std::vector<std::string>& inserts = {});

// Asks a question (style: ZEV_STYLE_* buttons) and returns the answer.
std::uint16_t Ask(const PlwContext* context, std::uint16_t id, std::uint16_t style,
                  const std::vector<std::string>& inserts = {});

}  // namespace zev::plainwise
