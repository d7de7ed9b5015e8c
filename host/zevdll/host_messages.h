// Numbered host messages: looked up in the message file, filled with their
// inserts and shown through the platform's box presenter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "outcome.h"

namespace zev::zevdll {

// Messages of this library's own reports (the report argument of its calls).
inline constexpr std::uint16_t kMessageNoMemory = 1001;
inline constexpr std::uint16_t kMessageCannotOpen = 1002;             // path, reason
inline constexpr std::uint16_t kMessageCannotRead = 1003;             // path, reason
inline constexpr std::uint16_t kMessageCannotWrite = 1004;            // path, reason
inline constexpr std::uint16_t kMessageCannotCopy = 1005;             // from, to, reason
inline constexpr std::uint16_t kMessageCannotMove = 1006;             // from, to, reason
inline constexpr std::uint16_t kMessageCannotDelete = 1007;           // path, reason
inline constexpr std::uint16_t kMessageCannotMakeDirectory = 1008;    // path, reason
inline constexpr std::uint16_t kMessageValueTooLong = 1009;           // value, maximum
inline constexpr std::uint16_t kMessageCannotRemoveDirectory = 1010;  // path, reason
inline constexpr std::uint16_t kMessageCannotLoadTagTable = 1011;     // name, reason
inline constexpr std::uint16_t kMessageCannotReadProperties = 1012;   // object, reason
inline constexpr std::uint16_t kMessageCannotSegment = 1014;          // document, reason
inline constexpr std::uint16_t kMessageCannotFindFiles = 1016;        // pattern, reason

// The message file used when UtlInitError named none: the English one
// beside the libraries, or the one of the profile's user language.
std::string DefaultMessageFile();
// The message file of a user language: "messages/zev-<code>.msg" beside the
// libraries ("en" for English(U.S.)); English when the language has none.
std::string MessageFileFor(const std::string& language);

// Names the message file; false when it cannot be read (the default stays).
bool UseMessageFile(const std::string& path);

// The box title and text of a message, without showing it.
struct MessageText {
  std::string title;
  std::string text;
};
MessageText FormatMessage(std::uint16_t id, std::uint16_t kind,
                          const std::vector<std::string>& inserts);

// Shows a message and returns the answer (ZEV_ANSWER_*).
std::uint16_t ShowMessage(std::uint16_t id, std::uint16_t style, std::uint16_t kind,
                          const std::vector<std::string>& inserts);

// Whether a call's report argument asks for messages.
inline bool WantsReport(std::uint16_t report) {
  return report != ZEV_NO_REPORT && report != ZEV_NOMSG;
}

// Shows an error message when `report` asks for it and returns the code.
std::uint16_t Report(const Outcome& outcome, std::uint16_t report, std::uint16_t id,
                     std::vector<std::string> inserts);

}  // namespace zev::zevdll
