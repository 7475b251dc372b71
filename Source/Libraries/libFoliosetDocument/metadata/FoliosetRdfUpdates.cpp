// Changes to stored answers, question settings and title-page settings;
// question changes keep the page's question object in step.
#include "FoliosetRdf.h"

#include <QString>

#include "AnnProp.h"
#include "AssessmentVocabulary.h"
#include "FoliosetNotifier.h"
#include "IFlashPanel.h"
#include "IAssessment.h"
#include "IAssessmentManager.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IQuestion.h"
#include "ITitle.h"
#include "PageObjectProperties.h"
#include "QuestionAttributes.h"
#include "QuestionUtilities.h"
#include "utf8utils.h"

using Tallix::StringBuffer;

namespace {

// Writes changed settings into the question or title object found through Question() or Title(),
// and marks the RDF dirty. For question settings the new value also goes into the
// CQuestionAttributes, which are then handed to the page controller so that the page agrees with
// the store. updateAnswerChoiceValue is the longest path: it reads the old answer, stores the new
// one, adjusts the points and notifies last. getChoiceValueFromMasterGraph reconciles store and
// page in both directions. Some methods take a bare id and others a URN that they strip, so the
// form of the argument matters.
const PROPERTYID kChoiceValue = static_cast<PROPERTYID>(106);
// Shorter question texts are identifiers; longer ones are URNs already.
const int kLongestIdentifier = 30;

// For the attributes kept as UTF-8, such as points; Wide below serves the UTF-16 ones, such as
// tags and explanation.
CAtlStringA Narrow(const unsigned short* text)
{
    return MakeUTF8StringFromUnicodeString(StringBuffer(text).CreateCAtlString());
}

CAtlString Wide(const unsigned short* text)
{
    return StringBuffer(text).CreateCAtlString();
}

// Does nothing unless both controller and attributes are present, so callers can pass on null
// pointers without checking.
void HandOver(const boost::shared_ptr<INotePageController>& controller, ANNOTATION_ID objectId,
              const boost::shared_ptr<CQuestionAttributes>& attributes)
{
    if (controller && attributes)
        controller->SetQuestionAttributes(objectId, attributes);
}

} // namespace

// The store decides: if the question is missing or refuses the change, neither attributes nor
// controller are touched and the result is false. Callers that need the attributes changed in any
// case must set them themselves, as updateAnswerChoiceValue does.
bool CFoliosetRdf::updatePoints(const unsigned short* questionUri, boost::shared_ptr<INotePageController> controller,
                                boost::shared_ptr<CQuestionAttributes> attributes, ANNOTATION_ID objectId,
                                const unsigned short* points)
{
    boost::shared_ptr<IQuestion> question = Question(StripDocumentUrn(StringBuffer(questionUri)));
    const bool updated = question && question->updatePoints(StringBuffer(points));
    if (!updated)
        return false;
    setDirty();
    if (attributes)
        attributes->points = Narrow(points);
    HandOver(controller, objectId, attributes);
    return true;
}

// Follows the same rule as updatePoints: nothing on the page side changes unless the store took
// the new option.
bool CFoliosetRdf::updateMathGradingOption(const unsigned short* questionUri,
                                           boost::shared_ptr<INotePageController>& controller,
                                           boost::shared_ptr<CQuestionAttributes>& attributes, ANNOTATION_ID objectId,
                                           const unsigned short* option)
{
    boost::shared_ptr<IQuestion> question = Question(StripDocumentUrn(StringBuffer(questionUri)));
    const bool updated = question && question->updateMathGradingOption(StringBuffer(option));
    if (!updated)
        return false;
    setDirty();
    if (attributes)
        attributes->mathgradingoption = Wide(option);
    HandOver(controller, objectId, attributes);
    return true;
}

// Takes a bare question id. In contrast to updatePoints, the attributes and the controller get the
// new tags even if the store did not change, and the result is always true.
bool CFoliosetRdf::updateTag(const unsigned short* questionId, boost::shared_ptr<INotePageController>& controller,
                             boost::shared_ptr<CQuestionAttributes>& attributes, ANNOTATION_ID objectId,
                             const unsigned short* tags)
{
    boost::shared_ptr<IQuestion> question = Question(StringBuffer(questionId));
    MarkDirtyIf(question && question->updateTag(StringBuffer(tags)));
    if (attributes)
        attributes->tags = Wide(tags);
    HandOver(controller, objectId, attributes);
    return true;
}

