// Tag tables over the workbench's markup tables and its tokenizer: a tag's
// identifier is the position of its rule in the table (tag rules first,
// then line rules). "QFTAGS" is the table of the segment tags themselves.
#include "tag_tables.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "allocation.h"
#include "host_messages.h"
#include "zev/exits/entry_guard.h"
#include "zev/platform/c_buffer.h"
#include "zev/platform/text_case.h"
#include "zev/workbench/markup_tokens.h"

using zev::exits::GuardEntry;

namespace zev::zevdll {
namespace {

struct LoadedTable {
  ZEVTAGTABLE face{};  // first, so that the C face and the whole share an address
  workbench::MarkupTable markup;
  std::vector<ZEVTAGINFO> tags;
};

struct Tables {
  std::mutex mutex;
  std::set<const ZEVTAGTABLE*> loaded;
};

Tables& TheTables() {
  static Tables tables;
  return tables;
}

bool IsLoaded(const ZEVTAGTABLE* table) {
  Tables& t = TheTables();
  std::lock_guard<std::mutex> lock(t.mutex);
  return t.loaded.count(table) != 0;
}

// The host's segment tags (":qff n=1." ... ":eqff.") and its markers.
workbench::MarkupTable SegmentTagTable() {
  workbench::MarkupTable t;
  t.name = "QFTAGS";
  t.library = "";
  t.tagStart = ":";
  t.tagEnd = ".";
  for (const char* name : {"qfa", "qff", "qfn", "qfx", "qfc", "qfj", "qfs", "eqfa", "eqff", "eqfn",
                           "eqfx", "eqfc", "eqfj", "eqfs", "none", "qfmark"})
    t.tags.push_back({name, workbench::TagKind::Protect});
  return t;
}

Outcome Load(const std::string& name, std::unique_ptr<LoadedTable>* loaded) {
  auto table = std::make_unique<LoadedTable>();
  if (platform::EqualsNoCase(name, "QFTAGS")) {
    table->markup = SegmentTagTable();
  } else {
    std::string error;
    if (!workbench::LoadMarkupTable(name, &table->markup, &error))
      return Outcome::Failed(ZEV_ERROR_FILE_NOT_FOUND, error);
  }
  const workbench::MarkupTable& m = table->markup;
  if (m.tags.size() + m.lines.size() > 0x7FFF)
    return Outcome::Failed(ZEV_ERROR_INVALID_DATA, "the table has more than 32767 tags");
  for (const workbench::TagRule& rule : m.tags)
    table->tags.push_back({rule.pattern.c_str(), static_cast<uint16_t>(rule.tagClass),
                           static_cast<uint16_t>(rule.flags)});
  for (const workbench::LineRule& rule : m.lines)
    table->tags.push_back({rule.prefix.c_str(), 0, 0});
  ZEVTAGTABLE& face = table->face;
  platform::CopyToBuffer(name, face.name, sizeof face.name);
  face.tagCount = static_cast<uint16_t>(table->tags.size());
  face.firstAttribute = face.tagCount;
  face.tags = table->tags.data();
  face.internal = table.get();
  *loaded = std::move(table);
  return Outcome::Ok();
}

// One token of the C face: tags and special lines by identifier, text and
// entities merged into text.
struct Piece {
  int16_t id;
  std::size_t begin;
  std::size_t end;
};

std::vector<Piece> Pieces(const workbench::MarkupTable& table, std::string_view text) {
  std::vector<Piece> pieces;
  for (const workbench::Token& token : workbench::Tokenize(table, text)) {
    int16_t id = ZEV_TOKEN_TEXT;
    if (token.kind == workbench::TokenKind::Tag)
      id = static_cast<int16_t>(token.tag - table.tags.data());
    else if (token.kind == workbench::TokenKind::Line)
      id = static_cast<int16_t>(table.tags.size() +
                                static_cast<std::size_t>(token.line - table.lines.data()));
    if (id == ZEV_TOKEN_TEXT && !pieces.empty() && pieces.back().id == ZEV_TOKEN_TEXT &&
        pieces.back().end == token.begin) {
      pieces.back().end = token.end;
      continue;
    }
    pieces.push_back({id, token.begin, token.end});
  }
  return pieces;
}

}  // namespace

const workbench::MarkupTable* MarkupTableOf(const ZEVTAGTABLE* table) {
  if (!IsLoaded(table)) return nullptr;
  return &static_cast<const LoadedTable*>(table->internal)->markup;
}

}  // namespace zev::zevdll

