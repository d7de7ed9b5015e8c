/* zevplw: the controlled-English analysis library. It lets a program that is
 * not the workbench check a workbench document: it copies the document into
 * the working folder "$$PLW$$.F00", brings its segmented file up to date,
 * writes the engine input file, runs the engine intrnplw over it and loads
 * the results file. docs/plainwise.md describes every call.
 *
 * A program allocates one PlwContext per run zero-filled (UtlAlloc), fills
 * the first fields and passes it to every call; the library reads and writes
 * the fields in place and PLWFreeContext releases what it put there. Calls
 * that return a flag answer non-zero for success. Failures are shown as host
 * messages (UtlErrorHwnd) with the context's owner window. */
#ifndef ZEV_PLAINWISE_ZEVPLW_H
#define ZEV_PLAINWISE_ZEVPLW_H

#include <stdint.h>

#include "zev/zevdll.h"

#ifdef __cplusplus
#define ZEVPLW_EXTERN extern "C"
#else
#define ZEVPLW_EXTERN extern
#endif
#define ZEVPLW ZEVPLW_EXTERN __attribute__((visibility("default")))

/* The working folder in the host's system directory. */
#define PLW_WORKING_FOLDER "$$PLW$$.F00"

/* Sizes of the context's fields, terminator included. Paths are Linux paths
 * (ZEV_MAX_PATH); the others are the original sizes. */
#define PLW_MAX_PATH ZEV_MAX_PATH
#define PLW_TEXT_BUFFER 4096
#define PLW_FIND_TEXT 81
#define PLW_SCRATCH 2642
/* Names that CheckCmdLine takes from "/FILES=(...)", at most. */
#define PLW_MAX_FILES 1999

/* Bits of CheckCmdLine's flags byte: which switches were given. */
#define PLW_SWITCH_MARKUP 0x02
#define PLW_SWITCH_PROFILE 0x04
#define PLW_SWITCH_DICTIONARY 0x08
#define PLW_SWITCH_TERMS 0x10
#define PLW_SWITCH_FILES 0x20
#define PLW_SWITCH_LANGUAGE 0x40

/* The analysis mode: the work order of the progress dialog (PLWFile). */
#define PLW_MODE_SEGMENT 0x01
#define PLW_MODE_ENGINE 0x02

/* The context's changed word: a proposal was applied. */
#define PLW_CHANGED_PROPOSAL 0x02

/* The rule table has 42 rows, 0 to 41; row 0 stands for unknown rule ids. */
#define PLW_RULE_COUNT 42

/* One finding of a results file. */
typedef struct PLWFINDING {
  uint32_t segment;   /* segment number in the working document (field 1) */
  uint16_t start;     /* position in the segment's engine line (field 2) */
  uint16_t extent;    /* the second position in the engine line (field 7) */
  uint16_t rule;      /* row of the rule id in the rule table, 0 when unknown */
  char* message;      /* field 9, without its line end (in the string pool) */
  char* line;         /* the whole line, without its line end (in the string pool) */
  uint32_t dismissed; /* set by the style editor when the writer handled it */
} PLWFINDING;

/* The results of one document: the context keeps one per file-list entry,
 * addressed by the list index of the triple's first member. */
typedef struct PLWRESULTS {
  uint32_t capacity; /* finding slots allocated */
  uint32_t count;    /* findings loaded */
  PLWFINDING* findings;
  char documentName[PLW_MAX_PATH]; /* first member of the triple */
  char resultsPath[PLW_MAX_PATH];  /* third member of the triple */
  uint16_t clarity;                /* from the summary line; 0 after a save */
  char* summaryLine;               /* as read, line end included, or null */
} PLWRESULTS;

/* A block of the context's string pool; the strings follow the header. */
typedef struct PLWPOOLBLOCK {
  uint32_t size; /* bytes after the header */
  uint32_t used;
  struct PLWPOOLBLOCK* next;
} PLWPOOLBLOCK;

/* One open progress dialog (PLWFile). */
typedef struct PLWPROGRESS {
  struct PlwContext* context;
  void* presenterData; /* the presenter's own, for the life of the dialog */
  void* library;       /* the library's own */
} PLWPROGRESS;

/* One document's run: the caller's arguments and settings, the file triples
 * and their locks, the working files, the results, and the working areas of
 * the document window, the find-and-change service and the proposals. */
