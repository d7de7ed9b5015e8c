/* The host's core services as the WordPerfect exit, the analysis library, the
 * style editor and the morphology modules call them: memory, files, paths,
 * process-wide values, messages, properties, tag tables, editor documents,
 * the unsegmenter and morphology term lists. docs/zevdll.md describes every
 * call and every value chosen here.
 *
 * Unless a call says otherwise it returns a 16-bit code, 0 (ZEV_NO_ERROR) for
 * success. Calls that return a flag answer non-zero for success. Window,
 * module and property handles are opaque values; calls that would need a
 * real window go to the receivers the program installs (ZevSetReceivers). */
#ifndef ZEV_ZEVDLL_H
#define ZEV_ZEVDLL_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define ZEVDLL_EXTERN extern "C"
#else
#define ZEVDLL_EXTERN extern
#endif
#define ZEVDLL ZEVDLL_EXTERN __attribute__((visibility("default")))

/* ------------------------------------------------------------------ types */

/* The same opaque window handle as the exit API's. */
typedef struct ZevWindow* ZEVHWND;
/* A program instance or a loaded module (DosLoadModule). */
typedef struct ZevModule* ZEVHMODULE;
/* An open property object (CreateProperties). */
typedef struct ZevPropertyObject* ZEVHPROP;
/* An open file (UtlOpen); 0 is never a valid handle. */
typedef uint32_t ZEVHFILE;
/* A process-wide number (UtlSetULong): wide enough for a handle. */
typedef uintptr_t ZEVULONG;
/* A window procedure of the host's handler windows. */
typedef intptr_t (*ZEVWNDPROC)(ZEVHWND window, uint32_t message, uintptr_t first, intptr_t second);

/* Buffer sizes, terminator included. */
#define ZEV_MAX_PATH 4096    /* paths: UtlMakeZEVPath, UtlQuerySysLangFile ... */
#define ZEV_MAX_FILENAME 256 /* a file-name part (ZEVFINDDATA.name, long names) */
#define ZEV_MARKUP_BUFFER 65 /* a markup name */
#ifndef ZEV_LANGUAGE_BUFFER
#define ZEV_LANGUAGE_BUFFER 40 /* a language name, as in the exit API */
#endif
#define ZEV_SHORT_NAME_BUFFER 13 /* an 8.3 document name (FolLongToShortDocName) */
#define ZEV_MAX_STRING_ID 255    /* ids of UtlSetString and UtlSetULong: 0 to 255 */

/* ------------------------------------------------------------ return codes */

#define ZEV_NO_ERROR 0
#define ZEV_ERROR_INVALID_FUNCTION 1 /* not available here (no receiver installed) */
#define ZEV_ERROR_FILE_NOT_FOUND 2
#define ZEV_ERROR_PATH_NOT_FOUND 3
#define ZEV_ERROR_TOO_MANY_OPEN_FILES 4
#define ZEV_ERROR_ACCESS_DENIED 5
#define ZEV_ERROR_INVALID_HANDLE 6
#define ZEV_ERROR_NOT_ENOUGH_MEMORY 8
#define ZEV_ERROR_INVALID_ACCESS 12 /* an open flag or mode that means nothing */
#define ZEV_ERROR_INVALID_DATA 13   /* a file or text that is not what the call reads */
#define ZEV_ERROR_NO_MORE_FILES 18  /* UtlFindFirstLong found nothing */
#define ZEV_ERROR_SHARING_VIOLATION 32
#define ZEV_ERROR_FILE_EXISTS 80
#define ZEV_ERROR_INVALID_PARAMETER 87
#define ZEV_ERROR_OPEN_FAILED 110
#define ZEV_ERROR_DISK_FULL 112
#define ZEV_ERROR_DIR_NOT_EMPTY 145
#define ZEV_ERROR_FILENAME_TOO_LONG 206
#define ZEV_ERROR_FILE_TOO_LARGE 223 /* a size that the 32-bit fields cannot hold */
#define ZEV_ERROR_STOPPED 995        /* the caller's stop flag ended the work */

/* The `report` argument: failures are shown as host messages unless it is 0
 * or ZEV_NOMSG. */
#define ZEV_REPORT 1
#define ZEV_NO_REPORT 0
#define ZEV_NOMSG 0xFFFF

/* ---------------------------------------------------- memory and start-up */

/* Allocates (*pointer null), grows or shrinks (*pointer set, newSize not 0)
 * or frees (newSize 0) a block. Bytes beyond oldSize are zero. Flag: on
 * failure *pointer is left as it was. Blocks of every call of this library
 * that hands out memory (term lists, segment texts, protect tables) are
 * freed through UtlAlloc(&p, 0, 0, ZEV_NOMSG). */
ZEVDLL int32_t UtlAlloc(void** pointer, uint32_t oldSize, uint32_t newSize, uint16_t report);

/* Start and end of the services: UtlInitUtils sets _dbcs_cp; UtlTerminateUtils
 * closes every file, property object and module still open and forgets the
 * process-wide values. */
ZEVDLL uint16_t UtlInitUtils(ZEVHMODULE instance);
ZEVDLL uint16_t UtlTerminateUtils(void);

/* 1 when the ANSI code page is a double-byte one, else 0; set by initdbcs. */
ZEVDLL int32_t _dbcs_cp;
ZEVDLL void initdbcs(void);

