// Property objects of folders and documents over the property files that
// zevhost reads and writes (PROPERTY/folder.ini, PROPERTY/<document>.prop).
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "folder_changes.h"
#include "host_messages.h"
#include "lifecycle.h"
#include "object_names.h"
#include "zev/exits/entry_guard.h"
#include "zev/platform/c_buffer.h"
#include "zev/platform/file_ops.h"

using zev::exits::GuardEntry;

static_assert(sizeof(ZEVPROPERTIES) == 32768, "the property record has 32768 bytes");

struct ZevPropertyObject {
  zev::zevdll::ObjectName object;
  uint16_t propClass = 0;
  ZEVPROPERTIES record{};
};

namespace zev::zevdll {
namespace {

struct Objects {
  std::mutex mutex;
  std::set<ZEVHPROP> open;
};

Objects& TheObjects() {
  static Objects objects;
  return objects;
}

bool IsOpen(ZEVHPROP handle) {
  Objects& o = TheObjects();
  std::lock_guard<std::mutex> lock(o.mutex);
  return o.open.count(handle) != 0;
}

// A field of a record, which need not be terminated.
std::string Field(const char* field, std::size_t size) {
  return std::string(field, strnlen(field, size));
}

template <std::size_t N>
void SetField(char (&field)[N], const std::string& value) {
  platform::CopyToBuffer(value, field, N);
}

bool ParseObject(const char* object, uint16_t propClass, ObjectName* name) {
  if (object == nullptr) return false;
  if (propClass == ZEV_PROP_CLASS_FOLDER) return ParseFolderObject(object, name);
  if (propClass == ZEV_PROP_CLASS_DOCUMENT) return ParseDocumentObject(object, name);
  return false;
}

std::string PropertyPathOf(const ObjectName& name) {
  return name.document.empty() ? host::FolderPropertyPath(name.folderPath)
                               : host::DocumentPropertyPath(name.folderPath, name.document);
}

Outcome Save(const ZevPropertyObject& object) {
  const ZEVPROPERTIES& r = object.record;
  host::Properties p;
  p.markup = Field(r.markup, sizeof r.markup);
  p.sourceLanguage = Field(r.sourceLanguage, sizeof r.sourceLanguage);
  p.targetLanguage = Field(r.targetLanguage, sizeof r.targetLanguage);
  p.longName = Field(r.longName, sizeof r.longName);
  if (object.object.document.empty())
    return WriteFolderPropertyFile(object.object.folderPath, p, Field(r.memory, sizeof r.memory));
  return WriteDocumentPropertyFile(object.object.folderPath, object.object.document, p);
}

uint16_t Answer(uint16_t code, uint16_t* error) {
  if (error != nullptr) *error = code;
  return code;
}

Outcome BadObject(const char* object) {
  return Outcome::Failed(ZEV_ERROR_INVALID_PARAMETER,
                         std::string(object != nullptr ? object : "") +
                             " names no folder (.F00) or document of a folder");
}

}  // namespace

void CloseAllPropertyObjects() {
  Objects& o = TheObjects();
  std::lock_guard<std::mutex> lock(o.mutex);
  for (ZEVHPROP handle : o.open) delete handle;
  o.open.clear();
}

}  // namespace zev::zevdll

using namespace zev;
using namespace zev::zevdll;

extern "C" ZEVHPROP CreateProperties(const char* object, const char*, uint16_t propClass,
                                     uint16_t* error) {
  return GuardEntry<ZEVHPROP>(nullptr, [&]() -> ZEVHPROP {
    Answer(ZEV_NO_ERROR, error);
    auto created = std::make_unique<ZevPropertyObject>();
    if (!ParseObject(object, propClass, &created->object)) {
      Answer(BadObject(object).code, error);
      return nullptr;
    }
    if (!platform::DirectoryExists(created->object.folderPath)) {
      Answer(ZEV_ERROR_PATH_NOT_FOUND, error);
      return nullptr;
    }
    if (platform::FileExists(PropertyPathOf(created->object))) {
      Answer(ZEV_ERROR_FILE_EXISTS, error);
      return nullptr;
    }
    created->propClass = propClass;
    ZEVPROPERTIES& r = created->record;
    r.kind = propClass;
    const ObjectName& name = created->object;
    if (name.document.empty()) {
      SetField(r.name, platform::FileNameOf(name.folderPath));
      SetField(r.path, platform::DirectoryOf(name.folderPath));
    } else {
      SetField(r.name, name.document);
      SetField(r.path, name.folderPath);
    }
    if (Outcome saved = Save(*created); !saved.ok()) {
      Answer(saved.code, error);
      return nullptr;
    }
    ZEVHPROP handle = created.release();
    Objects& o = TheObjects();
    std::lock_guard<std::mutex> lock(o.mutex);
    o.open.insert(handle);
    return handle;
  });
}

