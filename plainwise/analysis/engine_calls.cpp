/*
 * Holds the table of engine entry points the library calls, starting with intrnplw's own
 * functions. Engine hands out a copy under the mutex, and SetEngine swaps the whole table at once.
 * The error flags of an answer become one message, which is shown with the engine's cause.
 */
#include "engine_calls.h"

#include <mutex>

#include "messages.h"
#include "zev/intrnplw/intrnplw.h"

namespace zev::plainwise {
namespace {

std::mutex gMutex;
EngineCalls gEngine{plwFile, plwTerms, plwAnalyze, plwFreeBuf, plwLastError};

}  // namespace

EngineCalls Engine() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gEngine;
}

EngineCalls SetEngine(const EngineCalls& calls) {
  std::lock_guard<std::mutex> lock(gMutex);
  EngineCalls before = gEngine;
  gEngine = calls;
  return before;
}

uint16_t MessageOfEngineFlags(uint16_t flags) {
  static constexpr struct {
    uint16_t flag;
    uint16_t message;
  } kMessages[] = {
      {PLW_ERR_INPUT, 942}, {PLW_ERR_RESULTS, 943},   {PLW_ERR_PROFILE, 944},
      {PLW_ERR_DICT, 945},  {PLW_ERR_TERMS, 946},     {PLW_ERR_INTERNAL, kMessageEngineMemory},
      {PLW_ERR_DATA, 947},  {PLW_ERR_CANCELLED, 948}, {PLW_ERR_ARGUMENT, 949},
  };
  // Table order decides: flags carrying both PLW_ERR_INPUT and PLW_ERR_DICT give 942.
  for (const auto& entry : kMessages)
    if ((flags & entry.flag) != 0) return entry.message;
  return kMessageEngineOther;
}

void ReportEngineFlags(const PlwContext* context, uint16_t flags, const std::string& cause) {
  if (flags == 0) return;
  // The cause goes on a line of its own after the message's text.
  ShowError(context, MessageOfEngineFlags(flags), {cause.empty() ? std::string() : "\\n" + cause});
}

}  // namespace zev::plainwise
