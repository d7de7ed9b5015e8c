/*
 * Writes translation units as an XLIFF 1.2 document and reads one back with libxml2. XliffWriter
 * streams the document to a sink one unit at a time, writing its indentation by hand. XliffReader
 * pulls elements through a text reader, expands each <trans-unit> into a tree and converts that
 * tree into an XliffUnit. Reading loads nothing from outside the document, stops at the first
 * parser error, and refuses tags with too many attributes before the parser sees them whole.
 */
#include "zev/workbench/xliff.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>

#include <climits>
#include <cstring>

#include "zev/platform/input_file.h"

namespace zev::workbench {
namespace {

constexpr const char* kNamespace = "urn:oasis:names:tc:xliff:document:1.2";

const xmlChar* X(const char* s) {
  return reinterpret_cast<const xmlChar*>(s);
}

// Null becomes an empty string, so the result can always be copied into a std::string.
const char* C(const xmlChar* s) {
  return s != nullptr ? reinterpret_cast<const char*>(s) : "";
}

std::string Attr(xmlNodePtr node, const char* name) {
  // xmlGetProp returns a copy that must be freed; an absent attribute reads as empty, just like an
  // empty one.
  xmlChar* value = xmlGetProp(node, X(name));
  if (value == nullptr) return {};
  std::string s(C(value));
  xmlFree(value);
  return s;
}

bool Is(xmlNodePtr node, const char* name) {
  // Compares the local name only; the namespace is not looked at.
  return node->type == XML_ELEMENT_NODE && std::strcmp(C(node->name), name) == 0;
}

std::string Content(xmlNodePtr node) {
  xmlChar* value = xmlNodeGetContent(node);
  if (value == nullptr) return {};
  std::string s(C(value));
  xmlFree(value);
  return s;
}

// Text and codes of a <source> or <target>; <g> and <mrk> only group their
// content, <ph> and <x> are codes.
bool ReadPieces(xmlNodePtr parent, std::vector<XliffPiece>* pieces, std::string* error) {
  for (xmlNodePtr n = parent->children; n != nullptr; n = n->next) {
    // Adjacent texts and CDATA sections merge into one text piece, also across <g> and <mrk>,
    // whose tags are dropped. Comments and processing instructions match no branch and are
    // skipped.
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
      std::string text = Content(n);
      if (!pieces->empty() && !pieces->back().code)
        pieces->back().text += text;
      else
        pieces->push_back({false, {}, text});
    } else if (Is(n, "ph") || Is(n, "x")) {
      // A code's text is all the text inside it; its id is empty when the attribute is missing.
      pieces->push_back({true, Attr(n, "id"), Content(n)});
    } else if (Is(n, "g") || Is(n, "mrk")) {
      if (!ReadPieces(n, pieces, error)) return false;
    } else if (n->type == XML_ELEMENT_NODE) {
      *error = "line " + std::to_string(xmlGetLineNo(n)) + ": <" + C(n->name) +
               "> is not supported inside <" + C(parent->name) + ">";
      return false;
    } else if (n->type == XML_ENTITY_REF_NODE) {
      *error = "line " + std::to_string(xmlGetLineNo(n)) + ": the entity &" + C(n->name) +
               "; is not defined in the document";
      return false;
    }
  }
  return true;
}

bool ReadUnit(xmlNodePtr n, XliffUnit* unit, std::string* error) {
  unit->id = Attr(n, "id");
  // Only translate="no" marks a unit as not to be translated; any other value, or none, means it
  // is translated.
  unit->translate = Attr(n, "translate") != "no";
  for (xmlNodePtr c = n->children; c != nullptr; c = c->next) {
    // A second <source> adds its pieces to the first. A second <target> replaces the first, since
    // emplace starts an empty list, and its state replaces the earlier state.
    if (Is(c, "source")) {
      unit->hasSource = true;
      if (!ReadPieces(c, &unit->source, error)) return false;
    } else if (Is(c, "target")) {
      unit->target.emplace();
      unit->state = Attr(c, "state");
      if (!ReadPieces(c, &*unit->target, error)) return false;
    } else if (Is(c, "note")) {
      unit->notes.push_back(Content(c));
    }
  }
  return true;
}

// The entity a document asked the parser to load from outside, which it
// never does; set by the loader for the reader on this thread.
thread_local std::string* tExternalRequest = nullptr;

xmlParserInputPtr RefuseExternal(const char* url, const char*, xmlParserCtxtPtr) {
  // Only the first request is kept, and only while a reader has set tExternalRequest; returning
  // null loads nothing.
  if (tExternalRequest != nullptr && tExternalRequest->empty())
    *tExternalRequest = url != nullptr ? url : "(no name)";
  return nullptr;
}

// The words for what the parser found wrong.
std::string Explain(const xmlError& e) {
  std::string message = e.message != nullptr ? e.message : "cannot be read";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  // libxml's own limit, XML_MAX_TEXT_LENGTH, is given in MB.
  if (message.find("huge text node") != std::string::npos)
    return "a text of more than " + std::to_string(XML_MAX_TEXT_LENGTH / 1000000) +
           " MB, longer than any segment; the file is not a translation of this document";
  // A start tag or attribute value too long to be looked at whole.
  if (message.find("Huge input lookup") != std::string::npos ||
      message.find("AttValue length too long") != std::string::npos)
    return "a tag or a value of more than " + std::to_string(XML_MAX_TEXT_LENGTH / 1000000) +
           " MB, longer than any segment; the file is not a translation of this document";
  if (e.code == XML_ERR_ENTITY_LOOP)
    return "its entities expand into themselves or into far too much text";
  // Undeclared entities, whether errors or warnings, keep the parser's own message.
  if (e.code == XML_ERR_UNDECLARED_ENTITY || e.code == XML_WAR_UNDECLARED_ENTITY)
    return message + " in the document";
  return "not well-formed XML: " + message;
}

// Counts the attributes of each tag as the bytes go to the parser, which
// compares every attribute of a tag with every other: a tag of a few
// hundred thousand would keep it busy for hours.
class AttributeCounter {
 public:
  static constexpr int kMaxAttributes = 1000;
  // False once a tag holds more than kMaxAttributes.
  bool Feed(const char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      char c = bytes[i];
      // The state survives between calls, so a tag split across two reads is still counted whole.
      switch (state_) {
        case State::Text:
          if (c == '<') state_ = State::Open;
          break;
        case State::Open:
          // After "<", a "!" may open a comment or CDATA section, a "?" opens a processing
          // instruction ended by "?>", and anything else opens a tag; "<>" returns to text at
          // once.
          state_ = c == '!' ? State::Bang : c == '?' ? State::Special : State::Tag;
          end_ = c == '?' ? "?>" : "";
          count_ = 0;
          if (state_ == State::Tag && c == '>') state_ = State::Text;
          break;
        case State::Bang:
          // A comment, a CDATA section, or a declaration (ends at ">" outside quotes).
          state_ = c == '-' ? State::Special : c == '[' ? State::Special : State::Tag;
          end_ = c == '-' ? "-->" : c == '[' ? "]]>" : "";
          count_ = 0;
          break;
        case State::Special:
          // last_ holds the last three bytes, so comparing its tail with end_ finds "?>", "-->" or
          // "]]>" without buffering the body.
          last_[0] = last_[1];
          last_[1] = last_[2];
          last_[2] = c;
          if (last_.compare(3 - end_.size(), end_.size(), end_) == 0) {
            state_ = State::Text;
            last_ = "   ";
          }
          break;
        case State::Tag:
          if (c == '"' || c == '\'') {
            quote_ = c;
            state_ = State::Quoted;
          } else if (c == '=' && ++count_ > kMaxAttributes) {
            return false;
          } else if (c == '>') {
            state_ = State::Text;
          }
          break;
        case State::Quoted:
          if (c == quote_) state_ = State::Tag;
          break;
      }
    }
    return true;
  }

