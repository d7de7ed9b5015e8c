// Property objects and document queries over the property files zevhost
// reads, and the short names of documents in a working folder.
#include <cstring>

#include "zev/host/folder_layout.h"
#include "zev/platform/file_ops.h"
#include "zevdll_fixture.h"

namespace zev::test {
namespace {

using Properties = ZevdllTest;

// Copies at most N-1 characters and never writes the last byte. The terminator comes from the
// record being zeroed first.
template <std::size_t N>
void Set(char (&field)[N], const char* value) {
  std::strncpy(field, value, N - 1);
}

TEST_F(Properties, AFolderRecordIsSavedWhereZevhostReadsIt) {
  std::string folder = MakeFolder("$$PLW$$");
  uint16_t error = 99;
  // Error starts at 99 so that the check below proves it is set to 0 on success.
  ZEVHPROP handle = CreateProperties(folder.c_str(), nullptr, ZEV_PROP_CLASS_FOLDER, &error);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(error, 0);
  // Creating again fails while they exist: the caller deletes and tries once more.
  EXPECT_EQ(CreateProperties(folder.c_str(), nullptr, ZEV_PROP_CLASS_FOLDER, &error), nullptr);
  EXPECT_EQ(error, ZEV_ERROR_FILE_EXISTS);

  auto record = std::make_unique<ZEVPROPERTIES>();
  *record = ZEVPROPERTIES{};
  record->kind = ZEV_PROP_CLASS_FOLDER;
  Set(record->name, "$$PLW$$.F00");
  Set(record->markup, "ZEVTESTHOST");
  Set(record->memory, "MYMEM");
  Set(record->sourceLanguage, "English(U.S.)");
  Set(record->targetLanguage, "English(U.S.)");
  // This only stores the record in the handle; the disk changes only on SaveProperties.
  EXPECT_EQ(PutAllProperties(handle, record.get(), &error), 0);
  EXPECT_EQ(host::ReadFolderProperties(folder).markup, "") << "nothing is on disk before saving";
  EXPECT_EQ(SaveProperties(handle, &error), 0);
  EXPECT_EQ(CloseProperties(handle, 0, &error), 0);
  // After close the handle is gone, so a second close is refused.
  EXPECT_EQ(CloseProperties(handle, 0, &error), ZEV_ERROR_INVALID_HANDLE);

  host::Properties read = host::ReadFolderProperties(folder);
  EXPECT_EQ(read.markup, "ZEVTESTHOST");
  EXPECT_EQ(read.sourceLanguage, "English(U.S.)");
  EXPECT_EQ(host::ReadPropertyValue(host::FolderPropertyPath(folder), "Memory"), "MYMEM");

  EXPECT_EQ(DeleteProperties(folder.c_str(), nullptr, &error), 0);
  EXPECT_FALSE(platform::FileExists(host::FolderPropertyPath(folder)));
  // Deleting again finds no file; once deleted, a new create succeeds.
  EXPECT_EQ(DeleteProperties(folder.c_str(), nullptr, &error), ZEV_ERROR_FILE_NOT_FOUND);
  EXPECT_NE(CreateProperties(folder.c_str(), nullptr, ZEV_PROP_CLASS_FOLDER, &error), nullptr);
}

// The document record sets only markup and long name, so the query takes source and target from
// the folder. The zeroed kind is accepted for a document handle, but a folder kind is not.
// ZEV_PROP_SAVE makes the close save the record.
TEST_F(Properties, ADocumentRecordSavedOnCloseFallsBackToItsFolder) {
  std::string folder = MakeFolder("PROJ");
  host::Properties folderValues;
  folderValues.markup = "ZEVANSI";
  folderValues.sourceLanguage = "English(U.S.)";
  folderValues.targetLanguage = "German(national)";
  ASSERT_TRUE(host::WriteFolderProperties(folder, folderValues));

  std::string document = folder + "/DOC.TXT";
  uint16_t error = 0;
  ZEVHPROP handle = CreateProperties(document.c_str(), nullptr, ZEV_PROP_CLASS_DOCUMENT, &error);
  ASSERT_NE(handle, nullptr);
  auto record = std::make_unique<ZEVPROPERTIES>();
  *record = ZEVPROPERTIES{};
  Set(record->markup, "ZEVTESTHOST");
  Set(record->longName, "A document with a long name.txt");
  EXPECT_EQ(PutAllProperties(handle, record.get(), &error), 0);
  record->kind = ZEV_PROP_CLASS_FOLDER;
  EXPECT_EQ(PutAllProperties(handle, record.get(), &error), ZEV_ERROR_INVALID_PARAMETER)
      << "a folder record is no document record";
  EXPECT_EQ(CloseProperties(handle, ZEV_PROP_SAVE, &error), 0);

  char markup[ZEV_MARKUP_BUFFER], source[ZEV_LANGUAGE_BUFFER], target[ZEV_LANGUAGE_BUFFER];
  char longName[ZEV_MAX_FILENAME];
  ASSERT_EQ(DocQueryInfo2(document.c_str(), markup, source, target, longName, ZEV_NO_REPORT), 0);
  EXPECT_STREQ(markup, "ZEVTESTHOST");
  EXPECT_STREQ(source, "English(U.S.)");
  EXPECT_STREQ(target, "German(national)");
  EXPECT_STREQ(longName, "A document with a long name.txt");
  // The Windows form of the same name, and a document without properties.
  std::string windowsForm = folder + "\\DOC.TXT";
  // A backslash-separated path reaches the same document.
  ASSERT_EQ(DocQueryInfo(windowsForm.c_str(), markup, nullptr, nullptr, ZEV_NO_REPORT), 0);
  EXPECT_STREQ(markup, "ZEVTESTHOST");
  std::string other = folder + "/OTHER";
  // OTHER has no record: markup comes from the folder and the long name is empty.
  ASSERT_EQ(DocQueryInfo2(other.c_str(), markup, nullptr, nullptr, longName, ZEV_NO_REPORT), 0);
  EXPECT_STREQ(markup, "ZEVANSI");
  EXPECT_STREQ(longName, "");
}

// A directory outside the folder layout is not a folder, a missing folder gives PATH_NOT_FOUND,
// class 7 is unknown, and ".." may not leave the folder.
TEST_F(Properties, ObjectsOutsideFoldersAreRefused) {
  uint16_t error = 0;
  std::string notAFolder = scratch_ / "PLAIN";
  platform::MakeDirectories(notAFolder);
  EXPECT_EQ(CreateProperties(notAFolder.c_str(), nullptr, ZEV_PROP_CLASS_FOLDER, &error), nullptr);
  EXPECT_EQ(error, ZEV_ERROR_INVALID_PARAMETER);
  std::string missing = scratch_ / "ZEV/NONE.F00";
  EXPECT_EQ(CreateProperties(missing.c_str(), nullptr, ZEV_PROP_CLASS_FOLDER, &error), nullptr);
  EXPECT_EQ(error, ZEV_ERROR_PATH_NOT_FOUND);
  std::string folder = MakeFolder("PROJ");
  EXPECT_EQ(CreateProperties(folder.c_str(), nullptr, 7, &error), nullptr);
  EXPECT_EQ(error, ZEV_ERROR_INVALID_PARAMETER);
  std::string escape = folder + "/../x";
  EXPECT_EQ(CreateProperties(escape.c_str(), nullptr, ZEV_PROP_CLASS_DOCUMENT, &error), nullptr);
  BoxRecorder boxes;
  // With ZEV_REPORT the refusal also shows one box.
  EXPECT_EQ(DocQueryInfo(missing.c_str(), nullptr, nullptr, nullptr, ZEV_REPORT),
            ZEV_ERROR_INVALID_PARAMETER);
  EXPECT_EQ(boxes.boxes().size(), 1u);
}

// Names that already fit 8.3 are kept, and a path is cut to its last part. Other names get a made
// name with '~', at most 8 characters before the dot and 3 after it. The same input always gives
// the same made name.
TEST_F(Properties, LongNamesGetStableShortNames) {
  char shortName[ZEV_SHORT_NAME_BUFFER];
  struct Case {
    const char* longName;
    const char* expected;  // null: a made name
  } cases[] = {{"README.TXT", "README.TXT"}, {"doc.wp6", "doc.wp6"},
               {"/some/dir/NAME", "NAME"},   {"Installation guide.html", nullptr},
               {"a.b.c", nullptr},           {".profile", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.longName);
    ASSERT_EQ(FolLongToShortDocName(c.longName, shortName), 0);
    if (c.expected != nullptr) {
      EXPECT_STREQ(shortName, c.expected);
      continue;
    }
    std::string name = shortName;
    std::size_t dot = name.find('.');
    EXPECT_LE(name.substr(0, dot).size(), 8u) << name;
    // Without a dot the extension counts as empty.
    EXPECT_LE(dot == std::string::npos ? 0 : name.size() - dot - 1, 3u) << name;
    EXPECT_NE(name.find('~'), std::string::npos) << name;
    char again[ZEV_SHORT_NAME_BUFFER];
    ASSERT_EQ(FolLongToShortDocName(c.longName, again), 0);
    EXPECT_STREQ(again, shortName) << "the same long name gives the same short name";
  }
  char first[ZEV_SHORT_NAME_BUFFER], second[ZEV_SHORT_NAME_BUFFER];
  FolLongToShortDocName("Installation guide.html", first);
  FolLongToShortDocName("Installation notes.html", second);
  // Names that share their first letters still get different short names.
  EXPECT_STRNE(first, second);
  EXPECT_STREQ(first, "INST~S2E.HTM");
}

}  // namespace
}  // namespace zev::test