/* Process-wide values by id (0 to ZEV_MAX_STRING_ID). Strings 7 to 34 have
 * the host's directory names until a caller sets them (docs/zevdll.md);
 * every other value starts empty or 0. UtlQueryString copies at most size - 1
 * bytes and a terminator. */
ZEVDLL uint16_t UtlSetString(uint16_t id, const char* value);
ZEVDLL uint16_t UtlQueryString(uint16_t id, char* buffer, uint16_t size);
ZEVDLL uint16_t UtlSetULong(uint16_t id, ZEVULONG value);
ZEVDLL ZEVULONG UtlQueryULong(uint16_t id);

/* Splits a command line into arguments: blanks separate them, double quotes
 * group. A null line takes the process's own arguments. The vector stays
 * valid until the next call or UtlTerminateUtils. */
ZEVDLL uint16_t UtlGetArgs(const char* commandLine, uint16_t* argc, char*** argv);

/* Copies a command-line value of fewer than `maximum` bytes (the target's
 * size) into target. Flag; a longer value is refused (message 1009). */
ZEVDLL int32_t UtlCopyParameter(char* target, const char* value, uint16_t maximum, uint16_t report);

/* Seconds since 1970-01-01 UTC, also stored in *time when it is not null. */
ZEVDLL uint32_t UtlTime(uint32_t* time);

/* Lets the program process its window messages (the dispatch receiver). */
ZEVDLL void UtlDispatch(void);

/* ------------------------------------------------------------------- files */

/* Open flags: the low half says what happens to an existing file (0 fail,
 * 1 open it, 2 replace it), the high half to a missing one (0 fail, 0x10
 * create it). */
#define ZEV_OPEN_EXISTING 0x01
#define ZEV_OPEN_OR_CREATE 0x11
#define ZEV_CREATE_OR_REPLACE 0x12
#define ZEV_CREATE_NEW 0x10
/* Modes. Access: bits 0-1 (0 read, 1 write, 2 read and write) or bit 0x0200
 * (read and write). Sharing: 0x0040 lets everybody in; 0x0020 lets readers
 * that share in; 0x0010, 0x0030 and 0 (the modes below) keep the file to this
 * program. Sharing holds between programs that use this library (advisory
 * locks): the handles of one program share its lock, and another program can
 * neither open the file against it nor copy over, move or delete it. */
#define ZEV_MODE_READ 0x2100
#define ZEV_MODE_WRITE 0x2300
#define ZEV_SHARE_DENY_ALL 0x0010
#define ZEV_SHARE_DENY_WRITE 0x0020
#define ZEV_SHARE_DENY_NONE 0x0040
/* Actions reported by UtlOpen. */
#define ZEV_ACTION_EXISTED 1
#define ZEV_ACTION_CREATED 2
#define ZEV_ACTION_REPLACED 3
/* File attributes (UtlOpen, ZEVFILESTATUS, UtlFindFirstLong). */
#define ZEV_ATTRIBUTE_READONLY 0x01
#define ZEV_ATTRIBUTE_DIRECTORY 0x10
#define ZEV_ATTRIBUTE_NORMAL 0x80
/* Origins of UtlChgFilePtr. */
#define ZEV_SEEK_BEGIN 0
#define ZEV_SEEK_CURRENT 1
#define ZEV_SEEK_END 2

/* Opens `path`. size: the size of a created file (0); attributes:
 * ZEV_ATTRIBUTE_NORMAL, or ZEV_ATTRIBUTE_READONLY for a created file that
 * may not be written again; reserved: 0. */
ZEVDLL uint16_t UtlOpen(const char* path, ZEVHFILE* handle, uint16_t* action, uint32_t size,
                        uint16_t attributes, uint16_t openFlag, uint16_t mode, uint32_t reserved,
                        uint16_t report);
ZEVDLL uint16_t UtlOpenHwnd(const char* path, ZEVHFILE* handle, uint16_t* action, uint32_t size,
                            uint16_t attributes, uint16_t openFlag, uint16_t mode,
                            uint32_t reserved, uint16_t report, ZEVHWND owner);
/* Reads up to `size` bytes; *done is 0 at the end of the file. */
ZEVDLL uint16_t UtlRead(ZEVHFILE handle, void* buffer, uint32_t size, uint32_t* done,
                        uint16_t report);
/* Writes all `size` bytes; a short write is ZEV_ERROR_DISK_FULL. */
ZEVDLL uint16_t UtlWrite(ZEVHFILE handle, const void* buffer, uint32_t size, uint32_t* done,
                         uint16_t report);
ZEVDLL uint16_t UtlChgFilePtr(ZEVHFILE handle, int32_t offset, uint16_t origin, uint32_t* position,
                              uint16_t report);
ZEVDLL uint16_t UtlClose(ZEVHFILE handle, uint16_t report);

/* The 22-byte status of an open file (level 1): FAT-packed local dates and
 * times (date: day in bits 0-4, month 5-8, year - 1980 9-15; time: seconds / 2
 * in bits 0-4, minutes 5-10, hours 11-15), the size at byte 12. */
#pragma pack(push, 1)
typedef struct ZEVFILESTATUS {
  uint16_t creationDate; /* the last status change: Linux keeps no creation time */
  uint16_t creationTime;
  uint16_t accessDate;
  uint16_t accessTime;
  uint16_t writeDate;
  uint16_t writeTime;
  uint32_t size;       /* byte 12 */
  uint32_t allocated;  /* byte 16 */
  uint16_t attributes; /* byte 20 */
} ZEVFILESTATUS;
/* UtlFindFirstLong: the status fields, then the name as the file system
 * spells it. */