using namespace zev;
using namespace zev::zevdll;

extern "C" uint16_t TALoadTagTable(const char* name, ZEVTAGTABLE** table, uint16_t,
                                   uint16_t report) {
  if (table == nullptr) return ZEV_ERROR_INVALID_PARAMETER;
  *table = nullptr;
  if (name == nullptr || *name == '\0') return ZEV_ERROR_INVALID_PARAMETER;
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&]() -> uint16_t {
    std::unique_ptr<LoadedTable> loaded;
    Outcome outcome = Load(name, &loaded);
    if (!outcome.ok()) return Report(outcome, report, kMessageCannotLoadTagTable, {name});
    Tables& t = TheTables();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.loaded.insert(&loaded->face);
    *table = &loaded.release()->face;
    return ZEV_NO_ERROR;
  });
}

extern "C" uint16_t TAFreeTagTable(ZEVTAGTABLE* table) {
  {
    Tables& t = TheTables();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (t.loaded.erase(table) == 0) return ZEV_ERROR_INVALID_HANDLE;
  }
  delete static_cast<LoadedTable*>(table->internal);
  return ZEV_NO_ERROR;
}

extern "C" uint16_t TAPrepProtectTable(ZEVTAGTABLE* table) {
  if (!IsLoaded(table)) return ZEV_ERROR_INVALID_HANDLE;
  table->prepared = 1;
  return ZEV_NO_ERROR;
}

extern "C" uint16_t TATagTokenize(const char* text, ZEVTAGTABLE* table, ZEVTOKEN* tokens,
                                  uint16_t maxTokens, const char** rest) {
  if (rest != nullptr) *rest = nullptr;
  const zev::workbench::MarkupTable* markup = MarkupTableOf(table);
  if (markup == nullptr) return ZEV_ERROR_INVALID_HANDLE;
  if (text == nullptr || tokens == nullptr || maxTokens == 0) return ZEV_ERROR_INVALID_PARAMETER;
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&] {
    std::vector<Piece> pieces = Pieces(*markup, text);
    std::size_t room = maxTokens - 1u;
    std::size_t n = std::min(pieces.size(), room);
    for (std::size_t i = 0; i < n; ++i) {
      const Piece& p = pieces[i];
      ZEVTOKEN& t = tokens[i];
      t = ZEVTOKEN{};
      t.id = p.id;
      if (p.id >= 0) {
        t.tagClass = table->tags[p.id].tagClass;
        t.flags = table->tags[p.id].flags;
      }
      t.length = static_cast<uint32_t>(p.end - p.begin);
      t.text = text + p.begin;
    }
    std::size_t stop = n < pieces.size() ? pieces[n].begin : std::strlen(text);
    tokens[n] = ZEVTOKEN{};
    tokens[n].id = ZEV_TOKEN_END;
    tokens[n].text = text + stop;
    if (rest != nullptr && n < pieces.size()) *rest = text + stop;
    return static_cast<uint16_t>(ZEV_NO_ERROR);
  });
}

extern "C" uint16_t TACreateProtectTable(const char* text, ZEVTAGTABLE* table,
                                         ZEVPROTECTSPAN** spans) {
  if (spans != nullptr) *spans = nullptr;
  const zev::workbench::MarkupTable* markup = MarkupTableOf(table);
  if (markup == nullptr) return ZEV_ERROR_INVALID_HANDLE;
  if (text == nullptr || spans == nullptr) return ZEV_ERROR_INVALID_PARAMETER;
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&]() -> uint16_t {
    std::vector<Piece> pieces = Pieces(*markup, text);
    if (!pieces.empty() && pieces.back().end > 0xFFFFFFFFull) return ZEV_ERROR_FILE_TOO_LARGE;
    auto* out =
        static_cast<ZEVPROTECTSPAN*>(AllocateZeroed((pieces.size() + 1) * sizeof(ZEVPROTECTSPAN)));
    if (out == nullptr) return ZEV_ERROR_NOT_ENOUGH_MEMORY;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      out[i].start = static_cast<uint32_t>(pieces[i].begin);
      out[i].stop = static_cast<uint32_t>(pieces[i].end - 1);
      out[i].type = pieces[i].id == ZEV_TOKEN_TEXT ? ZEV_PROTECT_TEXT : ZEV_PROTECT_TAG;
    }
    *spans = out;
    return ZEV_NO_ERROR;
  });
}
