// The parsed description of a question object: its format, labels, correct
// answer and the texts shown with its results.
#pragma once

#include "AtlString.h"

class CQuestionAttributes
{
public:
    CAtlStringA format;
    CAtlStringA labelstyle;
    // The labels of the correct choices separated by spaces, or the answer.
    CAtlString correct;
    CAtlString explanation;
    CAtlStringA points;
    CAtlString tags;
    CAtlString further1;
    CAtlString further2;
    CAtlString mathgradingoption;

    // The correct answer as shown to people: choice labels and numbers as
    // they are, short answers (separated by "|") one per line.
    CAtlString MakeDisplayableAnswer() const;
};