typedef struct ZEVFINDDATA {
  ZEVFILESTATUS status;
  char name[ZEV_MAX_FILENAME];
} ZEVFINDDATA;
#pragma pack(pop)
#define ZEV_FILE_STATUS_LEVEL 1

ZEVDLL uint16_t UtlQFileInfo(ZEVHFILE handle, uint16_t level, void* buffer, uint16_t size,
                             uint16_t report);
/* The first file (directories too with ZEV_ATTRIBUTE_DIRECTORY in attributes)
 * matching `pattern`: a directory and a file name with "*" and "?". Names
 * match without regard to case; an exact match comes first. */
ZEVDLL uint16_t UtlFindFirstLong(const char* pattern, uint16_t attributes, ZEVFINDDATA* found,
                                 uint16_t report);

/* count: 1 (one file); flags: 0. The target is replaced in one step. */
ZEVDLL uint16_t UtlCopy(const char* source, const char* target, uint16_t count, uint16_t flags,
                        uint16_t report);
/* Puts a copy of sources[i] in place of targets[i] for each of the `count`
 * pairs, all of them or none, also across a crash: the targets lie in the
 * directories of one translation folder, and the change is made under the
 * folder's lock (a command holding it is waited for up to 30 seconds, then
 * 32) and journal, as zevhost changes a folder. Targets that lie in no one
 * folder are 87 and never shown: the caller replaces them its own way. */
ZEVDLL uint16_t UtlCopyFilesTogether(uint16_t count, const char* const* sources,
                                     const char* const* targets, uint16_t report);
ZEVDLL uint16_t UtlMove(const char* source, const char* target, uint32_t reserved, uint16_t report);
ZEVDLL uint16_t UtlDelete(const char* path, uint32_t reserved, uint16_t report);
/* Creates a directory and its missing parents. */
ZEVDLL uint16_t UtlMkMultDir(const char* path, uint16_t report);
/* Removes a directory. A translation folder ("NAME.F00" in the system
 * directory) goes with everything in it; any other directory only when it
 * is empty. */
ZEVDLL uint16_t UtlRemoveDir(const char* path, uint16_t report);

/* The file-name part of a path ("/" or "\" separate). */
ZEVDLL const char* UtlGetFnameFromPath(const char* path);
/* Cuts the path at its last separator in place and returns the file-name
 * part that followed it; null (and the path unchanged) without a separator. */
ZEVDLL char* UtlSplitFnameFromPath(char* path);

/* ------------------------------------------------------------------- paths */

#define ZEV_PATH_SYSTEM 0     /* <root>/ZEV, or <root>/ZEV/<object> */
#define ZEV_PATH_PROPERTY 1   /* <folder>/PROPERTY, or <root>/ZEV/PROPERTY without object */
#define ZEV_PATH_DICTIONARY 4 /* <root>/ZEV/DICT[/<object>] */
#define ZEV_PATH_SOURCE 8     /* <folder>/SOURCE */
#define ZEV_PATH_SEGSOURCE 9  /* <folder>/SSOURCE */
#define ZEV_PATH_SEGTARGET 10 /* <folder>/STARGET */
#define ZEV_PATH_TARGET 11    /* <folder>/TARGET */
#define ZEV_PATH_PROGRAM 25   /* the directory of the suite's libraries */

/* Builds a path into `buffer` (ZEV_MAX_PATH bytes) and returns it; null
 * (and an empty buffer) for an unknown kind or drive, or a bad object.
 * drive: 0 for the primary drive (the system root), or a letter that the
 * host profile names in section "ZevDrives". object: a folder name ("PROJ"
 * or "PROJ.F00") for kinds 1 and 8-11, a file name for kinds 0, 4 and 25. */
ZEVDLL char* UtlMakeZEVPath(char* buffer, char drive, uint16_t kind, const char* object);
/* The drive letters of section "ZevDrives" whose directories exist, in
 * alphabetical order, upper case, terminated (at most 27 bytes). */
ZEVDLL uint16_t UtlGetCheckedZevDrives(char* drives);

/* ---------------------------------------------------------- languages */

typedef struct ZEVLANGPROP {
  char name[ZEV_LANGUAGE_BUFFER]; /* the host's name, "English(U.S.)" */
  char code[16];                  /* the exchange code, "en-US" */
} ZEVLANGPROP;

/* Flag: the host knows the language (properties may be null). */
ZEVDLL int32_t UtlGetLangProp(const char* language, ZEVLANGPROP* properties);
/* The message file, language resource library and help name for a user
 * language (each buffer ZEV_MAX_PATH bytes, or null). Flag: the message
 * file exists. A language without files of its own gets the English ones. */
ZEVDLL int32_t UtlQuerySysLangFile(const char* language, char* messageFile, char* resourceLibrary,
                                   char* helpName);

/* ------------------------------------------------------------- messages */

/* Styles: buttons in bits 0-3 (0 OK, 1 OK/Cancel, 2 OK, 3 Yes/No/Cancel,
 * 4 Yes/No, 5 Retry/Cancel), icon in bits 4-7 (0x10 error, 0x20 question,
 * 0x30 warning, 0x40 information; none: by kind), 0x100 the second button is
 * the default, 0x1000 system-modal. */
