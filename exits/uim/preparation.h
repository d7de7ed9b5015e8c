// Source preparation: the UIM source rewritten block by block into the form
// that the host's UIM markup table segments well.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "zev/exits/line_pieces.h"
#include "zev/platform/checked_file.h"
#include "zev/zev_api.h"

namespace zev::uim {

// State that lives for the whole file.
struct PreparationState {
  bool helpMode = false;
  bool dropBlankLines = true;
  int synonymState = 0;  // 0 none, 1 a name recorded, 2 merging
  std::string synonymName;
  std::uint64_t lastMergedLine = 0;
};

inline constexpr std::size_t kMaxInlineEndTags = 9;

// A run of whole lines written in one go.
struct Block {
  std::uint64_t start = 0;
  std::uint64_t end = 0;  // just behind its last content line (the input's end for the last block)
  bool commentsInside = false;
  std::vector<std::uint64_t> inlineEndTags;  // lines that start with an inline end tag
};

// Writes one block: comment lines moved in front of it, blank lines and
// revision tags dropped, tags tidied, inline end tags joined to the line
// before, synonym lists merged. Updates the blank-line rule for the next
// block. Appends to `out`; false on a read error.
bool WriteBlock(exits::LinePieceReader& reader, std::string* out, const Block& block,
                PreparationState& state, const platform::LeadByteTable& lead);

// The whole preparation from `in` to `out`, with progress to `progressWindow`.
// False when the input could not be read or the output not written.
bool PrepareSource(std::FILE* in, std::FILE* out, ZEVHWND progressWindow);

// The same between two files; the outcome with the cause of a failure.
platform::FileResult PrepareSourceFile(const std::string& inputPath, const std::string& outputPath,
                                       ZEVHWND progressWindow);

}  // namespace zev::uim