 private:
  enum class State { Text, Open, Bang, Special, Tag, Quoted };
  State state_ = State::Text;
  std::string end_;
  std::string last_ = "   ";
  char quote_ = 0;
  int count_ = 0;
};

}  // namespace

// ---------------------------------------------------------------------------
// Writing

// The document is indented by hand: texts inside <source>, <target> and
// <note> must stay exactly as they are, so the writer's own indentation,
// which may add blanks wherever an element holds elements, is not used.
struct XliffWriter::State {
  Sink sink;
  bool failed = false;
  xmlTextWriterPtr writer = nullptr;

  // This is libxml's write callback. A failed sink, now or earlier, returns -1 and marks the
  // writer failed for good, so every later write is refused.
  static int OnWrite(void* context, const char* bytes, int length) {
    auto* state = static_cast<State*>(context);
    if (state->failed || !state->sink(std::string_view(bytes, static_cast<std::size_t>(length)))) {
      state->failed = true;
      return -1;
    }
    return length;
  }

  // Writes a newline and two blanks per level of depth as raw bytes, bypassing libxml's own
  // indentation.
  void Indent(int depth) {
    xmlTextWriterWriteRaw(
        writer, X(("\n" + std::string(static_cast<std::size_t>(depth) * 2, ' ')).c_str()));
  }
  void Open(const char* name, int depth) {
    Indent(depth);
    Start(name);
  }
  void Close(int depth) {
    Indent(depth);
    End();
  }
  void Start(const char* name) { xmlTextWriterStartElement(writer, X(name)); }
  void End() { xmlTextWriterEndElement(writer); }
  void Attribute(const char* name, const std::string& value) {
    xmlTextWriterWriteAttribute(writer, X(name), X(value.c_str()));
  }
  void Text(const std::string& text) { xmlTextWriterWriteString(writer, X(text.c_str())); }
  void Pieces(const char* element, int depth, const std::vector<XliffPiece>& pieces,
              const std::string& state = {}) {
    Open(element, depth);
    // The state attribute goes straight after the start tag, before any text.
    if (!state.empty()) Attribute("state", state);
    for (const XliffPiece& p : pieces) {
      if (!p.code) {
        Text(p.text);
        continue;
      }
      // Every code is written as <ph> with its id, whatever element it was read from.
      Start("ph");
      Attribute("id", p.id);
      Text(p.text);
      End();
    }
    // An empty element is still written with an end tag, never as <source/>.
    xmlTextWriterFullEndElement(writer);
  }
};

