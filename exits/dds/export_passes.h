// The export of a translated tagged DDS source: before the host removes the
// segment markup each text gets its end tag; after, the DDS statements are
// rebuilt around the translated texts and folded into 80 columns.
#pragma once

#include <cstdio>
#include <string>

#include "zev/platform/code_page.h"

namespace zev::dds {

// Joins each field tag with the text after it onto one line and puts the
// text end tag behind the text. False on a read or write error, or when a
// field tag is never followed by the segment after its text.
bool MarkTextEnds(std::FILE* in, std::FILE* out);

// Rebuilds DDS statements from the unsegmented file: record tags dropped,
// field tags removed, texts quoted again (COLHDG headings apart), constants
// padded to their source length, long lines folded into continuation lines.
// False on a read or write error.
bool RebuildStatements(std::FILE* in, std::FILE* out);

// One line of the unsegmented file as it goes out, without its line end; the
// folded continuation lines are separated by line ends.
std::string RebuildLine(std::string line, const platform::LeadByteTable& lead);

// Folds a statement longer than 80 bytes into continuation lines ("-" in
// column 80, the sequence number and "A" on the next line, the rest from
// column 45).
std::string FoldStatement(const std::string& line, const platform::LeadByteTable& lead);

}  // namespace zev::dds
