// Code-page conversion shared by the UIM and DDS exits. Which code sets apply
// comes from the control file "VORNXXXX.CNV" (found along PATH) and from the
// document's source and target languages; the conversion itself runs through
// glibc's iconv one byte at a time, with a few code-set pairs treated apart.
//
// Import of a source document (the UIM exit's ZEVPRESEG2, converting into its
// converted copy):
//   if (!ConvertCodePage(sourcePath, convertedCopy, kImportSource, kCommentStyleUim))
//     return 0;  // the box has been shown; delete the converted copy
// Export (ZEVPOSTUNSEG2, converting the rewritten temporary file back over the
// exported file; the direction follows the directory the file lies in):
//   ConvertCodePage(tempPath, exportPath, ExportDirectionOf(exportPath), kCommentStyleDds);
//
// The output file is replaced in one step when the conversion succeeds and
// left as it was when it fails, so a caller may convert straight over the
// file the host named.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zev/exits/failed_pass.h"
#include "zev/exits/file_pass.h"

namespace zev::exits {

// Directions of ConvertCodePage. The languages come from the input path in
// the import directions and from the output path in the export directions.
inline constexpr int kImportSource = 1;  // source-language text: file -> host -> workbench
inline constexpr int kExportSource = 2;  // source workbench -> source file code set
inline constexpr int kImportTarget = 3;  // target-language text: target file -> workbench
inline constexpr int kExportTarget = 4;  // target workbench -> target file code set

// Comment styles: where an unconvertible byte becomes a blank rather than a
// question mark.
inline constexpr int kCommentStyleNone = 0;
inline constexpr int kCommentStyleDds = 1;  // columns 1-6, and the whole line after "*" in 7
inline constexpr int kCommentStyleUim = 3;  // lines beginning ".*"

// Step kinds of ConvertCodePageStep: which byte comment tracking looks at,
// and which form the "VOR-1381" byte pass takes.
inline constexpr int kStepHostInput = 1;  // input is host text: track the converted byte
inline constexpr int kStepExport = 2;     // track the input byte; byte pass in export form
inline constexpr int kStepImport = 3;     // track the input byte; byte pass in import form

// Substitution kinds: what an unconvertible byte becomes.
inline constexpr int kSubstituteIntoHost = 1;  // host output: 0x40 in a comment, else 0x6F
inline constexpr int kSubstituteOnImport = 2;  // blank in a comment, else "?"
inline constexpr int kSubstituteOnExport = 3;  // blank in a comment, else "?"

// The export direction for an exported file, from where it lies: the
// directory nearest the file whose name begins with "SOURCE" (the folder's
// SOURCE, or SOURCE.EXP where the host exports the source document again)
// gives kExportSource, one beginning with "TARGET" kExportTarget. A name that
// merely contains the word ("RESOURCES.F00") does not count. 0 when no
// directory decides.
int ExportDirectionOf(std::string_view exportPath);

// Converts `inputPath` into `outputPath` in one of the four directions, or
// copies it unchanged when the control file turns conversion off or the code
// sets are equal. True when the output was written; false after an error box
// ("Conversion Control File Failure" or "Conversion Failure"). Any other
// direction is a caller's mistake and fails without a box.
bool ConvertCodePage(const std::string& inputPath, const std::string& outputPath, int direction,
                     int commentStyle);

// ZEVPOSTUNSEG2 of an exit that converts: `rewrite` writes the exported file
// anew into a work file (named from `stem`), which the conversion then puts
// over the exported file in the export direction of its directory. 1, or 0
// after a box (`box` for a failed rewrite, "Conversion Failed" for a failed
// conversion or a file outside the folder's SOURCE and TARGET); the
// exported file is left as it was on every failure.
std::int32_t RewriteAndConvertExport(const char* exportPath, const char* stem,
                                     const PassFailureBox& box, const StreamPass& rewrite,
                                     int commentStyle);

// Whether the source or the target language of the document at `path` (a
// path in the host's folder layout) is `language`, as the exit API names it
// ("Chinese(simpl.)").
bool DocumentHasLanguage(const std::string& path, std::string_view language);

// One conversion from code set `from` to code set `to` ("VOR-037", or any
// name glibc's iconv knows). False after a "Conversion Failure" box whose
// text ends in " RC=n": 1 input, 2 output, 3 unknown code set, 5 read error,
// 6 write error.
bool ConvertCodePageStep(const std::string& inputPath, const std::string& outputPath,
                         const std::string& from, const std::string& to, int commentStyle,
                         int stepKind, int substitutionKind);

}  // namespace zev::exits
