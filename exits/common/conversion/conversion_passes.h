// The two passes of one conversion step: the converter pass, which sends
// every byte through iconv on its own, and the byte pass that stands in for
// it between two files of code set "VOR-1381".
#pragma once

#include <cstdio>

#include "byte_converter.h"
#include "zev/exits/code_page_conversion.h"

namespace zev::exits::conversion {

enum class PassResult { Done, ReadError, WriteError };

// Single-byte output that special code-set pairs write differently.
enum class Repair {
  None,
  LatinLetters,  // "VOR-930" to "VOR-942"/"VOR-943": katakana that stand for a-z
  YuanEntity,    // "VOR-935" to "VOR-1381": the yuan sign becomes "&yuan."
};

// Most bytes one input byte can be written as.
inline constexpr std::size_t kMaxWritten = kMaxConverted + 1;

// Writes the converter's output for one byte at `to`, repaired, and returns
// the end of what it wrote (at most kMaxWritten bytes). Only an output of a
// single byte is repaired: the bytes of a double-byte character are never
// touched.
unsigned char* WriteRepaired(const unsigned char* bytes, std::size_t size, Repair repair,
                             unsigned char* to);

struct PassOptions {
  int commentStyle = kCommentStyleNone;
  int stepKind = kStepImport;
  int substitutionKind = kSubstituteOnImport;
  Repair repair = Repair::None;
};

PassResult RunConverterPass(std::FILE* in, std::FILE* out, ByteConverter& converter,
                            const PassOptions& options);

// Copies double-byte characters (lead bytes 0x8C-0xFE) as they are. In
// import form a single byte 0x82, the yuan sign, becomes "&yuan."; in export
// form a single byte 0x80, the workbench's yuan sign, becomes 0x82.
PassResult RunYuanBytePass(std::FILE* in, std::FILE* out, bool importForm);

}  // namespace zev::exits::conversion