#define ZEV_STYLE_OK 0
#define ZEV_STYLE_OKCANCEL 1
#define ZEV_STYLE_MESSAGE 2
#define ZEV_STYLE_YESNOCANCEL 3
#define ZEV_STYLE_YESNO 4
#define ZEV_STYLE_RETRYCANCEL 5
#define ZEV_STYLE_ICON_ERROR 0x10
#define ZEV_STYLE_ICON_QUESTION 0x20
#define ZEV_STYLE_ICON_WARNING 0x30
#define ZEV_STYLE_ICON_INFORMATION 0x40
#define ZEV_STYLE_DEFAULT_SECOND 0x100
#define ZEV_STYLE_SYSTEM_MODAL 0x1000
/* Kinds: the box's title and, without an icon in the style, its icon. */
#define ZEV_KIND_ERROR 2
#define ZEV_KIND_WARNING 3
#define ZEV_KIND_INFORMATION 4
#define ZEV_KIND_QUESTION 5
/* Answers. */
#define ZEV_ANSWER_OK 1
#define ZEV_ANSWER_CANCEL 2
#define ZEV_ANSWER_RETRY 4
#define ZEV_ANSWER_YES 6
#define ZEV_ANSWER_NO 7

/* Names the message file (null or empty: the English one). */
ZEVDLL uint16_t UtlInitError(ZEVHMODULE instance, uintptr_t reserved1, uintptr_t reserved2,
                             const char* messageFile);
/* Shows host message `id` with its inserts (%1 ... %9) through the
 * platform's box presenter and returns the answer. A backslash followed by
 * "n" shows as a line break. An unknown number shows its number and inserts. */
ZEVDLL uint16_t UtlError(uint16_t id, uint16_t style, uint16_t insertCount,
                         const char* const* inserts, uint16_t kind);
ZEVDLL uint16_t UtlErrorHwnd(uint16_t id, uint16_t style, uint16_t insertCount,
                             const char* const* inserts, uint16_t kind, ZEVHWND owner);

/* ---------------------------------------------------------- properties */

#define ZEV_PROP_CLASS_FOLDER 2
#define ZEV_PROP_CLASS_DOCUMENT 3
/* CloseProperties: save before closing. */
#define ZEV_PROP_SAVE 0x10

/* The record of PutAllProperties, 32768 bytes, for folders and documents. */
typedef struct ZEVPROPERTIES {
  uint16_t kind;               /* ZEV_PROP_CLASS_FOLDER or ZEV_PROP_CLASS_DOCUMENT */
  char name[ZEV_MAX_FILENAME]; /* the folder ("$$PLW$$.F00") or document name */
  char path[ZEV_MAX_PATH];     /* the system path the folder lies in */
  char drive[4];               /* its drive letter, "" for the primary drive */
  char markup[ZEV_MARKUP_BUFFER];
  char memory[ZEV_MAX_FILENAME]; /* the folder's translation memory */
  char sourceLanguage[ZEV_LANGUAGE_BUFFER];
  char targetLanguage[ZEV_LANGUAGE_BUFFER];
  char longName[ZEV_MAX_FILENAME];
  char reserved[32768 - 2 - 3 * ZEV_MAX_FILENAME - ZEV_MAX_PATH - 4 - ZEV_MARKUP_BUFFER -
                2 * ZEV_LANGUAGE_BUFFER];
} ZEVPROPERTIES;

/* Creates the properties of an object: a folder ("<root>/ZEV/NAME.F00",
 * class 2) or a document ("<folder>/DOC", class 3). Null, with the code in
 * *error, when they exist already or cannot be written. reserved: null. */
ZEVDLL ZEVHPROP CreateProperties(const char* object, const char* reserved, uint16_t propClass,
                                 uint16_t* error);
/* Takes the values of a ZEVPROPERTIES record into the object (in memory). */
ZEVDLL uint16_t PutAllProperties(ZEVHPROP handle, const void* record, uint16_t* error);
/* Writes the object's values to its property file. */
ZEVDLL uint16_t SaveProperties(ZEVHPROP handle, uint16_t* error);
/* Ends the object; ZEV_PROP_SAVE in flags saves it first. */
ZEVDLL uint16_t CloseProperties(ZEVHPROP handle, uint16_t flags, uint16_t* error);
/* Removes the properties of a folder (name ending in ".F00") or document. */
ZEVDLL uint16_t DeleteProperties(const char* object, const char* reserved, uint16_t* error);

/* A document's markup and languages ("<folder>/DOC"; each buffer may be
 * null): the document's own values, else the folder's. DocQueryInfo2 adds
 * the long name (ZEV_MAX_FILENAME bytes; empty when none was recorded). */
ZEVDLL uint16_t DocQueryInfo(const char* document, char* markup, char* sourceLanguage,
                             char* targetLanguage, uint16_t report);
ZEVDLL uint16_t DocQueryInfo2(const char* document, char* markup, char* sourceLanguage,
                              char* targetLanguage, char* longName, uint16_t report);
/* The 8.3 name under which a document with a long name is kept in a folder:
 * the same long name always gives the same short name. */
ZEVDLL uint16_t FolLongToShortDocName(const char* longName, char* shortName);

/* Rebuilds `target` from the segmented file: the text without segment
 * markup, replacing the target in one step. segmentTagTable: the table of
 * segment tags (10 rows of two 18-byte patterns) or null; count: 1 on entry,
 * the number of files rebuilt on return; folder: the folder's name. */
