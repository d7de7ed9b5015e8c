/* intrnplw: the controlled-English engine behind the analysis library.
 *
 * Every call returns a set of error flags; 0 is success. Paths and texts are
 * bytes in the system's ANSI code page. The engine serves one call at a
 * time; a second thread waits for the first.
 *
 * plwFile   checks the engine input file (one line per segment) and writes
 *           the results file: a line per finding and a summary line. It
 *           polls *continueWord between sentences and stops early, with
 *           PLW_ERR_CANCELLED and the results file left as it was, when
 *           the word becomes 0.
 * plwTerms  collects term candidates (unknown words and noun compounds not
 *           in the term file) into the results file, as finding lines of
 *           the rules UNKNOWN and NOTECH and a summary line.
 * plwAnalyze checks one text and hands back a buffer that the engine owns
 *           until plwFreeBuf: the summary line "SUMMARY words clarity"
 *           first, then the finding lines, each ended by a line feed.
 *
 * profile: an engine profile file or the name of a shipped profile (empty:
 * the defaults); dictionary: the writer's word list (empty: none; it must
 * exist when named); termFile: the term file (empty or missing: no terms).
 */
#ifndef ZEV_INTRNPLW_INTRNPLW_H
#define ZEV_INTRNPLW_INTRNPLW_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PLW_API __attribute__((visibility("default")))

#define PLW_ERR_INPUT 0x001     /* the engine input file cannot be read */
#define PLW_ERR_RESULTS 0x002   /* the results file cannot be written */
#define PLW_ERR_PROFILE 0x004   /* the profile cannot be read or is not a profile */
#define PLW_ERR_DICT 0x008      /* the dictionary cannot be read */
#define PLW_ERR_TERMS 0x010     /* the term file cannot be read */
#define PLW_ERR_INTERNAL 0x020  /* out of memory, or a fault inside the engine */
#define PLW_ERR_DATA 0x040      /* the engine's language data cannot be loaded */
#define PLW_ERR_CANCELLED 0x080 /* the continue word was cleared */
#define PLW_ERR_ARGUMENT 0x100  /* a missing argument */

PLW_API uint16_t plwFile(int32_t* continueWord, const char* inputFile, const char* resultsFile,
                         const char* profile, const char* dictionary, const char* termFile);
PLW_API uint16_t plwTerms(int32_t* continueWord, const char* inputFile, const char* resultsFile,
                          const char* dictionary, const char* termFile);
PLW_API uint16_t plwAnalyze(const char* text, char** result, const char* profile,
                            const char* dictionary, const char* termFile);
PLW_API uint16_t plwFreeBuf(char* result);

/* Why the last call of this thread failed, as a text for the user ("" after
 * a success). The text stays valid until the thread's next call. */
PLW_API const char* plwLastError(void);

#ifdef __cplusplus
}
#endif

#endif
