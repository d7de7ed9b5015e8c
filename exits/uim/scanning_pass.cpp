// The scanning pass finds where each block ends: at a tag line that is not an
// inline tag (or a second synonym list of the same name), or at an ".IM"
// line. Comment lines behind a block's last content line belong to the next
// block, so that a comment stays with the tag it describes.
#include <optional>

#include "preparation.h"
#include "synonym_merge.h"
#include "uim_text.h"
#include "zev/exits/file_pass.h"
#include "zev/exits/pass_output.h"
#include "zev/exits/progress.h"

namespace zev::uim {
namespace {

// Whether `name` begins with one of `prefixes`; compared byte by byte, as
// it is asked for every tag line.
template <std::size_t N>
bool BeginsWithOneOf(std::string_view name, const std::string_view (&prefixes)[N]) {
  for (std::string_view prefix : prefixes) {
    if (name.size() < prefix.size() || name[0] != prefix[0]) continue;
    std::size_t i = 1;
    while (i < prefix.size() && name[i] == prefix[i]) ++i;
    if (i == prefix.size()) return true;
  }
  return false;
}

bool IsInlineTag(std::string_view name) {
  static constexpr std::string_view kInline[] = {"HP",  "PK",  "PV",   "CIT",  "EHP",  "EPK",
                                                 "EPV", "REV", "ECIT", "EREV", "LINK", "ELINK"};
  return BeginsWithOneOf(name, kInline);
}

bool IsInlineEndTag(std::string_view name) {
  static constexpr std::string_view kEnds[] = {"EHP", "EPK", "EPV", "ECIT", "ELINK"};
  return BeginsWithOneOf(name, kEnds);
}

}  // namespace

bool PrepareSource(std::FILE* in, std::FILE* out, ZEVHWND progressWindow, std::size_t heldLimit) {
  exits::ProgressReporter progress(progressWindow, in);
  progress.Begin();
  const platform::LeadByteTable& lead = platform::AnsiLeadBytes();
  exits::LinePieceReader reader(in, exits::kLineBufferSize, lead);
  PreparationState state;
  Block block;
  // The block's pieces as they are read. Those behind its last content line
  // (trailing comment lines) open the next block.
  HeldPieces held(heldLimit);
  std::size_t heldInBlock = 0;
  bool started = false, previousWasComment = false, lineIsComment = false;
  bool ok = true;

  exits::PassOutput output(out);
  exits::LinePiece piece;
  while (ok) {
    if (!reader.Next(&piece)) {
      if (reader.failed()) ok = false;
      block.end = reader.position();
      if (held.spilled())
        ok = WriteBlock(reader, output, block, state, lead) && ok;
      else
        WriteBlock(held, held.size(), output, block, state, lead);
      break;
    }
    held.Add(piece);
    if (piece.startsLine) lineIsComment = IsCommentLine(piece.text);
    if (!started) {
      if (lineIsComment) continue;
      // The line that ended the previous block: examined already.
      started = true;
      block.end = piece.end();
      heldInBlock = held.size();
      continue;
    }

    bool endsBlock = false;
    std::optional<std::string> endingSynonym;
    if (piece.startsLine) {
      std::string_view text = piece.text;
      if (text.size() >= 4 && text[0] == '.' && Upper(text[1]) == 'I' && Upper(text[2]) == 'M' &&
          text[3] == ' ')
        endsBlock = true;
      if (IsTagLine(text)) {
        TagName name = TagLineName(text);
        std::optional<std::string> synonym;
        if (name.starts_with("ISCHSYN")) synonym = SynonymName(text);
        if (synonym && state.synonymState != 0 && *synonym == state.synonymName) {
          state.synonymState = 2;
          state.lastMergedLine = piece.offset;
        } else if (!IsInlineTag(name)) {
          if (name.starts_with("PANEL")) state.helpMode = false;
          if (name.starts_with("HELP") || name.starts_with("INFO")) state.helpMode = true;
          endsBlock = true;
          endingSynonym = std::move(synonym);
        } else if (IsInlineEndTag(name) && block.inlineEndCount < kMaxInlineEndTags) {
          block.inlineEndTags[block.inlineEndCount++] = piece.offset;
        }
      }
    }

    if (!endsBlock) {
      if (previousWasComment) block.commentsInside = true;
      if (!lineIsComment) {
        block.end = piece.end();
        heldInBlock = held.size();
        previousWasComment = false;
      } else {
        previousWasComment = true;
      }
      continue;
    }

    progress.ReportDone(piece.offset);
    std::uint64_t next = block.end;
    bool spilled = held.spilled();
    if (spilled) {
      ok = WriteBlock(reader, output, block, state, lead);
    } else {
      WriteBlock(held, heldInBlock, output, block, state, lead);
      held.DropFront(heldInBlock);
    }
    output.FlushIfFull();
    // A full disk ends the pass: nothing after it could be written.
    ok = ok && !output.failed();
    state.synonymState = 0;
    if (endingSynonym) {
      state.synonymState = 1;
      state.synonymName = *endingSynonym;
    }
    block = Block{};
    block.start = next;
    previousWasComment = false;
    if (spilled) {
      // The trailing comment lines and this line are read again to open the
      // next block.
      held.Clear();
      started = false;
      block.end = next;
      ok = ok && reader.Seek(next);
    } else {
      block.end = piece.end();
      heldInBlock = held.size();
    }
  }
  output.Flush();
  progress.End();
  ok = ok && !output.failed();
  return ok;
}

platform::FileResult PrepareSourceFile(const std::string& inputPath, const std::string& outputPath,
                                       ZEVHWND progressWindow) {
  return exits::RunFilePass(inputPath, outputPath, [&](std::FILE* in, std::FILE* out) {
    return PrepareSource(in, out, progressWindow);
  });
}

}  // namespace zev::uim
