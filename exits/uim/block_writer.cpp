// Writing a block. Every line is first held back: a following line that
// starts with an inline end tag (":EHP1.") is joined to it, so that the end
// tag never starts a line of its own.
#include <cstring>

#include "preparation.h"
#include "revision_tags.h"
#include "synonym_merge.h"
#include "tag_tidy.h"
#include "uim_text.h"

namespace zev::uim {
namespace {

class HeldLineWriter {
 public:
  explicit HeldLineWriter(std::string* out) : out_(out) {}
  ~HeldLineWriter() { Flush(); }
  // Takes the text over; `text` is left empty (with the room of the line
  // written before, so that lines reuse their buffers).
  void Write(std::string* text) {
    Flush();
    held_.swap(*text);
  }
  // Lets the next text continue the held line.
  void JoinNext() {
    std::size_t end = held_.size();
    while (end > 0 && IsWhitespace(held_[end - 1])) --end;
    held_.resize(end);
  }
  void Flush() {
    out_->append(held_);
    held_.clear();
  }

 private:
  std::string* out_;
  std::string held_;
};

void WriteTrimmed(std::string* out, std::string line, bool endsLine) {
  if (endsLine) TrimLineEnd(&line);
  out->append(line);
}

bool PreformattedTag(std::string_view name) {
  return name.starts_with("LINE") || name.starts_with("FIG") || name.starts_with("XMP");
}

}  // namespace

bool WriteBlock(exits::LinePieceReader& reader, std::string* out, const Block& block,
                PreparationState& state, const platform::LeadByteTable& lead) {
  exits::LinePiece piece;
  bool lineIsComment = false;

  if (block.commentsInside) {
    if (!reader.Seek(block.start)) return false;
    while (reader.position() < block.end && reader.Next(&piece)) {
      if (piece.startsLine) lineIsComment = IsCommentLine(piece.text);
      if (lineIsComment) WriteTrimmed(out, std::string(piece.text), piece.endsLine);
    }
  }
  if (!reader.Seek(block.start)) return false;

  HeldLineWriter writer(out);
  TagTidier tidier(lead);
  SynonymAccumulator synonyms;
  bool merging = state.synonymState == 2;
  bool lineToSynonyms = false, synonymsWritten = false;
  std::uint64_t lineStart = block.start;
  std::size_t nextInlineEnd = 0;
  TagName lastTagName;
  std::string line;

  while (reader.position() < block.end && reader.Next(&piece)) {
    if (piece.startsLine) {
      lineIsComment = IsCommentLine(piece.text);
      lineStart = piece.offset;
    }
    bool wholeLine = piece.startsLine && piece.endsLine;
    if (block.commentsInside && lineIsComment) continue;
    line.assign(piece.text);
    if (state.dropBlankLines && wholeLine && IsWhitespaceOnly(line)) continue;
    if (state.helpMode && !lineIsComment && RemoveRevisionTags(&line, lead) && wholeLine &&
        IsWhitespaceOnly(line))
      continue;
    // Comments are not compiled: they neither change nor open a tag for the
    // lines after them.
    if (!lineIsComment) tidier.Apply(&line, piece.startsLine);

    if (piece.startsLine) {
      while (nextInlineEnd < block.inlineEndTags.size() &&
             block.inlineEndTags[nextInlineEnd] < piece.offset)
        ++nextInlineEnd;
      if (nextInlineEnd < block.inlineEndTags.size() &&
          block.inlineEndTags[nextInlineEnd] == piece.offset) {
        ++nextInlineEnd;
        writer.JoinNext();
      }
    }

    bool tagLine = piece.startsLine && IsTagLine(line);
    if (tagLine) {
      lastTagName = TagLineName(line);
      if (lastTagName.starts_with("IMPORT")) {
        std::size_t at = line.find("QHENGCMD");
        if (at != std::string::npos) line[at + 2] = 'L';
      }
    }

    if (merging) {
      if (piece.startsLine) lineToSynonyms = tagLine && !synonymsWritten;
      if (lineToSynonyms) {
        if (piece.startsLine)
          synonyms.AddTagLine(line);
        else
          synonyms.AddContinuation(line);
        if (piece.endsLine) {
          synonyms.EndLine();
          if (lineStart >= state.lastMergedLine) {
            std::string merged = synonyms.line();
            writer.Write(&merged);
            synonymsWritten = true;
          }
        }
        continue;
      }
    }

    if (piece.endsLine) TrimLineEnd(&line);
    writer.Write(&line);
  }
  if (merging && !synonymsWritten && !synonyms.empty()) {
    std::string merged = synonyms.line();
    writer.Write(&merged);
  }
  writer.Flush();

  state.dropBlankLines = !PreformattedTag(lastTagName);
  return !reader.failed();
}

}  // namespace zev::uim
