// Source preparation: the UIM source rewritten block by block into the form
// that the host's UIM markup table segments well.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "zev/exits/line_pieces.h"
#include "zev/exits/pass_output.h"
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
  std::string line;  // the line being rewritten, reused by every block
};

inline constexpr std::size_t kMaxInlineEndTags = 9;

// A run of whole lines written in one go.
struct Block {
  std::uint64_t start = 0;
  std::uint64_t end = 0;  // just behind its last content line (the input's end for the last block)
  bool commentsInside = false;
  // Lines that start with an inline end tag.
  std::array<std::uint64_t, kMaxInlineEndTags> inlineEndTags{};
  std::size_t inlineEndCount = 0;
};

// The pieces read while a block is scanned, kept so that the block is
// written without reading it again. A block that outgrows `limit` bytes of
// memory is no longer kept (spilled): it is read again from the input instead.
class HeldPieces {
 public:
  explicit HeldPieces(std::size_t limit) : limit_(limit) {}
  void Add(const exits::LinePiece& piece);
  bool spilled() const { return spilled_; }
  std::size_t size() const { return entries_.size(); }
  exits::LinePiece operator[](std::size_t i) const;
  // Drops the first `count` pieces (written); the rest move to the front.
  void DropFront(std::size_t count);
  void Clear();

 private:
  struct Entry {
    std::size_t begin = 0;
    std::size_t size = 0;
    std::uint64_t offset = 0;
    bool startsLine = true;
    bool endsLine = true;
  };
  std::size_t limit_;
  bool spilled_ = false;
  std::string bytes_;
  std::vector<Entry> entries_;
};

// Writes one block: comment lines moved in front of it, blank lines and
// revision tags dropped, tags tidied, inline end tags joined to the line
// before, synonym lists merged. Updates the blank-line rule for the next
// block. Writes to `out`, whose text may go out before the block ends. This
// form reads the block again from `reader` (false on a read error); the other
// takes the first `count` held pieces.
bool WriteBlock(exits::LinePieceReader& reader, exits::PassOutput& out, const Block& block,
                PreparationState& state, const platform::LeadByteTable& lead);
void WriteBlock(const HeldPieces& held, std::size_t count, exits::PassOutput& out,
                const Block& block, PreparationState& state, const platform::LeadByteTable& lead);

// Blocks up to this size are written from memory.
inline constexpr std::size_t kHeldBlockLimit = 1 << 20;

// The whole preparation from `in` to `out`, with progress to `progressWindow`.
// False when the input could not be read or the output not written.
// `heldLimit` is the size up to which a block is kept in memory.
bool PrepareSource(std::FILE* in, std::FILE* out, ZEVHWND progressWindow,
                   std::size_t heldLimit = kHeldBlockLimit);

// The same between two files; the outcome with the cause of a failure.
platform::FileResult PrepareSourceFile(const std::string& inputPath, const std::string& outputPath,
                                       ZEVHWND progressWindow);

}  // namespace zev::uim