XliffWriter::XliffWriter(const XliffHeader& header, Sink sink) : state_(std::make_unique<State>()) {
  state_->sink = std::move(sink);
  // The state itself is the callback's context; it lives in state_, so its address stays fixed
  // while the writer uses it.
  xmlOutputBufferPtr out = xmlOutputBufferCreateIO(State::OnWrite, nullptr, state_.get(), nullptr);
  state_->writer = out != nullptr ? xmlNewTextWriter(out) : nullptr;
  // Without a writer the object stays failed, and Write and Finish return false.
  if (state_->writer == nullptr) {
    state_->failed = true;
    return;
  }
  State& w = *state_;
  xmlTextWriterStartDocument(w.writer, nullptr, "UTF-8", nullptr);
  w.Start("xliff");
  w.Attribute("version", "1.2");
  w.Attribute("xmlns", kNamespace);
  w.Open("file", 1);
  w.Attribute("original", header.original);
  w.Attribute("source-language", header.sourceLanguage);
  if (!header.targetLanguage.empty()) w.Attribute("target-language", header.targetLanguage);
  w.Attribute("datatype", header.datatype);
  w.Open("header", 2);
  w.Open("tool", 3);
  w.Attribute("tool-id", "zevhost");
  w.Attribute("tool-name", "zevhost");
  w.End();
  w.Close(2);
  // body, file and xliff are left open here and closed by Finish, so units are written between the
  // constructor and Finish.
  w.Open("body", 2);
}

XliffWriter::~XliffWriter() {
  if (state_->writer != nullptr) xmlFreeTextWriter(state_->writer);
}

bool XliffWriter::Write(const XliffUnit& unit) {
  if (state_->failed) return false;
  State& w = *state_;
  w.Open("trans-unit", 3);
  w.Attribute("id", unit.id);
  if (!unit.translate) w.Attribute("translate", "no");
  // The width is declared in bytes.
  if (unit.maxWidth) {
    w.Attribute("maxwidth", std::to_string(*unit.maxWidth));
    w.Attribute("size-unit", "byte");
  }
  // xml:space="preserve" asks readers of the file to keep every blank in the texts.
  w.Attribute("xml:space", "preserve");
  w.Pieces("source", 4, unit.source);
  if (unit.target) w.Pieces("target", 4, *unit.target, unit.state);
  for (const std::string& note : unit.notes) {
    w.Open("note", 4);
    w.Text(note);
    w.End();
  }
  w.Close(3);
  // Each unit leaves for the sink before the next is made.
  xmlTextWriterFlush(w.writer);
  return !w.failed;
}

bool XliffWriter::Finish() {
  if (state_->failed) return false;
  State& w = *state_;
  // Closes body, file and xliff at depths 2, 1 and 0, matching the indentation they were opened
  // with.
  w.Close(2);
  w.Close(1);
  w.Close(0);
  xmlTextWriterEndDocument(w.writer);
  xmlTextWriterFlush(w.writer);
  return !w.failed;
}

