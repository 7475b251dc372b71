// Writing the response triples of title pages and question pages, and one
// page's triples alone as RDF/XML.
#include "FoliosetRdf.h"

#include <algorithm>

#include "AnnProp.h"
#include "AssessmentVocabulary.h"
#include "IAssessment.h"
#include "IAssessmentManager.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IQuestion.h"
#include "PageObjectProperties.h"
#include "QuestionAttributes.h"
#include "QuestionUtilities.h"
#include "TallixPageAttr.h"
#include "annotationhelper.h"
#include "tags.h"
#include "UTFUtils.h"
#include "utf8utils.h"

using Tallix::StringBuffer;

namespace {

// Builds the RDF triples of title pages and question pages from the page objects, merged with what
// the store already holds. addPageRdf picks the writer by page kind, and two flags choose the
// target: the temporary graph, the serialize graph or, with neither set, the main graph. The
// serializePageRdf methods run the same writers between initializeSerializeGraph and
// resetSerializeGraph, so one page can be written out alone. The title writers leave the page's
// URN in m_FrontMatterUrn, which addAssessmentRdf needs later, so a title page must be written
// before an assessment can be added.
const PROPERTYID kChoiceValue = static_cast<PROPERTYID>(106);
// A single choice of this type on a page is enough for addQuestionRdf to write the symbol
// configuration.
const ANNOTATION_TYPE kSymbolChoice = static_cast<ANNOTATION_TYPE>(28);

// How a question's correct text is read and its answer written.
enum AnswerKind { NoAnswer = 0, Choice = 1, YesOrNo = 2, TrueOrFalse = 3, Selection = 4,
                  // IsChoiceKind tests the range 1 to 4, so a new kind placed between Choice and
                  // Selection would count as a choice kind.
                  Numeric = 5, Fraction = 6, Matching = 7, ShortAnswer = 8, Math = 9 };

// Compares the format exactly, case included. An empty or unknown format gives NoAnswer, and then
// addQuestionRdf writes the question without an answer.
AnswerKind KindOfFormat(const CAtlStringA& format)
{
    static const struct {
        const char* format;
        AnswerKind kind;
    } kFormats[] = {{"selection", Selection}, {"choice", Choice},         {"yesorno", YesOrNo},
                    {"trueorfalse", TrueOrFalse}, {"numeric", Numeric}, {"fraction", Fraction},
                    {"matching", Matching},   {"short-answer", ShortAnswer}, {"math", Math}};
    for (const auto& entry : kFormats) {
        if (format == entry.format)
            return entry.kind;
    }
    return NoAnswer;
}

bool IsChoiceKind(AnswerKind kind)
{
    return kind >= Choice && kind <= Selection;
}

// The choice labels that the correct text names; labels count from 1.
std::vector<int> CorrectLabels(AnswerKind kind, const CAtlString& correct)
{
    // Selection can name several labels and has its own parser; the other choice kinds hold one
    // number. With Choice and the text "3" the result is {3}; kinds outside the choice range give
    // an empty list.
    std::vector<int> labels;
    if (kind == Selection)
        getCorrectChoice(correct, labels);
    else if (IsChoiceKind(kind))
        labels.push_back(_wtoi(correct.GetString()));
    // _wtoi returns 0 for empty or non-numeric text, and no choice has the label 0, so zeros are
    // dropped. A Choice question with no correct text thus ends with no labels instead of {0}.
    labels.erase(std::remove(labels.begin(), labels.end(), 0), labels.end());
    return labels;
}

// Points, format and label style are kept as UTF-8 in the question attributes, while the store
// interfaces take StringBuffer, hence this pair of converters.
StringBuffer Utf16(const CAtlStringA& utf8)
{
    return StringBuffer(MakeWideStringFromUTF8String(utf8));
}

CAtlStringA Utf8(const StringBuffer& text)
{
    return MakeUTF8StringFromUnicodeString(text.CreateCAtlString());
}

} // namespace

// Returns true on every path: a missing page, a page without attributes and a page of another kind
// simply write nothing.
int CFoliosetRdf::addPageRdf(const boost::shared_ptr<INotePageModel>& page,
                             boost::shared_ptr<INotePageController> controller, bool intoTemp, bool fromKeepACopy)
{
    CTallixPageAttr* attributes = page ? page->GetTallixPageAttr() : nullptr;
    if (!attributes)
        return true;
    if (attributes->m_nKind == CTallixPageAttr::QuizCoverPage)
        addTitleRdf(page, fromKeepACopy, intoTemp, false);
    else if (attributes->m_nKind == CTallixPageAttr::QuestionPage)
        addQuestionRdf(page, controller, intoTemp, false);
    else
        return true;
    // Writing to the temporary graph leaves the document's RDF unchanged, so it must not mark it
    // dirty.
    if (!intoTemp)
        setDirty();
    return true;
}

