// What the teacher sees of a question's stored form and what the teacher
// types: choice labels, junior symbols, number formats and the validation of
// numeric answers, points and answer-object counts.
#include "QuestionUtilities.h"

#include <boost/make_shared.hpp>

#include "IAnnotation4Base.h"
#include "QuestionAttributes.h"
#include "ResourceManagerFactory.h"
#include "suitefeatures.h"

CAtlString g_csTrueString(L"True");
CAtlString g_csFalseString(L"False");
CAtlString g_csYesString(L"Yes");
CAtlString g_csNoString(L"No");

void CQuestionUtilities__SetTranslations(const CAtlString& trueWord, const CAtlString& falseWord,
                                         const CAtlString& yesWord, const CAtlString& noWord)
{
    g_csTrueString = trueWord;
    g_csFalseString = falseWord;
    g_csYesString = yesWord;
    g_csNoString = noWord;
}

namespace {

const PROPERTYID kPropResponses = 77;
const char kDefaultSeparator = '.';
const char kDecimalComma = ',';

// Where the response devices use the decimal comma, answers are typed and
// numbers shown with it.
bool UsesDecimalComma()
{
    return static_cast<bool>(
        Tallix::SuiteFeatures::SupportsFeature(Tallix::SuiteFeatures::DecimalComma, false));
}

char TypedSeparator()
{
    return UsesDecimalComma() ? kDecimalComma : kDefaultSeparator;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsSign(char c)
{
    return c == '-' || c == '+';
}

CAtlString Translated(const char* word)
{
    return CResourceManagerFactory::GetResourceManager()->GetTranslatedString(word, "Tallix");
}

// The positions of the first blank, slash and separator of a numeric answer
// scanned from start; false at the first character that cannot stand where
// it is.
struct NumericMarks {
    int space = -1;
    int slash = -1;
    int separator = -1;
};

bool ScanNumericAnswer(const CAtlStringA& answer, int start, char separator, NumericMarks& marks,
                       CAtlStringA& format)
{
    const int length = answer.GetLength();
    for (int i = start; i < length; ++i) {
        const char c = answer[i];
        if (c == ' ') {
            if (marks.slash >= 0 || marks.separator >= 0 || marks.space >= 0)
                return false;
            format = "fraction";
            marks.space = i;
        } else if (c == '/') {
            if (marks.slash >= 0 || marks.separator >= 0)
                return false;
            format = "fraction";
            marks.slash = i;
        } else if (c == separator) {
            if (marks.space >= 0 || marks.slash >= 0 || marks.separator >= 0)
                return false;
            format = "numeric";
            marks.separator = i;
        } else if (IsSign(c) && i != length - 1 && marks.slash >= 0 && i == marks.slash + 1 &&
                   IsDigit(answer[i + 1])) {
            // A signed denominator.
        } else if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

} // namespace

CAtlString CQuestionUtilities::MapLabelToDisplay(int number, const CAtlStringA& labelStyle, ANNOTATION_TYPE)
{
    if (number < 1 || number > 10)
        return CAtlString(L"<invalid>");
    if (labelStyle == "true/false" || labelStyle == "true-false")
        return number == 1 ? g_csTrueString : g_csFalseString;
    if (labelStyle == "yes/no" || labelStyle == "yes-no")
        return number == 1 ? g_csYesString : g_csNoString;
    return CAtlString(wchar_t(L'A' + number - 1));
}

CAtlString CQuestionUtilities::MapBodyToDisplay(int, const CAtlStringA&, const CAtlString& text)
{
    return text;
}

CAtlString CQuestionUtilities::GetJrSymbolFromLabel(const CAtlString& label)
{
    if (label.CompareNoCase(L"A") == 0 || label.CompareNoCase(Translated("Yes")) == 0 ||
        label.CompareNoCase(Translated("True")) == 0)
        return L"circle";
    if (label.CompareNoCase(L"B") == 0 || label.CompareNoCase(Translated("No")) == 0 ||
        label.CompareNoCase(Translated("False")) == 0)
        return L"triangle";
    if (label.CompareNoCase(L"C") == 0)
        return L"square";
    if (label.CompareNoCase(L"D") == 0)
        return L"star";
    return L"diamond";
}

bool CQuestionUtilities::IsChoiceCorrect(int number, const CAtlStringA& list)
{
    // Blanks at both ends let every number be found as " n ", so that 1 is
    // not found in 13.
    CAtlStringA wanted, padded;
    wanted.Format(" %i ", number);
    padded.Format(" %s ", list.GetString());
    return padded.Find(wanted.GetString()) >= 0;
}

CAtlStringA CQuestionUtilities::NormalizeSelectionAnswer(const CAtlStringA& correct)
{
    CAtlStringA normalised;
    for (int number = 1; number <= 10; ++number) {
        if (!IsChoiceCorrect(number, correct))
            continue;
        if (!normalised.IsEmpty())
            normalised += " ";
        CAtlStringA text;
        text.Format("%i", number);
        normalised += text;
    }
    return normalised;
}

CAtlString CQuestionUtilities::GetFormattedNumberStorage(CAtlString number)
{
    if (UsesDecimalComma())
        number.Replace(L',', L'.');
    return number;
}

CAtlString CQuestionUtilities::GetFormattedNumberDisplay(CAtlString number)
{
    if (UsesDecimalComma())
        number.Replace(L'.', L',');
    return number;
}

bool CQuestionUtilities::IsValidNumericAnswer(const CAtlStringA& answer, CAtlStringA& format)
{
    format = "numeric";
    if (answer.IsEmpty() || answer == GetDefaultShortAnswerAttribute().placeholderText)
        return true;
    const int length = answer.GetLength();
    if (length == 1)
        return IsDigit(answer[0]);
    const bool isSigned = IsSign(answer[0]);
    if (length > Tallix::SuiteFeatures::SupportNumericQuestionLength(false))
        return false;

    NumericMarks marks;
    if (!ScanNumericAnswer(answer, isSigned ? 1 : 0, TypedSeparator(), marks, format))
        return false;
    // None of the marks may open the number; the separator and the slash may
    // not close it either.
    const int first = isSigned ? 2 : 1;
    for (int position : {marks.separator, marks.slash, marks.space}) {
        if (position >= 0 && position < first)
            return false;
    }
    if (marks.separator == length - 1 || marks.slash == length - 1)
        return false;
    // A blank is the gap of a mixed number: a fraction follows it.
    if (marks.space >= 0 && (marks.slash < marks.space || marks.slash == marks.space + 1))
        return false;
    return true;
}

bool CQuestionUtilities::IsValidPoints(const CAtlStringA& points)
{
    if (points.IsEmpty())
        return false;
    const char separator = TypedSeparator();
    int separators = 0;
    bool nonZero = false;
    for (int i = 0; i < points.GetLength(); ++i) {
        const char c = points[i];
        if (c == separator)
            ++separators;
        else if (!IsDigit(c))
            return false;
        else if (c != '0')
            nonZero = true;
    }
    return nonZero && separators <= 1;
}

bool CQuestionUtilities::IsValidQuestion(IAnnotation4Base* question, const CAnnotationArray& answerObjects)
{
    if (question == nullptr)
        return false;
    boost::shared_ptr<CQuestionAttributes> attributes = boost::make_shared<CQuestionAttributes>();
    GetQuestionAttributes(question, attributes);
    const size_t count = answerObjects.GetCount();
    if (attributes->format == "numeric" || attributes->format == "fraction")
        return count <= 10;
    return count >= 2 && count <= 10;
}

bool CQuestionUtilities::HasResponses(IAnnotation4Base* object)
{
    if (object == nullptr)
        return false;
    CStringProp responses(kPropResponses);
    object->GetProperty(&responses);
    return responses.m_value.Find(L"<response") >= 0;
}
