#include "line_wrapper.h"

#include "display_text.h"

namespace zev::uimsim {

std::vector<WrappedLine> WrapText(std::string_view input, const WrapFrame& frame,
                                  const platform::LeadByteTable& lead) {
  std::string text = RemovePhraseTags(input);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  std::vector<WrappedLine> lines;
  std::size_t pos = 0;
  bool inRun = false;      // a double-byte run goes on from the line before
  bool cutBefore = false;  // a line-oriented text was cut already
  while (pos < text.size()) {
    const bool first = lines.empty();
    if (!first && !frame.lineOriented) {
      while (pos < text.size() && text[pos] == ' ') ++pos;
      if (pos >= text.size()) break;
    }
    int column = frame.firstColumn + (first ? 0 : frame.continuationOffset);
    if (column < 0) column = 0;
    const long room = std::max<long>(1, static_cast<long>(frame.lastColumn) - column + 1);
    std::string piece;
    bool run = inRun;
    if (run) piece.push_back(kShiftOut);
    long breakLength = -1;     // piece length at the last blank outside a run
    std::size_t breakPos = 0;  // text position of that blank
    while (pos < text.size()) {
      char c = text[pos];
      bool pair = lead(static_cast<unsigned char>(c)) && pos + 1 < text.size();
      long length = pair ? 2 : 1;
      // In a run one column stays free for the shift-in that closes the line.
      long need = length + ((run || c == kShiftOut) && c != kShiftIn ? 1 : 0);
      if (c == kShiftOut) need += 2;
      if (static_cast<long>(piece.size()) + need > room) break;
      if (c == ' ' && !run) {
        breakLength = static_cast<long>(piece.size());
        breakPos = pos;
      }
      if (c == kShiftOut) run = true;
      if (c == kShiftIn) run = false;
      piece.append(text, pos, static_cast<std::size_t>(length));
      pos += static_cast<std::size_t>(length);
    }
    bool cut = false;
    if (pos < text.size()) {
      if (frame.lineOriented) {
        cut = true;
      } else if (text[pos] != ' ' && breakLength >= 0 && breakLength > (inRun ? 1 : 0)) {
        piece.resize(static_cast<std::size_t>(breakLength));
        pos = breakPos;
        run = false;
      }
    }
    if (piece.empty() ||
        (inRun && piece.size() == 1 && pos < text.size() && piece[0] == kShiftOut)) {
      // Nothing fitted: take one character so that the text moves on.
      piece.clear();
      char c = text[pos];
      std::size_t length = lead(static_cast<unsigned char>(c)) && pos + 1 < text.size() ? 2 : 1;
      if (c == kShiftOut) run = true;
      if (c == kShiftIn) run = false;
      piece.append(text, pos, length);
      pos += length;
    }
    inRun = run && pos < text.size() && text[pos] != kShiftIn;
    if (run && pos < text.size()) {
      if (text[pos] == kShiftIn) {
        ++pos;  // the run ends here anyway
      }
      piece.push_back(kShiftIn);
    }
    if (!frame.lineOriented)
      while (!piece.empty() && piece.back() == ' ') piece.pop_back();
    WrappedLine line;
    line.column = column;
    line.text.assign(static_cast<std::size_t>(column), ' ');
    line.text += piece;
    line.cut = cut || cutBefore;
    cutBefore = line.cut;
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace zev::uimsim
