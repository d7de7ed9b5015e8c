// The entry points of a markup exit, as the host calls them. Every exit
// defines the ones it exports; the host looks them up by name and calls them
// through the function types below. Arguments named "reserved" are passed by
// the host and ignored by every exit.
#pragma once

#include <cstdint>

#include "zev/zev_api.h"

// Marks an entry point. Exported data are defined inside a C block:
//   extern "C" { ZEV_EXIT_EXPORT int32_t bTMAnalysis = 0; }
#define ZEV_EXIT_EXPORT __attribute__((visibility("default")))
#define ZEV_EXIT_API extern "C" ZEV_EXIT_EXPORT

// Room the host gives `outputPath`: the longest path of the platform.
inline constexpr std::size_t kZevMaxPath = 4096;

ZEV_EXIT_API int32_t ZEVPRESEG2(const char* markupName, const char* modeText, const char* extraText,
                                const char* sourcePath, char* outputPath, int32_t* noSegmentFlag,
                                ZEVHWND progressWindow, int16_t* cancelFlag);
ZEV_EXIT_API int32_t ZEVPRESEG(const char* markupName, const char* modeText, const char* extraText,
                               const char* sourcePath, char* outputPath, int32_t* noSegmentFlag);

ZEV_EXIT_API int32_t ZEVPOSTSEG2(const char* markupName, const char* modeText,
                                 const char* extraText, const char* segSourcePath,
                                 const char* segTargetPath, intptr_t reserved6,
                                 ZEVHWND progressWindow, int16_t* cancelFlag);
ZEV_EXIT_API int32_t ZEVPOSTSEG(const char* markupName, const char* modeText, const char* extraText,
                                const char* segSourcePath, const char* segTargetPath,
                                intptr_t reserved6);

ZEV_EXIT_API int32_t ZEVPOSTTM2(const char* reserved1, const char* modeText, const char* reserved3,
                                const char* reserved4, const char* segTargetPath,
                                intptr_t reserved6, intptr_t reserved7, intptr_t reserved8,
                                intptr_t reserved9, ZEVHWND progressWindow, intptr_t reserved11);
ZEV_EXIT_API int32_t ZEVPOSTTM(const char* reserved1, const char* modeText, const char* reserved3,
                               const char* reserved4, const char* segTargetPath, intptr_t reserved6,
                               intptr_t reserved7);

ZEV_EXIT_API int32_t ZEVPREUNSEG2(const char* markupName, const char* reserved2,
                                  const char* reserved3, const char* segmentedPath,
                                  char* outputPath, intptr_t reserved6, int32_t* doneFlag,
                                  int16_t* cancelFlag);
ZEV_EXIT_API int32_t ZEVPREUNSEG(const char* markupName, const char* reserved2,
                                 const char* reserved3, const char* segmentedPath, char* outputPath,
                                 intptr_t reserved6, int32_t* doneFlag);

ZEV_EXIT_API int32_t ZEVPOSTUNSEG2(const char* reserved1, const char* reserved2,
                                   const char* reserved3, const char* exportPath,
                                   intptr_t reserved5, int16_t* cancelFlag);
ZEV_EXIT_API int32_t ZEVPOSTUNSEG(const char* reserved1, const char* reserved2,
                                  const char* reserved3, const char* exportPath,
                                  intptr_t reserved5);

ZEV_EXIT_API int32_t ZEVCHECKSEG(const char* sourceSegment, const char* reserved2,
                                 const char* targetText, intptr_t reserved4, int32_t checkFlag);

ZEV_EXIT_API int32_t ZEVSHOW(ZEVHDOC documentHandle, ZEVHVIEW viewHandle);
ZEV_EXIT_API int32_t ZEVTOCGOTO(ZEVHDOC documentHandle, ZEVHTOC tocHandle);

// Function types for the host's lookup by name.
using ZevPreSeg2Fn = decltype(&ZEVPRESEG2);
using ZevPreSegFn = decltype(&ZEVPRESEG);
using ZevPostSeg2Fn = decltype(&ZEVPOSTSEG2);
using ZevPostSegFn = decltype(&ZEVPOSTSEG);
using ZevPostTm2Fn = decltype(&ZEVPOSTTM2);
using ZevPostTmFn = decltype(&ZEVPOSTTM);
using ZevPreUnseg2Fn = decltype(&ZEVPREUNSEG2);
using ZevPreUnsegFn = decltype(&ZEVPREUNSEG);
using ZevPostUnseg2Fn = decltype(&ZEVPOSTUNSEG2);
using ZevPostUnsegFn = decltype(&ZEVPOSTUNSEG);
using ZevCheckSegFn = decltype(&ZEVCHECKSEG);
using ZevShowFn = decltype(&ZEVSHOW);
using ZevTocGotoFn = decltype(&ZEVTOCGOTO);
