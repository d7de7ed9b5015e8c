// The engine intrnplw as the library calls it: its C face, behind a table
// that tests replace with an engine of their own.
#pragma once

#include <cstdint>
#include <string>

#include "zev/plainwise/zevplw.h"

namespace zev::plainwise {

struct EngineCalls {
  uint16_t (*file)(int32_t* continueWord, const char* input, const char* results,
                   const char* profile, const char* dictionary, const char* termFile);
  uint16_t (*terms)(int32_t* continueWord, const char* input, const char* results,
                    const char* dictionary, const char* termFile);
  uint16_t (*analyze)(const char* text, char** result, const char* profile, const char* dictionary,
                      const char* termFile);
  uint16_t (*freeBuf)(char* result);
  const char* (*lastError)();
};

EngineCalls Engine();
// Replaces the engine (tests); returns the one before.
EngineCalls SetEngine(const EngineCalls& calls);

// The message of an answer's error flags: the first set bit decides.
uint16_t MessageOfEngineFlags(uint16_t flags);

// Shows the message of non-zero error flags, with the engine's cause.
void ReportEngineFlags(const PlwContext* context, uint16_t flags, const std::string& cause);

}  // namespace zev::plainwise
