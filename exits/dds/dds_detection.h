// The look over a whole file before it is prepared: whether it is a DDS
// source at all, the kind of file it seems to be, and the window sizes its
// records name.
#pragma once

#include <cstdint>
#include <cstdio>

#include "record_layout.h"
#include "zev/platform/code_page.h"

namespace zev::dds {

struct Detection {
  bool isDds = false;         // a record line was found
  std::uint64_t tagLine = 0;  // the first line that holds "<RTMS" or "</RTMS" (from 1)
  char kind = 'U';            // D display, P printer, L database, U unknown
  int width = 80;
  WindowDirectory windows;
};

// Reads `in` from its start to its end; the caller sets the position again.
// False on a read error.
bool DetectDds(std::FILE* in, const platform::LeadByteTable& lead, Detection* detection);

}  // namespace zev::dds
