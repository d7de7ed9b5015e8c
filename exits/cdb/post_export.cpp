#include "post_export.h"

#include <cstring>
#include <string_view>

#include "cdb_tags.h"
#include "hex_codec.h"
#include "zev/exits/error_box.h"
#include "zev/exits/file_pass.h"
#include "zev/exits/produced_file.h"
#include "zev/platform/code_page.h"
#include "zev/platform/file_ops.h"

namespace zev::cdb {
namespace {

// More characters than this after "<" and it is not a tag.
constexpr std::size_t kLongestTag = 10;

enum class Tag { kNone, kHex, kText, kLength, kTail };

Tag TagNamed(std::string_view candidate) {
  if (candidate == TagOf(kHexKind)) return Tag::kHex;
  if (candidate == kTextTagOnDisk) return Tag::kText;
  if (candidate == TagOf(kLengthKind)) return Tag::kLength;
  if (candidate == TagOf(kTailKind)) return Tag::kTail;
  return Tag::kNone;
}

// The state machine of the conversion back. Hex runs are decoded as they
// come; only a text and its tail wait in memory until the text ends, when
// the value's length byte, already written, is rewritten.
class Converter {
 public:
  explicit Converter(std::FILE* out) : out_(out), run_(&out_) {}

  // False once the conversion has been refused.
  bool Feed(char c) {
    if (!pending_.empty()) {
      if (c == '<') {
        FlushPending();
        pending_ = "<";
        return true;
      }
      pending_ += c;
      if (c == '>') {
        Tag tag = TagNamed(pending_);
        if (tag == Tag::kNone) {
          FlushPending();
          return true;
        }
        pending_.clear();
        return Act(tag);
      }
      if (pending_.size() > kLongestTag + 1) FlushPending();
      return true;
    }
    if (c == '<')
      pending_ = "<";
    else
      Content(c);
    return true;
  }

  void Finish() {
    FlushPending();
    EndRun();
  }

  bool ok() const { return out_.ok(); }
  ExportOutcome& outcome() { return outcome_; }

 private:
  enum class State { kNone, kHex, kLength, kText };

  void Content(char c) {
    if (state_ != State::kText)
      run_.Put(c);
    else if (inTail_)
      tail_ += c;
    else
      text_ += c;
  }

  void FlushPending() {
    std::string chars;
    chars.swap(pending_);
    for (char c : chars) Content(c);
  }

  // What was read as a text and its tail turns out to be hex after all.
  void TextIsHex() {
    run_.Put(text_);
    run_.Put(tail_);
    text_.clear();
    tail_.clear();
    inTail_ = false;
  }

  // Everything since the last run began, a waiting text included, is hex.
  void EndRun() {
    if (state_ == State::kText) TextIsHex();
    run_.End();
  }

  bool Act(Tag tag) {
    switch (tag) {
      case Tag::kLength:
        EndRun();
        state_ = State::kLength;
        return true;
      case Tag::kText:
        // A text begun again: what was read as text so far is hex after all.
        if (state_ == State::kText) TextIsHex();
        inTail_ = false;
        state_ = State::kText;
        return true;
      case Tag::kTail:
        if (state_ == State::kText) {
          text_ += tail_;
          tail_.clear();
          inTail_ = true;
        }
        return true;
      case Tag::kHex:
        if (state_ == State::kLength) return true;
        if (state_ == State::kText) return EndText();
        EndRun();
        state_ = State::kHex;
        return true;
      case Tag::kNone:
        break;
    }
    return true;
  }

  bool EndText() {
    std::size_t length = text_.size() + tail_.size() / 2;
    if (length > kLongestValue) {
      outcome_.result = ExportOutcome::kRefused;
      outcome_.text = text_;
      outcome_.valueLength = length;
      return false;
    }
    // The length byte opens the run that led up to the text; a text with no
    // byte before it has no length byte to rewrite.
    if (run_.chars() >= 2) out_.Patch(run_.firstByteAt(), static_cast<unsigned char>(length));
    run_.End();
    out_.Write(text_);
    run_.Put(tail_);
    run_.End();
    text_.clear();
    tail_.clear();
    inTail_ = false;
    state_ = State::kHex;
    return true;
  }

  CountingOutput out_;
  HexDecoder run_;
  State state_ = State::kNone;
  std::string pending_;
  std::string text_;
  std::string tail_;
  bool inTail_ = false;
  ExportOutcome outcome_;
};

// The start of a text for a message, not cut inside a double-byte character.
std::string Excerpt(const std::string& text) {
  constexpr std::size_t kShown = 60;
  if (text.size() <= kShown) return text;
  std::size_t end = 0;
  while (end < text.size()) {
    std::size_t next =
        end + static_cast<std::size_t>(platform::CharLength(text.data(), end, text.size()));
    if (next > kShown) break;
    end = next;
  }
  return text.substr(0, end) + "...";
}

void ExplainRefusal(const ExportOutcome& outcome, const char* textPath) {
  std::size_t tail = outcome.valueLength - outcome.text.size();
  char numbers[160];
  if (tail > 0) {
    std::snprintf(numbers, sizeof numbers,
                  " is %zu bytes long and is followed by %zu bytes of its value",
                  outcome.text.size(), tail);
  } else {
    std::snprintf(numbers, sizeof numbers, " is %zu bytes long", outcome.text.size());
  }
  std::snprintf(numbers + std::strlen(numbers), sizeof numbers - std::strlen(numbers),
                "; a CDB value holds at most %zu bytes.", kLongestValue);
  exits::ShowErrorBox("CDB Export", "The translation \"" + Excerpt(outcome.text) + "\"" + numbers +
                                        "\nShorten the translation and export again. \"" +
                                        std::string(textPath) + "\" was not converted.");
}

}  // namespace

ExportOutcome PostExportStream(std::FILE* in, std::FILE* out) {
  Converter converter(out);
  int c;
  // A full disk ends the pass: nothing after it could be written.
  while (!std::ferror(out) && (c = std::getc(in)) != EOF) {
    if (!converter.Feed(static_cast<char>(c))) return converter.outcome();
  }
  converter.Finish();
  ExportOutcome outcome = converter.outcome();
  if (std::ferror(in) || !converter.ok()) outcome.result = ExportOutcome::kFailed;
  return outcome;
}

ExportOutcome PostExportFile(const std::string& textPath, const std::string& workPath) {
  exits::WorkFile work{workPath};
  ExportOutcome outcome;
  platform::FileResult status =
      exits::RunFilePass(textPath, workPath, [&](std::FILE* in, std::FILE* out) {
        outcome = PostExportStream(in, out);
        return outcome.result == ExportOutcome::kDone;
      });
  if (outcome.result == ExportOutcome::kRefused) {
    ExplainRefusal(outcome, textPath.c_str());
    return outcome;
  }
  if (status && !platform::ReplaceFile(work.path(), textPath, &outcome.cause)) {
    outcome.result = ExportOutcome::kFailed;
    return outcome;
  }
  if (!status) {
    outcome.result = ExportOutcome::kFailed;
    outcome.cause = status;
    return outcome;
  }
  work.Keep();
  return outcome;
}

}  // namespace zev::cdb