std::string FormatXliff(const XliffFile& file) {
  std::string out;
  XliffWriter writer(file.header, [&out](std::string_view bytes) {
    out.append(bytes);
    return true;
  });
  // The sink never fails, so the results of Write and Finish are not needed.
  for (const XliffUnit& unit : file.units) writer.Write(unit);
  writer.Finish();
  return out;
}

// ---------------------------------------------------------------------------
// Reading

struct XliffReader::State {
  explicit State(platform::InputFile& in) : input(in) {}
  platform::InputFile& input;
  xmlTextReaderPtr reader = nullptr;
  XliffHeader header;
  std::string error;
  std::string external;   // an outside entity the document asked for
  xmlError firstError{};  // the first error the parser reported
  bool parserFailed = false;
  bool seenRoot = false;
  bool rootClosed = false;
  bool inFile = false;
  int files = 0;
  bool skipSubtree = false;  // the last unit's elements are read already

  AttributeCounter attributes;
  bool tooManyAttributes = false;

  // This is libxml's read callback. Every chunk passes the AttributeCounter first, and -1 stops
  // the parser on a read error or when a tag has too many attributes; Check then says which.
  static int OnRead(void* context, char* buffer, int length) {
    auto* state = static_cast<State*>(context);
    if (state->tooManyAttributes) return -1;
    long n = state->input.Read(buffer, static_cast<std::size_t>(length));
    if (n > 0 && !state->attributes.Feed(buffer, static_cast<std::size_t>(n))) {
      state->tooManyAttributes = true;
      return -1;
    }
    return n < 0 ? -1 : static_cast<int>(n);
  }

  static void OnError(void* context, xmlError* e) {
    auto* state = static_cast<State*>(context);
    // Warnings aside, every error stops the reading: an undefined entity the
    // parser only warns about would otherwise be left out of the text.
    if (state->parserFailed || e == nullptr || e->level < XML_ERR_ERROR) return;
    state->parserFailed = true;
    // The message is copied into firstMessage and firstError.message is pointed at the copy, so
    // the stored error does not refer to the parser's memory.
    state->firstError = *e;
    state->firstMessage = e->message != nullptr ? e->message : "";
    state->firstError.message = state->firstMessage.data();
  }
  std::string firstMessage;

  long Line() const { return reader != nullptr ? xmlTextReaderGetParserLineNumber(reader) : 0; }

  // Keeps only the first error, formatted as "name:line: why", and always returns false so callers
  // can return its result.
  bool Fail(const std::string& why, long line = 0) {
    if (error.empty())
      error = input.name() + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + why;
    return false;
  }

  // After each step of the parser: what went wrong, if anything did.
  bool Check() {
    // Causes are tried in this order: read error, attribute count, outside entity, then the
    // parser's own error.
    if (!input.error().ok()) return Fail(input.error().message());
    if (tooManyAttributes)
      return Fail("a tag holds more than " + std::to_string(AttributeCounter::kMaxAttributes) +
                  " attributes; the file is not a translation of this document");
    if (!external.empty())
      return Fail(
          "the document refers to an outside entity (" + external + "), which is never read",
          Line());
    if (parserFailed) {
      // The parser takes a document that stops early for one with text
      // after its end; say what happened.
      if (firstError.code == XML_ERR_DOCUMENT_END || firstError.code == XML_ERR_DOCUMENT_EMPTY) {
        // If nothing was read, or no element was seen yet, the document is empty; if the root is
        // still open at the end, the file was cut short.
        if (input.bytesRead() == 0 || !seenRoot)
          return Fail("not well-formed XML: the document is empty");
        if (!rootClosed)
          return Fail(
              "not well-formed XML: the file ends before the document does (is it cut "
              "short?)",
              firstError.line);
      }
      return Fail(Explain(firstError), firstError.line);
    }
    return true;
  }

  // Steps to the next element start; false at the end or on an error.
  bool NextElement() {
    for (;;) {
      // tExternalRequest points at this reader's state only while libxml runs, because the entity
      // loader is global.
      tExternalRequest = &external;
      // After a unit has been expanded, xmlTextReaderNext skips its subtree instead of stepping
      // through elements already read.
      int result = skipSubtree ? xmlTextReaderNext(reader) : xmlTextReaderRead(reader);
      tExternalRequest = nullptr;
      skipSubtree = false;
      if (!Check()) return false;
      if (result < 0) return Fail("not well-formed XML", Line());
      if (result == 0) return false;
      // The end of the depth-0 element is the end of the root; Check uses it to tell a cut-short
      // file from an empty one.
      if (xmlTextReaderNodeType(reader) == XML_READER_TYPE_END_ELEMENT &&
          xmlTextReaderDepth(reader) == 0)
        rootClosed = true;
      if (xmlTextReaderNodeType(reader) == XML_READER_TYPE_ELEMENT) return true;
    }
  }

