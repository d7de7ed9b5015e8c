/*
 * Cuts a prepared text into numbered segments so that every byte from 0 to the text's size is
 * appended to the output once, in order. The Segmenter tokenizes the whole text first, then walks
 * the tokens. Tags and special lines close the open stretch and open another. Text and entity
 * tokens mark the stretch as holding text and set pending split points at sentence ends and
 * blank-line runs. Close writes each non-empty stretch through the exits' segment markup.
 */
#include "zev/workbench/host_segmenter.h"

#include <cstdint>

#include "zev/exits/segment_markup.h"
#include "zev/platform/code_page.h"
#include "zev/workbench/markup_tokens.h"

namespace zev::workbench {
namespace {

class Segmenter {
 public:
  Segmenter(const MarkupTable& table, std::string_view text) : table_(table), text_(text) {
    scopeText_ = table.looseTextTranslatable;
  }

  // False when `stop` ended the run.
  bool Run(const ProgressFunction& progress, const StopFunction& stop, std::string* segmented) {
    stop_ = &stop;
    // A long text is a while in the tokenizer: it asks for a stop too.
    bool halted = false;
    std::vector<Token> tokens = Tokenize(table_, text_, true, [&] {
      halted = stop && stop();
      return halted;
    });
    if (halted) return false;
    Open(0, scopeText_);
    int reported = -1;
    for (const Token& token : tokens) {
      if (stop && stop()) return false;
      Take(token);
      if (stopped_) return false;
      if (progress && !text_.empty()) {
        // Computed in 64 bits so that end times 100 cannot overflow; a token ending at byte 512 of
        // 2048 reports 25, and the callback fires only when the percent changes.
        int percent = static_cast<int>(static_cast<std::uint64_t>(token.end) * 100 / text_.size());
        if (percent != reported) progress(reported = percent);
      }
    }
    Close(text_.size());
    // EndSegment gets openKind_, the kind of the segment StartSegment last opened.
    exits::EndSegment(&out_, &openKind_);
    if (progress) progress(100);
    *segmented = std::move(out_);
    return true;
  }

 private:
  void Take(const Token& token) {
    switch (token.kind) {
      case TokenKind::Tag:
        // Inline tags stay inside the text: they neither cut the stretch nor count as text.
        if (token.tag->kind == TagKind::Inline) return;
        // An alone tag becomes a not-translatable stretch of its own, and scopeText_ is left
        // unchanged, so the text after it goes on as before.
        if (token.tag->kind == TagKind::Alone) {
          Close(token.begin);
          Open(token.begin, false);
          Close(token.end);
          Open(token.end, scopeText_);
          return;
        }
        Close(token.begin);
        // A break tag makes the following text translatable, and a protect tag makes it not
        // translatable, until the next tag or line changes scopeText_.
        scopeText_ = token.tag->kind == TagKind::Break;
        Open(token.begin, scopeText_);
        return;
      case TokenKind::Line:
        Close(token.begin);
        if (token.line->kind == LineKind::Text) {
          scopeText_ = true;
          Open(token.begin, true);
          return;
        }
        // A protect line falls back to the loose-text rule, while a comment line keeps the scope,
        // so the text around a comment goes on alike.
        if (token.line->kind == LineKind::Protect) scopeText_ = table_.looseTextTranslatable;
        Open(token.begin, false);
        Close(token.end);
        Open(token.end, scopeText_);
        return;
      case TokenKind::Entity:
        SeeText(token.begin);
        return;
      case TokenKind::Text:
        ScanText(token);
        return;
    }
  }