extern "C" uint16_t PutAllProperties(ZEVHPROP handle, const void* record, uint16_t* error) {
  if (!IsOpen(handle)) return Answer(ZEV_ERROR_INVALID_HANDLE, error);
  if (record == nullptr) return Answer(ZEV_ERROR_INVALID_PARAMETER, error);
  ZEVPROPERTIES given;
  std::memcpy(&given, record, sizeof given);
  if (given.kind != 0 && given.kind != handle->propClass)
    return Answer(ZEV_ERROR_INVALID_PARAMETER, error);
  given.kind = handle->propClass;
  handle->record = given;
  return Answer(ZEV_NO_ERROR, error);
}

extern "C" uint16_t SaveProperties(ZEVHPROP handle, uint16_t* error) {
  if (!IsOpen(handle)) return Answer(ZEV_ERROR_INVALID_HANDLE, error);
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY,
                              [&] { return Answer(Save(*handle).code, error); });
}

extern "C" uint16_t CloseProperties(ZEVHPROP handle, uint16_t flags, uint16_t* error) {
  if (!IsOpen(handle)) return Answer(ZEV_ERROR_INVALID_HANDLE, error);
  uint16_t code = ZEV_NO_ERROR;
  if ((flags & ZEV_PROP_SAVE) != 0) code = SaveProperties(handle, error);
  {
    Objects& o = TheObjects();
    std::lock_guard<std::mutex> lock(o.mutex);
    o.open.erase(handle);
  }
  delete handle;
  return Answer(code, error);
}

extern "C" uint16_t DeleteProperties(const char* object, const char*, uint16_t* error) {
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&] {
    ObjectName name;
    bool folder = ParseFolderObject(object != nullptr ? object : "", &name);
    if (!folder && !ParseDocumentObject(object != nullptr ? object : "", &name))
      return Answer(BadObject(object).code, error);
    return Answer(DeleteFile(PropertyPathOf(name)).code, error);
  });
}

namespace {

template <std::size_t N>
void CopyValue(const std::string& value, char* buffer) {
  platform::CopyToBuffer(value, buffer, N);
}

uint16_t QueryInfo(const char* document, char* markup, char* sourceLanguage, char* targetLanguage,
                   char* longName, uint16_t report) {
  ObjectName name;
  if (!ParseDocumentObject(document != nullptr ? document : "", &name))
    return Report(BadObject(document), report, kMessageCannotReadProperties,
                  {document ? document : ""});
  if (!platform::DirectoryExists(name.folderPath)) {
    return Report(Outcome::Failed(ZEV_ERROR_PATH_NOT_FOUND, "the folder does not exist"), report,
                  kMessageCannotReadProperties, {document});
  }
  host::Properties p = host::ReadDocumentProperties(name.folderPath, name.document);
  CopyValue<ZEV_MARKUP_BUFFER>(p.markup, markup);
  CopyValue<ZEV_LANGUAGE_BUFFER>(p.sourceLanguage, sourceLanguage);
  CopyValue<ZEV_LANGUAGE_BUFFER>(p.targetLanguage, targetLanguage);
  // The folder's long name is no name of the document.
  if (longName != nullptr) {
    std::string own = host::ReadPropertyValue(
        host::DocumentPropertyPath(name.folderPath, name.document), "LongName");
    CopyValue<ZEV_MAX_FILENAME>(own, longName);
  }
  return ZEV_NO_ERROR;
}

}  // namespace

extern "C" uint16_t DocQueryInfo(const char* document, char* markup, char* sourceLanguage,
                                 char* targetLanguage, uint16_t report) {
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&] {
    return QueryInfo(document, markup, sourceLanguage, targetLanguage, nullptr, report);
  });
}

extern "C" uint16_t DocQueryInfo2(const char* document, char* markup, char* sourceLanguage,
                                  char* targetLanguage, char* longName, uint16_t report) {
  return GuardEntry<uint16_t>(ZEV_ERROR_NOT_ENOUGH_MEMORY, [&] {
    return QueryInfo(document, markup, sourceLanguage, targetLanguage, longName, report);
  });
}