ZEVDLL uint16_t ZEVUnSeg(const char* segmentedFile, const char* target, const void* segmentTagTable,
                         uint16_t* count, const char* folder);

/* --------------------------------------------------------- tag tables */

typedef struct ZEVTAGINFO {
  const char* name;  /* the tag name, a line prefix, or a pattern ending in "*" */
  uint16_t tagClass; /* the markup table's "class" (0 when none) */
  uint16_t flags;    /* the markup table's "flags" (bit 0: a sentence may go on across it) */
} ZEVTAGINFO;

typedef struct ZEVTAGTABLE {
  char name[ZEV_MARKUP_BUFFER];
  uint16_t tagCount;       /* identifiers 0 to tagCount - 1 */
  uint16_t firstAttribute; /* identifiers from here on are attributes (none here) */
  const ZEVTAGINFO* tags;  /* by identifier */
  uint16_t prepared;       /* set by TAPrepProtectTable */
  void* internal;
} ZEVTAGTABLE;

#define ZEV_TOKEN_TEXT (-1)
#define ZEV_TOKEN_END (-5)

typedef struct ZEVTOKEN {
  int16_t id;        /* tag identifier, ZEV_TOKEN_TEXT or ZEV_TOKEN_END */
  uint16_t flags;    /* the tag's flags */
  uint16_t tagClass; /* the tag's class */
  uint16_t reserved;
  uint32_t length;  /* bytes of the token */
  const char* text; /* where it starts in the text */
} ZEVTOKEN;

#define ZEV_PROTECT_END 0
#define ZEV_PROTECT_TAG 1  /* a tag or special line */
#define ZEV_PROTECT_TEXT 2 /* text (entities included) */

typedef struct ZEVPROTECTSPAN {
  uint32_t start; /* first byte */
  uint32_t stop;  /* last byte, inclusive */
  uint16_t type;  /* ZEV_PROTECT_*; an entry of type ZEV_PROTECT_END ends the table */
  uint16_t reserved;
} ZEVPROTECTSPAN;

/* Loads a markup's tag table ("QFTAGS": the segment tags). flags: 0. */
ZEVDLL uint16_t TALoadTagTable(const char* name, ZEVTAGTABLE** table, uint16_t flags,
                               uint16_t report);
ZEVDLL uint16_t TAFreeTagTable(ZEVTAGTABLE* table);
/* Splits a text (taken as the start of a line) into tokens: at most
 * maxTokens - 1 and an end token. *rest (when not null) is set to the text
 * not yet tokenised, or null. */
ZEVDLL uint16_t TATagTokenize(const char* text, ZEVTAGTABLE* table, ZEVTOKEN* tokens,
                              uint16_t maxTokens, const char** rest);
ZEVDLL uint16_t TAPrepProtectTable(ZEVTAGTABLE* table);
/* The spans of a text, each a tag or text, in a table allocated here
 * (freed with UtlAlloc). */
ZEVDLL uint16_t TACreateProtectTable(const char* text, ZEVTAGTABLE* table, ZEVPROTECTSPAN** spans);
/* Segments a document of a folder ("<folder>/DOC") with its markup table:
 * SOURCE/DOC becomes SSOURCE/DOC and STARGET/DOC (and a translated-segment
 * record that no longer fits goes). A non-zero *stop (read while the work
 * goes on) ends it with ZEV_ERROR_STOPPED and changes nothing. flags,
 * reserved: 0. */
ZEVDLL uint16_t TAAnalyzeFile(const char* document, ZEVHWND owner, uint16_t flags,
                              uintptr_t reserved, volatile int32_t* stop);

/* ----------------------------------------------------- editor documents */

#define ZEVB_KIND_OUTSIDE 0      /* text outside any segment */
#define ZEVB_KIND_TRANSLATABLE 1 /* :qff */
#define ZEVB_KIND_PROTECTED 2    /* :qfn */
#define ZEVB_KIND_QFA 3
#define ZEVB_KIND_QFX 4
#define ZEVB_KIND_QFC 5
#define ZEVB_KIND_QFJ 6
#define ZEVB_KIND_QFS 7

#define ZEVB_SEG_JOIN_START 0x01 /* starts a run of joined segments */
#define ZEVB_SEG_JOINED 0x02     /* joined to the one before it (passed over) */
#define ZEVB_SEG_CHANGED 0x20    /* its text changed since it was read or written */

#define ZEVB_STATUS_OPEN 0 /* translatable */
#define ZEVB_STATUS_TRANSLATED 1
#define ZEVB_STATUS_PROTECTED 2 /* not to be translated (every kind but 1) */

/* The size of a segment whose text holds 65534 bytes or more: a segmented
 * file's longer segments are read whole, and strlen counts them. Texts
 * added or put in a segment (ZEVBAddSeg, ZEVBReplaceSeg) stay shorter. */
#define ZEVB_SIZE_LONG 0xFFFF

typedef struct ZEVBSEGMENT {
  char* text;          /* zero-terminated, allocated with UtlAlloc */
  uint16_t size;       /* strlen(text) + 1, or ZEVB_SIZE_LONG */
  uint16_t kind;       /* ZEVB_KIND_* */
  uint16_t flags;      /* ZEVB_SEG_* */
  uint16_t status;     /* ZEVB_STATUS_* */
  uint32_t number;     /* the number of its start tag (0 for kinds without one) */
  char* attributes[2]; /* [0] further start-tag attributes as read (" s=1"), [1] display
                          data; each null or allocated with UtlAlloc */
} ZEVBSEGMENT;

