// Numbers of the editor's commands. They are the numbers the host's editor
// and the library know (display styles, forwarded editor commands), and the
// frame's own, kept so that a command can be named the same everywhere.
#pragma once

#include <cstdint>

namespace zev::plwed {

enum class Command : std::uint16_t {
  About = 1504,
  Save = 10013,
  LeaveWithoutSaving = 10016,
  CheckSentence = 32002,
  ToggleToolbar = 32003,
  ToggleResults = 32004,
  ToggleProblem = 32005,
  ApplyProposal = 32006,
  NextProblem = 32007,
  DismissProblem = 32008,
  AnalyseAgain = 32009,
  AddTerm = 32010,
  GeneralHelp = 32011,
  FirstDocument = 32020,  // 32020 to 32029: document n + 1
  RuleHelp = 32082,
};

inline constexpr int kMostDocumentItems = 10;

}  // namespace zev::plwed