  // Text decides whether the open segment is translatable and where a
  // sentence or paragraph ends inside it.
  void ScanText(const Token& token) {
    std::size_t pos = token.begin;
    std::size_t asked = pos;
    while (pos < token.end) {
      // A long text (plain text is one token) asks for a stop on its way too.
      if (pos - asked >= kStopStride) {
        asked = pos;
        if (*stop_ && (*stop_)()) {
          stopped_ = true;
          return;
        }
      }
      char c = text_[pos];
      if (IsBlank(c)) {
        std::size_t run = pos;
        int newlines = 0;
        while (run < token.end && IsBlank(text_[run])) newlines += text_[run++] == '\n';
        // In "x\n \ny" the run holds two newlines, so the split lands at "y". It is set only after
        // text, so leading blank lines make no empty segment; SeeText applies it later.
        if (candidate_ && hasText_ && table_.blankLinesBreak && newlines >= 2) splitAt_ = run;
        pos = run;
        continue;
      }
      SeeText(pos);
      if (IsSentenceEnd(pos, token.begin)) {
        std::size_t after = pos + 1;
        while (after < token.end && (text_[after] == ')' || text_[after] == '"')) ++after;
        if (after < token.end && IsBlank(text_[after])) {
          std::size_t run = after;
          while (run < token.end && IsBlank(text_[run])) ++run;
          // A lower-case word goes on the sentence ("e.g. this").
          bool lower = run < token.end && text_[run] >= 'a' && text_[run] <= 'z';
          // Splitting at the first non-blank keeps the trailing blanks with the sentence that
          // ends.
          if (candidate_ && !lower) splitAt_ = run;
          pos = run;
          continue;
        }
        pos = after;
        continue;
      }
      // Stepping a whole character of the code page keeps a trail byte from being read as a blank
      // or a sentence end.
      pos += static_cast<std::size_t>(platform::CharLength(text_.data(), pos, text_.size()));
    }
  }

  // A sentence ends at a sentence-end character that follows a word: the
  // leader dots of "Name . . . :" end nothing.
  bool IsSentenceEnd(std::size_t pos, std::size_t tokenBegin) const {
    if (table_.sentenceEnds.find(text_[pos]) == std::string::npos) return false;
    if (pos == tokenBegin) return false;
    char before = text_[pos - 1];
    return !IsBlank(before) && table_.sentenceEnds.find(before) == std::string::npos;
  }

  // Text at `pos`: a pending sentence or paragraph break takes effect first.
  void SeeText(std::size_t pos) {
    // A pending split takes effect only when text follows it; a tag or line met first calls Close,
    // which drops it.
    if (splitAt_ != kNone && splitAt_ <= pos) {
      std::size_t at = splitAt_;
      Close(at);
      Open(at, scopeText_);
    }
    hasText_ = true;
  }

  void Open(std::size_t at, bool candidate) {
    begin_ = at;
    candidate_ = candidate;
    hasText_ = false;
    splitAt_ = kNone;
  }

  void Close(std::size_t at) {
    if (at > begin_) {
      // A translatable stretch that saw no text, only blanks or inline tags, is written as not
      // translatable.
      int kind = candidate_ && hasText_ ? exits::kTranslatable : exits::kNotTranslatable;
      // With joinProtected, a protected stretch after a protected segment is appended without a
      // new StartSegment, so both form one segment.
      bool join = table_.joinProtected && kind == exits::kNotTranslatable &&
                  openKind_ == exits::kNotTranslatable;
      if (!join) exits::StartSegment(&out_, kind, &openKind_, &counter_);
      out_.append(text_.substr(begin_, at - begin_));
    }
    begin_ = at;
    splitAt_ = kNone;
  }

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // A stop is asked once per 65536 bytes of a text token.
  static constexpr std::size_t kStopStride = 1 << 16;

  const MarkupTable& table_;
  std::string_view text_;
  std::string out_;
  int openKind_ = exits::kNoSegment;
  std::uint32_t counter_ = 0;
  bool scopeText_ = true;
  std::size_t begin_ = 0;
  bool candidate_ = false;
  bool hasText_ = false;
  std::size_t splitAt_ = kNone;
  const StopFunction* stop_ = nullptr;
  bool stopped_ = false;
};

}  // namespace

std::string SegmentPreparedText(const MarkupTable& table, std::string_view prepared,
                                const ProgressFunction& progress) {
  std::string segmented;
  // With an empty stop function Run never stops, so its result is ignored here.
  Segmenter(table, prepared).Run(progress, {}, &segmented);
  return segmented;
}

bool SegmentPreparedText(const MarkupTable& table, std::string_view prepared,
                         const ProgressFunction& progress, const StopFunction& stop,
                         std::string* segmented) {
  return Segmenter(table, prepared).Run(progress, stop, segmented);
}

}  // namespace zev::workbench
