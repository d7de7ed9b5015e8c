// Where a conversion stands in the comment layout of the file it converts:
// an unconvertible byte inside a comment becomes a blank, elsewhere a
// question mark.
#pragma once

#include "zev/exits/code_page_conversion.h"

namespace zev::exits::conversion {

class CommentTracker {
 public:
  explicit CommentTracker(int style) : style_(style) {}

  bool active() const { return style_ == kCommentStyleDds || style_ == kCommentStyleUim; }

  // Whether the byte about to be converted lies in a comment. Only a byte
  // that fails to convert asks, and such a byte is neither the "*" nor the
  // "." that opens a comment, so its column alone decides until the line's
  // opening columns are past.
  bool InComment() const {
    if (style_ == kCommentStyleDds) return column_ <= 6 || (column_ > 7 && comment_);
    if (style_ == kCommentStyleUim) return column_ > 2 && comment_;
    return false;
  }

  // Moves past one byte of the line.
  void Advance(unsigned char byte) {
    if (byte == '\n') {
      column_ = 1;
      comment_ = false;
      return;
    }
    if (style_ == kCommentStyleUim) {
      if (column_ == 1) comment_ = byte == '.';  // remembers the "." until column 2
      if (column_ == 2) comment_ = comment_ && byte == '*';
    } else if (column_ == 7) {
      comment_ = byte == '*';
    }
    if (column_ < 8) ++column_;
  }

 private:
  int style_;
  int column_ = 1;  // 1-based; counts no further than 8, the first column that needs no rule
  bool comment_ = false;
};

}  // namespace zev::exits::conversion