// Fails on a null page or a URN without the document prefix, before any member is changed.
// Otherwise the result is that of addTitlePage, or false when there is no assessment object.
bool CFoliosetRdf::addTitleRdf(const boost::shared_ptr<INotePageModel>& page, bool fromKeepACopy, bool intoTemp,
                               bool intoSerialize)
{
    if (!page)
        return false;
    const StringBuffer urn(page->GetPageUrn());
    if (!HasDocumentUrnPrefix(urn))
        return false;
    const StringBuffer id = StripDocumentUrn(urn);
    // Set whichever graph is the target; addAssessmentRdf refuses to work until this holds a
    // document URN.
    m_FrontMatterUrn = urn;

    CTallixPageAttr* attributes = page->GetTallixPageAttr();
    // A page without title texts is treated as one with empty texts, so the fallbacks below need
    // no null check.
    const CTallixPageAttr::STitlePage texts =
        attributes && attributes->m_pTitlePage ? *attributes->m_pTitlePage : CTallixPageAttr::STitlePage();
    // A value in the store wins; the page's own text or the vocabulary constant is used as the
    // fallback. With fromKeepACopy the lookup goes to the kept graph under the page's mapped id.
    auto setting = [&](enumAssessmentAttr attribute, const StringBuffer& fallback) {
        return getAssessmentInfoFromMasterGraph(attribute, urn, fallback, fromKeepACopy);
    };
    const StringBuffer title = setting(ASSESSMENT_TITLE, StringBuffer(texts.m_strTitle));
    const StringBuffer subject = setting(ASSESSMENT_SUBJECT, StringBuffer(texts.m_strSubject));
    const StringBuffer type = setting(ASSESSMENT_TYPE, StringBuffer(texts.m_strType));
    const StringBuffer topic = setting(ASSESSMENT_TOPIC, StringBuffer(texts.m_strTopic));
    const StringBuffer feedback = setting(ASSESSMENT_FEEDBACK, FB_AFTERASSESSMENT);
    const StringBuffer displayAverage = setting(ASSESSMENT_DISPLAYAVERAGE, CAFB_NEVER);
    const StringBuffer displayCorrect = setting(ASSESSMENT_DISPLAYCORRECT, DC_NEVER);
    const StringBuffer rememberNames = setting(ASSESSMENT_REMEMBERNAMES, StringBuffer("true"));

    // addTitlePage takes subject before topic and displayCorrect before displayAverage, which is
    // not the order in which they are read above. All are StringBuffers, so the compiler would not
    // notice a swap.
    boost::shared_ptr<IAssessment> assessment = Assessment();
    return assessment && assessment->addTitlePage(id, title, subject, topic, type, feedback, displayCorrect,
                                                  displayAverage, rememberNames, fromKeepACopy, intoTemp,
                                                  intoSerialize);
}

