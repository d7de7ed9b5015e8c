/* The host's exit API as the markup exits call it. Segment readers and the
 * table-of-contents call return 16-bit codes, 0 for success. */
#ifndef ZEV_ZEV_API_H
#define ZEV_ZEV_API_H

#include <stdint.h>

#ifdef __cplusplus
#define ZEV_API_EXTERN extern "C"
#else
#define ZEV_API_EXTERN
#endif
#define ZEV_API ZEV_API_EXTERN __attribute__((visibility("default")))

/* Opaque, pointer-sized handles that the host gives the exits. */
typedef struct ZevWindow* ZEVHWND;   /* progress window */
typedef struct ZevDocument* ZEVHDOC; /* segmented document in the host's editor */
typedef struct ZevView* ZEVHVIEW;    /* view that opens a text panel */
typedef struct ZevToc* ZEVHTOC;      /* table of contents being built */

/* Return codes of the segment readers and of ZEVADDTOTOC. */
#define ZEV_API_OK 0
#define ZEV_API_NO_SEGMENT 1   /* no such segment: start or end of the document */
#define ZEV_API_BAD_ARGUMENT 2 /* unknown handle, null pointer or zero buffer length */
#define ZEV_API_STOP 3         /* the host wants no more table-of-contents entries */

/* Longest language name, terminator included. */
#define ZEV_LANGUAGE_BUFFER 40

/* Kinds of text panel (third argument of ZEVTEXTPANEL). */
#define ZEV_PANEL_SIMULATED 0
#define ZEV_PANEL_MESSAGE 12

ZEV_API int32_t ZEVSETSLIDER(ZEVHWND progressWindow, int32_t percent);

ZEV_API int32_t ZEVGETSOURCELANG(const char* folderPath, const char* documentName,
                                 char* languageName);
ZEV_API int32_t ZEVGETTARGETLANG(const char* folderPath, const char* documentName,
                                 char* languageName);

ZEV_API uint16_t ZEVGETCURSEG(ZEVHDOC documentHandle, uint16_t* segmentNumber, char* text,
                              uint16_t* textLength);
ZEV_API uint16_t ZEVGETPREVSEG(ZEVHDOC documentHandle, uint16_t* segmentNumber, char* text,
                               uint16_t* textLength);
ZEV_API uint16_t ZEVGETNEXTSEG(ZEVHDOC documentHandle, uint16_t* segmentNumber, char* text,
                               uint16_t* textLength);

ZEV_API uint16_t ZEVADDTOTOC(ZEVHDOC documentHandle, uint16_t* segmentNumber, const char* text,
                             ZEVHTOC tocHandle);

/* texts: first text, second text or null, 0. */
ZEV_API int32_t ZEVTEXTPANEL(ZEVHVIEW viewHandle, const char* const* texts, int32_t panelKind,
                             int32_t style, const char* title, int32_t buttons);

#endif
