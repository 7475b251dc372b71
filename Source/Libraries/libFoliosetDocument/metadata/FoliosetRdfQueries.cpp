// Read-only questions about response pages, questions and assessments.
#include "FoliosetRdf.h"

#include "AssessmentVocabulary.h"
#include "IAssessment.h"
#include "IAssessmentManager.h"
#include "IQuestion.h"
#include "ITitle.h"

using Tallix::StringBuffer;

namespace {

// Short texts are identifiers already; longer ones must be document URNs.
const int kLongestIdentifier = 30;

// Lets callers pass either a bare id or a document URN. Text of up to 30 characters, 30 included,
// is returned unchanged; from 31 on it must carry the URN prefix, which is removed. Longer text
// without the prefix gives an empty identifier.
StringBuffer IdentifierByLength(const StringBuffer& text)
{
    if (text.length() <= kLongestIdentifier)
        return text;
    return HasDocumentUrnPrefix(text) ? StripDocumentUrn(text) : StringBuffer();
}

} // namespace

// Expects a bare page id, since no URN prefix is stripped here. Without an assessment manager the
// answer is false.
bool CFoliosetRdf::isTitlePage(const CAtlString& pageId, bool fromKeepACopy)
{
    StringBuffer id(pageId);
    // The kept graph knows the page under the id it had in its own file.
    if (fromKeepACopy)
        id = MappedPage(id);
    return m_pAssessmentManager && m_pAssessmentManager->isTitlePage(id, fromKeepACopy);
}

// Works as isTitlePage does, including the mapping of the id for the kept graph.
bool CFoliosetRdf::isQuestionPage(const CAtlString& pageId, bool fromKeepACopy)
{
    StringBuffer id(pageId);
    if (fromKeepACopy)
        id = MappedPage(id);
    return m_pAssessmentManager && m_pAssessmentManager->isQuestionPage(id, fromKeepACopy);
}

// Stricter than the is...Question tests below: a bare id is refused and gives an empty format, the
// same result as for a question that is not found.
CAtlString CFoliosetRdf::getQuestionFormat(const CAtlString& questionUri)
{
    const StringBuffer uri(questionUri);
    if (!HasDocumentUrnPrefix(uri))
        return CAtlString();
    boost::shared_ptr<IQuestion> question = Question(StripDocumentUrn(uri));
    return question ? question->getQuestionFormat().CreateCAtlString() : CAtlString();
}

// The URN prefix is stripped without being checked first. An unknown question gives false, so
// false does not prove that the question is of another type.
bool CFoliosetRdf::isShortAnswerQuestion(const unsigned short* questionUri)
{
    boost::shared_ptr<IQuestion> question = Question(StripDocumentUrn(StringBuffer(questionUri)));
    return question && question->isShortAnswerQuestion();
}

bool CFoliosetRdf::isNumericQuestion(const unsigned short* questionUri)
{
    boost::shared_ptr<IQuestion> question = Question(StripDocumentUrn(StringBuffer(questionUri)));
    return question && question->isNumericQuestion();
}

bool CFoliosetRdf::isMathQuestion(const unsigned short* questionUri)
{
    boost::shared_ptr<IQuestion> question = Question(StripDocumentUrn(StringBuffer(questionUri)));
    return question && question->isMathQuestion();
}

// Unlike its neighbours this takes the bare question id; a caller that holds a URN has to strip it
// first.
bool CFoliosetRdf::isOpinionQuestion(const unsigned short* questionId)
{
    boost::shared_ptr<IQuestion> question = Question(StringBuffer(questionId));
    return question && question->isOpinionQuestion();
}

// fromKeepACopy is passed on but the id is not mapped here, in contrast to isQuestionPage. A
// caller asking about the kept graph must pass the mapped id, as addQuestionRdf does.
CAtlString CFoliosetRdf::getQuestionConfiguration(const CAtlString& questionUri, bool fromKeepACopy)
{
    boost::shared_ptr<IQuestion> question = Question(StripDocumentUrn(StringBuffer(questionUri)));
    return question ? question->getKivoConfiguration(fromKeepACopy).CreateCAtlString() : CAtlString();
}

// An empty result can mean that the question was not found, as there is no default to pass in.
StringBuffer CFoliosetRdf::getQuestionGradingOption(const unsigned short* questionUri)
{
    boost::shared_ptr<IQuestion> question = Question(StripDocumentUrn(StringBuffer(questionUri)));
    return question ? question->getMathGradingOption() : StringBuffer();
}

// The default serves twice: it is returned when there is no question and handed to getPoints when
// there is one.
StringBuffer CFoliosetRdf::getPointsFromMasterGraph(const unsigned short* questionUri,
                                                    const unsigned short* defaultPoints)
{
    boost::shared_ptr<IQuestion> question = Question(StripDocumentUrn(StringBuffer(questionUri)));
    return question ? question->getPoints(StringBuffer(defaultPoints)) : StringBuffer(defaultPoints);
}