// Returns true on every path, also for a page without a question object, where nothing is added.
// Besides writing triples it changes the page: choices may get a value, and the controller
// receives the merged attributes.
bool CFoliosetRdf::addQuestionRdf(const boost::shared_ptr<INotePageModel>& page,
                                  boost::shared_ptr<INotePageController>& controller, bool intoTemp,
                                  bool intoSerialize)
{
    if (!page)
        return true;
    // The main graph gets the page's triples anew.
    if (!intoTemp && !intoSerialize && m_pAssessmentManager && !m_pAssessmentManager->isEmpty())
        deletePageRdf(CAtlArray<CComPtr<IAnnotation4Base>>(), page);

    CComPtr<IAnnotation4Base> object;
    CAnnotationArray choices, others;
    page->GetQuestionParts(object, choices, others);
    if (!object)
        return true;

    const StringBuffer urn(page->GetPageUrn());
    const StringBuffer guid(page->getPageGuid());
    const ANNOTATION_ID objectId = PageObjects::IdOf(object);

    boost::shared_ptr<CQuestionAttributes> attributes(new CQuestionAttributes());
    CQuestionUtilities::GetQuestionAttributes(object, attributes);
    // Points known to the store replace those on the question object; the object's own points
    // serve as the default. This comes before addQuestion so that the triples and the attributes
    // carry the same number.
    attributes->points = Utf8(getPointsFromMasterGraph(urn, Utf16(attributes->points)));

    boost::shared_ptr<IAssessment> assessment = Assessment();
    if (assessment)
        assessment->addQuestion(guid, Utf16(attributes->points), StringBuffer(attributes->tags),
                                StringBuffer(attributes->explanation), Utf16(attributes->format),
                                StringBuffer(attributes->mathgradingoption), Utf16(attributes->labelstyle), intoTemp,
                                intoSerialize);
    // Looked up after addQuestion has run; the configuration, choice values and answer below are
    // all added through this object. If it is null those steps are skipped, but the loop over the
    // choices still gives them their values.
    boost::shared_ptr<IQuestion> question = Question(guid);

    // Device configuration: symbol choices mark the question for the
    // junior devices; otherwise a kept copy says what it was.
    if (question) {
        bool symbols = false;
        for (size_t i = 0; i < choices.GetCount() && !symbols; ++i)
            symbols = choices[i] && choices[i]->GetAnnotationType() == kSymbolChoice;
        if (symbols) {
            question->writeKivoConfiguration(true, StringBuffer(), intoTemp, intoSerialize);
        } else {
            // The kept graph knows the question under the id it had in its own file, so the id is
            // mapped before the old configuration is read. Without a kept graph no configuration
            // is written here.
            const StringBuffer mapped = MappedPage(guid);
            if (m_pAssessmentManager && m_pAssessmentManager->GetKeepACopyRdfGraph())
                question->writeKivoConfiguration(
                    false, StringBuffer(getQuestionConfiguration(mapped.CreateCAtlString(), true)), intoTemp,
                    intoSerialize);
        }
    }

    // The kind decides three things below: how the correct text is read, whether the answer is
    // made of choice values, and which add method takes it.
    const AnswerKind kind = KindOfFormat(attributes->format);
    const std::vector<int> correctLabels = CorrectLabels(kind, attributes->correct);
    StringBuffer answer;
    CAtlString labelList;
    for (size_t i = 0; i < choices.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> choice = choices[i];
        if (!choice)
            continue;
        const CAtlString choiceGuid = PageObjects::StringOf(choice, PROPID_GUID);
        // The property is read into an empty holder, so a choice that never had a value shows up
        // as an empty string.
        CStringAProp own(kChoiceValue);
        choice->GetProperty(&own);
        if (own.m_value.IsEmpty()) {
            // The new id is put on the choice itself, so the next write finds it there and the
            // choice keeps the same value.
            own.m_value = Utf8(Tallix::NewId(StringBuffer()));
            choice->PutProperty(own);
        }
        // The call also stores the value it returns back on the choice, and it may update the
        // store when the choice has a value of its own.
        const StringBuffer value = getChoiceValueFromMasterGraph(FOLIOSET_URN + StringBuffer(choiceGuid), choice,
                                                                 Utf16(own.m_value));
        if (question)
            question->addChoiceValue(StringBuffer(choiceGuid), StringBuffer("#choice"), value, intoTemp,
                                     intoSerialize);
        // The answer is gathered in the order of the choices, not of the correct text. With
        // correct labels {3, 1} and choices 1, 2, 3 valued a, b, c, the answer becomes "a c" and
        // labelList "1 3".
        const int label = CQuestionUtilities::GetRawChoiceLabel(choice);
        if (std::find(correctLabels.begin(), correctLabels.end(), label) == correctLabels.end())
            continue;
        if (!answer.isEmpty())
            answer += u' ';
        answer += value;
        CAtlString number;
        number.Format(L"%d", label);
        labelList += labelList.IsEmpty() ? number : CAtlString(L" ") + number;
    }
    // Input fields have no value of their own; they are recorded under "#input" with an empty
    // text.
    for (size_t i = 0; i < others.GetCount(); ++i) {
        if (question && (CAnnotationManipulator::IsNumericInputAnnotation(others[i]) ||
                         CAnnotationManipulator::IsShortAnswerOrNumericInputAnnotation(others[i])))
            question->addChoiceValue(StringBuffer(PageObjects::StringOf(others[i], PROPID_GUID)),
                                     StringBuffer("#input"), StringBuffer(), intoTemp, intoSerialize);
    }

    // For the other kinds the correct text is itself the answer; what the loop gathered applies to
    // choice kinds.
    if (!IsChoiceKind(kind))
        answer = StringBuffer(attributes->correct);
    // A copy keeps the answer the store already has for it.
    if ((intoTemp || intoSerialize) && kind != NoAnswer && kind != Matching) {
        // The computed answer is passed as the default, so a question the store does not know
        // keeps it and the comparison below finds no difference.
        const StringBuffer stored(getAnswerValueFromMasterGraph(urn.CreateCAtlString(), answer.CreateCAtlString()));
        if (stored != answer) {
            answer = stored;
            // The correct field holds labels such as "1 3" for choice kinds but the answer text
            // for the others, so the stored choice values must not be copied into it.
            attributes->correct = IsChoiceKind(kind) ? labelList : stored.CreateCAtlString();
        }
    }
    if (question) {
        switch (kind) {
        case Choice:
        case YesOrNo:
        case TrueOrFalse:
        case Selection: question->addChoiceAnswer(answer, intoTemp, intoSerialize); break;
        case Numeric:
        // Both arguments are the same text, since the attributes hold a single correct text for
        // numeric and fraction questions.
        case Fraction: question->addNumericOrFractionAnswer(answer, answer, intoTemp, intoSerialize); break;
        case ShortAnswer: question->addTextAnswer(answer, intoTemp, intoSerialize); break;
        case Math: question->addMathAnswer(answer, intoTemp, intoSerialize); break;
        case NoAnswer:
        case Matching: break;
        }
    }

    // A question without a correct answer is worth no points. updatePoints also changes
    // attributes->points when the store accepts the update, so this must come before the
    // attributes are handed over.
    if (attributes->correct.IsEmpty())
        updatePoints(urn, controller, attributes, objectId, Tallix::U16(u"0"));
    if (controller)
        controller->SetQuestionAttributes(objectId, attributes);
    return true;
}

