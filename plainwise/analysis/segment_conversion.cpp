/*
 * Turns a segment into pieces, each pairing the segment bytes it stands for with what the engine
 * line writes for them. Text tokens pass through unchanged. A tag token is joined with its
 * attribute tokens, reduced to the spans of its protect table and written as a pseudo-element.
 * EngineLineOf joins the pieces into the line, and MapToSegment walks the same pieces to turn
 * engine positions back into segment positions, so both need the vector that ConvertSegment
 * filled. The tag table and token area are loaded into the context on the first conversion and
 * reused afterwards.
 */
#include "segment_conversion.h"

#include <cstring>

#include "context_files.h"
#include "messages.h"

namespace zev::plainwise {
namespace {

constexpr uint16_t kTokens = 146;

// A failed load leaves tagTable null so the next call tries again; the protect table is prepared
// only right after a load.
bool PrepareTagTable(PlwContext* context) {
  if (context->tagTable == nullptr) {
    if (TALoadTagTable(context->markup, &context->tagTable, 0, ZEV_REPORT) != ZEV_NO_ERROR) {
      context->tagTable = nullptr;
      return false;
    }
    TAPrepProtectTable(context->tagTable);
  }
  if (context->tokens == nullptr)
    context->tokens = AllocateZeroed<ZEVTOKEN>(kTokens * sizeof(ZEVTOKEN));
  return context->tokens != nullptr;
}

// The tag's value: the spans of its protect table joined, or the tag text
// itself when there is none.
std::string TagValue(PlwContext* context, const std::string& tagText) {
  ZEVPROTECTSPAN* spans = nullptr;
  if (TACreateProtectTable(tagText.c_str(), context->tagTable, &spans) != ZEV_NO_ERROR ||
      spans == nullptr)
    return tagText;
  std::string value;
  // Each span covers start to stop inclusive, so start 2 and stop 4 append three bytes. Spans
  // reaching past the tag are skipped, and a table with no usable span gives an empty value.
  for (const ZEVPROTECTSPAN* s = spans; s->type != ZEV_PROTECT_END; ++s)
    if (s->start <= s->stop && s->stop < tagText.size())
      value.append(tagText, s->start, s->stop - s->start + 1);
  Release(spans);
  return value;
}

std::string Element(const char* name, const std::string& value, bool end = false) {
  std::string e = end ? "</" : "<";
  e += name;
  e += " orig=\"";
  e += value;
  e += "\">";
  return e;
}

}  // namespace

std::string ElementFor(uint16_t tagClass, const std::string& value, uint16_t status,
                       int* openHeadings) {
  switch (tagClass) {
    case 1:
      ++*openHeadings;
      return Element("heading", value);
    case 2:
      // Class 2 closes a heading only while one is open. With none open, it is written as an
      // opening element.
      if (*openHeadings > 0) {
        --*openHeadings;
        return Element("heading", value, true);
      }
      return Element("heading", value);
    case 3:
      return Element("p", value);
    case 4:
      return Element("p", value, true);
    case 5:
      return Element("xtrct", value);
    case 6:
      return Element("xtrct", value, true);
    case 7:
      return Element("li", value);
    case 8:
      return Element("li", value, true);
    case 9:
      return Element("hilit", value);
    case 10:
      return Element("hilit", value, true);
    case 11:
      return Element("protect", value);
    case 12:
      return Element("tref", value);
    case 13:
      return Element("lref", value);
    case 14:
      return Element("addinf", value);
    case 15:
      return Element("addinf", value, true);
    case 16:
      return value;
    case 17:
      return Element("var", value);
    default:
      // Unknown classes are dropped in protected segments and written as a default element
      // otherwise.
      return status == ZEVB_STATUS_PROTECTED ? std::string() : Element("default", value);
  }
}

bool ConvertSegment(PlwContext* context, const char* text, uint16_t status,
                    std::vector<LinePiece>* pieces) {
  pieces->clear();
  if (!PrepareTagTable(context)) return false;
  int16_t language = -1;
  // The id only checks that the source language is known; it is not used below.
  if (MorphGetLanguageID(context->sourceLanguage, &language) != ZEV_NO_ERROR) {
    ShowError(context, kMessageUnknownLanguage,
              {std::string("/SRCLNG=") + context->sourceLanguage});
    return false;
  }
  const ZEVTAGTABLE& table = *context->tagTable;
  ZEVTOKEN* tokens = context->tokens;
  int openHeadings = 0;
  // A segment of more tokens than the area holds goes on where the last
  // round stopped, so that no text is lost.
  for (const char* next = text; next != nullptr && *next != '\0';) {
    const char* rest = nullptr;
    if (TATagTokenize(next, context->tagTable, tokens, kTokens, &rest) != ZEV_NO_ERROR)
      return false;
    for (std::size_t i = 0; tokens[i].id != ZEV_TOKEN_END;) {
      const ZEVTOKEN& token = tokens[i++];
      if (token.id == ZEV_TOKEN_TEXT) {
        pieces->push_back({token.length, std::string(token.text, token.length)});
        continue;
      }
      std::string tagText(token.text, token.length);
      // Tokens whose id is at least the table's first attribute id belong to the tag before them,
      // so the tag and its attributes become one piece.
      while (tokens[i].id != ZEV_TOKEN_END && tokens[i].id >= 0 &&
             static_cast<uint16_t>(tokens[i].id) >= table.firstAttribute) {
        tagText.append(tokens[i].text, tokens[i].length);
        ++i;
      }
      std::string value = TagValue(context, tagText);
      // The piece stands for value.size() segment bytes, not for the length of the full tag text.
      pieces->push_back({value.size(), ElementFor(token.tagClass, value, status, &openHeadings)});
    }
    next = rest;
  }
  return true;
}

std::string EngineLineOf(const std::vector<LinePiece>& pieces) {
  std::string line;
  for (const LinePiece& p : pieces) line += p.written;
  // The engine reads one line per segment; both keep their byte, so that
  // positions stay where they were.
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  return line;
}

void MapToSegment(const std::vector<LinePiece>& pieces, uint16_t* start, uint16_t* extent) {
  uint16_t* positions[2] = {start, extent};
  bool mapped[2] = {false, false};
  std::size_t line = 0, segment = 0;  // L and C
  for (const LinePiece& p : pieces) {
    for (int k = 0; k < 2; ++k) {
      std::size_t position = *positions[k];
      // Example with pieces (2,"ab"), (3, a 14-byte element) and (2,"cd"): position 1 maps to 1
      // and position 16 maps to 5. Position 10, inside the element, first fits the third piece,
      // where line is 16, so it also maps to 5.
      if (!mapped[k] && line + p.segmentLength >= position) {
        // A position inside a longer element than its value maps to the
        // start of what follows it.
        std::size_t to = position >= line ? segment + (position - line) : segment;
        *positions[k] = static_cast<uint16_t>(to > 0xFFFF ? 0xFFFF : to);
        mapped[k] = true;
      }
    }
    line += p.written.size();
    segment += p.segmentLength;
  }
}

}  // namespace zev::plainwise