  std::string AttributeOf(const char* name) {
    xmlChar* value = xmlTextReaderGetAttribute(reader, X(name));
    if (value == nullptr) return {};
    std::string s(C(value));
    xmlFree(value);
    return s;
  }

  // Handles the element the reader stands on; true when it is a unit,
  // read into `unit`.
  bool Element(XliffUnit* unit, bool* isUnit) {
    *isUnit = false;
    std::string name = C(xmlTextReaderConstLocalName(reader));
    if (!seenRoot) {
      seenRoot = true;
      // The first element must be <xliff>; a namespace is optional, but if given it must be XLIFF
      // 1.2.
      if (name != "xliff") return Fail("not an XLIFF document (no <xliff> root element)");
      const char* ns = C(xmlTextReaderConstNamespaceUri(reader));
      if (*ns != '\0' && std::strcmp(ns, kNamespace) != 0)
        return Fail(std::string("not an XLIFF 1.2 document (namespace ") + ns + ")");
      return true;
    }
    if (name == "file") {
      if (++files > 1) return Fail("holds more than one <file>; give one document's translation");
      header.original = AttributeOf("original");
      header.sourceLanguage = AttributeOf("source-language");
      header.targetLanguage = AttributeOf("target-language");
      header.datatype = AttributeOf("datatype");
      inFile = true;
      return true;
    }
    if (name != "trans-unit" || !inFile) return true;
    *unit = XliffUnit();
    unit->line = Line();
    tExternalRequest = &external;
    // Expanding reads the whole unit into a tree, so entity requests and parser errors can come up
    // here too.
    xmlNodePtr node = xmlTextReaderExpand(reader);
    tExternalRequest = nullptr;
    if (!Check()) return false;
    if (node == nullptr) return Fail("not well-formed XML", Line());
    std::string why;
    if (!ReadUnit(node, unit, &why)) return Fail(why);
    skipSubtree = true;
    *isUnit = true;
    return true;
  }
};

XliffReader::XliffReader(platform::InputFile& input) : state_(std::make_unique<State>(input)) {
  // Nothing is ever loaded from outside the document: no DTD, no entity,
  // nothing from the network.
  xmlSetExternalEntityLoader(RefuseExternal);
  state_->reader =
      xmlReaderForIO(State::OnRead, nullptr, state_.get(), nullptr, nullptr,
                     XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (state_->reader != nullptr)
    xmlTextReaderSetStructuredErrorHandler(state_->reader, State::OnError, state_.get());
}

XliffReader::~XliffReader() {
  if (state_->reader != nullptr) xmlFreeTextReader(state_->reader);
}

bool XliffReader::ReadHeader() {
  State& s = *state_;
  if (s.reader == nullptr) return s.Fail("cannot be read");
  while (s.files == 0) {
    if (!s.NextElement()) {
      if (!s.error.empty()) return false;
      if (!s.seenRoot) return s.Fail("not well-formed XML: the document is empty");
      return s.Fail("the XLIFF document has no <file>");
    }
    bool isUnit = false;
    XliffUnit ignored;
    if (!s.Element(&ignored, &isUnit)) return false;
  }
  return true;
}

const XliffHeader& XliffReader::header() const {
  return state_->header;
}

// Returns false both at the end and on an error; error() tells the two apart.
bool XliffReader::Next(XliffUnit* unit) {
  State& s = *state_;
  if (!s.error.empty()) return false;
  while (s.NextElement()) {
    bool isUnit = false;
    if (!s.Element(unit, &isUnit)) return false;
    if (isUnit) return true;
  }
  return false;
}

const std::string& XliffReader::error() const {
  return state_->error;
}

bool ParseXliff(const std::string& path, XliffFile* file, std::string* error) {
  platform::InputFile input;
  if (platform::FileResult r = input.Open(path, UINT64_MAX); !r) {
    *error = r.message();
    return false;
  }
  XliffReader reader(input);
  XliffFile result;
  if (!reader.ReadHeader()) {
    *error = reader.error();
    return false;
  }
  result.header = reader.header();
  XliffUnit unit;
  while (reader.Next(&unit)) result.units.push_back(std::move(unit));
  // Next returned false; only an empty error means the end of the document was reached.
  if (!reader.error().empty()) {
    *error = reader.error();
    return false;
  }
  *file = std::move(result);
  return true;
}

}  // namespace zev::workbench