// Behaves like updateTag; the note is kept in the explanation field of the attributes.
bool CFoliosetRdf::updateNote(const unsigned short* questionId, boost::shared_ptr<INotePageController>& controller,
                              boost::shared_ptr<CQuestionAttributes>& attributes, ANNOTATION_ID objectId,
                              const unsigned short* note)
{
    boost::shared_ptr<IQuestion> question = Question(StringBuffer(questionId));
    MarkDirtyIf(question && question->updateNote(StringBuffer(note)));
    if (attributes)
        attributes->explanation = Wide(note);
    HandOver(controller, objectId, attributes);
    return true;
}

// Always returns true, whether or not the store changed. getChoiceValueFromMasterGraph uses this
// result as a condition, so a different return value would change which value it prefers.
bool CFoliosetRdf::updateChoiceValue(const unsigned short* choiceUri, const unsigned short* const& value)
{
    const StringBuffer uri(choiceUri);
    boost::shared_ptr<IQuestion> question = Question(uri);
    MarkDirtyIf(question && question->updateChoiceValue(StripDocumentUrn(uri), StringBuffer(value)));
    return true;
}

// Despite its name, data flows from the page to the graph: format and label style are read from
// the question object and written to the stored question.
void CFoliosetRdf::updateQuestionFromMasterGraph(const boost::shared_ptr<INotePageModel>& page)
{
    if (!page)
        return;
    CComPtr<IAnnotation4Base> object;
    CAnnotationArray choices, others;
    page->GetQuestionParts(object, choices, others);
    if (!object)
        return;
    boost::shared_ptr<CQuestionAttributes> attributes(new CQuestionAttributes());
    CQuestionUtilities::GetQuestionAttributes(object, attributes);
    // Without a format there is nothing meaningful to write, and the stored format is left as it
    // is.
    if (attributes->format.IsEmpty())
        return;
    boost::shared_ptr<IQuestion> question = Question(StringBuffer(page->getPageGuid()));
    MarkDirtyIf(question && question->updateQuestion(StringBuffer(attributes->format),
                                                     StringBuffer(attributes->labelstyle)));
}