// Accepts a bare id as well as a URN, which updateAnswerChoiceValue relies on when it passes on
// the text it was given. The default comes back unchanged if the question is not found.
CAtlString CFoliosetRdf::getAnswerValueFromMasterGraph(const CAtlString& questionUri, const CAtlString& defaultValue)
{
    boost::shared_ptr<IQuestion> question = Question(IdentifierByLength(StringBuffer(questionUri)));
    return question ? question->getAnswerValue(StringBuffer(defaultValue)).CreateCAtlString() : defaultValue;
}

int CFoliosetRdf::getNumberOfAnswers(const CAtlString& questionUri)
{
    // Choice answers are stored as values joined by single spaces, so splitting at spaces
    // separates them again: "a c" splits into a and c. The empty default keeps an unknown question
    // from contributing any text.
    const StringBuffer answer(getAnswerValueFromMasterGraph(questionUri, CAtlString()));
    Tallix::StringList parts;
    return splitString(answer, parts, Tallix::U16(u" "));
}

StringBuffer CFoliosetRdf::getAssessmentRole(const unsigned short* uri)
{
    return m_pAssessmentManager ? m_pAssessmentManager->getAssessmentRole(StripDocumentUrn(StringBuffer(uri)))
                                : StringBuffer();
}

// isAnswerText tells the manager that the value is a typed answer instead of choice values;
// updateAnswerChoiceValue sets it for numeric, short answer and math questions.
Tallix::StringList CFoliosetRdf::fromChoiceValueToAnnotationList(const unsigned short* value, bool isAnswerText)
{
    if (!m_pAssessmentManager)
        return Tallix::StringList();
    return m_pAssessmentManager->fromChoiceValueToAnnotationList(value, isAnswerText);
}

// Reads one title-page setting. The default is returned when the URI is empty or lacks the
// document prefix and when no title object is found; otherwise it goes along to the getter.
StringBuffer CFoliosetRdf::getAssessmentInfoFromMasterGraph(enumAssessmentAttr attribute, const unsigned short* pageUri,
                                                            const unsigned short* defaultValue, bool fromKeepACopy)
{
    const StringBuffer uri(pageUri);
    const StringBuffer fallback(defaultValue);
    if (uri.isEmpty() || !HasDocumentUrnPrefix(uri))
        return fallback;
    StringBuffer id = StripDocumentUrn(uri);
    // Mapping works on the bare id, so the prefix has to be removed before this step.
    if (fromKeepACopy)
        id = MappedPage(id);
    boost::shared_ptr<ITitle> title = Title(id);
    if (!title)
        return fallback;
    switch (attribute) {
    case ASSESSMENT_TITLE: return title->getAssessmentTitle(fallback, fromKeepACopy);
    case ASSESSMENT_TOPIC: return title->getAssessmentTopic(fallback, fromKeepACopy);
    case ASSESSMENT_TYPE: return title->getAssessmentType(fallback, fromKeepACopy);
    case ASSESSMENT_TIMELIMIT: return title->getAssessmentTimeLimit(fallback, fromKeepACopy);
    case ASSESSMENT_SUBJECT: return title->getAssessmentSubject(fallback, fromKeepACopy);
    case ASSESSMENT_FEEDBACK: return title->getAssessmentFeedback(fallback, fromKeepACopy);
    case ASSESSMENT_DISPLAYAVERAGE: return title->getAssessmentDisplayAverage(fallback, fromKeepACopy);
    case ASSESSMENT_DISPLAYCORRECT: return title->getAssessmentDisplayCorrect(fallback, fromKeepACopy);
    case ASSESSMENT_REMEMBERNAMES: return title->getRememberNames(fallback, fromKeepACopy);
    }
    // Reached for an attribute that no case names; the result is then empty and not the default.
    return StringBuffer();
}

// Variant for callers that hold the attribute as a plain number. Such a number outside the range
// gives an empty text, not defaultText.
CAtlString CFoliosetRdf::getAssessmentInfoFromMasterGraph(int attribute, const CAtlString& pageUrn,
                                                          const CAtlString& defaultText, bool fromKeepACopy)
{
    // The check rests on ASSESSMENT_TITLE being the lowest and ASSESSMENT_REMEMBERNAMES the
    // highest enumerator; an attribute added outside these two would be refused here until the
    // bounds are moved.
    if (attribute < ASSESSMENT_TITLE || attribute > ASSESSMENT_REMEMBERNAMES)
        return CAtlString();
    return getAssessmentInfoFromMasterGraph(static_cast<enumAssessmentAttr>(attribute), StringBuffer(pageUrn),
                                            StringBuffer(defaultText), fromKeepACopy)
        .CreateCAtlString();
}
