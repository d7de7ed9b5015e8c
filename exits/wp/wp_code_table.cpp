/*
 * Holds the table of WordPerfect codes shared by import and export. Each entry gives a bracketed,
 * plain or empty name, a code byte and subgroup, a renderer and a writer, and for some an
 * attribute number or the code it renders like. Import goes from bytes to an entry through
 * FindCode, which binary-searches a copy of the table sorted by code and subgroup. Export goes
 * from text to an entry through LookUpName, which prefix-matches within buckets keyed by the
 * name's first letter. Both indexes are built lazily and never change, and named accessors cache
 * single entries found by exact name.
 */
#include "wp_code_table.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "zev/platform/text_case.h"

namespace zev::wp {
namespace {

// By code byte, as the import finds them; the entries with code 0 are found
// only by name. Names ending in a line end render with it.
constexpr CodeEntry kCodes[] = {
    {"[WPCDOCHEAD]", 0x00, 0x00, Renderer::kName, Writer::kPrefix},
    {"[ThPty]", 0x00, 0x00, Renderer::kName, Writer::kHex},
    {"[Cont]", 0x00, 0x00, Renderer::kName, Writer::kHex},
    {"[FtN#]", 0x00, 0x00, Renderer::kName, Writer::kNone},
    {"[Para]\n", 0x00, 0x00, Renderer::kName, Writer::kParagraph},
    {"[MFUNC", 0x00, 0x00, Renderer::kName, Writer::kCopy},
    {"[SFUNC", 0x00, 0x00, Renderer::kName, Writer::kSingleFunction},
    {"[FFUNC", 0x00, 0x00, Renderer::kName, Writer::kCopy},
    {"[/Watermark A]", 0x00, 0x00, Renderer::kName, Writer::kNone},
    {"[/Watermark B]", 0x00, 0x00, Renderer::kName, Writer::kNone},
    {"[Italc]", 0x00, 0x00, Renderer::kAttribute, Writer::kAttribute, 8},
    {"[Large]", 0x00, 0x00, Renderer::kAttribute, Writer::kAttribute, 2},
    {"[Outln]", 0x00, 0x00, Renderer::kAttribute, Writer::kAttribute, 7},
    {"[Ovrstk]", 0x00, 0x00, Renderer::kAttribute, Writer::kAttribute},
    {"[Sm Cap]", 0x00, 0x00, Renderer::kAttribute, Writer::kAttribute, 15},
    {"[Small]", 0x00, 0x00, Renderer::kAttribute, Writer::kAttribute, 3},
    {"[StkOut]", 0x00, 0x00, Renderer::kAttribute, Writer::kAttribute, 13},
    {"[SubScrpt]", 0x00, 0x00, Renderer::kAttribute, Writer::kAttribute, 6},
    {"[SuprScrpt]", 0x00, 0x00, Renderer::kAttribute, Writer::kAttribute, 5},
    {"[Und]", 0x00, 0x00, Renderer::kAttribute, Writer::kAttribute, 14},
    {"[Vry Large]", 0x00, 0x00, Renderer::kAttribute, Writer::kAttribute, 1},
    {"[Shadw]", 0x00, 0x00, Renderer::kAttribute, Writer::kAttribute, 9},
    {"[Fine]", 0x00, 0x00, Renderer::kAttribute, Writer::kAttribute, 4},
    {"[Ext Large]", 0x00, 0x00, Renderer::kAttribute, Writer::kAttribute, 0},
    {"[Blink]", 0x00, 0x00, Renderer::kAttribute, Writer::kAttribute, 16},
    {"[Reverse]", 0x00, 0x00, Renderer::kAttribute, Writer::kAttribute, 17},
    {"[RedLn]", 0x00, 0x00, Renderer::kAttribute, Writer::kAttribute, 10},
    {" ", 0x80, 0x00, Renderer::kName, Writer::kNone},
    // The hard space and the soft hyphens as the code page holds them.
    {" ", 0x81, 0x00, Renderer::kFunctionCharacter, Writer::kNone},
    {"", 0x82, 0x00, Renderer::kFunctionCharacter, Writer::kNone},
    {"", 0x83, 0x00, Renderer::kFunctionCharacter, Writer::kNone},
    {"-", 0x84, 0x00, Renderer::kName, Writer::kNone},
    {"", 0x85, 0x00, Renderer::kName, Writer::kNone},
    {"", 0x86, 0x00, Renderer::kName, Writer::kNone},
    {"[DormHRt]\n", 0x87, 0x00, Renderer::kName, Writer::kByte},
    // No text: neither stands for a character or a line end.
    {"", 0x88, 0x00, Renderer::kName, Writer::kNone},
    {"", 0x89, 0x00, Renderer::kName, Writer::kNone},
    {"[TextPlaceHold]", 0x8A, 0x00, Renderer::kName, Writer::kByte},
    {"[TextEndHold]", 0x8B, 0x00, Renderer::kName, Writer::kByte},
    {"[StyleSepMark]", 0x8C, 0x00, Renderer::kName, Writer::kByte},
    {"[SkipStart]", 0x8D, 0x00, Renderer::kName, Writer::kByte},
    {"[SkipEnd]", 0x8E, 0x00, Renderer::kName, Writer::kByte},
    {"[ExitHyphen]", 0x8F, 0x00, Renderer::kName, Writer::kByte},
    {"[CancelHyphen]", 0x90, 0x00, Renderer::kName, Writer::kByte},
    {"[DoSubtotal]", 0x91, 0x00, Renderer::kName, Writer::kByte},
    {"[SubtotalEntry]", 0x92, 0x00, Renderer::kName, Writer::kByte},
    {"[DoTotal]", 0x93, 0x00, Renderer::kName, Writer::kByte},
    {"[TotalEntry]", 0x94, 0x00, Renderer::kName, Writer::kByte},
    {"[DoGrandTotal]", 0x95, 0x00, Renderer::kName, Writer::kByte},
    {"[CalcColumn]", 0x96, 0x00, Renderer::kName, Writer::kByte},
    {"[MathNegate]", 0x97, 0x00, Renderer::kName, Writer::kByte},
    {"", 0x9B, 0x00, Renderer::kDropped, Writer::kNone},
    {"", 0x9C, 0x00, Renderer::kDropped, Writer::kNone},
    {"", 0xB0, 0x00, Renderer::kDropped, Writer::kNone},
    {"", 0xB3, 0x00, Renderer::kDropped, Writer::kNone},
    // Deletable hard returns, rendered as the one that has a name.
    {"", 0xB4, 0x00, Renderer::kLike, Writer::kNone, 0xFF, 0xB9},
    {"", 0xB5, 0x00, Renderer::kLike, Writer::kNone, 0xFF, 0xB9},
    {"", 0xB6, 0x00, Renderer::kLike, Writer::kNone, 0xFF, 0xB9},
    {"", 0xB7, 0x00, Renderer::kLike, Writer::kNone, 0xFF, 0xB9},
    {"", 0xB8, 0x00, Renderer::kLike, Writer::kNone, 0xFF, 0xB9},
    {"[DelHRt]\n", 0xB9, 0x00, Renderer::kName, Writer::kByte},
    // Soft line ends that stand for no blank (after a hyphen).
    {"", 0xBA, 0x00, Renderer::kName, Writer::kNone},
    {"", 0xBB, 0x00, Renderer::kName, Writer::kNone},
    {"", 0xBC, 0x00, Renderer::kName, Writer::kNone},
    {"[TableEOPOff]", 0xBD, 0x00, Renderer::kName, Writer::kByte},
    {"[TableEOCOff]", 0xBE, 0x00, Renderer::kName, Writer::kByte},
    {"[TableOff]\n", 0xBF, 0x00, Renderer::kName, Writer::kByte},
    {"[HardTRowEOP]", 0xC0, 0x00, Renderer::kName, Writer::kByte},
    {"[HardTRowEOCEOP]", 0xC1, 0x00, Renderer::kName, Writer::kByte},
    {"[HardTRowEOC]", 0xC2, 0x00, Renderer::kName, Writer::kByte},
    {"[TableRowEOP]", 0xC3, 0x00, Renderer::kName, Writer::kByte},
    {"[TableRowEOC]", 0xC4, 0x00, Renderer::kName, Writer::kByte},
    {"[TableRow]\n", 0xC5, 0x00, Renderer::kName, Writer::kByte},
    {"[TableCell]", 0xC6, 0x00, Renderer::kName, Writer::kByte},
    {"[HPg]\n", 0xC7, 0x00, Renderer::kName, Writer::kByte},
    {"[HColPg]\n", 0xC8, 0x00, Renderer::kName, Writer::kByte},
    {"[HCol]\n", 0xC9, 0x00, Renderer::kName, Writer::kByte},
    {"[HRt]\n", 0xCA, 0x00, Renderer::kName, Writer::kHardReturn},
    {"[HRt]\n", 0xCB, 0x00, Renderer::kName, Writer::kHardReturn},
    {"[HRt]\n", 0xCC, 0x00, Renderer::kName, Writer::kHardReturn},
    {" ", 0xCD, 0x00, Renderer::kName, Writer::kNone},
    {" ", 0xCE, 0x00, Renderer::kName, Writer::kNone},
    {" ", 0xCF, 0x00, Renderer::kName, Writer::kNone},
    {"", 0xD0, 0x01, Renderer::kLineEnd, Writer::kNone},
    {"", 0xD0, 0x02, Renderer::kLineEnd, Writer::kNone},
    {"", 0xD0, 0x03, Renderer::kLineEnd, Writer::kNone},
    {"", 0xD0, 0x04, Renderer::kLineEnd, Writer::kNone},
    {"", 0xD0, 0x05, Renderer::kLineEnd, Writer::kNone},
    {"", 0xD0, 0x06, Renderer::kLineEnd, Writer::kNone},
    {"", 0xD0, 0x07, Renderer::kLineEnd, Writer::kNone},
    {"", 0xD0, 0x08, Renderer::kLineEnd, Writer::kNone},
    {"", 0xD0, 0x09, Renderer::kLineEnd, Writer::kNone},
    {"", 0xD0, 0x11, Renderer::kLineEnd, Writer::kNone},
    {"", 0xD0, 0x12, Renderer::kLineEnd, Writer::kNone},
    {"", 0xD0, 0x13, Renderer::kLineEnd, Writer::kNone},
    {"", 0xD0, 0x14, Renderer::kLineEnd, Writer::kNone},
    {"", 0xD0, 0x15, Renderer::kLineEnd, Writer::kNone},
    {"", 0xD0, 0x16, Renderer::kLineEnd, Writer::kNone},
    {"", 0xD0, 0x17, Renderer::kLineEnd, Writer::kNone},
    {"", 0xD0, 0x18, Renderer::kLineEnd, Writer::kNone},
    {"", 0xD0, 0x19, Renderer::kLineEnd, Writer::kNone},
    {"", 0xD0, 0x1A, Renderer::kLineEnd, Writer::kNone},
    {"", 0xD0, 0x1B, Renderer::kLineEnd, Writer::kNone},
    {"", 0xD0, 0x1C, Renderer::kLineEnd, Writer::kNone},
    {"[XTbl]", 0xD0, 0x0A, Renderer::kPosition, Writer::kCopy},
    {"[XTbl]", 0xD0, 0x0B, Renderer::kPosition, Writer::kCopy},
    {"[XTbl]", 0xD0, 0x0C, Renderer::kPosition, Writer::kCopy},
    {"[XTbl]", 0xD0, 0x0D, Renderer::kPosition, Writer::kCopy},
    {"[XTbl]", 0xD0, 0x0E, Renderer::kPosition, Writer::kCopy},
    {"[XTbl]", 0xD0, 0x0F, Renderer::kPosition, Writer::kCopy},
    {"[XTbl]", 0xD0, 0x10, Renderer::kPosition, Writer::kCopy},
    {"[/Header A]", 0xD0, 0x00, Renderer::kDropped, Writer::kNone},
    {"[/Header B]", 0xD0, 0x00, Renderer::kDropped, Writer::kNone},
    {"[/Footer A]", 0xD0, 0x00, Renderer::kDropped, Writer::kNone},
    {"[/Footer B]", 0xD0, 0x00, Renderer::kDropped, Writer::kNone},
    {"[Top Mar]", 0xD1, 0x00, Renderer::kPosition, Writer::kCopy},
    {"[Bot Mar]", 0xD1, 0x01, Renderer::kPosition, Writer::kCopy},
    {"[PgSuppress]", 0xD1, 0x02, Renderer::kPosition, Writer::kCopy},
    {"[PgNumPos]", 0xD1, 0x03, Renderer::kPosition, Writer::kCopy},
    {"[T/B Cntr]", 0xD1, 0x04, Renderer::kPosition, Writer::kCopy},
    {"[T/B AllCntr]", 0xD1, 0x05, Renderer::kPosition, Writer::kCopy},
    {"[Widow]", 0xD1, 0x06, Renderer::kPosition, Writer::kCopy},
    {"[Ftn Space]", 0xD1, 0x07, Renderer::kPosition, Writer::kCopy},
    {"[Space Endnte]", 0xD1, 0x08, Renderer::kPosition, Writer::kCopy},
    {"[Ftn keep]", 0xD1, 0x09, Renderer::kPosition, Writer::kCopy},
    {"[End keep]", 0xD1, 0x0A, Renderer::kPosition, Writer::kCopy},
    {"[Ftn Num Each Pg]", 0xD1, 0x0B, Renderer::kPosition, Writer::kCopy},
    {"[Ftn Cont]", 0xD1, 0x0C, Renderer::kPosition, Writer::kCopy},
    {"[Ftn Pos]", 0xD1, 0x0D, Renderer::kPosition, Writer::kCopy},
    {"[Ftn Line]", 0xD1, 0x0E, Renderer::kPosition, Writer::kCopy},
    {"[Binding Width]", 0xD1, 0x0F, Renderer::kPosition, Writer::kCopy},
    {"[PgBord]", 0xD1, 0x10, Renderer::kPosition, Writer::kCopy},
    {"[Paper Sz/Typ]", 0xD1, 0x11, Renderer::kPosition, Writer::kCopy},
    {"[FormLabl]", 0xD1, 0x12, Renderer::kPosition, Writer::kCopy},
    {"[Dbl-Sided Print]", 0xD1, 0x13, Renderer::kPosition, Writer::kCopy},
    {"[Pg Logic]", 0xD1, 0x14, Renderer::kPosition, Writer::kCopy},
    {"[Delay]", 0xD1, 0x15, Renderer::kPosition, Writer::kCopy},
    {"[ToDelay]", 0xD1, 0x16, Renderer::kPosition, Writer::kCopy},
    {"[EDelay]", 0xD1, 0x17, Renderer::kPosition, Writer::kCopy},
    {"[PgNumFmt]", 0xD1, 0x18, Renderer::kPosition, Writer::kCopy},
    {"[TxtDir]", 0xD1, 0x19, Renderer::kPosition, Writer::kCopy},
    {"[HSepDist]", 0xD1, 0x1A, Renderer::kPosition, Writer::kCopy},
    {"[FtSepDist]", 0xD1, 0x1B, Renderer::kPosition, Writer::kCopy},
    {"[Lft Mar]", 0xD2, 0x00, Renderer::kPosition, Writer::kCopy},
    {"[Rgt Mar]", 0xD2, 0x01, Renderer::kPosition, Writer::kCopy},
    {"[Def TxtCol]", 0xD2, 0x02, Renderer::kPosition, Writer::kCopy},
    {"[Col Border]", 0xD2, 0x03, Renderer::kPosition, Writer::kCopy},
    {"[LnHeight]", 0xD3, 0x00, Renderer::kPosition, Writer::kCopy},
    {"[SpacingSet]", 0xD3, 0x01, Renderer::kHex, Writer::kHex},
    {"[HZoneLft]", 0xD3, 0x02, Renderer::kPosition, Writer::kCopy},
    {"[HZoneRgt]", 0xD3, 0x03, Renderer::kPosition, Writer::kCopy},
    {"[TabSet]", 0xD3, 0x04, Renderer::kHex, Writer::kHex},
    {"[JustMode]", 0xD3, 0x05, Renderer::kPosition, Writer::kCopy},
    {"[HyphenMode]", 0xD3, 0x06, Renderer::kPosition, Writer::kCopy},
    {"[LeadAdj]", 0xD3, 0x07, Renderer::kPosition, Writer::kCopy},
    {"[GenTxt Begin]", 0xD3, 0x08, Renderer::kPosition, Writer::kCopy},
    {"[GenTxt End]", 0xD3, 0x09, Renderer::kPosition, Writer::kCopy},
    {"[SpacePar]", 0xD3, 0x0A, Renderer::kPosition, Writer::kCopy},
    {"[Ind1stLn]", 0xD3, 0x0B, Renderer::kPosition, Writer::kCopy},
    {"[LftAdjMar]", 0xD3, 0x0C, Renderer::kPosition, Writer::kCopy},
    {"[RgtAdjMar]", 0xD3, 0x0D, Renderer::kPosition, Writer::kCopy},
    {"[OutLine]", 0xD3, 0x0E, Renderer::kPosition, Writer::kCopy},
    {"[ParBorder]", 0xD3, 0x0F, Renderer::kPosition, Writer::kCopy},
    {"[MathCol]", 0xD3, 0x10, Renderer::kPosition, Writer::kCopy},
    {"[MathOn/Off]", 0xD3, 0x11, Renderer::kPosition, Writer::kCopy},
    {"[LnNumDef]", 0xD3, 0x12, Renderer::kPosition, Writer::kCopy},
    {"[Odd/Even]", 0xD3, 0x13, Renderer::kPosition, Writer::kCopy},
    {"[EndNte ToPrt]", 0xD3, 0x14, Renderer::kPosition, Writer::kCopy},
    {"[EndNte PrtEnd]", 0xD3, 0x15, Renderer::kPosition, Writer::kCopy},
    {"[MarkedTxt]", 0xD3, 0x16, Renderer::kPosition, Writer::kCopy},
    {"[Align Char]", 0xD4, 0x00, Renderer::kPosition, Writer::kCopy},
    {"[Thousand Sep]", 0xD4, 0x01, Renderer::kPosition, Writer::kCopy},
    {"[Undrln Space]", 0xD4, 0x02, Renderer::kPosition, Writer::kCopy},
    {"[Undrln Tab]", 0xD4, 0x03, Renderer::kPosition, Writer::kCopy},
    {"[HAdv]", 0xD4, 0x04, Renderer::kHex, Writer::kHex},
    {"[VAdv]", 0xD4, 0x05, Renderer::kPosition, Writer::kCopy},
    {"[ToIndex]", 0xD4, 0x06, Renderer::kPosition, Writer::kCopy},
    {"[ToAuthority]", 0xD4, 0x07, Renderer::kPosition, Writer::kCopy},
    {"[CrossRef]", 0xD4, 0x08, Renderer::kPosition, Writer::kCopy},
    {"[Subdoc]", 0xD4, 0x09, Renderer::kPosition, Writer::kCopy},
    {"[To Content]", 0xD4, 0x0A, Renderer::kPosition, Writer::kCopy},
    {"[EContent]", 0xD4, 0x0B, Renderer::kPosition, Writer::kCopy},
    {"[To List]", 0xD4, 0x0C, Renderer::kPosition, Writer::kCopy},
    {"[EList]", 0xD4, 0x0D, Renderer::kPosition, Writer::kCopy},
    {"[To Subdoc]", 0xD4, 0x0E, Renderer::kPosition, Writer::kCopy},
    {"[ESubdoc]", 0xD4, 0x0F, Renderer::kPosition, Writer::kCopy},
    {"[To Hidden]", 0xD4, 0x10, Renderer::kPosition, Writer::kCopy},
    {"[EHidden]", 0xD4, 0x11, Renderer::kPosition, Writer::kCopy},
    {"[Concordance]", 0xD4, 0x14, Renderer::kPosition, Writer::kCopy},
    {"[E Prt Cmd]", 0xD4, 0x15, Renderer::kPosition, Writer::kCopy},
    {"[Kerning]", 0xD4, 0x16, Renderer::kPosition, Writer::kCopy},
    {"[Block]", 0xD4, 0x17, Renderer::kPosition, Writer::kCopy},
    {"[Color]", 0xD4, 0x18, Renderer::kColour, Writer::kColour},
    {"[CharShade]", 0xD4, 0x19, Renderer::kPosition, Writer::kCopy},
    {"[FontFace]", 0xD4, 0x1A, Renderer::kPosition, Writer::kCopy},
    {"[FontSize]", 0xD4, 0x1B, Renderer::kPosition, Writer::kCopy},
    {"[Lang]", 0xD4, 0x1C, Renderer::kPosition, Writer::kCopy},
    {"[Comment]", 0xD4, 0x1D, Renderer::kPosition, Writer::kCopy},
    {"[Dot Char]", 0xD4, 0x1E, Renderer::kPosition, Writer::kCopy},
    {"[Cond EndPg]", 0xD4, 0x1F, Renderer::kPosition, Writer::kCopy},
    {"[Date]", 0xD4, 0x20, Renderer::kPosition, Writer::kCopy},
    {"[End of Date]", 0xD4, 0x21, Renderer::kPosition, Writer::kCopy},
    {"[Flags of Date]", 0xD4, 0x22, Renderer::kPosition, Writer::kCopy},
    {"[CharSpace]", 0xD4, 0x23, Renderer::kPosition, Writer::kCopy},
    {"[Space Exp]", 0xD4, 0x24, Renderer::kPosition, Writer::kCopy},
    {"[Bookmark]", 0xD4, 0x25, Renderer::kPosition, Writer::kCopy},
    {"[Protect On]", 0xD4, 0x26, Renderer::kPosition, Writer::kCopy},
    {"[Protect Off]", 0xD4, 0x27, Renderer::kPosition, Writer::kCopy},
    {"[Prt Pause]", 0xD4, 0x28, Renderer::kPosition, Writer::kCopy},
    {"[Tbl On]", 0xD4, 0x2A, Renderer::kPosition, Writer::kCopy},
    {"[Tbl Off]", 0xD4, 0x2B, Renderer::kPosition, Writer::kCopy},
    {"[Tbl Col]", 0xD4, 0x2C, Renderer::kPosition, Writer::kCopy},
    {"[No Writing]", 0xD4, 0x2D, Renderer::kPosition, Writer::kCopy},
    {"[Prt Fstart]", 0xD4, 0x2E, Renderer::kPosition, Writer::kCopy},
    {"[Prt Fend]", 0xD4, 0x2F, Renderer::kPosition, Writer::kCopy},
    {"[BarCode]", 0xD4, 0x30, Renderer::kPosition, Writer::kCopy},
    {"[Sound]", 0xD4, 0x31, Renderer::kPosition, Writer::kCopy},
    {"[Par NumOn]", 0xD4, 0x32, Renderer::kPosition, Writer::kCopy},
    {"[Par NumOff]", 0xD4, 0x33, Renderer::kPosition, Writer::kCopy},
    {"[Hyp StartOn]", 0xD4, 0x34, Renderer::kPosition, Writer::kCopy},
    {"[Hyp StartOff]", 0xD4, 0x35, Renderer::kPosition, Writer::kCopy},
    {"[Hyp EndOn]", 0xD4, 0x36, Renderer::kPosition, Writer::kCopy},
    {"[Hyp EndOff]", 0xD4, 0x37, Renderer::kPosition, Writer::kCopy},
    {"[Pg NumOn]", 0xD4, 0x40, Renderer::kPosition, Writer::kCopy},
    {"[Pg NumOff]", 0xD4, 0x41, Renderer::kPosition, Writer::kCopy},
    {"[Hidden On]", 0xD4, 0x42, Renderer::kName, Writer::kHidden},
    {"[Hidden Off]", 0xD4, 0x43, Renderer::kName, Writer::kHidden},
    {"[Header A]", 0xD6, 0x00, Renderer::kHeader, Writer::kNote},
    {"[Header B]", 0xD6, 0x01, Renderer::kHeader, Writer::kNote},
    {"[Footer A]", 0xD6, 0x02, Renderer::kHeader, Writer::kNote},
    {"[Footer B]", 0xD6, 0x03, Renderer::kHeader, Writer::kNote},
    {"[Watermark A]", 0xD6, 0x04, Renderer::kHeader, Writer::kNote},
    {"[Watermark B]", 0xD6, 0x05, Renderer::kHeader, Writer::kNote},
    {"[Footnote]", 0xD7, 0x00, Renderer::kNote, Writer::kNote},
    {"[/Footnote]", 0xD7, 0x01, Renderer::kDropped, Writer::kNone},
    {"[Endnote]", 0xD7, 0x02, Renderer::kNote, Writer::kNote},
    {"[/Endnote]", 0xD7, 0x03, Renderer::kDropped, Writer::kNone},
    {"[Counter]", 0xD8, 0x00, Renderer::kPosition, Writer::kCopy},
    {"[Box #]", 0xD8, 0x01, Renderer::kPosition, Writer::kCopy},
    {"[Pg #]", 0xD8, 0x02, Renderer::kPosition, Writer::kCopy},
    {"[SPg #]", 0xD8, 0x03, Renderer::kPosition, Writer::kCopy},
    {"[Chp #]", 0xD8, 0x04, Renderer::kPosition, Writer::kCopy},
    {"[Vol #]", 0xD8, 0x05, Renderer::kPosition, Writer::kCopy},
    {"[Par #]", 0xD8, 0x06, Renderer::kPosition, Writer::kCopy},
    {"[FtNum]", 0xD8, 0x07, Renderer::kPosition, Writer::kCopy},
    {"[EndNte #]", 0xD8, 0x08, Renderer::kPosition, Writer::kCopy},
    {"[Ln #]", 0xD8, 0x09, Renderer::kPosition, Writer::kCopy},
    {"[Count NumMeth]", 0xD9, 0x00, Renderer::kPosition, Writer::kCopy},
    {"[Box NumMeth]", 0xD9, 0x01, Renderer::kPosition, Writer::kCopy},
    {"[Pg NumMeth]", 0xD9, 0x02, Renderer::kPosition, Writer::kCopy},
    {"[SecPg NumMeth]", 0xD9, 0x03, Renderer::kPosition, Writer::kCopy},
    {"[Chap NumMeth]", 0xD9, 0x04, Renderer::kPosition, Writer::kCopy},
    {"[Vol NumMeth]", 0xD9, 0x05, Renderer::kPosition, Writer::kCopy},
    {"[Par NumMeth]", 0xD9, 0x06, Renderer::kPosition, Writer::kCopy},
    {"[Ftn NumMeth]", 0xD9, 0x07, Renderer::kPosition, Writer::kCopy},
    {"[Etn NumMeth]", 0xD9, 0x08, Renderer::kPosition, Writer::kCopy},
    {"[Ln NumMeth]", 0xD9, 0x09, Renderer::kPosition, Writer::kCopy},
    {"[Disp NumOn]", 0xDA, 0x00, Renderer::kPosition, Writer::kCopy},
    {"[Disp NumOff]", 0xDA, 0x01, Renderer::kPosition, Writer::kCopy},
    {"[Disp NumBoxOn]", 0xDA, 0x02, Renderer::kPosition, Writer::kCopy},
    {"[Disp NumBoxOff]", 0xDA, 0x03, Renderer::kPosition, Writer::kCopy},
    {"[Disp NumPgOn]", 0xDA, 0x04, Renderer::kPosition, Writer::kCopy},
    {"[Disp NumPgOff]", 0xDA, 0x05, Renderer::kPosition, Writer::kCopy},
    {"[Disp NumPg2On]", 0xDA, 0x06, Renderer::kPosition, Writer::kCopy},
    {"[Disp NumPg2Off]", 0xDA, 0x07, Renderer::kPosition, Writer::kCopy},
    {"[Disp NumChapOn]", 0xDA, 0x08, Renderer::kPosition, Writer::kCopy},
    {"[Disp NumChapOff]", 0xDA, 0x09, Renderer::kPosition, Writer::kCopy},
    {"[Disp NumVolOn]", 0xDA, 0x0A, Renderer::kPosition, Writer::kCopy},
    {"[Disp NumVolOff]", 0xDA, 0x0B, Renderer::kPosition, Writer::kCopy},
    {"[Disp NumParOn]", 0xDA, 0x0C, Renderer::kPosition, Writer::kCopy},
    {"[Disp NumParOff]", 0xDA, 0x0D, Renderer::kPosition, Writer::kCopy},
    {"[Disp NumFtnOn]", 0xDA, 0x0E, Renderer::kPosition, Writer::kCopy},
    {"[Disp NumFtnOff]", 0xDA, 0x0F, Renderer::kPosition, Writer::kCopy},
    {"[Disp NumEtnOn]", 0xDA, 0x10, Renderer::kPosition, Writer::kCopy},
    {"[Disp NumEtnOff]", 0xDA, 0x11, Renderer::kPosition, Writer::kCopy},
    {"[Disp NumLnOn]", 0xDA, 0x12, Renderer::kPosition, Writer::kCopy},
    {"[Disp NumLnOff]", 0xDA, 0x13, Renderer::kPosition, Writer::kCopy},
    {"[Inc Counter]", 0xDB, 0x00, Renderer::kPosition, Writer::kCopy},
    {"[Inc BoxNum]", 0xDB, 0x01, Renderer::kPosition, Writer::kCopy},
    {"[Inc PgNum]", 0xDB, 0x02, Renderer::kPosition, Writer::kCopy},
    {"[Inc Pg2Num]", 0xDB, 0x03, Renderer::kPosition, Writer::kCopy},
    {"[Inc ChapNum]", 0xDB, 0x04, Renderer::kPosition, Writer::kCopy},
    {"[Inc VolNum]", 0xDB, 0x05, Renderer::kPosition, Writer::kCopy},
    {"[Inc ParNum]", 0xDB, 0x06, Renderer::kPosition, Writer::kCopy},
    {"[Inc FtnNum]", 0xDB, 0x07, Renderer::kPosition, Writer::kCopy},
    {"[Inc EtnNum]", 0xDB, 0x08, Renderer::kPosition, Writer::kCopy},
    {"[Inc LnNum]", 0xDB, 0x09, Renderer::kPosition, Writer::kCopy},
    {"[Dec Counter]", 0xDC, 0x00, Renderer::kPosition, Writer::kCopy},
    {"[Dec BoxNum]", 0xDC, 0x01, Renderer::kPosition, Writer::kCopy},
    {"[Dec PgNum]", 0xDC, 0x02, Renderer::kPosition, Writer::kCopy},
    {"[Dec Pg2Num]", 0xDC, 0x03, Renderer::kPosition, Writer::kCopy},
    {"[Dec ChapNum]", 0xDC, 0x04, Renderer::kPosition, Writer::kCopy},
    {"[Dec VolNum]", 0xDC, 0x05, Renderer::kPosition, Writer::kCopy},
    {"[Dec ParNum]", 0xDC, 0x06, Renderer::kPosition, Writer::kCopy},
    {"[Dec FtnNum]", 0xDC, 0x07, Renderer::kPosition, Writer::kCopy},
    {"[Dec EtnNum]", 0xDC, 0x08, Renderer::kPosition, Writer::kCopy},
    {"[Dec LnNum]", 0xDC, 0x09, Renderer::kPosition, Writer::kCopy},
    {"[Begin On]", 0xDD, 0x00, Renderer::kPosition, Writer::kCopy},
    {"[Begin Off]", 0xDD, 0x01, Renderer::kPosition, Writer::kCopy},
    {"[End On]", 0xDD, 0x02, Renderer::kPosition, Writer::kCopy},
    {"[End Off]", 0xDD, 0x03, Renderer::kPosition, Writer::kCopy},
    {"[ParStyle1On]", 0xDD, 0x04, Renderer::kPosition, Writer::kCopy},
    {"[ParStyle1Off]", 0xDD, 0x05, Renderer::kPosition, Writer::kCopy},
    {"[ParStyle2On]", 0xDD, 0x06, Renderer::kPosition, Writer::kCopy},
    {"[ParStyle2Off]", 0xDD, 0x07, Renderer::kPosition, Writer::kCopy},
    {"[ParStyleEndOn]", 0xDD, 0x08, Renderer::kPosition, Writer::kCopy},
    {"[ParStyleEndOff]", 0xDD, 0x09, Renderer::kPosition, Writer::kCopy},
    {"[Global On]", 0xDD, 0x0A, Renderer::kPosition, Writer::kCopy},
    {"[Global Off]", 0xDD, 0x0B, Renderer::kPosition, Writer::kCopy},
    {"[Merge]", 0xDE, 0x00, Renderer::kPosition, Writer::kCopy},
    {"[CharBox]", 0xDF, 0x00, Renderer::kPosition, Writer::kCopy},
    {"[ParBox]", 0xDF, 0x01, Renderer::kPosition, Writer::kCopy},
    {"[PageBox]", 0xDF, 0x02, Renderer::kPosition, Writer::kCopy},
    {"[GraphLine]", 0xDF, 0x03, Renderer::kPosition, Writer::kCopy},
    {"[Hd Back Tab]", 0xE0, 0x00, Renderer::kName, Writer::kTab},
    {"[Table Tab]", 0xE0, 0x08, Renderer::kName, Writer::kTab},
    {"[Hd Left Tab]", 0xE0, 0x10, Renderer::kName, Writer::kTab},
    {"[Left Tab]", 0xE0, 0x11, Renderer::kName, Writer::kTab},
    {"[...Hd Left Tab]", 0xE0, 0x12, Renderer::kName, Writer::kTab},
    {"[Bar Tab]", 0xE0, 0x20, Renderer::kName, Writer::kTab},
    {"[Hd Left Ind]", 0xE0, 0x30, Renderer::kName, Writer::kTab},
    {"[Hd L/R Ind]", 0xE0, 0x38, Renderer::kName, Writer::kTab},
    {"[Hd Center on Marg]", 0xE0, 0x40, Renderer::kName, Writer::kTab},
    {"[Hd Center on Pos]", 0xE0, 0x48, Renderer::kName, Writer::kTab},
    {"[Hd Center Tab]", 0xE0, 0x50, Renderer::kName, Writer::kTab},
    {"[Center Tab]", 0xE0, 0x51, Renderer::kName, Writer::kTab},
    {"[...Hd Center Tab]", 0xE0, 0x52, Renderer::kName, Writer::kTab},
    {"[Hd Flush Right]", 0xE0, 0x80, Renderer::kName, Writer::kTab},
    {"[Hd Right Tab]", 0xE0, 0x90, Renderer::kName, Writer::kTab},
    {"[Right Tab]", 0xE0, 0x91, Renderer::kName, Writer::kTab},
    {"[...Hd Right Tab]", 0xE0, 0x92, Renderer::kName, Writer::kTab},
    {"[Hd Dec Tab]", 0xE0, 0xD0, Renderer::kName, Writer::kTab},
    {"[...Hd Dec Tab]", 0xE0, 0xD2, Renderer::kName, Writer::kTab},
    {"[DDEStart]", 0xE1, 0x00, Renderer::kPosition, Writer::kCopy},
    {"[DDEEnd]", 0xE1, 0x01, Renderer::kPosition, Writer::kCopy},
    {"[PUBLStart]", 0xE1, 0x02, Renderer::kPosition, Writer::kCopy},
    {"[PUBLEnd]", 0xE1, 0x03, Renderer::kPosition, Writer::kCopy},
    {"[SuscrStart]", 0xE1, 0x04, Renderer::kPosition, Writer::kCopy},
    {"[SuscrEnd]", 0xE1, 0x05, Renderer::kPosition, Writer::kCopy},
    {"[StitMark]", 0xE1, 0x06, Renderer::kPosition, Writer::kCopy},
    {"[StitText]", 0xE1, 0x07, Renderer::kPosition, Writer::kCopy},
    {"[StitOpt]", 0xE1, 0x08, Renderer::kPosition, Writer::kCopy},
    {"[StitTOpt]", 0xE1, 0x09, Renderer::kPosition, Writer::kCopy},
    {"[StitSuppr]", 0xE1, 0x0A, Renderer::kPosition, Writer::kCopy},
    {"[PenFColr1]", 0xE1, 0x0C, Renderer::kPosition, Writer::kCopy},
    {"[PenFColr2]", 0xE1, 0x0D, Renderer::kPosition, Writer::kCopy},
    {"[PenBColr1]", 0xE1, 0x0E, Renderer::kPosition, Writer::kCopy},
    {"[PenBColr2]", 0xE1, 0x0F, Renderer::kPosition, Writer::kCopy},
    {"[PenStyle]", 0xE1, 0x10, Renderer::kPosition, Writer::kCopy},
    {"[PenPattern]", 0xE1, 0x11, Renderer::kPosition, Writer::kCopy},
    {"[PenSize1]", 0xE1, 0x12, Renderer::kPosition, Writer::kCopy},
    {"[PenSize2]", 0xE1, 0x13, Renderer::kPosition, Writer::kCopy},
    {"[BrushGrad1]", 0xE1, 0x14, Renderer::kPosition, Writer::kCopy},
    {"[BrushGrad2]", 0xE1, 0x15, Renderer::kPosition, Writer::kCopy},
    {"[BrushFColr1]", 0xE1, 0x16, Renderer::kPosition, Writer::kCopy},
    {"[BrushFColr2]", 0xE1, 0x17, Renderer::kPosition, Writer::kCopy},
    {"[BrushBColr1]", 0xE1, 0x18, Renderer::kPosition, Writer::kCopy},
    {"[BrushBColr2]", 0xE1, 0x19, Renderer::kPosition, Writer::kCopy},
    {"[BrushPatter]", 0xE1, 0x1A, Renderer::kPosition, Writer::kCopy},
    {"[MiscAttr]", 0xE1, 0x1B, Renderer::kPosition, Writer::kCopy},
    {"[SlideOpt]", 0xE1, 0x1C, Renderer::kPosition, Writer::kCopy},
    {"[ChartOpt]", 0xE1, 0x1D, Renderer::kPosition, Writer::kCopy},
    {"[HideOnConv]", 0xE1, 0x1E, Renderer::kPosition, Writer::kCopy},
    {"[HideOffConv]", 0xE1, 0x1F, Renderer::kPosition, Writer::kCopy},
    {"", 0xE2, 0x00, Renderer::kDropped, Writer::kNone},
    {"[XChar]", 0xF0, 0x00, Renderer::kCharacter, Writer::kCharacter},
    {"", 0xF1, 0x00, Renderer::kRevision, Writer::kNone},
    {"[Bold]", 0xF2, 0x00, Renderer::kAttribute, Writer::kAttribute, 12},
    {"[Dbl Und]", 0xF3, 0x00, Renderer::kAttribute, Writer::kAttribute, 11},
};

// Counts every row of kCodes, including rows with code 0 that only a name search can reach;
// AllCodes hands out this count.
constexpr std::size_t kCodeCount = sizeof(kCodes) / sizeof(kCodes[0]);
// The build fails whenever rows are added or removed without this number changing, so any edit to
// kCodes must update it too.
static_assert(kCodeCount == 369);

// Groups whose subgroup does not take part in the search.
bool IgnoresSubgroup(std::uint8_t code) {
  // Both codes lie in the 0xD0-0xEF range, where FindCode would otherwise match on the subgroup,
  // and each has only a subgroup-0 row; any subgroup is therefore folded to 0, so (0xDE, 5) finds
  // "[Merge]".
  return code == 0xDE || code == 0xE2;
}

// Sorted by (code byte, subgroup) for the import's search.
struct ByCode {
  // These are pointers into the static kCodes, so they stay valid for the life of the process.
  std::vector<const CodeEntry*> entries;
  ByCode() {
    // Rows with code 0 are left out, so FindCode can never return them. These include the document
    // head, the attributes other than "[Bold]" and "[Dbl Und]", and the function prefixes.
    for (const CodeEntry& e : kCodes)
      if (e.code != 0) entries.push_back(&e);
    // A stable sort keeps table order among equal keys. The four rows "[/Header A]" to "[/Footer
    // B]" all share (0xD0, 0), and FindCode returns the first of them, "[/Header A]".
    std::stable_sort(entries.begin(), entries.end(), [](const CodeEntry* a, const CodeEntry* b) {
      // Sorts by code byte, then subgroup: the same order that FindCode's lower_bound lambda
      // assumes.
      return a->code != b->code ? a->code < b->code : a->subgroup < b->subgroup;
    });
  }
};

// Named entries bucketed by the folded first letter after "[", each bucket in
// name order, for the export's search.
struct ByName {
  // Holds one bucket for every possible byte, indexed by AsciiUpper of the name's second
  // character; most buckets stay empty.
  std::array<std::vector<const CodeEntry*>, 256> buckets;
  ByName() {
    std::vector<const CodeEntry*> named;
    // Only names starting with '[' take part, so empty names and plain ones such as " " or "-" can
    // never be found by name.
    for (const CodeEntry& e : kCodes)
      if (e.name[0] == '[') named.push_back(&e);
    // Sorts in case-blind byte order after AsciiUpper. A name that is a prefix of another sorts
    // first, and ' ' sorts before letters ("[Bar Tab]" before "[BarCode]"). LookUpName returns the
    // first hit in this order.
    std::stable_sort(named.begin(), named.end(), [](const CodeEntry* a, const CodeEntry* b) {
      std::string_view x = a->name, y = b->name;
      // Letters are compared through AsciiUpper, so names that differ only in case tie and keep
      // their table order.
      return std::lexicographical_compare(
          x.begin(), x.end(), y.begin(), y.end(),
          [](char c, char d) { return platform::AsciiUpper(c) < platform::AsciiUpper(d); });
    });
    // The buckets are filled from the sorted list, so each bucket keeps that order.
    for (const CodeEntry* e : named)
      buckets[static_cast<unsigned char>(platform::AsciiUpper(e->name[1]))].push_back(e);
  }
};

const ByCode& CodeIndex() {
  // Built on the first call; the language makes this construction happen once even across threads.
  static const ByCode index;
  return index;
}

const ByName& NameIndex() {
  // Built once on first call, like CodeIndex, and shared by every later LookUpName.
  static const ByName index;
  return index;
}

// Exact, case-sensitive linear search over the whole table, code-0 rows included; the first row
// with the name wins.
const CodeEntry& Named(const char* name) {
  for (const CodeEntry& e : kCodes)
    if (std::strcmp(e.name, name) == 0) return e;
  // Ending the process instead of returning null lets callers keep a plain reference.
  std::abort();  // the table names every entry the passes ask for
}

// Indexed by attribute number: each name sits at the number its kCodes row carries, such as
// "[Italc]" at 8 and "[Bold]" at 12. "[Ovrstk]" has an attribute row but gives no number and is
// not in this list.
constexpr const char* kAttributeNames[kAttributeCount] = {
    "[Ext Large]", "[Vry Large]", "[Large]", "[Small]",  "[Fine]",  "[SuprScrpt]",
    "[SubScrpt]",  "[Outln]",     "[Italc]", "[Shadw]",  "[RedLn]", "[Dbl Und]",
    "[Bold]",      "[StkOut]",    "[Und]",   "[Sm Cap]", "[Blink]", "[Reverse]"};

}  // namespace

// Gives how many leading characters of this entry's name a key must agree with in LookUpName.
std::size_t CodeEntry::matchLength() const {
  std::string_view n = name;
  // Attribute names count their closing ']'. In the U bucket "[Undrln Space]" sorts before "[Und]"
  // because 'R' is below ']'. With the bracket counted, the key "[Und]" fails against it; without
  // the bracket, "[Und" would match it first.
  if (renderer == Renderer::kAttribute || writer == Writer::kAttribute) return n.size();
  // Only the first 10 characters, "[WPCDOCHEA", must match, so a key may differ after them;
  // likewise only "[ThPt" for "[ThPty]".
  if (n == "[WPCDOCHEAD]") return 10;
  if (n == "[ThPty]") return 5;
  // Other names match up to, but not including, the first ']', so "[HRt]\n" gives 4 ("[HRt") and a
  // key may carry text before its bracket. Names with no ']', such as "[MFUNC", match in full.
  std::size_t bracket = n.find(']');
  return bracket == std::string_view::npos ? n.size() : bracket;
}

// Returns the import's entry for a code byte and its subgroup byte, or nullptr when the table has
// no such pair.
const CodeEntry* FindCode(std::uint8_t code, std::uint8_t subgroup) {
  // Single-byte codes below 0xD0 and codes from 0xF0 up ignore their subgroup. So (0xCA, 7) is
  // searched as (0xCA, 0) and finds "[HRt]\n", while (0xD4, 0x18) keeps its subgroup and finds
  // "[Color]".
  if (IgnoresSubgroup(code) || code < 0xD0 || code >= 0xF0) subgroup = 0;
  const std::vector<const CodeEntry*>& entries = CodeIndex().entries;
  // lower_bound relies on the vector being sorted in ByCode's (code, subgroup) order; the lambda
  // compares an entry against the key pair.
  auto it = std::lower_bound(entries.begin(), entries.end(), std::make_pair(code, subgroup),
                             [](const CodeEntry* e, std::pair<std::uint8_t, std::uint8_t> key) {
                               return e->code != key.first ? e->code < key.first
                                                           : e->subgroup < key.second;
                             });
  // lower_bound yields the first entry not below the key. A missing pair such as (0x98, 0) lands
  // on another entry or the end, and is rejected here.
  if (it == entries.end() || (*it)->code != code || (*it)->subgroup != subgroup) return nullptr;
  return *it;
}

// Finds the export's entry for a code name written in text by a case-blind comparison with each
// entry's matchLength prefix; returns nullptr when nothing matches.
const CodeEntry* LookUpName(std::string_view key) {
  // A key needs '[' and at least one more character, because that character picks the bucket.
  if (key.size() < 2 || key[0] != '[') return nullptr;
  // Keys of 20 characters or more are cut at their first ':', and if still that long they find
  // nothing. Shorter keys keep any ':' and the text after it.
  if (key.size() >= 20) {
    std::size_t colon = key.find(':');
    if (colon != std::string_view::npos) key = key.substr(0, colon);
    if (key.size() >= 20) return nullptr;
  }
  // Walks one bucket in name order and returns the first hit, so when several entries could match,
  // the sort in ByName decides which one wins.
  for (const CodeEntry* e :
       NameIndex().buckets[static_cast<unsigned char>(platform::AsciiUpper(key[1]))]) {
    // Compares only as many characters as both have. "[Left Tab:1.5]" fails against "[Lang]",
    // "[Large]" and "[LeadAdj]", then matches the 9 characters "[Left Tab" of "[Left Tab]".
    std::size_t n = std::min(key.size(), e->matchLength());
    // EqualsNoCase makes the match case-blind, so "[bold]" finds "[Bold]" after the earlier B
    // entries fail.
    if (platform::EqualsNoCase(key.substr(0, n), std::string_view(e->name).substr(0, n))) return e;
  }
  return nullptr;
}

// Returns the name for an attribute number; numbers outside the list, negative ones included, give
// nullptr.
const char* AttributeName(int number) {
  return number >= 0 && number < kAttributeCount ? kAttributeNames[number] : nullptr;
}

// True for every entry whose writer is not the attribute writer. Among attribute-writer entries,
// only "[Blink]" and "[Reverse]" also drop the line end that follows.
bool DropsFollowingLineEnd(const CodeEntry& entry) {
  if (entry.writer != Writer::kAttribute) return true;
  std::string_view n = entry.name;
  return n == "[Blink]" || n == "[Reverse]";
}

// This and the five accessors below find their row with Named on the first call and keep a
// reference to it. All six names are in kCodes, so none aborts. Four have code 0 and are
// unreachable through FindCode; "[Color]" (0xD4, 0x18) and "[XChar]" (0xF0) are reachable.
const CodeEntry& DocumentHeadEntry() {
  static const CodeEntry& e = Named("[WPCDOCHEAD]");
  return e;
}
const CodeEntry& ThirdPartyEntry() {
  static const CodeEntry& e = Named("[ThPty]");
  return e;
}
const CodeEntry& ContinuationEntry() {
  static const CodeEntry& e = Named("[Cont]");
  return e;
}
const CodeEntry& NoteNumberEntry() {
  static const CodeEntry& e = Named("[FtN#]");
  return e;
}
const CodeEntry& ColourEntry() {
  static const CodeEntry& e = Named("[Color]");
  return e;
}
const CodeEntry& CharacterEntry() {
  static const CodeEntry& e = Named("[XChar]");
  return e;
}

// Note subgroups 0 and 1 close as a footnote, 2 and above as an endnote; both names are rows of
// kCodes.
const char* NoteClosingName(std::uint8_t noteSubgroup) {
  return noteSubgroup >= 2 ? "[/Endnote]" : "[/Footnote]";
}

const char* HeaderClosingName(std::uint8_t headerSubgroup) {
  static constexpr const char* kNames[] = {"[/Header A]", "[/Header B]",    "[/Footer A]",
                                           "[/Footer B]", "[/Watermark A]", "[/Watermark B]"};
  // The subgroup indexes the names in the order of the 0xD6 rows, so 4 gives "[/Watermark A]"; 6
  // or more falls back to "[/Header A]".
  return headerSubgroup < 6 ? kNames[headerSubgroup] : kNames[0];
}

// Returns the whole table in its written order, with code-0 and unnamed rows included, unlike
// either index.
CodeTableView AllCodes() {
  return {kCodes, kCodeCount};
}

}  // namespace zev::wp
