// The further exports of the XPG4 message-catalogue exit vorxpg4, beside the
// entry points of the exit contract.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "zev/exits/exit_contract.h"

// Size of the exported message and title buffers.
inline constexpr std::size_t kXpg4ErrMsgSize = 256;
inline constexpr std::size_t kXpg4ErrTitleSize = 80;
// The line buffer of the catalogue passes, terminator included, which the
// line given to AddEscapeChars lies in.
inline constexpr std::size_t kXpg4LineBuffer = 8192;

extern "C" {
ZEV_EXIT_EXPORT extern char szErrMsg[kXpg4ErrMsgSize];
ZEV_EXIT_EXPORT extern char szErrTitle[kXpg4ErrTitleSize];
// Segment counter of the import, reset at its start.
ZEV_EXIT_EXPORT extern uint32_t usSegNum;
}

// Import pass: the catalogue at `inputPath` as a completely segmented file at
// `outputPath`. Returns 1 when the whole file was written; 0 when a file
// could not be opened, read or written, and then no output is left.
ZEV_EXIT_API int32_t ParseFile(const char* inputPath, const char* outputPath,
                               ZEVHWND progressWindow);

// Export pass: the translated segmented file at `inputPath` (in the folder's
// "STARGET" directory) as a new segmented file at `outputPath`. Returns 1,
// or 0 as ParseFile.
ZEV_EXIT_API int32_t ExportFile(const char* inputPath, const char* outputPath);

// Escapes the translatable text of one segmented line in place, after
// following a quote directive in it. The line lies in a buffer of
// kXpg4LineBuffer bytes; when the escaped line would not fit there, it is
// left as it was and the result is 0, else 1. The segment the line starts in
// carries over from the previous call.
ZEV_EXIT_API int32_t AddEscapeChars(char* line, const char* segTargetPath, int32_t* quoteOn,
                                    char* quoteChar);

// 1 when the segmented source file of `segTargetPath` holds, in the segment
// numbered `segmentNumber`, a backslash followed by `c`.
ZEV_EXIT_API int32_t FindEscapeCharSource(const char* segTargetPath, int32_t segmentNumber, char c);

// The segment writer over `usSegNum`: kind 1 not translatable, 2 translatable.
// The start closes the segment of kind `*openKind` and opens one of `kind`;
// the end closes one of `openKind`.
ZEV_EXIT_API void StartXPG4Segment(std::FILE* out, int32_t kind, int32_t* openKind);
ZEV_EXIT_API void EndXPG4Segment(std::FILE* out, int32_t openKind);

// 1 when the two bytes ending at `position` are a double-byte sentence end of
// the keyboard code page.
ZEV_EXIT_API int32_t IsDBCSSentenceEnd(const char* text, int32_t position);

// 1 when `position` is the start of a character of `text`.
ZEV_EXIT_API int32_t DBCSCheckChar(const char* text, int32_t position);

using ParseFileFn = decltype(&ParseFile);
using ExportFileFn = decltype(&ExportFile);
using AddEscapeCharsFn = decltype(&AddEscapeChars);
using FindEscapeCharSourceFn = decltype(&FindEscapeCharSource);
using StartXPG4SegmentFn = decltype(&StartXPG4Segment);
using EndXPG4SegmentFn = decltype(&EndXPG4Segment);
using IsDBCSSentenceEndFn = decltype(&IsDBCSSentenceEnd);
using DBCSCheckCharFn = decltype(&DBCSCheckChar);
