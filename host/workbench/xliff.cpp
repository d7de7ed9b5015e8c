#include "zev/workbench/xliff.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

#include <cstring>
#include <memory>

namespace zev::workbench {
namespace {

constexpr const char* kNamespace = "urn:oasis:names:tc:xliff:document:1.2";

const xmlChar* X(const char* s) {
  return reinterpret_cast<const xmlChar*>(s);
}

// Writes the document indented by hand: texts inside <source>, <target> and
// <note> must stay exactly as they are, so the writer's own indentation,
// which may add blanks wherever an element holds elements, is not used.
class Writer {
 public:
  Writer() : buffer_(xmlBufferCreate()), writer_(xmlNewTextWriterMemory(buffer_, 0)) {}
  ~Writer() {
    if (writer_ != nullptr) xmlFreeTextWriter(writer_);
    if (buffer_ != nullptr) xmlBufferFree(buffer_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // An element on a line of its own at `depth`.
  void Open(const char* name, int depth) {
    Indent(depth);
    Start(name);
  }
  // Closes an element that holds elements on lines of their own.
  void Close(int depth) {
    Indent(depth);
    End();
  }
  void Start(const char* name) { xmlTextWriterStartElement(writer_, X(name)); }
  void End() { xmlTextWriterEndElement(writer_); }
  void Attribute(const char* name, const std::string& value) {
    xmlTextWriterWriteAttribute(writer_, X(name), X(value.c_str()));
  }
  void Text(const std::string& text) { xmlTextWriterWriteString(writer_, X(text.c_str())); }
  void Pieces(const char* element, int depth, const std::vector<XliffPiece>& pieces,
              const std::string& state = {}) {
    Open(element, depth);
    if (!state.empty()) Attribute("state", state);
    for (const XliffPiece& p : pieces) {
      if (!p.code) {
        Text(p.text);
        continue;
      }
      Start("ph");
      Attribute("id", p.id);
      Text(p.text);
      End();
    }
    // An empty element is still written with an end tag, never as <source/>.
    xmlTextWriterFullEndElement(writer_);
  }

  std::string Finish(const XliffFile& file) {
    xmlTextWriterStartDocument(writer_, nullptr, "UTF-8", nullptr);
    Start("xliff");
    Attribute("version", "1.2");
    Attribute("xmlns", kNamespace);
    Open("file", 1);
    Attribute("original", file.original);
    Attribute("source-language", file.sourceLanguage);
    if (!file.targetLanguage.empty()) Attribute("target-language", file.targetLanguage);
    Attribute("datatype", file.datatype);
    Open("header", 2);
    Open("tool", 3);
    Attribute("tool-id", "zevhost");
    Attribute("tool-name", "zevhost");
    End();
    Close(2);
    Open("body", 2);
    for (const XliffUnit& unit : file.units) {
      Open("trans-unit", 3);
      Attribute("id", unit.id);
      if (!unit.translate) Attribute("translate", "no");
      Attribute("xml:space", "preserve");
      Pieces("source", 4, unit.source);
      if (unit.target) Pieces("target", 4, *unit.target, unit.state);
      for (const std::string& note : unit.notes) {
        Open("note", 4);
        Text(note);
        End();
      }
      Close(3);
    }
    Close(2);
    Close(1);
    Close(0);
    xmlTextWriterEndDocument(writer_);
    xmlTextWriterFlush(writer_);
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer_)),
                       static_cast<std::size_t>(xmlBufferLength(buffer_)));
  }

 private:
  void Indent(int depth) {
    xmlTextWriterWriteRaw(
        writer_, X(("\n" + std::string(static_cast<std::size_t>(depth) * 2, ' ')).c_str()));
  }