typedef struct PlwContext {
  uint32_t marker;                          /* used only by the find-and-change service */
  ZEVHWND ownerWindow;                      /* owner of every message box */
  ZEVHMODULE resourceModule;                /* where the windows' resources come from */
  char markup[ZEV_MARKUP_BUFFER];           /* "/MARKUP=" */
  char profile[PLW_MAX_PATH];               /* "/PROFILE=" */
  char dictionary[PLW_MAX_PATH];            /* "/DICT=" */
  char termFile[PLW_MAX_PATH];              /* "/TRM=" */
  char sourceLanguage[ZEV_LANGUAGE_BUFFER]; /* "/SRCLNG=" */
  uint16_t quiet;                           /* "/QUIET": nothing depends on it */
  uint16_t argumentCount;                   /* the program's arguments, filled by the caller */
  char** argumentVector;
  uint16_t currentTriple;                /* list index of the current triple's first member */
  uint16_t fileCount;                    /* names in the file list */
  char** fileList;                       /* the names of "/FILES=", null-terminated */
  ZEVHFILE* lockHandles;                 /* one per list entry, 0 = not locked */
  PLWRESULTS* results;                   /* one per list entry */
  PLWPOOLBLOCK* stringPool;              /* first block of the results' strings */
  char documentPath[PLW_MAX_PATH];       /* first member of the current triple */
  char workbenchSegFile[PLW_MAX_PATH];   /* second member */
  char shortName[ZEV_SHORT_NAME_BUFFER]; /* the document's name in the working folder */
  char workingSegFile[PLW_MAX_PATH];     /* its segmented file in the working folder */
  char engineInputFile[PLW_MAX_PATH];    /* the ".PLW" file */
  char resultsPath[PLW_MAX_PATH];        /* third member */
  uint16_t resultsLockIndex;             /* list index of the results file: current triple + 2 */
  volatile int16_t stop;                 /* set by a failed step: later steps skip their work */
  int32_t continueWord;                  /* 1 while the engine may go on; Cancel clears it */
  int32_t segmenterWord;                 /* the segmenter's stop word; Cancel sets it */
  char textBuffer[PLW_TEXT_BUFFER];      /* a converted segment, or the progress dots */
  ZEVTAGTABLE* tagTable;                 /* the markup's tag table, for converting segments */
  ZEVTOKEN* tokens;                      /* token area for converting segments */
  ZEVTAGTABLE* systemTagTable;           /* "QFTAGS" */
  ZEVHMODULE applicationInstance;
  /* find and change */
  uint16_t findSegment;
  uint16_t findOffset;
  uint16_t findHit;
  uint16_t ignoreCase;
  char searchText[PLW_FIND_TEXT];
  char searchKey[PLW_FIND_TEXT];
  char replacement[PLW_FIND_TEXT];
  char findScratch[PLW_SCRATCH];
  /* proposals and the sentence check */
  char proposalScratch[PLW_SCRATCH];
  char* sentenceResult;               /* the engine's buffer of the last sentence check */
  char memory[PLW_MAX_PATH];          /* "/MEM=" */
  volatile uint16_t preparationState; /* the style editor's preparation thread */
  uint16_t keepInput;                 /* "/NODEL": keep a copy of the engine input */
  uint16_t analysisMode;              /* PLW_MODE_* for PLWFile */
  PLWPROGRESS* progressDialog;        /* while the progress dialog is open */
  ZEVBDOCUMENT document;              /* the working segmented file, loaded */
  uint16_t changed;                   /* PLW_CHANGED_PROPOSAL */
  /* the library's own bookkeeping */
  char* commandLine;           /* the joined arguments the file list points into */
  uint8_t* lockCreated;        /* per list entry: its lock created the file */
  int32_t folderLock;          /* the working folder kept to this context: descriptor + 1 */
  uint32_t segmentsNotChecked; /* of the last engine input: too long for the positions */
  uint32_t endMarker;          /* used only by the find-and-change service */
} PlwContext;

/* ------------------------------------------------------------ the frame */

/* Starts the host services for a program: the process-wide values (numbers
 * 1-3, the drives, the directory names, the language files), UtlInitUtils and
 * UtlInitError. The message file's path goes to messageFile (ZEV_MAX_PATH
 * bytes) when it is not null. Returns UtlQuerySysLangFile's flag. */
ZEVPLW int32_t SetupUtils(ZEVHMODULE instance, char* messageFile);

