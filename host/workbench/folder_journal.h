// The journal of a folder change, shared by the change itself and by the
// repair that rolls back a change a crash cut short.
//
// "<folder>/.zev/journal" is a text file: a header line "zev journal 1",
// TAB, what the change is; then one line per file the change touches:
// target, TAB, where the old file was set aside (empty: there was none to
// keep), TAB, the staged file that was to take its place (empty for a
// removal), TAB, "1" when a file stood at the target before the change, else
// "0". Paths are relative to the folder, with TAB, line ends and backslashes
// escaped as in the tab-separated lists. Each target is named once: its
// first line records its state before the change. The journal is rewritten
// whole (written beside, flushed, renamed) for every new line, so it is
// never read half written.
//
// Rolling back one line: when the set-aside file is there it goes back to
// the target; else, when no file stood there before, the target is removed;
// else the change never reached the target. Done twice, the same holds, so
// a repair that is itself cut short is simply done again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zev::workbench::journal {

struct Entry {
  std::string target;  // relative to the folder
  std::string aside;
  std::string staged;
  bool existed = false;
};

std::string Format(const std::string& description, const std::vector<Entry>& entries);
// False with the reason when the text is no journal.
bool Parse(const std::string& text, std::string* description, std::vector<Entry>* entries,
           std::string* error);

// Writes the journal of the folder in one step.
bool Save(const std::string& folder, const std::string& description,
          const std::vector<Entry>& entries, std::string* error);

// Undoes the entries, last first, flushes what moved and removes the
// journal. False with the reason when a file could not be put back; the
// journal then stays.
bool RollBack(const std::string& folder, const std::vector<Entry>& entries, std::string* error);

// Removes what unfinished changes left: everything in the work directory and
// the files written beside a target under a temporary name. Counts them.
void Sweep(const std::string& folder, std::uint64_t* files, std::uint64_t* bytes);

}  // namespace zev::workbench::journal
