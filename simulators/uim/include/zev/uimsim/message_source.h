// Message texts for "&MSG(id)." references: found in message sources (files
// of ADDMSGD/CHGMSGD commands) below a search directory. One object lives for
// the whole run of a program, so that the file that answered last is asked
// first and the directory tree is walked once.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zev/platform/code_page.h"

namespace zev::uimsim {

class MessageSource {
 public:
  // Searches `directory` (the current directory when empty) and everything
  // below it.
  explicit MessageSource(std::string directory = {},
                         const platform::LeadByteTable& lead = platform::AnsiLeadBytes());

  // The text of message `id` (seven characters, any case), or nothing.
  std::optional<std::string> Lookup(std::string_view id);

  // The file that gave the last text (empty before the first).
  const std::string& lastFile() const { return lastFile_; }

 private:
  const std::vector<std::string>& Candidates();

  std::string directory_;
  platform::LeadByteTable lead_;
  bool listed_ = false;
  std::vector<std::string> candidates_;  // every "*.MSG*" file below the directory, sorted
  std::string lastFile_;
};

// Searches one message source for the text of `id` (upper case).
std::optional<std::string> FindMessageText(const std::string& path, std::string_view id,
                                           const platform::LeadByteTable& lead);

}  // namespace zev::uimsim