/* Parses the command line ("/FILES=(...)", "/MARKUP=", "/PROFILE=", "/DICT=",
 * "/TRM=", "/SRCLNG=", "/MEM=", "/QUIET", "/NODEL") into the context; *flags
 * gets a PLW_SWITCH_* bit per switch given. Flag. */
ZEVPLW int32_t CheckCmdLine(uint16_t argumentCount, char** argumentVector, PlwContext* context,
                            uint8_t* flags);

/* Makes sure that the host's object manager, property handler and handler
 * windows exist in this process. Flag. */
ZEVPLW int32_t PLWHandlers(ZEVHMODULE instance);

/* Creates the working folder (folderName: PLW_WORKING_FOLDER) with its
 * properties, or removes it. Flag. Creating keeps the folder to the context
 * until PLWUnLockFileList or PLWFreeContext; while another context holds it,
 * message 43 naming the folder and failure. */
ZEVPLW int32_t PLWCreateFolderStruct(PlwContext* context, const char* folderName);
ZEVPLW int32_t PLWRemoveFolderStruct(const char* folderName);

/* Checks the current document and copies it into the working folder. Flag. */
ZEVPLW int32_t PLWPrepFile(PlwContext* context);
/* Brings the working segmented file up to date: a copy of the workbench's,
 * or a new segmentation and analysis when that is older than the document.
 * Flag. */
ZEVPLW int32_t PLWCopySegFile(PlwContext* context);

/* Whether the file exists; the file-name part of `path` is then spelled as
 * the file system spells it. Flag. */
ZEVPLW int32_t PLWFileExist(char* path);

/* Locks every name of the file list, or unlocks them; PLWFileLock locks
 * (lock 1) or unlocks (lock 0) one list entry. A second program that locks
 * one of the same files is refused. Flags. */
ZEVPLW int32_t PLWLockFileList(PlwContext* context);
ZEVPLW int32_t PLWUnLockFileList(PlwContext* context);
ZEVPLW int32_t PLWFileLock(PlwContext* context, uint16_t index, uint16_t lock);

/* ZEV_ANSWER_YES (6) when nothing changed, else the writer's answer to
 * whether the changes are to be saved (yes, no or cancel). */
ZEVPLW uint16_t PLWQueryChanges(PlwContext* context);
/* Whether text of the context's document is marked (cut and copy apply). */
ZEVPLW int32_t PLWCutCopyEnabled(PlwContext* context);
/* The document's display style, 0 to 5. */
ZEVPLW uint16_t PLWGetStyle(ZEVBDOCUMENT* document);

/* Releases a loaded document: its tag table, segment tables and work
 * buffers; PLWFreeSegTables only its segments. */
ZEVPLW void PLWFreeDoc(ZEVBDOCUMENT* document);
ZEVPLW void PLWFreeSegTables(ZEVBDOCUMENT* document);

/* Releases everything the library put into the context (file list, locks,
 * results, string pool, tag tables, document) and clears those fields; the
 * context itself stays the caller's. */
ZEVPLW void PLWFreeContext(PlwContext* context);

/* ------------------------------------------------ input and results files */

/* Loads the results file of the triple that starts at list index `index`
 * into the context's results; runs the analysis first when the file is
 * missing or empty. Flag. */
ZEVPLW int32_t PLWLoadPLWResults(PlwContext* context, uint16_t index);
/* Writes the triple's results back to its results file, without the
 * dismissed findings, the summary line marked "*". Flag. */
ZEVPLW int32_t PLWSavePLWResults(PlwContext* context, uint16_t index);

/* The title of a rule row (rows 42 and above: row 0's). */
ZEVPLW const char* PLWGetExcptFromType(uint16_t rule);
/* The path of a rule's help page into `path` (ZEV_MAX_PATH bytes): $ZADIZOV,
 * "/HELP/" and the page name ($ZADIZOV unset: the "plainwise" directory
 * beside the libraries). 0 and an empty path for rows above 41. */
ZEVPLW int32_t PLWGetHTMLFileName(uint16_t rule, char* path);

/* Maps two positions of a segment's engine line to positions in the
 * segment's text. A missing segment gives 0 and 0. Flag. */
ZEVPLW int32_t PLWConvertToSourcePos(PlwContext* context, uint32_t segment, uint16_t* start,
                                     uint16_t* extent);

/* ------------------------------------------------ the runs and the dialog */

/* Segments the working copy of the document with the host's segmenter. */
ZEVPLW int32_t PLWAnalyseFile(PlwContext* context);
/* Loads the working document, writes the engine input file and runs the
 * engine (PLWTermCollect: its term collection) into the results file. */