// Replaces a question's answer. For numeric, short answer and math questions the first entry of
// values is the answer text; for the others each entry is the guid of a chosen choice. Store,
// attributes, points and controller are updated in that order, and the notifier comes last.
void CFoliosetRdf::updateAnswerChoiceValue(const unsigned short* questionUri, boost::shared_ptr<INotePageModel> page,
                                           boost::shared_ptr<INotePageController> controller,
                                           boost::shared_ptr<CQuestionAttributes> attributes, ANNOTATION_ID objectId,
                                           const Tallix::StringList& values, bool)
{
    if (!page)
        return;
    CComPtr<IFlashPanel> panel;
    CComPtr<IAnnotation4Base> object;
    CAnnotationArray choices;
    page->GetQuestionParts(panel, object, choices);
    // Callers without the question's attributes (the undo records) leave
    // them to be read from the question object.
    if (!attributes) {
        attributes.reset(new CQuestionAttributes());
        if (object)
            CQuestionUtilities::GetQuestionAttributes(object, attributes);
    }

    const StringBuffer given(questionUri);
    // Must be read before any update below, because both the notification and the wasEmpty test
    // need the former answer.
    const StringBuffer oldAnswer(getAnswerValueFromMasterGraph(given.CreateCAtlString(), CAtlString()));
    // The type queries get the full URN whichever form came in: an id of 12 characters gets the
    // prefix, while a text of 31 or more is taken to have it already.
    const StringBuffer urn = given.length() > kLongestIdentifier ? given : FOLIOSET_URN + given;
    // These three types store typed text, which must not be looked up as choice values when the
    // old answer is turned into a list.
    const bool answerText = isNumericQuestion(urn) || isShortAnswerQuestion(urn) || isMathQuestion(urn);
    const Tallix::StringList oldParts = fromChoiceValueToAnnotationList(oldAnswer, answerText);
    const bool newEmpty = values.Count == 0;
    bool wasEmpty = oldParts.Count == 0;
    const StringBuffer first(values[0]);

    boost::shared_ptr<IQuestion> question = Question(StringBuffer(page->getPageGuid()));
    if (question && isNumericQuestion(urn)) {
        wasEmpty = false;
        question->updateNumericOrFractionAnswer(first, first, wasEmpty);
        // Numeric and fraction questions share this branch, so the attributes' format tells which
        // of the two is recorded; anything but "fraction" becomes decimal.
        question->updateQuestionFormat(attributes->format == "fraction" ? QF_FRACTION : QF_DECIMAL);
        attributes->correct = first.CreateCAtlString();
    } else if (question && isShortAnswerQuestion(urn)) {
        question->updateTextAnswer(first, wasEmpty);
        attributes->correct = first.CreateCAtlString();
    } else if (question && isMathQuestion(urn)) {
        wasEmpty = false;
        question->updateMathAnswer(first, wasEmpty);
        question->updateQuestionFormat(QF_MATH);
        attributes->correct = first.CreateCAtlString();
    } else if (question) {
        // Two texts are built side by side: the choice values for the store and the labels for the
        // attributes. For choices with guids A, B, C and values {C, A}, the answer is C's value, a
        // space and A's value, and the labels are "3 1".
        StringBuffer answer;
        CAtlString labels;
        for (int i = 0; i < values.Count; ++i) {
            // Guids that the store does not know are skipped and add neither a value nor a label.
            bool notFound = true;
            const StringBuffer value = question->getChoiceValue(StringBuffer(values[i]), &notFound, false);
            if (notFound)
                continue;
            if (!answer.isEmpty())
                answer += u' ';
            answer += value;
            const CAtlString guid = StringBuffer(values[i]).CreateCAtlString();
            for (size_t k = 0; k < choices.GetCount(); ++k) {
                if (PageObjects::StringOf(choices[k], PROPID_GUID) != guid)
                    continue;
                CAtlString label;
                // A label is the choice's position on the page counted from 1, hence k + 1.
                label.Format(L"%d", static_cast<int>(k + 1));
                labels += labels.IsEmpty() ? label : CAtlString(L" ") + label;
            }
        }
        question->updateChoiceAnswer(answer, newEmpty, wasEmpty);
        // With no choices selected the correct text is cleared, which addQuestionRdf later reads
        // as a question without an answer.
        attributes->correct = newEmpty ? CAtlString() : labels;
    }

    // A question whose answer goes is worth nothing; a newly answered one
    // starts at one point.
    if (newEmpty) {
        // Set directly as well, since updatePoints leaves the attributes alone when the store
        // refuses the change.
        attributes->points = "0";
        updatePoints(questionUri, controller, attributes, objectId, Tallix::U16(u"0"));
    } else if (wasEmpty) {
        attributes->points = "1";
        updatePoints(questionUri, controller, attributes, objectId, Tallix::U16(u"1"));
    }
    // updatePoints may have been skipped or may have returned early, so the attributes with the
    // new correct text are handed over here in every case.
    HandOver(controller, objectId, attributes);
    setDirty();
    // Sent after everything is in place, so a listener that reads the question back sees the new
    // answer. It gets the old parts along with the new values.
    if (m_pNotifier)
        m_pNotifier->FSRdfUpdated(1, questionUri, oldParts, values);
}

// Settles which value a choice has. If the store has none, the object's own value is used; if both
// have one, the object's wins and is written to the store; if the object's is empty, the stored
// one is kept. With "x" stored and "y" on the object the result is "y", with an empty object value
// it is "x". A URI without the document prefix gives an empty text and leaves the object
// unchanged.
StringBuffer CFoliosetRdf::getChoiceValueFromMasterGraph(const unsigned short* choiceUri,
                                                         CComPtr<IAnnotation4Base>& choiceObject,
                                                         const unsigned short* objectValue)
{
    const StringBuffer uri(choiceUri);
    if (!HasDocumentUrnPrefix(uri))
        return StringBuffer();
    const StringBuffer choiceId = StripDocumentUrn(uri);
    const StringBuffer own(objectValue);
    boost::shared_ptr<IQuestion> question = Question(choiceId);
    // Starts as true so that a missing question counts as a value not found and the object's own
    // value is taken.
    bool notFound = true;
    StringBuffer value = question ? question->getChoiceValue(choiceId, &notFound, false) : StringBuffer();
    if (notFound)
        value = own;
    else if (!own.isEmpty() && updateChoiceValue(uri, own))
        value = own;
    // The settled value goes back to the choice so that page and store agree. The object is
    // optional, and without it the value is just returned.
    if (choiceObject) {
        CStringAProp stored(kChoiceValue);
        stored.m_value = Narrow(value);
        choiceObject->PutProperty(stored);
    }
    return value;
}

