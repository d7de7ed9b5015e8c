// Writing a block. Every line is first held back: a following line that
// starts with an inline end tag (":EHP1.") is joined to it, so that the end
// tag never starts a line of its own.
#include <cstring>

#include "preparation.h"
#include "revision_tags.h"
#include "synonym_merge.h"
#include "tag_tidy.h"
#include "uim_text.h"
#include "zev/exits/pass_output.h"

namespace zev::uim {
namespace {

// The held line is the tail of the output: it is written at once, and a
// join only takes its trailing whitespace away again. Whatever lies before
// it is final and may go out, so that a long block is not gathered whole.
class HeldLineWriter {
 public:
  explicit HeldLineWriter(exits::PassOutput& output)
      : output_(output), out_(output.pending()), heldStart_(out_->size()) {}
  // Writes `text`; with `endsLine`, without its trailing whitespace but with
  // one line feed when there was one among it.
  void Write(std::string_view text, bool endsLine) {
    output_.FlushIfFull();
    heldStart_ = out_->size();
    AppendPiece(out_, text, endsLine);
  }
  // Lets the next text continue the held line.
  void JoinNext() {
    std::size_t end = out_->size();
    while (end > heldStart_ && IsWhitespace((*out_)[end - 1])) --end;
    out_->resize(end);
  }

  // A piece that does not end its line keeps its trailing blanks: the line
  // goes on in the next piece.
  static void AppendPiece(std::string* out, std::string_view text, bool endsLine) {
    if (endsLine)
      uim::AppendTrimmed(out, text);
    else
      out->append(text);
  }

 private:
  exits::PassOutput& output_;
  std::string* out_;
  std::size_t heldStart_;
};

bool PreformattedTag(std::string_view name) {
  return name.starts_with("LINE") || name.starts_with("FIG") || name.starts_with("XMP");
}

// The block's pieces read again from the input.
class ReadAgain {
 public:
  ReadAgain(exits::LinePieceReader& reader, const Block& block) : reader_(reader), block_(block) {}
  bool Rewind() { return reader_.Seek(block_.start); }
  bool Next(exits::LinePiece* piece) {
    return reader_.position() < block_.end && reader_.Next(piece);
  }

 private:
  exits::LinePieceReader& reader_;
  const Block& block_;
};

// The block's pieces kept while it was scanned.
class FromMemory {
 public:
  FromMemory(const HeldPieces& held, std::size_t count) : held_(held), count_(count) {}
  bool Rewind() {
    next_ = 0;
    return true;
  }
  bool Next(exits::LinePiece* piece) {
    if (next_ == count_) return false;
    *piece = held_[next_++];
    return true;
  }

