#include "export_rewrite.h"

#include "synonym_split.h"
#include "uim_text.h"
#include "zev/exits/line_pieces.h"
#include "zev/exits/pass_output.h"
#include "zev/exits/yuan_sign.h"

namespace zev::uim {
namespace {

// A line that the compiler would read as a control word or a job-control
// line gets a blank in front; comments and imbeds are control lines meant.
void ProtectControlLine(std::string* line) {
  std::string_view text = *line;
  if (text.starts_with(".")) {
    bool comment = text.starts_with(".*");
    bool imbed = text.starts_with(".IM") && text.size() > 3 && IsWhitespace(text[3]);
    if (!comment && !imbed) line->insert(0, 1, ' ');
  } else if (text.starts_with("//")) {
    line->insert(0, 1, ' ');
  }
}

}  // namespace

bool RewriteForExport(std::FILE* in, std::FILE* out) {
  const platform::LeadByteTable& lead = platform::AnsiLeadBytes();
  exits::LinePieceReader reader(in);
  exits::PassOutput output(out);
  SynonymSplitter splitter(lead);
  bool splitting = false;
  exits::LinePiece piece;
  std::string line;
  while (reader.Next(&piece)) {
    line.assign(piece.text);
    exits::RestoreYuanSign(&line);
    if (piece.startsLine) {
      splitting = false;
      std::size_t period = line.find('.');
      if (line.starts_with(".") || line.starts_with("//")) {
        ProtectControlLine(&line);
      } else if (IsSynonymLine(line) && (line.size() > kSynonymLineLimit || !piece.endsLine) &&
                 period != std::string::npos) {
        splitting = true;
        splitter.Begin(std::string_view(line).substr(0, period + 1));
        line.erase(0, period + 1);
      }
    }
    if (splitting) {
      splitter.Feed(line, piece.endsLine, output.pending());
    } else {
      if (piece.endsLine) TrimLineEnd(&line);
      output.pending()->append(line);
    }
    output.FlushIfFull();
    // A full disk ends the pass: nothing after it could be written.
    if (output.failed()) return false;
  }
  output.Flush();
  return !reader.failed() && !output.failed();
}

}  // namespace zev::uim
