// The parsed description of a question object (its question XML): format,
// label style, correct answer, points and the texts shown with its results.
#pragma once

#include "AtlString.h"

class CQuestionAttributes
{
public:
    CAtlStringA format;
    CAtlStringA labelstyle;
    // Choice numbers separated by single spaces, a number, or answer texts
    // one per line.
    CAtlString correct;
    // Kept as the question's note.
    CAtlString explanation;
    CAtlStringA points;
    CAtlString tags;
    // Neither read from nor written to the question XML.
    CAtlString further1;
    // The question's presentation content as the gradebook holds it; the
    // question XML does not carry it.
    CAtlString content;
    CAtlString mathgradingoption;

    // The correct answer as shown: numbers with the display separator,
    // short answers sorted one per line (kept so in the record), choice
    // numbers as their labels joined by ",".
    CAtlString MakeDisplayableAnswer();
    // The same, leaving the record as it is.
    CAtlString MakeDisplayableAnswer() const;
};
