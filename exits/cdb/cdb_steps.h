// The steps of the CDB exit, exported beside its entry points so that a
// caller can run them one by one. Results are 1 for success and 0 for
// failure; counts passed by pointer are set to 0 once their bytes are out.
#pragma once

#include <cstdint>
#include <cstdio>

#include "zev/exits/exit_contract.h"

// The CDB file at `binaryPath` as prepared text in `outputPath`.
ZEV_EXIT_API int32_t PreParse(const char* binaryPath, const char* outputPath,
                              ZEVHWND progressWindow);
// Text in its 80-column form, and back.
ZEV_EXIT_API int32_t Split80(const char* inputPath, const char* outputPath);
ZEV_EXIT_API int32_t Join80(const char* inputPath, const char* outputPath);
// The exported text at `exportedPath` turned into the CDB file in place,
// written first to `workPath`.
ZEV_EXIT_API int32_t PostExport(const char* exportedPath, const char* workPath);
// Writes the tag of kind `newKind` (1 hex, 2 text, 3 length byte, 4 tail)
// when it differs from `*currentKind`, which then becomes `newKind`.
ZEV_EXIT_API int32_t StartSegment(std::FILE* file, int32_t newKind, int32_t* currentKind);
// `*count` bytes as hex digits; adds them to `*bytesDone`.
ZEV_EXIT_API int32_t WriteBinaryToHex(const unsigned char* bytes, uint16_t* count,
                                      uint32_t* bytesDone, std::FILE* file);
// `*length` characters of hex as bytes.
ZEV_EXIT_API int32_t WriteHexToBinary(const char* hex, uint16_t* length, std::FILE* file);
// `*count` bytes as they are.
ZEV_EXIT_API int32_t WriteText(const unsigned char* bytes, uint16_t* count, std::FILE* file);

using PreParseFn = decltype(&PreParse);
using Split80Fn = decltype(&Split80);
using Join80Fn = decltype(&Join80);
using PostExportFn = decltype(&PostExport);
using StartSegmentFn = decltype(&StartSegment);
using WriteBinaryToHexFn = decltype(&WriteBinaryToHex);
using WriteHexToBinaryFn = decltype(&WriteHexToBinary);
using WriteTextFn = decltype(&WriteText);