ZEVPLW int32_t PLWAnalyse(PlwContext* context);
ZEVPLW int32_t PLWTermCollect(PlwContext* context);
/* Runs the work order in the context's analysis mode inside the progress
 * dialog. Fails when the dialog cannot be shown, and when the work order
 * failed or was cancelled (its own message said why). */
ZEVPLW int32_t PLWFile(PlwContext* context);

/* The progress dialog's resource and timer id, and its two text fields. */
#define PLW_PROGRESS_DIALOG 32090
#define PLW_PROGRESS_DOCUMENT 32092
#define PLW_PROGRESS_DOTS 32093

/* What the dialog is told (PLWProgressEvent). */
#define PLW_PROGRESS_CREATE 0x0110 /* the dialog exists (deliver first) */
#define PLW_PROGRESS_TIMER 0x0113  /* a timer tick */
#define PLW_PROGRESS_CANCEL 0x0111 /* the user asks to cancel */
#define PLW_PROGRESS_START 2025    /* posted by the dialog to itself */
#define PLW_PROGRESS_END 2127      /* posted by the worker: value 1 done, 0 failed */

/* How a program shows the progress dialog. Every member is called with the
 * presenter's context.
 * run:     opens the dialog over `owner`, modal, and returns when `end` was
 *          called, with its value; -1 when the dialog cannot be opened (then
 *          no event is delivered). While open, it delivers to
 *          PLWProgressEvent, one at a time on the dialog's thread:
 *          PLW_PROGRESS_CREATE first, then every posted message,
 *          PLW_PROGRESS_TIMER while the timer runs, and PLW_PROGRESS_CANCEL
 *          when the user asks to cancel.
 * setText: shows a text in PLW_PROGRESS_DOCUMENT or PLW_PROGRESS_DOTS.
 * setTimer: starts the timer (milliseconds) or stops it (0).
 * post:    from any thread: delivers a message later on the dialog's thread.
 * end:     ends the dialog; `run` returns `value`. No message is posted
 *          after it, so `run` must not return before it was called. */
typedef struct PLWPROGRESSPRESENTER {
  void* context;
  int32_t (*run)(void* context, PLWPROGRESS* dialog, ZEVHWND owner);
  void (*setText)(void* context, PLWPROGRESS* dialog, uint16_t control, const char* text);
  void (*setTimer)(void* context, PLWPROGRESS* dialog, uint32_t milliseconds);
  void (*post)(void* context, PLWPROGRESS* dialog, uint32_t message, intptr_t value);
  void (*end)(void* context, PLWPROGRESS* dialog, int32_t value);
} PLWPROGRESSPRESENTER;

/* Installs the program's presenter (copied; null puts back the library's
 * own: a line of dots on standard error when it is a terminal, nothing
 * otherwise). */
ZEVPLW void PLWSetProgressPresenter(const PLWPROGRESSPRESENTER* presenter);
/* The dialog's own handling of what it is told. */
ZEVPLW intptr_t PLWProgressEvent(PLWPROGRESS* dialog, uint32_t message, intptr_t value);
/* From any thread: as if Cancel was pressed in the context's open progress
 * dialog (the writer is asked first). 0 when no dialog is open. */
ZEVPLW int32_t PLWProgressCancel(PlwContext* context);

/* ------------------------------------ proposals, sentence check, write-back */

/* Kinds of PLWUseProposal. */
#define PLW_PROPOSAL_REPLACE 1
#define PLW_PROPOSAL_INSERT 2

/* Checks the document's current segment with the engine; the engine's buffer
 * is kept in the context (sentenceResult) until PLWSentenceFreeBuf. Success
 * without a check when there is no current segment or it has no text. Flag. */
ZEVPLW int32_t PLWSentence(PlwContext* context);
/* Turns the sentence result into a display text in the context's text
 * buffer ("Clarity: N" and each problem); 1 when a problem is shown, else 0. */
ZEVPLW int32_t PLWLoadPLWResultSentence(PlwContext* context);
/* Gives the sentence result back to the engine. */
ZEVPLW void PLWSentenceFreeBuf(PlwContext* context);

/* Applies a proposal to segment `segment` of the working document: kind 1
 * (PLW_PROPOSAL_REPLACE) puts `text` in place of `length` bytes at
 * `position`, kind 2 (PLW_PROPOSAL_INSERT) inserts it at `position` with a
 * blank between it and a following word. 1 when applied or when there is no
 * such segment (nothing to do); 0, with message 612, when the new text would
 * not fit (PLW_SCRATCH bytes, terminator included), the segment unchanged. */
