// The tags of the prepared text. They separate its kinds of content; a tag is
// written only when the kind changes from the last one written.
#pragma once

#include <cstdio>
#include <string_view>

namespace zev::cdb {

// Kinds of content, numbered as the StartSegment export takes them.
inline constexpr int kNoKind = 0;
inline constexpr int kHexKind = 1;     // "<twboff>": bytes as hex, not translatable
inline constexpr int kTextKind = 2;    // "<twbon" LF ">": the text of a value, as itself
inline constexpr int kLengthKind = 3;  // "<twbl>": the hex of a value's length byte
inline constexpr int kTailKind = 4;    // "<twbln>": the hex of a text's tail

// The tag that opens content of `kind` as the preparation writes it; empty
// for an unknown kind.
std::string_view TagOf(int kind);

// The text tag as it reads after a text-mode round trip, the only form the
// conversion back recognises.
inline constexpr std::string_view kTextTagOnDisk = "<twbon\r\n>";

// Writes the tag of `kind` when it differs from `*current`, which then
// becomes `kind`. False for an unknown kind (nothing written) or a write error.
bool StartKind(std::FILE* out, int kind, int* current);

}  // namespace zev::cdb