// Needs a title page written earlier, by addTitleRdf or addAccumulationAssessmentTitlePage,
// because the assessment is tied to that page's id. Returns false without changing the dirty state
// if there is none.
bool CFoliosetRdf::addAssessmentRdf()
{
    if (!HasDocumentUrnPrefix(m_FrontMatterUrn) || !m_pAssessmentManager)
        return false;
    if (!m_pAssessmentManager->addAssessment(m_AssessmentGuid, StripDocumentUrn(m_FrontMatterUrn)))
        return false;
    setDirty();
    return true;
}

// The order matters: the guid is renewed first so that the assessment is added under it, and the
// graph is serialized last so that it contains that assessment. The text is produced even when
// addAssessmentRdf returns false.
StringBuffer CFoliosetRdf::rdfForAssessmentActivation()
{
    resetAssessmentGuid();
    addAssessmentRdf();
    return m_pAssessmentManager ? m_pAssessmentManager->serializeGraphToString(true, false) : StringBuffer();
}

// Writes a title page from the given title and type with fixed settings, consulting neither the
// page's texts nor the store. The flags at the end send it to the temporary graph, so the document
// is not marked dirty.
bool CFoliosetRdf::addAccumulationAssessmentTitlePage(const boost::shared_ptr<INotePageModel>& page,
                                                      const unsigned short* title, const unsigned short* type)
{
    if (!page)
        return false;
    const StringBuffer urn(page->GetPageUrn());
    if (!HasDocumentUrnPrefix(urn))
        return false;
    m_FrontMatterUrn = urn;
    boost::shared_ptr<IAssessment> assessment = Assessment();
    return assessment && assessment->addTitlePage(StripDocumentUrn(urn), StringBuffer(title), StringBuffer(),
                                                  StringBuffer(), StringBuffer(type), FB_AFTERASSESSMENT, DC_NEVER,
                                                  CAFB_NEVER, StringBuffer("true"), false, true, false);
}

// Callers must have checked m_pAssessmentManager and must call resetSerializeGraph when done.
// Passing intoSerialize keeps addQuestionRdf from deleting the page's triples in the main graph.
// Pages of other kinds add nothing to the fresh graph.
void CFoliosetRdf::WriteIntoSerializeGraph(const boost::shared_ptr<INotePageModel>& page,
                                          boost::shared_ptr<INotePageController>& controller)
{
    m_pAssessmentManager->initializeSerializeGraph();
    CTallixPageAttr* attributes = page ? page->GetTallixPageAttr() : nullptr;
    if (attributes && attributes->m_nKind == CTallixPageAttr::QuizCoverPage)
        addTitleRdf(page, false, false, true);
    else if (attributes && attributes->m_nKind == CTallixPageAttr::QuestionPage)
        addQuestionRdf(page, controller, false, true);
}

StringBuffer CFoliosetRdf::serializePageRdfToString(const boost::shared_ptr<INotePageModel>& page,
                                                    boost::shared_ptr<INotePageController>& controller)
{
    if (!m_pAssessmentManager)
        return StringBuffer();
    WriteIntoSerializeGraph(page, controller);
    const StringBuffer text = m_pAssessmentManager->serializeGraphToString(false, true);
    // Reset after the text has been taken, so the page's triples do not linger in the serialize
    // graph.
    m_pAssessmentManager->resetSerializeGraph();
    return text;
}

bool CFoliosetRdf::serializePageRdfToFile(const boost::shared_ptr<INotePageModel>& page,
                                          const boost::shared_ptr<INotePageController>& controller,
                                          const CAtlString& path)
{
    if (!m_pAssessmentManager)
        return false;
    // WriteIntoSerializeGraph takes a non-const reference, so the const parameter is copied into a
    // local pointer that shares the same controller.
    boost::shared_ptr<INotePageController> pageController = controller;
    WriteIntoSerializeGraph(page, pageController);
    const bool written = m_pAssessmentManager->serializeGraphToFile(StringBuffer(path), false, true);
    // Runs whether or not the file could be written; the outcome is kept in a variable first so
    // that it can still be returned.
    m_pAssessmentManager->resetSerializeGraph();
    return written;
}
