// The two passes of one conversion step: the converter pass, which sends
// every byte through iconv on its own, and the byte pass that stands in for
// it between two files of code set "VOR-1381".
#pragma once

#include <cstdio>
#include <string_view>

#include "byte_converter.h"
#include "zev/exits/code_page_conversion.h"

namespace zev::exits::conversion {

enum class PassResult { Done, ReadError, WriteError };

// The yuan sign: its byte in a "VOR-1381" file, the byte the workbench text
// holds it on before export, and the entity that stands for it in the
// workbench.
inline constexpr unsigned char kYuanSign = 0x82;
inline constexpr unsigned char kWorkbenchYuanSign = 0x80;
inline constexpr std::string_view kYuanEntity = "&yuan.";

// Single-byte output that special code-set pairs write differently.
enum class Repair {
  None,
  LatinLetters,  // "VOR-930" to "VOR-942"/"VOR-943": katakana that stand for a-z
  YuanEntity,    // "VOR-935" to "VOR-1381": the yuan sign becomes "&yuan."
};

struct PassOptions {
  int commentStyle = kCommentStyleNone;
  int stepKind = kStepImport;
  int substitutionKind = kSubstituteOnImport;
  Repair repair = Repair::None;
  // Whole runs of characters at a time where that gives the same bytes;
  // off, every byte goes through the converter on its own (the reference).
  bool runs = true;
};

PassResult RunConverterPass(std::FILE* in, std::FILE* out, ByteConverter& converter,
                            const PassOptions& options);

// Copies double-byte characters (lead bytes 0x8C-0xFE) as they are. In
// import form a single byte 0x82, the yuan sign, becomes "&yuan."; in export
// form a single byte 0x80, the workbench's yuan sign, becomes 0x82.
PassResult RunYuanBytePass(std::FILE* in, std::FILE* out, bool importForm);

}  // namespace zev::exits::conversion