ZEVPLW int32_t PLWUseProposal(PlwContext* context, uint32_t segment, uint16_t position,
                              uint16_t length, const char* text, uint16_t kind);

/* Writes a changed working document back: the working segmented file, the
 * document rebuilt from it, and the workbench's segmented file, each replaced
 * in one step with its lock honoured. When a step fails, the document and
 * the workbench's segmented file are left as they were. Success without
 * writing when nothing changed. Flag. */
ZEVPLW int32_t PLWWriteDoc(PlwContext* context);

/* Adds a term to a term file (one term a line, sorted without regard to
 * letter case; lines that begin with a slash and an asterisk are comments
 * and stay where they are). A term present in
 * any letter case is not added again. The file is replaced in one step.
 * Flag. */
ZEVPLW int32_t PLWUpdateTermFile(PlwContext* context, const char* termFile, const char* term);

/* ------------------------------------------------ the document window */

/* The analysis document window's resources: its title (string 10325 and the
 * document's file name), its popup menu (submenu 28 of menu 2501) and the
 * message its F1 key posts to the window kept as process-wide number 2. */
#define PLW_DOCUMENT_CLASS "PLWDocument"
#define PLW_DOCUMENT_TITLE_STRING 10325
#define PLW_DOCUMENT_MENU 2501
#define PLW_DOCUMENT_SUBMENU 28
#define PLW_DOCUMENT_HELP_MESSAGE 2151
#define PLW_DOCUMENT_HELP_VALUE 0x7D003138
/* The window messages PLWDocumentMessage handles (the Windows numbers). */
#define PLW_WM_SETFOCUS 0x0007
#define PLW_WM_KILLFOCUS 0x0008
#define PLW_WM_ACTIVATE 0x0006
#define PLW_WM_MOUSEACTIVATE 0x0021
#define PLW_WM_KEYDOWN 0x0100
#define PLW_WM_CHAR 0x0102
#define PLW_WM_SYSKEYDOWN 0x0104
#define PLW_WM_SYSCHAR 0x0106
#define PLW_WM_COMMAND 0x0111
#define PLW_WM_MENUSELECT 0x011F
#define PLW_WM_MENUCHAR 0x0120
#define PLW_WM_LBUTTONDOWN 0x0201
#define PLW_WM_RBUTTONDOWN 0x0204
#define PLW_VK_F1 0x70
/* The Alt bit of a key message's second parameter. */
#define PLW_KEY_ALT 0x20000000

/* How a program shows the analysis document window: the library keeps the
 * document model (ctx->document: its segments, current segment and offset,
 * the marked text, display style, insert mode) and the editing commands; the
 * view draws it. Every member is called with the receiver's context; all but
 * `open` may be null.
 * open:     creates the window as a child of `owner` over its whole client
 *           area and shows it without taking the activation; `title` is its
 *           caption. Returns the window's handle (any value but null) or
 *           null when it cannot. The view draws ctx->document and is told of
 *           changes through the core services' refresh receiver
 *           (ZevSetReceivers); it hands the window's messages to
 *           PLWDocumentMessage.
 * close:    the window goes: once for every window opened, at PLWVisualEnd,
 *           PLWFreeDoc of its document, PLWFreeContext or a new
 *           PLWVisualStart of the context, whichever comes first.
 * redraw:   suspends (0) or resumes (1) drawing of `owner` while the window
 *           is built; resuming also draws it again.
 * loadString: the text of a string resource of ctx->resourceModule into
 *           `buffer` (size bytes, terminated); 0 when there is none.
 * focus:    the window takes the focus (activation and mouse activation).
 * caret:    shows (show 1) the caret at the document's cursor, its height
 *           in percent of a cell (the document's cursor shape for its insert
 *           mode), or hides it (show 0).
 * popupMenu: pops up submenu `submenu` of menu `menu` of the resource module
 *           at (x, y) in the window; its commands go to the parent of the
 *           owner window.
 * post:     posts a message to a window (F1: the help message to the window
 *           kept as process-wide number 2).
 * toOwner:  hands a message on to the owner window (menu select, menu
 *           character). */
