// The first-generation entry points: each passes its own arguments to its
// "2" form in the same order and fills the missing trailing ones with zero.
// An exit writes ZEV_FIRST_GENERATION(ZEVPRESEG) once for each it exports.
#pragma once

#include "zev/exits/exit_contract.h"

// Pastes the entry name onto ZEV_FIRST_GENERATION_, so ZEV_FIRST_GENERATION(ZEVPRESEG) becomes the
// ZEV_FIRST_GENERATION_ZEVPRESEG definition below. Each expansion is a whole function definition,
// so it belongs at namespace scope, and the "2" form it calls must already be declared there.
#define ZEV_FIRST_GENERATION(entry) ZEV_FIRST_GENERATION_##entry

// All five first-generation forms, for an exit that exports every "2" form.
#define ZEV_ALL_FIRST_GENERATION_FORMS \
  ZEV_FIRST_GENERATION(ZEVPRESEG)      \
  ZEV_FIRST_GENERATION(ZEVPOSTSEG)     \
  ZEV_FIRST_GENERATION(ZEVPOSTTM)      \
  ZEV_FIRST_GENERATION(ZEVPREUNSEG)    \
  ZEV_FIRST_GENERATION(ZEVPOSTUNSEG)

// Six arguments go through unchanged and in order; ZEVPRESEG2 gets two more, both nullptr.
#define ZEV_FIRST_GENERATION_ZEVPRESEG                                                            \
  ZEV_EXIT_API int32_t ZEVPRESEG(const char* markupName, const char* modeText,                    \
                                 const char* extraText, const char* sourcePath, char* outputPath, \
                                 int32_t* noSegmentFlag) {                                        \
    return ZEVPRESEG2(markupName, modeText, extraText, sourcePath, outputPath, noSegmentFlag,     \
                      nullptr, nullptr);                                                          \
  }

// By the ZEVPOSTSEG2 signature below, the two trailing arguments are a null ZEVHWND and a null
// int16_t pointer; reserved6 passes through as given.
#define ZEV_FIRST_GENERATION_ZEVPOSTSEG                                                          \
  ZEV_EXIT_API int32_t ZEVPOSTSEG(const char* markupName, const char* modeText,                  \
                                  const char* extraText, const char* segSourcePath,              \
                                  const char* segTargetPath, intptr_t reserved6) {               \
    return ZEVPOSTSEG2(markupName, modeText, extraText, segSourcePath, segTargetPath, reserved6, \
                       nullptr, nullptr);                                                        \
  }

// ZEVPOSTTM2 takes eleven parameters: the seven given here, then 0 and 0 for two intptr_t values,
// a null ZEVHWND and 0 for the last intptr_t.
#define ZEV_FIRST_GENERATION_ZEVPOSTTM                                                           \
  ZEV_EXIT_API int32_t ZEVPOSTTM(                                                                \
      const char* reserved1, const char* modeText, const char* reserved3, const char* reserved4, \
      const char* segTargetPath, intptr_t reserved6, intptr_t reserved7) {                       \
    return ZEVPOSTTM2(reserved1, modeText, reserved3, reserved4, segTargetPath, reserved6,       \
                      reserved7, 0, 0, nullptr, 0);                                              \
  }

// outputPath and doneFlag go to ZEVPREUNSEG2 as the same pointers, so whatever it writes there
// reaches this caller; only the trailing int16_t pointer is null.
#define ZEV_FIRST_GENERATION_ZEVPREUNSEG                                                        \
  ZEV_EXIT_API int32_t ZEVPREUNSEG(const char* markupName, const char* reserved2,               \
                                   const char* reserved3, const char* segmentedPath,            \
                                   char* outputPath, intptr_t reserved6, int32_t* doneFlag) {   \
    return ZEVPREUNSEG2(markupName, reserved2, reserved3, segmentedPath, outputPath, reserved6, \
                        doneFlag, nullptr);                                                     \
  }

// Only one parameter is missing here, the trailing int16_t pointer, which gets nullptr.
#define ZEV_FIRST_GENERATION_ZEVPOSTUNSEG                                                  \
  ZEV_EXIT_API int32_t ZEVPOSTUNSEG(const char* reserved1, const char* reserved2,          \
                                    const char* reserved3, const char* exportPath,         \
                                    intptr_t reserved5) {                                  \
    return ZEVPOSTUNSEG2(reserved1, reserved2, reserved3, exportPath, reserved5, nullptr); \
  }

// An entry point that has nothing to do for this exit: it accepts its
// arguments and returns 1.
#define ZEV_NOTHING_TO_DO(entry) ZEV_NOTHING_TO_DO_##entry

// Parameters are unnamed since none is read; the signature matches the call in
// ZEV_FIRST_GENERATION_ZEVPOSTSEG, so an exit can pair the two and have ZEVPOSTSEG return 1 as
// well.
#define ZEV_NOTHING_TO_DO_ZEVPOSTSEG2                                                  \
  ZEV_EXIT_API int32_t ZEVPOSTSEG2(const char*, const char*, const char*, const char*, \
                                   const char*, intptr_t, ZEVHWND, int16_t*) {         \
    return 1;                                                                          \
  }

// Eleven parameters, in the order ZEV_FIRST_GENERATION_ZEVPOSTTM passes them.
#define ZEV_NOTHING_TO_DO_ZEVPOSTTM2                                                               \
  ZEV_EXIT_API int32_t ZEVPOSTTM2(const char*, const char*, const char*, const char*, const char*, \
                                  intptr_t, intptr_t, intptr_t, intptr_t, ZEVHWND, intptr_t) {     \
    return 1;                                                                                      \
  }

// Nothing is written through the outputPath buffer or the int32_t pointer, so the caller finds
// them as it left them and no file is produced.
#define ZEV_NOTHING_TO_DO_ZEVPREUNSEG2                                                         \
  ZEV_EXIT_API int32_t ZEVPREUNSEG2(const char*, const char*, const char*, const char*, char*, \
                                    intptr_t, int32_t*, int16_t*) {                            \
    return 1;                                                                                  \
  }

// The export path is not read and the int16_t pointer is not written.
#define ZEV_NOTHING_TO_DO_ZEVPOSTUNSEG2                                                            \
  ZEV_EXIT_API int32_t ZEVPOSTUNSEG2(const char*, const char*, const char*, const char*, intptr_t, \
                                     int16_t*) {                                                   \
    return 1;                                                                                      \
  }
