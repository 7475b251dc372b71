#include "QuestionAttributes.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "QuestionUtilities.h"

namespace {

// The order of short answers: the plain, case-sensitive string comparison.
int sortByAlphabetic(const void* a, const void* b)
{
    return static_cast<const CAtlString*>(a)->Compare(*static_cast<const CAtlString*>(b));
}

bool OneOf(const CAtlStringA& value, std::initializer_list<const char*> options)
{
    for (const char* option : options) {
        if (value == option)
            return true;
    }
    return false;
}

// The short answers sorted, one per line; unchanged when the answer begins
// with a line break.
CAtlString SortedShortAnswers(const CAtlString& correct)
{
    if (correct[0] == L'\n' || correct[0] == L'\r')
        return correct;
    std::vector<CAtlString> lines;
    int position = 0;
    while (position >= 0) {
        const CAtlString line = correct.Tokenize(L"\r\n", position);
        if (!line.IsEmpty())
            lines.push_back(line);
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const CAtlString& a, const CAtlString& b) { return sortByAlphabetic(&a, &b) < 0; });
    CAtlString joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            joined += L"\n";
        joined += lines[i];
    }
    return joined;
}

// Each number before a blank as its label, joined by ","; an empty piece
// (two blanks in a row) reads as 0.
CAtlString SelectionLabels(const CAtlString& correct, const CAtlStringA& labelStyle)
{
    const CAtlString pieces = correct + L" ";
    CAtlString shown;
    int start = 0;
    for (int blank = pieces.Find(L' '); blank >= 0; blank = pieces.Find(L' ', start)) {
        const CAtlString piece = pieces.Mid(start, blank - start);
        const int number = static_cast<int>(wcstol(piece.GetString(), nullptr, 10));
        if (!shown.IsEmpty())
            shown += L",";
        shown += CQuestionUtilities::MapLabelToDisplay(number, labelStyle);
        start = blank + 1;
    }
    return shown;
}

} // namespace

CAtlString CQuestionAttributes::MakeDisplayableAnswer() const
{
    if (correct.IsEmpty())
        return CAtlString();
    if (OneOf(format, {"numeric", "fraction", "decimal", "fractional"}))
        return CQuestionUtilities::GetFormattedNumberDisplay(correct);
    if (format == "short-answer")
        return SortedShortAnswers(correct);
    if (format == "math")
        return correct;
    if (OneOf(labelstyle, {"true/false", "yes/no", "true-false", "yes-no"}) || format == "choice") {
        // The number at the start, read as the runtime's integer reader does.
        const int number = static_cast<int>(wcstol(correct.GetString(), nullptr, 0));
        return CQuestionUtilities::MapLabelToDisplay(number, labelstyle);
    }
    return SelectionLabels(correct, labelstyle);
}

CAtlString CQuestionAttributes::MakeDisplayableAnswer()
{
    const CAtlString shown = static_cast<const CQuestionAttributes*>(this)->MakeDisplayableAnswer();
    if (format == "short-answer")
        correct = shown;
    return shown;
}