#define ZEVB_TYPE_DOCUMENT 0
#define ZEVB_TYPE_ANALYSIS 9
#define ZEVB_DISPLAY_ANALYSIS 0x04
#define ZEVB_CHANGED 0x01

/* An editor document: allocated zero-filled by the caller, filled by
 * ZEVBFileRead. Segment n is segments[n - 1]; each record is allocated
 * with UtlAlloc. */
typedef struct ZEVBDOCUMENT {
  uint16_t type;         /* ZEVB_TYPE_*: set by the caller */
  uint16_t displayFlags; /* ZEVB_DISPLAY_*: set by the caller */
  uint16_t displayStyle; /* 0 to 5 (ZEVB_STYLE_*) */
  uint16_t changed;      /* ZEVB_CHANGED: a segment changed since read or written */
  uint32_t segmentCount;
  uint32_t segmentCapacity;
  ZEVBSEGMENT** segments; /* the segment index */
  uint32_t currentSegment;
  uint32_t currentOffset;
  uint32_t markLength;     /* marked text at the cursor (ZEVBFindGotoSeg) */
  uint16_t insertMode;     /* 1 insert, 0 overtype */
  uint16_t cursorShape[2]; /* caret height in percent of a cell: insert, overtype */
  char markerTexts[2][8];  /* shown for tags and protected segments in styles 1 and 3 */
  ZEVTAGTABLE* tagTable;   /* the markup's tag table, owned by whoever loaded it */
  char* workBuffers[2];    /* display work areas, allocated with UtlAlloc by the display */
  ZEVHWND window;          /* the window that shows it */
  char path[ZEV_MAX_PATH]; /* the file it was read from */
} ZEVBDOCUMENT;

/* Reads a segmented file into the document (its old segments are freed
 * first). Segments are read whole, however long (see ZEVB_SIZE_LONG). */
ZEVDLL uint16_t ZEVBFileRead(const char* path, ZEVBDOCUMENT* document);
/* Writes the document as a segmented file, replacing `path` in one step. A
 * segment text holding segment markup is ZEV_ERROR_INVALID_DATA (nothing
 * written). Clears the document's and the segments' changed marks. */
ZEVDLL uint16_t ZEVBFileWrite(const char* path, ZEVBDOCUMENT* document);
/* Segment `number` (1 to segmentCount), or null. */
ZEVDLL ZEVBSEGMENT* ZEVBGetSeg(ZEVBDOCUMENT* document, uint32_t number);
/* The first visible segment (kinds 1 and 2, not joined away) numbered
 * *number or later; *number becomes its number. Null after the last one. */
ZEVDLL ZEVBSEGMENT* ZEVBGetVisSeg(ZEVBDOCUMENT* document, uint32_t* number);
/* Appends a copy of a segment (text and first attribute buffer copied); a
 * status of 0 on a kind other than 1 becomes 2. */
ZEVDLL uint16_t ZEVBAddSeg(ZEVBDOCUMENT* document, const ZEVBSEGMENT* segment);
/* Additions of this library: removing a segment (the later ones move down by
 * one), replacing a text (marks it changed and drops its display data; a
 * text holding segment markup, which the segmented file cannot hold, is
 * ZEV_ERROR_INVALID_DATA) and freeing every segment (counts back to 0). */
ZEVDLL uint16_t ZEVBDeleteSeg(ZEVBDOCUMENT* document, uint32_t number);
ZEVDLL uint16_t ZEVBReplaceSeg(ZEVBDOCUMENT* document, uint32_t number, const char* text);
ZEVDLL uint16_t ZEVBFreeSegs(ZEVBDOCUMENT* document);

/* Display styles (ZEVBGenProcessing commands 10049, 10050, 10051, 10069,
 * 10070, 10144 choose them). */
#define ZEVB_STYLE_FULL 0              /* tags as written */
#define ZEVB_STYLE_TAG_MARKERS 1       /* every tag as the first marker text */
#define ZEVB_STYLE_TAGS_HIDDEN 2       /* tags not shown */
#define ZEVB_STYLE_PROTECTED_MARKERS 3 /* a protected segment as the second marker text */
#define ZEVB_STYLE_PROTECTED_HIDDEN 4  /* protected segments not shown */
#define ZEVB_STYLE_TEXT_ONLY 5         /* only translatable text, without tags */

/* Editor commands of ZEVBGenProcessing. The document model carries out the
 * cursor moves and styles itself; the others go to the command receiver. */
#define ZEVB_CMD_CUT 10005
#define ZEVB_CMD_COPY 10006
#define ZEVB_CMD_UNDO 10007
#define ZEVB_CMD_PASTE 10008
#define ZEVB_CMD_FIND 10015
#define ZEVB_CMD_SELECT_SEGMENT 10017
#define ZEVB_CMD_TOP 10019
#define ZEVB_CMD_BOTTOM 10020
#define ZEVB_CMD_NEXT_SEGMENT 10021
#define ZEVB_CMD_PREVIOUS_SEGMENT 10022
#define ZEVB_CMD_DELETE 10023
#define ZEVB_CMD_SPLIT_LINE 10027
#define ZEVB_CMD_JOIN_LINES 10028
#define ZEVB_CMD_REFRESH 10030
#define ZEVB_CMD_INSERT_MODE 10046
#define ZEVB_CMD_STYLE_FULL 10049
#define ZEVB_CMD_STYLE_TAG_MARKERS 10050
#define ZEVB_CMD_STYLE_TAGS_HIDDEN 10051
#define ZEVB_CMD_SELECT_ALL 10055
#define ZEVB_CMD_FONT 10063
#define ZEVB_CMD_STYLE_PROTECTED_MARKERS 10069
#define ZEVB_CMD_STYLE_PROTECTED_HIDDEN 10070
#define ZEVB_CMD_PAGE_UP 10072
#define ZEVB_CMD_PAGE_DOWN 10073
#define ZEVB_CMD_REDO 10143
#define ZEVB_CMD_STYLE_TEXT_ONLY 10144

