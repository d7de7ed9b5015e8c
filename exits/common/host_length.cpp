/*
 * Measures and marks text as the host stores it, where each run of double-byte characters sits
 * between a shift-out and a shift-in byte. HostLength counts those bytes as the host would add
 * them, and WithShiftRuns inserts them. A lead byte at the very end has no partner and counts as
 * one byte.
 */
#include "zev/exits/host_length.h"

namespace zev::exits {

std::size_t HostLength(std::string_view text, const platform::LeadByteTable& lead) {
  std::size_t length = 0;
  bool inRun = false;
  // Example: "a", one double-byte pair, "b" gives 1 + 1 shift-out + 2 + 1 shift-in + 1 = 6.
  for (std::size_t at = 0; at < text.size();) {
    unsigned char byte = static_cast<unsigned char>(text[at]);
    if (byte == kShiftOut) {
      length += 1;
      inRun = true;
      at += 1;
    } else if (byte == kShiftIn) {
      length += 1;
      inRun = false;
      at += 1;
    } else if (lead(byte) && at + 1 < text.size()) {
      if (!inRun) length += 1;
      inRun = true;
      length += 2;
      at += 2;
    } else {
      if (inRun) length += 1;
      inRun = false;
      length += 1;
      at += 1;
    }
  }
  // Text ending inside a run still needs its closing shift-in.
  if (inRun) length += 1;
  return length;
}

std::size_t HostLength(std::string_view text) {
  return HostLength(text, platform::AnsiLeadBytes());
}

std::string WithShiftRuns(std::string_view text, const platform::LeadByteTable& lead) {
  std::string out;
  out.reserve(text.size() + 8);
  bool inRun = false;
  for (std::size_t at = 0; at < text.size();) {
    char c = text[at];
    // Shift bytes already present are copied and set the run state, so none is added twice.
    if (c == static_cast<char>(kShiftOut) || c == static_cast<char>(kShiftIn)) {
      inRun = c == static_cast<char>(kShiftOut);
      out.push_back(c);
      ++at;
      continue;
    }
    bool pair = lead(static_cast<unsigned char>(c)) && at + 1 < text.size();
    if (pair && !inRun) {
      out.push_back(static_cast<char>(kShiftOut));
      inRun = true;
    } else if (!pair && inRun) {
      out.push_back(static_cast<char>(kShiftIn));
      inRun = false;
    }
    out.append(text.substr(at, pair ? 2 : 1));
    at += pair ? 2 : 1;
  }
  if (inRun) out.push_back(static_cast<char>(kShiftIn));
  return out;
}

}  // namespace zev::exits
