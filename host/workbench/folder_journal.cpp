#include "folder_journal.h"

#include <set>

#include "zev/host/folder_layout.h"
#include "zev/platform/directory.h"
#include "zev/platform/durable_file.h"
#include "zev/platform/file_ops.h"
#include "zev/platform/temp_file.h"
#include "zev/workbench/folder_lock.h"
#include "zev/workbench/tsv.h"

namespace zev::workbench::journal {
namespace {

constexpr std::string_view kHeader = "zev journal 1";

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
    fields.push_back(line.substr(from, tab - from));
  fields.push_back(line.substr(from));
  return fields;
}

std::string Absolute(const std::string& folder, const std::string& relative) {
  return folder + "/" + relative;
}

// Relative paths of a journal never leave the folder.
bool IsInside(const std::string& relative) {
  if (relative.empty() || relative[0] == '/') return false;
  std::size_t from = 0;
  while (from <= relative.size()) {
    std::size_t slash = relative.find('/', from);
    std::string part = relative.substr(from, slash - from);
    if (part == ".." || part.empty()) return false;
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  return true;
}

std::uint64_t SweepDirectory(const std::string& directory, bool everything, std::uint64_t* bytes) {
  std::uint64_t files = 0;
  for (const platform::DirEntry& e : platform::ListDirectory(directory)) {
    std::string path = directory + "/" + e.name;
    if (e.isDirectory) {
      if (!everything) continue;
      files += SweepDirectory(path, true, bytes);
      platform::RemoveTree(path);
      continue;
    }
    if (!everything && e.name.rfind(platform::kSiblingTempPrefix, 0) != 0) continue;
    if (platform::RemoveFile(path)) {
      ++files;
      *bytes += e.size;
    }
  }
  return files;
}

}  // namespace

std::string Format(const std::string& description, const std::vector<Entry>& entries) {
  std::string text = std::string(kHeader) + "\t" + EscapeTsvField(description) + "\n";
  for (const Entry& e : entries) {
    text += EscapeTsvField(e.target) + "\t" + EscapeTsvField(e.aside) + "\t" +
            EscapeTsvField(e.staged) + "\t" + (e.existed ? "1" : "0") + "\n";
  }
  return text;
}

bool Parse(const std::string& text, std::string* description, std::vector<Entry>* entries,
           std::string* error) {
  entries->clear();
  std::size_t pos = 0;
  std::size_t lineNumber = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) {
      *error = "line " + std::to_string(lineNumber + 1) + " is not complete";
      return false;
    }
    std::vector<std::string> fields = SplitTabs(text.substr(pos, end - pos));
    pos = end + 1;
    if (++lineNumber == 1) {
      if (fields.size() != 2 || fields[0] != kHeader || !UnescapeTsvField(fields[1], description)) {
        *error = "it does not start with \"" + std::string(kHeader) + "\"";
        return false;
      }
      continue;
    }
    Entry e;
    if (fields.size() != 4 || !UnescapeTsvField(fields[0], &e.target) ||
        !UnescapeTsvField(fields[1], &e.aside) || !UnescapeTsvField(fields[2], &e.staged) ||
        (fields[3] != "0" && fields[3] != "1") || !IsInside(e.target) ||
        (!e.aside.empty() && !IsInside(e.aside)) || (!e.staged.empty() && !IsInside(e.staged))) {
      *error = "line " + std::to_string(lineNumber) + " is no entry of a journal";
      return false;
    }
    e.existed = fields[3] == "1";
    entries->push_back(std::move(e));
  }
  if (lineNumber == 0) {
    *error = "it is empty";
    return false;
  }
  return true;
}

bool Save(const std::string& folder, const std::string& description,
          const std::vector<Entry>& entries, std::string* error) {
  std::string journal = FolderJournalPath(folder);
  std::string next = FolderWorkDirectory(folder) + "/journal.new";
  platform::FileResult r = platform::WriteFileDurably(next, Format(description, entries));
  if (r) r = platform::RenamePath(next, journal);
  if (r) r = platform::SyncPath(FolderControlDirectory(folder));
  if (!r) {
    *error = r.message();
    return false;
  }
  return true;
}

bool RollBack(const std::string& folder, const std::vector<Entry>& entries, std::string* error) {
  std::set<std::string> touched;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    std::string target = Absolute(folder, it->target);
    platform::FileResult r;
    if (!it->aside.empty() && platform::FileExists(Absolute(folder, it->aside)))
      r = platform::RenamePath(Absolute(folder, it->aside), target);
    else if (!it->existed)
      r = platform::RemovePath(target);
    if (r && !it->staged.empty()) r = platform::RemovePath(Absolute(folder, it->staged));
    if (!r) {
      *error = "cannot put " + target + " back: " + r.message();
      return false;
    }
    touched.insert(platform::DirectoryOf(target));
  }
  for (const std::string& directory : touched) {
    if (!platform::DirectoryExists(directory)) continue;
    if (platform::FileResult r = platform::SyncPath(directory); !r) {
      *error = r.message();
      return false;
    }
  }
  platform::FileResult r = platform::RemovePath(FolderJournalPath(folder));
  if (r) r = platform::SyncPath(FolderControlDirectory(folder));
  if (!r) {
    *error = r.message();
    return false;
  }
  return true;
}

void Sweep(const std::string& folder, std::uint64_t* files, std::uint64_t* bytes) {
  *files += SweepDirectory(FolderWorkDirectory(folder), true, bytes);
  for (const char* directory : host::kFolderDirectories)
    *files += SweepDirectory(folder + "/" + directory, false, bytes);
  *files += SweepDirectory(folder + "/SOURCE.EXP", false, bytes);
}

}  // namespace zev::workbench::journal