 private:
  const HeldPieces& held_;
  std::size_t count_;
  std::size_t next_ = 0;
};

template <class Pieces>
bool WriteBlockFrom(Pieces& pieces, exits::PassOutput& out, const Block& block,
                    PreparationState& state, const platform::LeadByteTable& lead) {
  exits::LinePiece piece;
  bool lineIsComment = false;

  if (block.commentsInside) {
    if (!pieces.Rewind()) return false;
    while (pieces.Next(&piece)) {
      if (piece.startsLine) lineIsComment = IsCommentLine(piece.text);
      if (!lineIsComment) continue;
      out.FlushIfFull();
      HeldLineWriter::AppendPiece(out.pending(), piece.text, piece.endsLine);
    }
  }
  if (!pieces.Rewind()) return false;

  HeldLineWriter writer(out);
  TagTidier tidier(lead);
  SynonymAccumulator synonyms;
  bool merging = state.synonymState == 2;
  bool lineToSynonyms = false, synonymsWritten = false;
  std::uint64_t lineStart = block.start;
  std::size_t nextInlineEnd = 0;
  TagName lastTagName;
  std::string& line = state.line;

  while (pieces.Next(&piece)) {
    if (piece.startsLine) {
      lineIsComment = IsCommentLine(piece.text);
      lineStart = piece.offset;
    }
    bool wholeLine = piece.startsLine && piece.endsLine;
    if (block.commentsInside && lineIsComment) continue;
    std::string_view text = piece.text;
    if (state.dropBlankLines && wholeLine && IsWhitespaceOnly(text)) continue;
    // Only a colon starts a tag: a line without one, outside a tag, is
    // written as it stands.
    bool colon = std::memchr(text.data(), ':', text.size()) != nullptr;
    if (!lineIsComment && (colon || tidier.inTag())) {
      line.assign(text);
      if (state.helpMode && colon && RemoveRevisionTags(&line, lead) && wholeLine &&
          IsWhitespaceOnly(line))
        continue;
      // Comments are not compiled: they neither change nor open a tag for
      // the lines after them.
      tidier.Apply(&line, piece.startsLine);
      text = line;
    }

    if (piece.startsLine) {
      while (nextInlineEnd < block.inlineEndCount &&
             block.inlineEndTags[nextInlineEnd] < piece.offset)
        ++nextInlineEnd;
      if (nextInlineEnd < block.inlineEndCount &&
          block.inlineEndTags[nextInlineEnd] == piece.offset) {
        ++nextInlineEnd;
        writer.JoinNext();
      }
    }

    bool tagLine = piece.startsLine && IsTagLine(text);
    if (tagLine) {
      lastTagName = TagLineName(text);
      if (lastTagName.starts_with("IMPORT")) {
        std::size_t at = text.find("QHENGCMD");
        if (at != std::string_view::npos) {
          if (text.data() != line.data()) line.assign(text);
          line[at + 2] = 'L';
          text = line;
        }
      }
    }

    if (merging) {
      if (piece.startsLine) lineToSynonyms = tagLine && !synonymsWritten;
      if (lineToSynonyms) {
        if (piece.startsLine)
          synonyms.AddTagLine(text);
        else
          synonyms.AddContinuation(text);
        if (piece.endsLine) {
          synonyms.EndLine();
          if (lineStart >= state.lastMergedLine) {
            writer.Write(synonyms.line(), false);
            synonymsWritten = true;
          }
        }
        continue;
      }
    }

    writer.Write(text, piece.endsLine);
  }
  if (merging && !synonymsWritten && !synonyms.empty()) writer.Write(synonyms.line(), false);

  state.dropBlankLines = !PreformattedTag(lastTagName);
  return true;
}

}  // namespace

void HeldPieces::Add(const exits::LinePiece& piece) {
  if (spilled_) return;
  // The bookkeeping counts too: a block of a million blank lines is mostly that.
  if (bytes_.size() + piece.text.size() + (entries_.size() + 1) * sizeof(Entry) > limit_) {
    Clear();
    spilled_ = true;
    return;
  }
  entries_.push_back(
      {bytes_.size(), piece.text.size(), piece.offset, piece.startsLine, piece.endsLine});
  bytes_.append(piece.text);
}

exits::LinePiece HeldPieces::operator[](std::size_t i) const {
  const Entry& e = entries_[i];
  exits::LinePiece piece;
  piece.text = std::string_view(bytes_.data() + e.begin, e.size);
  piece.offset = e.offset;
  piece.startsLine = e.startsLine;
  piece.endsLine = e.endsLine;
  return piece;
}

void HeldPieces::DropFront(std::size_t count) {
  if (count >= entries_.size()) {
    Clear();
    return;
  }
  std::size_t cut = entries_[count].begin;
  bytes_.erase(0, cut);
  entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(count));
  for (Entry& e : entries_) e.begin -= cut;
}

void HeldPieces::Clear() {
  bytes_.clear();
  entries_.clear();
  spilled_ = false;
}

bool WriteBlock(exits::LinePieceReader& reader, exits::PassOutput& out, const Block& block,
                PreparationState& state, const platform::LeadByteTable& lead) {
  ReadAgain pieces(reader, block);
  return WriteBlockFrom(pieces, out, block, state, lead) && !reader.failed();
}

void WriteBlock(const HeldPieces& held, std::size_t count, exits::PassOutput& out,
                const Block& block, PreparationState& state, const platform::LeadByteTable& lead) {
  FromMemory pieces(held, count);
  (void)WriteBlockFrom(pieces, out, block, state, lead);
}

}  // namespace zev::uim
