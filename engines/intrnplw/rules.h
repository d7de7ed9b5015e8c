// The rules, one function each or one per family, over one sentence.
#pragma once

#include "sentence_context.h"

namespace zev::intrnplw {

// Word lists: ABBR, CONTRACT, SLANG, R_WORDS, X_WORDS, CVWORD, MISSHYPHEN.
void CheckWordLists(SentenceContext& s);
// Rules on tokens: PLUR, ANDOR, DUPWORD, AN, ADJCOMP, DOUBLENEG, PRONCASE, COORD1.
void CheckTokens(SentenceContext& s);
// UNKNOWN and ACRO.
void CheckSpelling(SentenceContext& s);
// LONG, CAPINI, PERIOD, QUEST, LISTINTRO.
void CheckSentenceShape(SentenceContext& s);
// Rules that read the parse: PASS, SIMPLEPASS, MISSUBJ, NOTECH, PREPEND,
// THAT, MANYPREPS, SCOMMA, NONFINWARN, CFEAS, COORD2, CONJCOM.
void CheckGrammar(SentenceContext& s);
// Rules that parse parts of the sentence: CLAUCOM and SPLICE.
void CheckClauses(SentenceContext& s);

// Every rule above, in that order.
void RunRules(SentenceContext& s);

}  // namespace zev::intrnplw
