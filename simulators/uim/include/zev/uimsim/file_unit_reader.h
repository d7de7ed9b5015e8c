// The unit reader over a panel-group source file.
#pragma once

#include <cstdio>

#include "zev/exits/line_reader.h"
#include "zev/uimsim/unit_reader.h"

namespace zev::uimsim {

// The lines of a file, numbered from 1.
class FileLines : public LineSource {
 public:
  explicit FileLines(std::FILE* file) : lines_(file) {}
  bool Next(std::string* line, std::uint32_t* number) override;
  std::int64_t Tell() const override { return lines_.Tell(); }
  bool Seek(std::int64_t position, std::uint32_t numberBefore) override;

 private:
  exits::LineReader lines_;
  std::uint32_t count_ = 0;
};

namespace detail {
struct FileLinesHolder {
  explicit FileLinesHolder(std::FILE* file) : fileLines(file) {}
  FileLines fileLines;
};
}  // namespace detail

class FileUnitReader : private detail::FileLinesHolder, public UnitReader {
 public:
  // Reads `file` (not owned) from its start; double-byte characters are
  // recognised with `lead`.
  FileUnitReader(std::FILE* file, Options options,
                 const platform::LeadByteTable& lead = platform::AnsiLeadBytes())
      : FileLinesHolder(file), UnitReader(fileLines, options, lead) {}
};

}  // namespace zev::uimsim
