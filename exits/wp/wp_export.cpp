/*
 * Turns an edited WP code text back into a WordPerfect file. ExportDocument reads the text and its
 * source document. Parser then walks the text: plain characters become WordPerfect bytes, and each
 * bracketed name is looked up in the code table to write its code. The texts of notes and headers
 * are parsed recursively and placed in the packets they belong to. AssembleDocument joins the
 * source header and index, the packets (rebuilt or copied) at new offsets, and the new body.
 * ReplaceWith writes the result over the export file by way of a work file.
 */
#include "wp_export.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "wp_code_table.h"
#include "wp_host_file.h"
#include "wp_import.h"
#include "wp_reader.h"

namespace zev::wp {
namespace {

// A bracket longer than this after its "[" is never looked up, so its "[" stays a plain character.
constexpr std::size_t kMaxBracket = 1023;
// The cancel flag is checked once per this many text bytes, not at every character.
constexpr std::size_t kCancelStride = 64 * 1024;
// "[Para: n]" writes at most this many hard returns.
constexpr long kMaxParagraphs = 99999;
// Depth beyond which note and header texts are no longer parsed as nested texts.
constexpr int kMaxNesting = 32;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A decimal number at `pos` after optional blanks; nothing when there is
// no digit or it is too large.
std::optional<std::uint32_t> Number(std::string_view text, std::size_t* pos) {
  while (*pos < text.size() && text[*pos] == ' ') ++*pos;
  // Accumulates in 64 bits so the overflow test sees the value before it wraps; "4294967296" fails
  // at its last digit.
  std::uint64_t value = 0;
  std::size_t digits = 0;
  while (*pos < text.size() && text[*pos] >= '0' && text[*pos] <= '9') {
    value = value * 10 + static_cast<std::uint64_t>(text[*pos] - '0');
    if (value > 0xFFFFFFFFu) return std::nullopt;
    ++*pos;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

// "first,last" after the first ":" of a position text.
std::optional<std::pair<std::uint32_t, std::uint32_t>> Positions(std::string_view bracket) {
  // A "," must follow the colon: "[Name: 3]" gives nothing and "[Name: 12,40]" gives 12 and 40.
  // Blanks are allowed before each number but not before the comma.
  std::size_t colon = bracket.find(':');
  if (colon == std::string_view::npos || bracket.find(',', colon) == std::string_view::npos)
    return std::nullopt;
  std::size_t pos = colon + 1;
  std::optional<std::uint32_t> first = Number(bracket, &pos);
  if (!first || pos >= bracket.size() || bracket[pos] != ',') return std::nullopt;
  ++pos;
  std::optional<std::uint32_t> last = Number(bracket, &pos);
  if (!last) return std::nullopt;
  return std::make_pair(*first, *last);
}

class Parser {
 public:
  // The code page table is the host's current one unless the options supply another.
  Parser(std::string_view text, const SourceDocument& source, const ExportOptions& options)
      : text_(text),
        source_(source),
        table_(options.table != nullptr ? *options.table : CodePageTable::Current()),
        doubleByte_(options.doubleByte),
        cancelFlag_(options.cancelFlag) {}

  // A text whose first bracket does not name the prefix entry is refused. Parsing still starts at
  // 0, so the head bracket is parsed again and kPrefix checks its positions.
  int Run(RebuiltDocument* rebuilt) {
    rebuilt_ = rebuilt;
    // The text begins with the head of its source document.
    std::size_t end = text_.find(']');
    const CodeEntry* head =
        end == std::string_view::npos ? nullptr : LookUpName(text_.substr(0, end + 1));
    if (head == nullptr || head->writer != Writer::kPrefix) return kBadCode;
    std::size_t pos = 0;
    return Parse(&pos, &rebuilt->body, nullptr);
  }

 private:
  // Writes the text from *pos into `out` up to its end or up to and with the
  // bracketed name `closing`.
  int Parse(std::size_t* pos, std::string* out, const char* closing) {
    std::size_t nextCheck = *pos + kCancelStride;
    while (*pos < text_.size()) {
      if (*pos >= nextCheck) {
        nextCheck = *pos + kCancelStride;
        if (cancelFlag_ != nullptr && *cancelFlag_ != 0) return kCancelled;
      }
      unsigned char c = static_cast<unsigned char>(text_[*pos]);
      // A "[" may open a code or stand for itself. Bracket moves pos in either case and sets done
      // when the closing name of the enclosing text is reached.
      if (c == '[') {
        bool done = false;
        if (int rc = Bracket(pos, out, closing, &done); rc != kDone) return rc;
        if (done) return kDone;
        continue;
      }
      ++*pos;
      // The CR of a CR LF is skipped, so the LF after it yields a single line end.
      if (c == '\r' && *pos < text_.size() && text_[*pos] == '\n') continue;  // CR LF: a line end
      // Each line end and each blank become 0x80. A line end directly after a blank is then
      // swallowed, so a blank at the end of a line writes only the blank.
      if (c == '\n') {
        out->push_back(static_cast<char>(0x80));
      } else if (c == ' ') {
        out->push_back(static_cast<char>(0x80));
        SkipLineEnd(pos);
      } else if (c >= 0x21 && c <= 0x7E) {
        Character(c, out);
      } else if (c >= 0x80) {
        HighByte(c, pos, out);
      }
      // 0x1A and the other control bytes are dropped.
    }
    return kDone;
  }

  void SkipLineEnd(std::size_t* pos) {
    if (*pos < text_.size() && text_[*pos] == '\n') {
      ++*pos;
    } else if (*pos + 1 < text_.size() && text_[*pos] == '\r' && text_[*pos + 1] == '\n') {
      *pos += 2;
    }
  }

  // In double-byte mode every single-byte character takes two bytes, 0x21 and then the character.
  void Character(unsigned char c, std::string* out) {
    if (doubleByte_) out->push_back(0x21);
    out->push_back(static_cast<char>(c));
  }

  void HighByte(unsigned char b1, std::size_t* pos, std::string* out) {
    if (doubleByte_) {
      // A two-byte character of the host's code page, written as the two
      // bytes of its JIS row and cell.
      if (*pos >= text_.size()) return;
      // The trail byte is consumed here, so the main loop resumes after the pair.
      unsigned b2 = static_cast<unsigned char>(text_[(*pos)++]);
      unsigned c = b2 > 126 ? b2 - 1 : b2;
      // For example, lead 0x88 with trail 0x9F gives c = 158, first = 2*136 - 94 - 128 - 0 = 50
      // (0x32) and second = 158 - 125 = 33 (0x21).
      unsigned first = 2 * b1 - 94 - (b1 < 0xA0 ? 128 : 0) - (c < 158 ? 1 : 0);
      unsigned second = c <= 157 ? c - 31 : c - 125;
      out->push_back(static_cast<char>(first & 0xFF));
      out->push_back(static_cast<char>(second & 0xFF));
      return;
    }
    // The code page's hard space and soft hyphen map to the function characters 0x81 and 0x82
    // before the general lookup.
    if (b1 == table_.hardSpace()) {
      out->push_back(static_cast<char>(0x81));
    } else if (b1 == table_.softHyphen()) {
      out->push_back(static_cast<char>(0x82));
    } else {
      WriteCharacter(table_.CharacterOf(b1), out);
    }
  }

  static void WriteCharacter(WpCharacter ch, std::string* out) {
    // A character with a single-byte form is written as that byte. Any other takes the 4-byte form
    // F0, number, set, F0, the same layout that kCharacter writes.
    int low = LowByteOf(ch);
    if (low >= 0) {
      out->push_back(static_cast<char>(low));
      return;
    }
    const char code[4] = {static_cast<char>(0xF0), static_cast<char>(ch.number),
                          static_cast<char>(ch.set), static_cast<char>(0xF0)};
    out->append(code, 4);
  }

  // A "[" at *pos: a bracketed code, or a character.
  int Bracket(std::size_t* pos, std::string* out, const char* closing, bool* done) {
    // Scans to the first "]" but stops at a newline, another "[" or past kMaxBracket, so a stray
    // "[" cannot swallow the text after it.
    std::size_t start = *pos;
    std::size_t end = start + 1;
    while (end < text_.size() && end - start <= kMaxBracket && text_[end] != ']' &&
           text_[end] != '\n' && text_[end] != '[')
      ++end;
    const CodeEntry* entry = nullptr;
    if (end < text_.size() && text_[end] == ']' && end - start <= kMaxBracket)
      entry = LookUpName(text_.substr(start, end - start + 1));
    // Text that names no code is kept: only the "[" is written and scanning resumes after it, so
    // the rest passes through as characters.
    if (entry == nullptr) {
      Character('[', out);
      *pos = start + 1;
      return kDone;
    }
    std::string_view bracket = text_.substr(start, end - start + 1);
    *pos = end + 1;
    // The closing name is still written by Write below, and only then does Parse return.
    if (closing != nullptr && std::strcmp(entry->name, closing) == 0) *done = true;
    bool plain = false;
    int rc = Write(*entry, bracket, pos, out, &plain);
    if (rc != kDone) return rc;
    // A code whose positions cannot be read falls back to a plain "[", as an unknown name does.
    if (plain) {
      Character('[', out);
      *pos = start + 1;
      return kDone;
    }
    // A line end right after most matched names is dropped rather than written as 0x80.
    if (DropsFollowingLineEnd(*entry)) SkipLineEnd(pos);
    return kDone;
  }

  // The bytes of the source from `first` to `last` when they still hold a
  // code of `code` (0: any) at both ends.
  std::optional<std::string_view> SourceRange(std::uint32_t first, std::uint32_t last,
                                              std::uint8_t code) const {
    const std::vector<std::uint8_t>& s = source_.bytes;
    // Both ends must hold the same byte, as a multi-byte code opens and closes with its code byte.
    // Positions 200 and 215 pass only when those two bytes are equal and, when a code is given,
    // equal to it. A range past the end of the source gives nothing.
    if (first > last || last >= s.size() || s[first] != s[last]) return std::nullopt;
    if (code != 0 && s[first] != code) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(s.data()) + first, last - first + 1);
  }

  int Write(const CodeEntry& entry, std::string_view bracket, std::size_t* pos, std::string* out,
            bool* plain) {
    // Templates for the two 10-byte codes; the first and last bytes take the entry's code and the
    // second takes its subgroup.
    static constexpr char kTab[] = {0, 0, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0};
    static constexpr char kHidden[] = {0, 0, 0x0A, 0x00, 0x01, 0x00, 0x00, 0x0A, 0x00, 0};
    switch (entry.writer) {
      case Writer::kNone:
        return kDone;
      case Writer::kByte:
        out->push_back(static_cast<char>(entry.code));
        return kDone;
      case Writer::kHardReturn:
        out->push_back(static_cast<char>(0xCC));
        return kDone;
      // "[Para: 3]" writes three 0xCC bytes. A missing number writes none, and a count over
      // kMaxParagraphs is cut to it.
      case Writer::kParagraph: {
        std::size_t colon = bracket.find(':');
        if (colon == std::string_view::npos) return kDone;
        std::size_t at = colon + 1;
        std::optional<std::uint32_t> n = Number(bracket, &at);
        if (n) out->append(std::min<long>(*n, kMaxParagraphs), static_cast<char>(0xCC));
        return kDone;
      }
      case Writer::kTab:
      case Writer::kHidden: {
        char code[10];
        std::memcpy(code, entry.writer == Writer::kTab ? kTab : kHidden, sizeof code);
        code[0] = code[9] = static_cast<char>(entry.code);
        code[1] = static_cast<char>(entry.subgroup);
        out->append(code, sizeof code);
        return kDone;
      }
      case Writer::kAttribute: {
        if (entry.attribute >= kAttributeCount) return kBadCode;  // "[Ovrstk]"
        // The case of the letter after "[" picks the form: "[Bold]" writes F2 n F2 and "[bold]"
        // writes F3 n F3.
        char on = bracket.size() > 1 && bracket[1] >= 'A' && bracket[1] <= 'Z' ? '\xF2' : '\xF3';
        const char code[3] = {on, static_cast<char>(entry.attribute), on};
        out->append(code, 3);
        return kDone;
      }
      case Writer::kCharacter: {
        std::size_t at = bracket.find(':');
        if (at == std::string_view::npos) return kBadCode;
        ++at;
        std::optional<std::uint32_t> set = Number(bracket, &at);
        if (!set || at >= bracket.size() || bracket[at] != ',') return kBadCode;
        ++at;
        std::optional<std::uint32_t> number = Number(bracket, &at);
        // The text must end right after the second number. "[XChar:4,33]" gives F0 21 04 F0, while
        // "[XChar:4,33x]" is refused.
        if (!number || *set > 255 || *number > 255 || bracket.substr(at) != "]") return kBadCode;
        const char code[4] = {'\xF0', static_cast<char>(*number), static_cast<char>(*set), '\xF0'};
        out->append(code, 4);
        return kDone;
      }
      case Writer::kColour: {
        std::size_t at = bracket.find(':');
        // Exactly six characters must sit between the colon and "]", since at + 8 counts the
        // colon, six digits and the bracket. Each hex pair fills one of bytes 7 to 9 of the
        // template.
        if (at == std::string_view::npos || bracket.size() != at + 8) return kBadCode;
        char code[13] = {'\xD4', 0x18, 0x0D, 0x00, 0x00, 0x03, 0x00, 0, 0, 0, 0x0D, 0x00, '\xD4'};
        for (int i = 0; i < 3; ++i) {
          int hi = HexDigit(bracket[at + 1 + 2 * i]), lo = HexDigit(bracket[at + 2 + 2 * i]);
          if (hi < 0 || lo < 0) return kBadCode;
          code[7 + i] = static_cast<char>(hi * 16 + lo);
        }
        out->append(code, sizeof code);
        return kDone;
      }
      case Writer::kHex: {
        std::size_t at = bracket.find(':');
        if (at == std::string_view::npos) return kDone;
        // Reads hex pairs after the colon until a non-hex character, normally the "]". A malformed
        // tail ends the code early instead of failing.
        for (++at; at + 1 < bracket.size(); at += 2) {
          int hi = HexDigit(bracket[at]), lo = HexDigit(bracket[at + 1]);
          if (hi < 0 || lo < 0) break;
          out->push_back(static_cast<char>(hi * 16 + lo));
        }
        return kDone;
      }
      case Writer::kSingleFunction: {
        std::size_t at = bracket.find(':');
        if (at == std::string_view::npos) return kBadCode;
        ++at;
        while (at < bracket.size() && bracket[at] == ' ') ++at;
        // Blanks after the colon are skipped and only the next two characters form the byte; any
        // further digits are ignored.
        int hi = at + 1 < bracket.size() ? HexDigit(bracket[at]) : -1;
        int lo = at + 1 < bracket.size() ? HexDigit(bracket[at + 1]) : -1;
        if (hi < 0 || lo < 0) return kBadCode;
        out->push_back(static_cast<char>(hi * 16 + lo));
        return kDone;
      }
      case Writer::kCopy: {
        // Without positions the bracket is taken as plain text. When the positions no longer match
        // the source, nothing is written.
        auto range = Positions(bracket);
        if (!range) {
          *plain = true;
          return kDone;
        }
        if (auto bytes = SourceRange(range->first, range->second, entry.code)) out->append(*bytes);
        return kDone;
      }
      case Writer::kPrefix: {
        // The head of the source document; the assembly writes it. A text
        // made from another version of the source cannot be rebuilt on it.
        if (headSeen_) return kDone;
        headSeen_ = true;
        auto range = Positions(bracket);
        if (!range || range->first != 0 ||
            static_cast<std::uint64_t>(range->second) + 1 != source_.header.documentOffset)
          return kBadCode;
        return kDone;
      }
      case Writer::kNote:
        return Note(entry, bracket, pos, out, plain);
    }
    return kDone;
  }

  // A note, header, footer or watermark: its code from the source, its text
  // (up to its closing name) into its packet.
  int Note(const CodeEntry& entry, std::string_view bracket, std::size_t* pos, std::string* out,
           bool* plain) {
    auto range = Positions(bracket);
    if (!range) {
      *plain = true;
      return kDone;
    }
    // Subgroups of 0xD7 use the note closing names; any other code uses the header closing names.
    const char* closing =
        entry.code == 0xD7 ? NoteClosingName(entry.subgroup) : HeaderClosingName(entry.subgroup);
    std::optional<std::string_view> code = SourceRange(range->first, range->second, entry.code);
    std::optional<PacketData> packet;
    // The code goes into the body at once. The text after it is parsed into a separate buffer
    // because it belongs in the packet.
    if (code) {
      out->append(*code);
      packet = SourcePacket(
          PacketNumberOf(reinterpret_cast<const std::uint8_t*>(code->data()), code->size()));
    }
    // Texts nest (a note in a header); a text nested deeper than any
    // document nests them stays where it stands.
    if (depth_ >= kMaxNesting) {
      *plain = !code.has_value();
      // At the limit the text stays in the main flow: its code was written if found, and otherwise
      // the bracket turns into plain characters.
      return kDone;
    }
    std::string text;
    ++depth_;
    // Parsing stops after the closing name, which leaves pos past the whole note for the caller.
    int rc = Parse(pos, &text, closing);
    --depth_;
    if (rc != kDone) return rc;
    // Without its code in the source the text has no place in the document.
    if (!packet) return kDone;
    // The new packet keeps its header and leading global stretches and replaces the rest of the
    // stream with the parsed text. The length at bytes 6-9 is then set to cover everything from
    // the start of the stream.
    std::vector<std::uint8_t> rebuilt(packet->bytes.begin(),
                                      packet->bytes.begin() + KeptHead(*packet));
    rebuilt.insert(rebuilt.end(), text.begin(), text.end());
    Put32(rebuilt.data() + 6, static_cast<std::uint32_t>(rebuilt.size() - packet->streamBegin));
    // Keyed by packet number, so a later text for the same packet replaces an earlier one.
    rebuilt_->packets[packet->number] = std::move(rebuilt);
    return kDone;
  }

  std::optional<PacketData> SourcePacket(std::uint32_t number) const {
    const IndexEntry* entry = source_.header.Packet(number);
    // Makes the same checks as ReadPacket but copies from the source bytes already in memory,
    // which ReadDocumentHeader has checked to contain the packet.
    if (entry == nullptr || entry->size() < 10) return std::nullopt;
    PacketData packet;
    packet.number = number == 0 ? 1 : number;
    packet.fileOffset = entry->offset();
    packet.bytes.assign(source_.bytes.begin() + entry->offset(),
                        source_.bytes.begin() + entry->offset() + entry->size());
    if (!LocateStream(&packet)) return std::nullopt;
    return packet;
  }

  // The packet's head: its header and the "[Global On]" ... "[Global Off]"
  // stretches that open its stream.
  static std::size_t KeptHead(const PacketData& packet) {
    const std::uint8_t* p = packet.bytes.data();
    std::size_t pos = packet.streamBegin, kept = pos;
    int depth = 0;
    while (pos < packet.streamEnd) {
      std::size_t size = UnitSize(p + pos, packet.streamEnd - pos);
      if (size == 0) break;
      // 0xDD with 0x0A opens a stretch and with 0x0B closes one; a close at depth 0 leaves the
      // depth unchanged. kept moves only when the depth returns to 0, so DD0A DD0A DD0B DD0B keeps
      // all four units, while an unclosed stretch is not kept.
      bool global = p[pos] == 0xDD && size > 1 && (p[pos + 1] == 0x0A || p[pos + 1] == 0x0B);
      if (depth == 0 && !global) break;
      if (global) depth += p[pos + 1] == 0x0A ? 1 : (depth > 0 ? -1 : 0);
      pos += size;
      if (depth == 0) kept = pos;
    }
    return kept;
  }

  std::string_view text_;
  const SourceDocument& source_;
  const CodePageTable& table_;
  bool doubleByte_;
  const std::int16_t* cancelFlag_;
  RebuiltDocument* rebuilt_ = nullptr;
  bool headSeen_ = false;
  int depth_ = 0;
};

}  // namespace

int ParseCodeText(std::string_view text, const SourceDocument& source, const ExportOptions& options,
                  RebuiltDocument* rebuilt) {
  *rebuilt = RebuiltDocument();
  // The result is cleared first, so a failed parse leaves nothing from an earlier call.
  return Parser(text, source, options).Run(rebuilt);
}

std::string AssembleDocument(const SourceDocument& source, const RebuiltDocument& rebuilt) {
  const DocumentHeader& h = source.header;
  const std::vector<std::uint8_t>& s = source.bytes;
  std::string out;
  // With no rebuilt packets, every byte up to documentOffset, header included, is copied
  // unchanged.
  if (rebuilt.packets.empty()) {
    // Nothing before the text changed: it stays as it was.
    out.assign(reinterpret_cast<const char*>(s.data()), h.documentOffset);
  } else {
    // Packets follow the index in index order, each at its new size.
    std::vector<IndexEntry> entries = h.packets;
    // Packets are laid out from the end of the index. An index at 16 with three entries ends at 16
    // + 14*4 = 72, so the first packet goes at 72.
    std::uint32_t position = h.indexEnd();
    std::uint32_t lastGiven = position;
    std::string packets;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      IndexEntry& e = entries[i];
      auto found = rebuilt.packets.find(static_cast<std::uint32_t>(i + 1));
      if (found != rebuilt.packets.end()) {
        packets.append(found->second.begin(), found->second.end());
        e.setSize(static_cast<std::uint32_t>(found->second.size()));
      } else if (e.size() > 0) {
        packets.append(reinterpret_cast<const char*>(s.data()) + e.offset(), e.size());
      }
      if (e.size() > 0) {
        e.setOffset(position);
        lastGiven = position;
        position += e.size();
      } else {
        // An empty packet takes the running position when its word at bytes 2-3 is nonzero.
        // Otherwise it takes the offset of the last non-empty packet placed, or the index end if
        // none has been placed.
        e.setOffset(e.word2() != 0 ? position : lastGiven);
      }
    }
    std::array<std::uint8_t, 24> header = h.bytes;
    // The new text offset is the point where the last packet ends.
    Put32(header.data() + 4, position);
    out.assign(reinterpret_cast<const char*>(header.data()), h.headerSize);
    // Bytes between the header and the index are copied from the source as they were.
    if (h.indexOffset > h.headerSize)
      out.append(reinterpret_cast<const char*>(s.data()) + h.headerSize,
                 h.indexOffset - h.headerSize);
    out.append(reinterpret_cast<const char*>(h.indexHeader.data()), 14);
    for (const IndexEntry& e : entries)
      out.append(reinterpret_cast<const char*>(e.bytes.data()), e.bytes.size());
    out += packets;
  }
  // The body always comes last, so the text offset written into the header is where it starts.
  out += rebuilt.body;
  // The extended header keeps the size of the file.
  if (h.headerSize == 24)
    Put32(reinterpret_cast<std::uint8_t*>(out.data()) + 20, static_cast<std::uint32_t>(out.size()));
  return out;
}

std::string SourceDocumentPath(const std::string& exportPath) {
  // Builds the source path by replacing the export file's parent directory with the host string
  // read into directory, keeping the file name: "a/b/doc.wpd" becomes "a/<string>/doc.wpd". A path
  // with no separator, or with one only at its start, is returned as is.
  char directory[21] = {};
  UtlQueryString(14, directory, sizeof directory);
  std::size_t last = exportPath.find_last_of("/\\");
  if (last == std::string::npos || last == 0) return exportPath;
  std::size_t parent = exportPath.find_last_of("/\\", last - 1);
  std::size_t begin = parent == std::string::npos ? 0 : parent + 1;
  return exportPath.substr(0, begin) + directory + exportPath.substr(last);
}

int ReadWholeFile(const std::string& path, std::vector<std::uint8_t>* bytes) {
  HostFile file;
  if (std::uint16_t rc = file.OpenToRead(path)) return rc;
  std::uint32_t size = 0;
  if (std::uint16_t rc = file.Size(&size)) return rc;
  bytes->assign(size, 0);
  if (std::uint16_t rc = file.ReadExactly(0, bytes->data(), size)) return rc;
  return file.Close();
}

int ReadSourceDocument(const std::string& path, SourceDocument* source) {
  HostFile file;
  if (std::uint16_t rc = file.OpenToRead(path)) return rc;
  // The header is read and checked before the bytes are loaded, so an unusable file is refused
  // early. The header's fileSize then sizes the buffer.
  if (int rc = ReadDocumentHeader(file, &source->header); rc != kDone) return rc;
  source->bytes.assign(source->header.fileSize, 0);
  if (std::uint16_t rc = file.ReadExactly(0, source->bytes.data(), source->header.fileSize))
    return rc;
  return file.Close();
}

int ReplaceWith(const std::string& target, std::string_view content, const char* extension) {
  // The new document goes to a work file beside the target and is copied over the target only once
  // it is complete, so a failed write leaves the target as it was. The work file is then removed.
  WorkPath work(NewFileBeside(target, extension));
  if (work.empty()) return ZEV_ERROR_OPEN_FAILED;
  HostFile file;
  if (std::uint16_t rc = file.Create(work.path())) return rc;
  if (std::uint16_t rc = file.Write(content.data(), static_cast<std::uint32_t>(content.size())))
    return rc;
  if (std::uint16_t rc = file.Close()) return rc;
  if (std::uint16_t rc = UtlCopy(work.path().c_str(), target.c_str(), 1, 0, ZEV_REPORT)) return rc;
  return work.Remove();
}

int ExportDocument(const std::string& exportPath, const std::int16_t* cancelFlag) {
  std::vector<std::uint8_t> text;
  SourceDocument source;
  RebuiltDocument rebuilt;
  int rc = ReadWholeFile(exportPath, &text);
  if (rc == kDone) rc = ReadSourceDocument(SourceDocumentPath(exportPath), &source);
  if (rc == kDone) {
    ExportOptions options;
    // Double-byte parsing follows the host's code page setting.
    options.doubleByte = _dbcs_cp == 1;
    options.cancelFlag = cancelFlag;
    rc = ParseCodeText(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                       source, options, &rebuilt);
  }
  if (rc == kDone) rc = ReplaceWith(exportPath, AssembleDocument(source, rebuilt), "$$$");
  // A raised cancel flag counts as a cancel whatever failure occurred, and a cancel is never
  // reported to the user.
  bool cancelled = rc == kCancelled || (cancelFlag != nullptr && *cancelFlag != 0);
  if (rc != kDone && !cancelled) ShowDocumentFailure(rc, exportPath);
  return rc;
}

}  // namespace zev::wp