CAtlString CFoliosetRdf::getChoiceValueFromMasterGraph(const CAtlString& urn, IAnnotation4Base* part,
                                                       const CAtlString& fallback)
{
    // The other overload takes a reference to a smart pointer, so the raw pointer is wrapped in
    // one that holds its own reference for the duration of the call. A null part is allowed.
    CComPtr<IAnnotation4Base> object(part);
    return getChoiceValueFromMasterGraph(StringBuffer(urn), object, StringBuffer(fallback)).CreateCAtlString();
}

// Expects a bare title page id and returns true even if the title was not found; the dirty mark
// alone depends on the store's answer.
bool CFoliosetRdf::updateRememberNames(const unsigned short* titlePageId, const unsigned short* value)
{
    boost::shared_ptr<ITitle> title = Title(StringBuffer(titlePageId));
    MarkDirtyIf(title && title->updateRememberNames(StringBuffer(value)));
    return true;
}

// Same contract as updateRememberNames: bare id in, true out whatever the store did.
bool CFoliosetRdf::updateAssessmentFeedback(const unsigned short* titlePageId, const unsigned short* value)
{
    boost::shared_ptr<ITitle> title = Title(StringBuffer(titlePageId));
    MarkDirtyIf(title && title->updateAssessmentFeedback(StringBuffer(value)));
    return true;
}

// Takes a URN, not a bare id, and reports whether the store changed, unlike the two methods above.
bool CFoliosetRdf::updateAverageFeedback(const unsigned short* titlePageUri, const unsigned short* value)
{
    const StringBuffer uri(titlePageUri);
    // The literal text "null" stands for no title page and is refused before any lookup.
    if (uri == Tallix::U16(u"null"))
        return false;
    boost::shared_ptr<ITitle> title = Title(StripDocumentUrn(uri));
    const bool updated = title && title->updateAssessmentAverageFeedback(StringBuffer(value));
    MarkDirtyIf(updated);
    return updated;
}

// Counterpart of updateAverageFeedback for showing correct answers, with the same URN argument,
// the same "null" check and the same meaning of the result.
bool CFoliosetRdf::updateCorrectAnswerFeedback(const unsigned short* titlePageUri, const unsigned short* value)
{
    const StringBuffer uri(titlePageUri);
    if (uri == Tallix::U16(u"null"))
        return false;
    boost::shared_ptr<ITitle> title = Title(StripDocumentUrn(uri));
    const bool updated = title && title->updateAssessmentDisplayCorrectAnswer(StringBuffer(value));
    MarkDirtyIf(updated);
    return updated;
}

// Takes a bare title page id and always returns true, so a caller cannot tell from the result
// whether anything changed.
bool CFoliosetRdf::updateAssessmentTitlePage(enumAssessmentAttr attribute, const unsigned short* titlePageId,
                                             const unsigned short* value)
{
    boost::shared_ptr<ITitle> title = Title(StringBuffer(titlePageId));
    if (!title)
        return true;
    const StringBuffer text(value);
    // The switch has no default, so an attribute it does not name leaves this false and the
    // document is not marked dirty.
    bool updated = false;
    switch (attribute) {
    case ASSESSMENT_TITLE: updated = title->updateAssessmentTitle(text); break;
    case ASSESSMENT_TOPIC: updated = title->updateAssessmentTopic(text); break;
    case ASSESSMENT_TYPE: updated = title->updateAssessmentType(text); break;
    case ASSESSMENT_TIMELIMIT: updated = title->updateAssessmentTimeLimit(text); break;
    case ASSESSMENT_SUBJECT: updated = title->updateAssessmentSubject(text); break;
    case ASSESSMENT_FEEDBACK: updated = title->updateAssessmentFeedback(text); break;
    case ASSESSMENT_DISPLAYAVERAGE: updated = title->updateAssessmentAverageFeedback(text); break;
    case ASSESSMENT_DISPLAYCORRECT: updated = title->updateAssessmentDisplayCorrectAnswer(text); break;
    case ASSESSMENT_REMEMBERNAMES: updated = title->updateRememberNames(text); break;
    }
    MarkDirtyIf(updated);
    return true;
}