ZEVDLL uint16_t ZEVBGenProcessing(ZEVHWND window, ZEVBDOCUMENT* document, uint16_t command);
/* Makes a segment current at offset 0; show: non-zero asks the view to show it. */
ZEVDLL uint16_t ZEVBGotoSeg(ZEVBDOCUMENT* document, uint32_t segment, uint16_t show);
/* Makes a segment current and marks `length` bytes from `start`. */
ZEVDLL uint16_t ZEVBFindGotoSeg(ZEVBDOCUMENT* document, uint32_t segment, uint32_t start,
                                uint32_t length);
ZEVDLL uint16_t ZEVBRefreshScreen(ZEVBDOCUMENT* document);
ZEVDLL uint16_t ZEVBFuncTopDoc(ZEVBDOCUMENT* document);

/* The editor's settings, shared by the process. */
typedef struct ZEVBUSERSETTINGS {
  uint16_t softLineFeeds; /* 1: long lines wrap at the window's edge */
  uint16_t focusLine;     /* the window line the current segment is kept at */
  uint16_t cursorShape[2];
  char markerTexts[2][8];
} ZEVBUSERSETTINGS;

typedef struct ZEVBCOLORS {
  uint32_t rgb[8]; /* 0x00RRGGBB: text, translatable, protected, tags, current segment,
                      marked text, background, markers */
} ZEVBCOLORS;

ZEVDLL uint16_t ZEVBInit(void);
ZEVDLL uint16_t ZEVBFuncChangeFocusLine(uint16_t line);
ZEVDLL ZEVBUSERSETTINGS* ZEVBGetUserSettings(void);
ZEVDLL const ZEVBCOLORS* ZEVBGetColors(void);
/* The character cell of the view (0 x 0 without a view receiver). */
ZEVDLL uint16_t ZEVBGetVioCell(uint16_t* width, uint16_t* height);
/* Wraps the document's long lines for the view (soft line feeds). */
ZEVDLL uint16_t ZEVBSoftLFInsert(ZEVBDOCUMENT* document);
/* The editor's window procedure and key handler: to the window receivers. */
ZEVDLL intptr_t ZEVBDispClass(ZEVHWND window, uint32_t message, uintptr_t first, intptr_t second);
ZEVDLL intptr_t HandlePLWWMChar(ZEVHWND window, uint32_t message, uintptr_t first, intptr_t second,
                                ZEVBDOCUMENT* document);

/* ------------------------------------------- windows, handlers, modules */

/* Creates a window: a host handler of one of the classes "ZevObjectManager",
 * "ZevPropertyHandler", "ZevGenericHandler", "ZevGenericList",
 * "ZevGenericProcess", "ZevDocumentHandler", "ZevAnalysisHandler" here,
 * any other class through the window receiver (null without one). For
 * "ZevGenericHandler" createData is a packed 16-bit size (6, or more) and
 * the callback's address (a whole pointer). */
ZEVDLL ZEVHWND WinCreateWindow(ZEVHWND parent, const char* className, const char* title,
                               uint32_t style, int32_t x, int32_t y, int32_t width, int32_t height,
                               ZEVHWND owner, ZEVHWND insertBehind, uint32_t id,
                               const void* createData, const void* presentation);
/* The object manager, null until one was created. */
ZEVDLL ZEVHWND ZevQueryObjectManager(void);

/* The host's handler windows: their work is done by the calls of this
 * library, so they answer every message with 0. */
ZEVDLL intptr_t OBJECTMANAGERWP(ZEVHWND window, uint32_t message, uintptr_t first, intptr_t second);
ZEVDLL intptr_t PROPERTYHANDLERWP(ZEVHWND window, uint32_t message, uintptr_t first,
                                  intptr_t second);
ZEVDLL intptr_t GENERICHANDLERWP(ZEVHWND window, uint32_t message, uintptr_t first,
                                 intptr_t second);
ZEVDLL intptr_t GENERICLISTWP(ZEVHWND window, uint32_t message, uintptr_t first, intptr_t second);
ZEVDLL intptr_t GENERICPROCESSWP(ZEVHWND window, uint32_t message, uintptr_t first,
                                 intptr_t second);
ZEVDLL intptr_t DOCUMENTHANDLERWP(ZEVHWND window, uint32_t message, uintptr_t first,
                                  intptr_t second);
ZEVDLL intptr_t ANALYSISHANDLERWP(ZEVHWND window, uint32_t message, uintptr_t first,
                                  intptr_t second);
/* Callbacks of the generic handlers (folders, folder lists, tag tables,
 * memories): answer 0. */
typedef intptr_t (*ZEVHANDLERCALLBACK)(void* handlerData, ZEVHWND window, uint32_t message,
                                       uintptr_t first, intptr_t second);