typedef struct PLWVIEWRECEIVER {
  void* context;
  ZEVHWND (*open)(void* context, PlwContext* plw, ZEVHWND owner, const char* title);
  void (*close)(void* context, PlwContext* plw, ZEVHWND window);
  void (*redraw)(void* context, ZEVHWND owner, int32_t on);
  int32_t (*loadString)(void* context, ZEVHMODULE module, uint16_t id, char* buffer, uint16_t size);
  void (*focus)(void* context, ZEVHWND window);
  void (*caret)(void* context, ZEVHWND window, int32_t show, uint16_t heightPercent);
  void (*popupMenu)(void* context, ZEVHWND window, uint16_t menu, uint16_t submenu, int32_t x,
                    int32_t y);
  void (*post)(void* context, ZEVHWND target, uint32_t message, uintptr_t first, intptr_t second);
  intptr_t (*toOwner)(void* context, ZEVHWND owner, uint32_t message, uintptr_t first,
                      intptr_t second);
} PLWVIEWRECEIVER;

/* Installs the program's view receiver (copied; null removes it). */
ZEVPLW void PLWSetViewReceiver(const PLWVIEWRECEIVER* receiver);

/* Opens the analysis document window over the owner's client area and
 * loads the working segmented file into ctx->document, at segment 1. On
 * failure (no view receiver, no window, the file missing: message 43) the
 * context's stop flag is set. */
ZEVPLW void PLWVisualStart(ZEVHMODULE instance, ZEVHWND owner, PlwContext* context);
/* Closes the context's document window (the document stays loaded). */
ZEVPLW void PLWVisualEnd(PlwContext* context);
/* The document window's handling of a message (the PLW_WM_* above; others
 * go to ZEVBDispClass). The view calls it for every message of the window. */
ZEVPLW intptr_t PLWDocumentMessage(ZEVHWND window, uint32_t message, uintptr_t first,
                                   intptr_t second);

/* ------------------------------------------------ find and change */

/* Options and functions of ZevEFChg. */
#define PLW_FIND_IGNORE_CASE 0x08
#define PLW_FIND_NEXT 1
#define PLW_FIND_CHANGE 2
#define PLW_FIND_CHANGE_ALL 4
/* Search, key and replacement texts hold at most this many bytes. */
#define PLW_FIND_MAX_TEXT 80
/* Codes of ZevEFChg and ZevEFChgEnd. */
#define PLW_FIND_DONE 0
#define PLW_FIND_NO_MEMORY 1
#define PLW_FIND_NO_CONTEXT 2
#define PLW_FIND_NOT_WRITTEN 4 /* ZevEFChgEnd: the document cannot be written back */
#define PLW_FIND_BAD_TEXT 87   /* an empty search text, or a text longer than 80 bytes */
#define PLW_FIND_NOT_FOUND 610
#define PLW_FIND_INVALID_HANDLE 951
/* A position: segment in the high 16 bits, offset in the low 16 bits. */
#define PLW_FIND_POSITION(segment, offset) (((uint32_t)(segment) << 16) | (uint16_t)(offset))

/* Finds (function 1), changes the hit at the position and finds the next
 * (2), or changes every hit (4) in a document, searching its working
 * segmented file. The first call opens a find-and-change context into
 * *handle (a new one whenever the document, segmented file or markup
 * differs: the old one is ended as by ZevEFChgEnd, and when its changes
 * cannot be written back the call answers PLW_FIND_NOT_WRITTEN with the
 * old handle kept). *position goes on from call to call (all ones when nothing was
 * found); the hit and up to three lines around it go to contextText
 * (contextSize bytes), with *hitOffset the hit's place in it. Texts are in
 * the ANSI code page. Returns a PLW_FIND_* code. */
ZEVPLW uint16_t ZevEFChg(const char* documentPath, const char* segmentedFile, const char* markup,
                         const char* searchText, const char* replacement, uint16_t options,
                         uint16_t function, uint32_t* position, char* contextText,
                         uint16_t contextSize, uint16_t* hitOffset, void** handle);
/* Writes the changed document back, releases the context and sets *handle
 * to null: PLW_FIND_DONE. PLW_FIND_INVALID_HANDLE for a null pointer or a
 * handle that is not a find-and-change context (*handle set to null, nothing
 * released). PLW_FIND_NOT_WRITTEN when the document cannot be written back
 * (its message shown): the context and *handle stay, with the changes, for
 * another ZevEFChgEnd. */
ZEVPLW uint16_t ZevEFChgEnd(void** handle);

#endif