  xmlBufferPtr buffer_;
  xmlTextWriterPtr writer_;
};

std::string Attr(xmlNodePtr node, const char* name) {
  xmlChar* value = xmlGetProp(node, X(name));
  if (value == nullptr) return {};
  std::string s(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return s;
}

bool Is(xmlNodePtr node, const char* name) {
  return node->type == XML_ELEMENT_NODE &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

std::string Content(xmlNodePtr node) {
  xmlChar* value = xmlNodeGetContent(node);
  if (value == nullptr) return {};
  std::string s(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return s;
}

// Text and codes of a <source> or <target>; <g> and <mrk> only group their
// content, <ph> and <x> are codes.
bool ReadPieces(xmlNodePtr parent, std::vector<XliffPiece>* pieces, std::string* error) {
  for (xmlNodePtr n = parent->children; n != nullptr; n = n->next) {
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
      std::string text = Content(n);
      if (!pieces->empty() && !pieces->back().code)
        pieces->back().text += text;
      else
        pieces->push_back({false, {}, text});
    } else if (Is(n, "ph") || Is(n, "x")) {
      pieces->push_back({true, Attr(n, "id"), Content(n)});
    } else if (Is(n, "g") || Is(n, "mrk")) {
      if (!ReadPieces(n, pieces, error)) return false;
    } else if (n->type == XML_ELEMENT_NODE) {
      *error = "line " + std::to_string(xmlGetLineNo(n)) + ": <" +
               reinterpret_cast<const char*>(n->name) + "> is not supported inside <" +
               reinterpret_cast<const char*>(parent->name) + ">";
      return false;
    }
  }
  return true;
}

bool ReadUnits(xmlNodePtr parent, XliffFile* file, std::string* error) {
  for (xmlNodePtr n = parent->children; n != nullptr; n = n->next) {
    if (Is(n, "group")) {
      if (!ReadUnits(n, file, error)) return false;
      continue;
    }
    if (!Is(n, "trans-unit")) continue;
    XliffUnit unit;
    unit.id = Attr(n, "id");
    unit.translate = Attr(n, "translate") != "no";
    for (xmlNodePtr c = n->children; c != nullptr; c = c->next) {
      if (Is(c, "source")) {
        if (!ReadPieces(c, &unit.source, error)) return false;
      } else if (Is(c, "target")) {
        unit.target.emplace();
        unit.state = Attr(c, "state");
        if (!ReadPieces(c, &*unit.target, error)) return false;
      } else if (Is(c, "note")) {
        unit.notes.push_back(Content(c));
      }
    }
    file->units.push_back(std::move(unit));
  }
  return true;
}

struct DocFree {
  void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};

}  // namespace

std::string FormatXliff(const XliffFile& file) {
  Writer w;
  return w.Finish(file);
}

bool ParseXliff(const std::string& path, XliffFile* file, std::string* error) {
  xmlResetLastError();
  // No network, no external entities, no messages of the parser's own.
  std::unique_ptr<xmlDoc, DocFree> doc(xmlReadFile(
      path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!doc) {
    const xmlError* e = xmlGetLastError();
    std::string why = e != nullptr && e->message != nullptr ? e->message : "cannot be read";
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    *error = path + (e != nullptr && e->line > 0 ? ":" + std::to_string(e->line) : "") +
             ": not well-formed XML: " + why;
    return false;
  }
  xmlNodePtr root = xmlDocGetRootElement(doc.get());
  if (root == nullptr || !Is(root, "xliff")) {
    *error = path + ": not an XLIFF document (no <xliff> root element)";
    return false;
  }
  if (root->ns != nullptr &&
      std::strcmp(reinterpret_cast<const char*>(root->ns->href), kNamespace) != 0) {
    *error = path + ": not an XLIFF 1.2 document (namespace " +
             reinterpret_cast<const char*>(root->ns->href) + ")";
    return false;
  }
  XliffFile result;
  int files = 0;
  for (xmlNodePtr n = root->children; n != nullptr; n = n->next) {
    if (!Is(n, "file")) continue;
    if (++files > 1) {
      *error = path + ": holds more than one <file>; give one document's translation";
      return false;
    }
    result.original = Attr(n, "original");
    result.sourceLanguage = Attr(n, "source-language");
    result.targetLanguage = Attr(n, "target-language");
    result.datatype = Attr(n, "datatype");
    for (xmlNodePtr c = n->children; c != nullptr; c = c->next) {
      if (Is(c, "body") && !ReadUnits(c, &result, error)) {
        *error = path + ": " + *error;
        return false;
      }
    }
  }
  if (files == 0) {
    *error = path + ": the XLIFF document has no <file>";
    return false;
  }
  *file = std::move(result);
  return true;
}

}  // namespace zev::workbench
