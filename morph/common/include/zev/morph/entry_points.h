/* The entry points of a morphology module, as the host's linguistic services
 * load them by name ("INIT", "VERIFY", ...), and their 16-bit return codes.
 * Both modules, the Finnish one and the speller-engine adapter, serve these
 * shapes; a module that has no use for a call answers MORPH_NOT_SUPPORTED. */
#ifndef ZEV_MORPH_ENTRY_POINTS_H
#define ZEV_MORPH_ENTRY_POINTS_H

#include <stdint.h>

#ifdef __cplusplus
#define ZEV_MORPH_EXTERN extern "C"
#else
#define ZEV_MORPH_EXTERN extern
#endif
/* Marks an entry point that a module exports. */
#define ZEV_MORPH_EXPORT ZEV_MORPH_EXTERN __attribute__((visibility("default")))

/* Return codes. */
#define MORPH_OK 0
#define MORPH_NO_MEMORY 7002
#define MORPH_ENGINE_NOT_STARTED 7004  /* the speller engine cannot be started */
#define MORPH_DICTIONARY_NOT_OPEN 7006 /* a dictionary cannot be opened or read */
#define MORPH_WORD_NOT_FOUND 7008
#define MORPH_USER_DICTIONARY_NOT_OPEN 7010
#define MORPH_WORD_NOT_ADDED 7011 /* the word is not accepted for adding */
#define MORPH_DICTIONARY_FULL 7012
#define MORPH_ENGINE_ERROR                           \
  7013 /* engine error, no user dictionary; Finnish: \
          token output too long */
#define MORPH_NOT_SUPPORTED 7014

/* The module's state from INIT to TERMINATE. */
typedef void* MORPHHANDLE;

/* Lists come back as the host's term lists (MorphAddTermToList of the core
 * services), of the list type the caller names; `size` is the list's size. */
typedef uint16_t (*MORPH_INIT)(MORPHHANDLE* handle, const char* dictionary, uint16_t codePage,
                               uint16_t value);
typedef uint16_t (*MORPH_TERMINATE)(MORPHHANDLE handle);
typedef uint16_t (*MORPH_TOKENIZE)(MORPHHANDLE handle, const char* text, uint32_t* size,
                                   void** list, uint16_t type);
typedef uint16_t (*MORPH_VERIFY)(MORPHHANDLE handle, const char* word);
/* SPELLAID, LEMMA and COMPISOL. */
typedef uint16_t (*MORPH_WORDLIST)(MORPHHANDLE handle, const char* word, uint32_t* size,
                                   void** list, uint16_t type);
typedef uint16_t (*MORPH_GETPOS)(MORPHHANDLE handle, const char* word, uint32_t* partsOfSpeech);
/* TERMADD and ABBREVADD. */
typedef uint16_t (*MORPH_ADDWORD)(MORPHHANDLE handle, const char* word);
typedef uint16_t (*MORPH_ACTADD)(MORPHHANDLE handle, const char* userDictionary);
typedef uint16_t (*MORPH_LISTDICT)(MORPHHANDLE handle, uint16_t which, uint32_t* size, void** list,
                                   uint16_t type);
/* Word lists: zero-terminated strings ended by an empty one; with list kind 5
 * chained blocks, each starting with the pointer to the next (null in the
 * last). */
typedef uint16_t (*MORPH_BUILDDICT)(MORPHHANDLE handle, uint16_t type, uint32_t ignored,
                                    const void* wordLists, uint16_t listKind);

/* Parts of speech of GETPOS, one bit each. */
#define MORPH_POS_OTHER 0x001
#define MORPH_POS_NOUN 0x002
#define MORPH_POS_VERB 0x004
#define MORPH_POS_ADJECTIVE 0x010
#define MORPH_POS_ADVERB 0x020
#define MORPH_POS_PRONOUN 0x040
#define MORPH_POS_PREPOSITION 0x080
#define MORPH_POS_CONJUNCTION 0x100
#define MORPH_POS_INTERJECTION 0x200

#endif