ZEVDLL intptr_t FolderListHandlerCallBack(void* handlerData, ZEVHWND window, uint32_t message,
                                          uintptr_t first, intptr_t second);
ZEVDLL intptr_t FolderHandlerCallBack(void* handlerData, ZEVHWND window, uint32_t message,
                                      uintptr_t first, intptr_t second);
ZEVDLL intptr_t TagListHandlerCallBack(void* handlerData, ZEVHWND window, uint32_t message,
                                       uintptr_t first, intptr_t second);
ZEVDLL intptr_t MemListHandlerCallBack(void* handlerData, ZEVHWND window, uint32_t message,
                                       uintptr_t first, intptr_t second);

/* Loads a library of the suite by name into *module (kept until
 * UtlTerminateUtils); failedName receives the name when it fails. */
ZEVDLL uint16_t DosLoadModule(char* failedName, uint32_t failedSize, const char* name,
                              ZEVHMODULE* module);
/* Start-up calls of the style editor; nothing to do here, they answer 0. */
ZEVDLL uint16_t QDAMInit(void);
ZEVDLL uint16_t UtlRegisterZevHelp(ZEVHMODULE instance);
ZEVDLL uint16_t ZORSetFontCharacteristics(void);
ZEVDLL int32_t RegisterProgressControl(ZEVHMODULE instance);

/* ----------------------------------------------------------- morphology */

/* Term lists: type 1 zero-terminated terms, an empty term ends the list;
 * type 2 a 16-bit length and a 16-bit offset per term, two zeros end it;
 * type 3 a 32-bit flag word and a zero-terminated term, a zero word and an
 * empty term end it; type 4 a 32-bit flag word, a 16-bit length and a 16-bit
 * offset, eight zero bytes end it; type 5 chained blocks of type 1 lists,
 * each block starting with the pointer to the next (null in the last). */
#define ZEV_TERMLIST_TERMS 1
#define ZEV_TERMLIST_OFFSETS 2
#define ZEV_TERMLIST_FLAGGED_TERMS 3
#define ZEV_TERMLIST_FLAGGED_OFFSETS 4
#define ZEV_TERMLIST_CHAINED 5

/* Term flags of MorphTokenize. */
#define ZEV_TERM_NOT_A_WORD 0x01 /* punctuation or another non-word */
#define ZEV_TERM_NUMBER 0x02     /* holds a digit */
#define ZEV_TERM_ALL_CAPITALS 0x08
#define ZEV_TERM_SENTENCE_END 0x10 /* sentence punctuation before a blank or the end */
#define ZEV_TERM_CAPITALIZED 0x100

/* Appends a term to a list that this call grows (in steps of at least 4096
 * bytes, new bytes zero); length 0 ends the list. *size is the list's
 * allocated size, *used the bytes used (of the last block for type 5). */
ZEVDLL uint16_t MorphAddTermToList(void** list, uint32_t* size, uint32_t* used, const char* term,
                                   uint16_t length, uint16_t offset, uint32_t flags, uint16_t type);
/* An identifier for a language the host knows. */
ZEVDLL uint16_t MorphGetLanguageID(const char* language, int16_t* id);
ZEVDLL uint16_t MorphFreeLanguageID(int16_t id);
/* Splits a text into words and punctuation as a term list of `type` (1 to 4;
 * type 4 begins with the term 16, 1, 0 that marks a sentence start). Offsets
 * above 65535 are ZEV_ERROR_INVALID_PARAMETER for types 2 and 4. */
ZEVDLL uint16_t MorphTokenize(int16_t languageId, const char* text, uint32_t* size, void** list,
                              uint16_t type);
ZEVDLL uint16_t MorphTerminate(void);

/* ------------------------------------------------------------ receivers */

/* What the program does for the library where a window system is needed.
 * Every member may be null: the call then does nothing harmful and answers
 * as documented. */
typedef struct ZEVRECEIVERS {
  void* context;
  /* UtlDispatch */
  void (*dispatch)(void* context);
  /* progress of TAAnalyzeFile, 0 to 100, for the owner window it was given */
  void (*progress)(void* context, ZEVHWND window, int32_t percent);
  /* editor commands the model does not carry out itself */
  uint16_t (*command)(void* context, ZEVHWND window, ZEVBDOCUMENT* document, uint16_t command);
  /* the document's view must be drawn again (cursor, marks, style, text) */
  void (*refresh)(void* context, ZEVBDOCUMENT* document);
  /* ZEVBDispClass and HandlePLWWMChar */
  intptr_t (*windowMessage)(void* context, ZEVHWND window, uint32_t message, uintptr_t first,
                            intptr_t second);
  intptr_t (*keyMessage)(void* context, ZEVHWND window, uint32_t message, uintptr_t first,
                         intptr_t second, ZEVBDOCUMENT* document);
  /* WinCreateWindow of a class that is not the host's */
  ZEVHWND(*createWindow)
  (void* context, ZEVHWND parent, const char* className, const char* title, uint32_t style,
   ZEVHWND owner, uint32_t id, const void* createData);
  /* the character cell of the view */
  void (*cell)(void* context, uint16_t* width, uint16_t* height);
} ZEVRECEIVERS;

/* Installs the program's receivers (copied; null removes them). */
ZEVDLL void ZevSetReceivers(const ZEVRECEIVERS* receivers);

#endif
