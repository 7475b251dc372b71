// The page's response question: building it from its question XML, its
// attributes, keeping the page's response metadata in line with it,
// locking an assessment page and the results commands.
#include "NotePageController.h"

#include <QString>
#include <boost/make_shared.hpp>
#include <tinyxml.h>

#include "AnnProp.h"
#include "IAnnotation4List.h"
#include "IFoliosetDocument.h"
#include "IFoliosetRdf.h"
#include "IQuestionObjectMaker.h"
#include "ITallixFSManager.h"
#include "NotePageModel.h"
#include "PageObjectProperties.h"
#include "QuestionAttributes.h"
#include "QuestionUtilities.h"
#include "TextSpans.h"
#include "XMLHelper.h"
#include "layoutmanager.h"
#include "xmlannotation.h"

using PageObjects::IdOf;

namespace {

const PROPERTYID kLockFlags = 5;
const PROPERTYID kGuid = 71;
const PROPERTYID kDescription = 76;
const PROPERTYID kChoiceValue = 106;
const PROPERTYID kLabelLeft = 122;
const LONG kLockInPlace = 30;
// Ten choices are accepted; an eleventh makes CreateQuestion return E_INVALIDARG before the page
// is touched.
const unsigned kMostChoices = 10;
const float kPageWidth = 800.0f;
const float kAnswerBoxHeight = 37.0f;

// A missing XML attribute arrives as null and becomes an empty string, so the result cannot tell a
// missing attribute from an empty one. Callers that need the difference test the attribute itself.
CAtlString Wide(const char* utf8)
{
    return utf8 ? CAtlString(QString::fromUtf8(utf8)) : CAtlString();
}

std::string Utf8(const CAtlString& text)
{
    return QString::fromWCharArray(text.GetString()).toUtf8().toStdString();
}

const char* Attribute(const TiXmlElement* element, const char* name)
{
    return element->Attribute(name);
}

// A guid "urn:a:b:c" names the page or choice by what follows its second
// colon; a value without that part is taken whole.
CAtlString AfterSecondColon(const CAtlString& value)
{
    // In "urn:a:b:c" the colons are found at 3 and 5, which leaves "b:c". "a:b" has no second
    // colon and "a:b:" has nothing after it, so both come back whole.
    const int first = value.Find(L':');
    const int second = first < 0 ? -1 : value.Find(L':', first + 1);
    if (second < 0 || second + 1 >= value.GetLength())
        return value;
    return value.Mid(second + 1);
}

// A format outside this list must bring a labelstyle attribute, or CreateQuestion refuses the
// question.
bool NeedsNoLabelStyle(const CAtlStringA& format)
{
    return format == "short-answer" || format == "numeric" || format == "fraction" || format == "matching" ||
           format == "math";
}

// Narrower than the list above: matching and math need no label style either, but they take the
// path to MakeChoices, which adds nothing when there are no choice elements.
bool IsShortAnswerFormat(const CAtlStringA& format)
{
    return format == "short-answer" || format == "numeric" || format == "fraction";
}

RectF RawOf(IAnnotation4Base* object)
{
    RectF r;
    object->get_RawPosition(&r);
    return r;
}

float Bottom(const RectF& r)
{
    return r.Y + r.Height;
}

void PlaceRightToLeft(IAnnotation4Base* object, float margin)
{
    CQuestionUtilities::AlignRight(object, margin, kPageWidth);
    object->PutProperty(CBoolProp(kLabelLeft, false));
}

// The page URN without the leading characters that occur in the
// document's URN prefix (a trim by that set of characters).
CAtlString TrimmedBySet(const CAtlString& urn, const CAtlString& set)
{
    // This is not the removal of a prefix: the order of the characters in the set does not matter.
    // With the set "urn:" the value "urn:run7" is cut down to "7". An empty set removes nothing,
    // and a value made up entirely of characters in the set becomes empty.
    int start = 0;
    while (start < urn.GetLength() && set.Find(urn[start]) >= 0)
        ++start;
    return urn.Mid(start);
}

} // namespace

HRESULT CNotePageController::CreateQuestion(const CAtlStringA& xml, const CFontInfo* font, bool junior)
{
    const CFontInfo fallback(L"Arial", 1, 28, true, false, false, 0);
    return CreateQuestion(xml, font ? *font : fallback, junior);
}

// Works in stages: check the XML, build the question and its answers as loose objects in parts,
// ask the model whether they may all go on, then change the page. A new check belongs before the
// GUID is set, because from there on the page is being altered.
HRESULT CNotePageController::CreateQuestion(const CAtlStringA& xml, const CFontInfo& font, bool junior)
{
    m_bDirty = true;
    // A page kept as stored refuses the question as a whole, and says so once.
    if (!m_pModel || !m_pModel->MayChangePage())
        return CNotePageModel::kKeptAsStored;
    // Everything is checked before the page changes, so that a bad
    // fragment leaves the page as it was.
    boost::shared_ptr<TiXmlDocument> document = boost::make_shared<TiXmlDocument>();
    HRESULT hr = TiXmlHelper::InitializeTiXmlDocumentFromText(document, xml.GetString());
    if (FAILED(hr))
        return hr;
    TiXmlElement* root = document->RootElement();
    if (root == nullptr || root->ValueStr() != "question")
        return E_INVALIDARG;
    SQuestionObjectSpec outline;
    const char* format = Attribute(root, "format");
    if (format == nullptr)
        return E_INVALIDARG;
    outline.format = format;
    // The style is required here because MakeChoices turns choice numbers into visible labels with
    // it.
    if (!NeedsNoLabelStyle(outline.format)) {
        const char* style = Attribute(root, "labelstyle");
        if (style == nullptr)
            return E_INVALIDARG;
        outline.labelstyle = style;
    }
    // These pointers belong to the parsed document, which therefore has to live until MakeChoices
    // has read them.
    std::vector<TiXmlElement*> choices;
    for (TiXmlElement* c = root->FirstChildElement("choice"); c != nullptr; c = c->NextSiblingElement("choice"))
        choices.push_back(c);
    if (choices.size() > kMostChoices)
        return E_INVALIDARG;
    const CAtlString guid = Wide(Attribute(root, "guid"));
    outline.text = Wide(Attribute(root, "plaintext"));
    outline.mathgradingoption = Wide(Attribute(root, "mathgradingoption"));
    outline.tags = Wide(Attribute(root, "tags"));
    outline.correct = Wide(Attribute(root, "correct"));
    outline.points = Attribute(root, "points") ? Attribute(root, "points") : "";
    outline.explanation = Wide(Attribute(root, "explanation"));
    const float points = font.m_fSize;
    outline.label = L"1";
    // The label column takes twice the font size and the body the rest of the question width: at
    // size 28 that is 56 and QUESTION_WIDTH - 56. Fractions are cut off.
    outline.labelWidth = static_cast<int>(points * 2);
    outline.bodyWidth = static_cast<int>(CQuestionUtilities::QUESTION_WIDTH - points * 2);

    ITempFileManager* files = m_pDocument->GetTempFileManager();
    CComPtr<IAnnotation4Base> question = CQuestionUtilities::CreateQuestionAnnotation(outline, font, files);
    if (question == nullptr)
        return E_FAIL;
    // Has to come before the question is measured, since a different body can change the height
    // from which the answers are placed.
    InsertQuestionBody(question, root->FirstChildElement("annotation"));

    RectF r = RawOf(question);
    question->put_RawPosition(RectF(float(CQuestionUtilities::LEFT_MARGIN), CQuestionUtilities::TOP_MARGIN, r.Width,
                                    r.Height));
    const bool rightToLeft = CBasicLayoutManager::IsUIRightToLeft();
    if (rightToLeft)
        PlaceRightToLeft(question, 30);
    // Read back from the object after it has been placed; the answer box or the first choice
    // starts from this edge.
    const float questionBottom = Bottom(RawOf(question));
    CAnnotationArray parts;
    parts.Add(question);
    if (IsShortAnswerFormat(outline.format)) {
        // The first argument is true for numeric and fraction and false for short-answer.
        MakeAnswerBox(outline.format != "short-answer", questionBottom, kAnswerBoxHeight, rightToLeft, parts);
    } else {
        MakeChoices(choices, outline, font, junior, questionBottom, rightToLeft, parts);
    }
    // The question comes on whole or not at all: its parts are weighed
    // together before the page takes its GUID or any of them.
    std::vector<CNotePageModel::CForegroundEntry> on;
    // The parts need ids before they can be weighed, so they enter the master list first. The
    // question comes first, followed by its answers in order.
    for (size_t i = 0; i < parts.GetCount(); ++i)
        on.push_back({AddToMasterList(parts[i], true), CNotePageModel::kAtToolBoundary});
    // The empty array says that nothing leaves the page in exchange. After a refusal the
    // foreground, the GUID and the page kind are as they were.
    hr = m_pModel->CheckExchange(CAtlArray<ANNOTATION_ID>(), on);
    if (FAILED(hr))
        return hr;
    // Tests the attribute and not the converted string, so a question without a guid leaves the
    // page's own GUID in place.
    if (root->Attribute("guid") != nullptr && !m_pModel->setNewPageGuid(AfterSecondColon(guid).GetString()))
        return CNotePageModel::kKeptAsStored;
    for (const CNotePageModel::CForegroundEntry& part : on) {
        hr = AddToForeground(part.id, part.index, nullptr, POINTER_ID(-1));
        if (FAILED(hr))
            return hr;
    }
    // Only now that the question stands does the page become a question page.
    m_pModel->GetTallixPageAttr()->m_nKind = CTallixPageAttr::QuestionPage;
    return S_OK;
}

// Swaps the plain text body for the one described by the annotation element. Each early return
// before the swap leaves the question with the body built from its plaintext attribute, so a
// missing or unreadable element does not stop the question.
void CNotePageController::InsertQuestionBody(IAnnotation4Base* question, TiXmlElement* annotation)
{
    if (annotation == nullptr)
        return;
    TiXmlPrinter printer;
    // Stream printing adds no indentation or line breaks, which could otherwise end up in the text
    // of the body.
    printer.SetStreamPrinting();
    annotation->Accept(&printer);
    std::string text = printer.CStr();
    // Strips the wrapper so that its contents are left for the parser. Each search starts again
    // from the front and ends because every erase shortens the text.
    for (const std::string tag : {"<annotation>", "</annotation>"}) {
        for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag))
            text.erase(at, tag.size());
    }
    CComPtr<IAnnotation4Base> body;
    if (FAILED(CXMLAnnotationHelper::CreateAnnotationFromXMLText(text.c_str(), nullptr, &body, false)) || !body)
        return;
    RectF r = RawOf(body);
    // A body whose left, top and bottom are all 0 is treated as empty, and the plain text stays.
    if (r.X == 0 && r.Y == 0 && Bottom(r) == 0)
        return;
    CComPtr<IAnnotation4List> parts;
    if (FAILED(question->QueryInterface(UUID_IAnnotation4List, reinterpret_cast<void**>(&parts))) || !parts)
        return;
    // Index 1 is the body's place, and ReplaceTextInQuestionPart relies on it too. The old body is
    // removed first; otherwise the insertion would push it to index 2 and the question would hold
    // both.
    if (parts->GetCount() > 1) {
        CComPtr<IAnnotation4Base> old = parts->GetSubAnnotationByIndex(1);
        parts->RemoveAnnotation(old);
    }
    parts->InsertAnnotation(body, 1);
}

// The foreground works with ids, so the part is entered in the master list first. -1 means that
// the foreground refused it.
ANNOTATION_ID CNotePageController::PutQuestionPartOnPage(IAnnotation4Base* part)
{
    const ANNOTATION_ID id = AddToMasterList(part, true);
    if (FAILED(AddToForeground(id, CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1))))
        return -1;
    return id;
}

// Appends one box to parts and leaves putting it on the page to the caller. If no box can be made,
// parts stays as it was.
void CNotePageController::MakeAnswerBox(bool numeric, float top, float height, bool rightToLeft,
                                        CAnnotationArray& parts)
{
    CComPtr<IAnnotation4Base> box = CQuestionUtilities::CreateQuestionShortQuestionAnnotation(numeric);
    if (box == nullptr)
        return;
    const RectF made = RawOf(box);
    // This overload takes the four edges, not a width and height: a top of 200 and a height of 37
    // give a bottom of 237. The right edge is the one the box was made with.
    box->put_RawPosition(30, top, (made.X + made.Width), top + height, false);
    if (rightToLeft)
        PlaceRightToLeft(box, 30);
    parts.Add(box);
}

// Stacks the choices below the question in document order. The first pass places them and finds
// the scale, the second applies it, because the widest choice is not known until all have been
// built.
void CNotePageController::MakeChoices(const std::vector<TiXmlElement*>& choices, const SQuestionObjectSpec& outline,
                                      const CFontInfo& font, bool junior, float questionBottom, bool rightToLeft,
                                      CAnnotationArray& parts)
{
    const float left = CQuestionUtilities::LEFT_MARGIN + CQuestionUtilities::CHOICE_INDENT;
    float y = questionBottom + CQuestionUtilities::QUESTION_TO_CHOICE_SPACING;
    float scale = 1.0f;
    CAnnotationArray made;
    for (TiXmlElement* element : choices) {
        // Stays 0 when the label attribute is missing or is not a number.
        int number = 0;
        element->QueryIntAttribute("label", &number);
        const CAtlString body = Wide(Attribute(element, "plaintext"));
        CComPtr<IAnnotation4Base> choice = CQuestionUtilities::CreateQuestionChoiceAnnotation(
            number, CQuestionUtilities::MapLabelToDisplay(number, outline.labelstyle), body, outline.format, font,
            m_pDocument->GetTempFileManager(), junior);
        // y has not moved yet, so a choice that cannot be built leaves no gap in the stack.
        if (choice == nullptr)
            continue;
        if (Attribute(element, "guid") != nullptr)
            choice->PutProperty(CStringProp(kGuid, AfterSecondColon(Wide(Attribute(element, "guid")))));
        if (Attribute(element, "choicevalue") != nullptr)
            choice->PutProperty(CStringAProp(kChoiceValue, Attribute(element, "choicevalue")));
        const RectF r = RawOf(choice);
        // A choice made at top 0 with height 40 and placed at y 300 ends at 340; the next one
        // starts CHOICE_TO_CHOICE_SPACING below that.
        choice->put_RawPosition(left, y, left + r.Width, Bottom(r) + y, false);
        // Keeps the smallest ratio. Starting from 1 means that narrow choices are not widened, and
        // the test for a positive width prevents a division by zero. A choice 1.25 times
        // CHOICE_WIDTH gives 0.8.
        if (r.Width > 0 && CQuestionUtilities::CHOICE_WIDTH / r.Width < scale)
            scale = CQuestionUtilities::CHOICE_WIDTH / r.Width;
        y = Bottom(RawOf(choice)) + CQuestionUtilities::CHOICE_TO_CHOICE_SPACING;
        if (rightToLeft)
            PlaceRightToLeft(choice, left);
        made.Add(choice);
    }
    // The widest choice fits the choice width; all keep their proportions.
    for (size_t i = 0; i < made.GetCount(); ++i) {
        const RectF r = RawOf(made[i]);
        // Only the right edge moves: with X 50, width 500 and scale 0.8 it goes from 550 to 450.
        // Top and bottom stay, so the spacing worked out above still holds.
        made[i]->put_RawPosition(r.X, r.Y, r.X + r.Width * scale, Bottom(r), false);
        parts.Add(made[i]);
    }
}

// The attributes live in an XML fragment kept as the question's description property. The fragment
// is parsed, changed at its root and written back whole, so child elements and attributes not
// named here survive. A description that cannot be read or parsed is left untouched.
void CNotePageController::SetQuestionAttributes(ANNOTATION_ID id,
                                                const boost::shared_ptr<const CQuestionAttributes>& attributes)
{
    m_bDirty = true;
    CComPtr<IAnnotation4Base> question = m_pModel->FindInMasterList(id);
    if (question == nullptr || !attributes)
        return;
    CStringAProp description(kDescription);
    if (FAILED(question->GetProperty(&description)))
        return;
    TiXmlDocument xml;
    xml.Parse(description.GetValue().GetString(), nullptr, TIXML_ENCODING_UTF8);
    TiXmlElement* element = xml.Error() ? nullptr : xml.RootElement();
    // Without an element there is nowhere to write the attributes.
    if (element == nullptr)
        return;
    // SetAttribute overwrites a value or adds a missing one. The wide strings are converted to
    // UTF-8, the encoding used for parsing above; the narrow ones are passed on as they are.
    element->SetAttribute("correct", Utf8(attributes->correct));
    element->SetAttribute("labelstyle", attributes->labelstyle.GetString());
    element->SetAttribute("format", attributes->format.GetString());
    element->SetAttribute("explanation", Utf8(attributes->explanation));
    element->SetAttribute("tags", Utf8(attributes->tags));
    element->SetAttribute("points", attributes->points.GetString());
    element->SetAttribute("mathgradingoption", Utf8(attributes->mathgradingoption));
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    element->Accept(&printer);
    // Written through the controller by id, unlike the direct PutProperty on the object in
    // LockAssessmentPageAnnotations, which raises no event.
    PutAnnotationProperty(id, CStringAProp(kDescription, printer.CStr()), nullptr, POINTER_ID(-1));
}

// Without remove, a question with no record in the graph gets one, a record with no question is
// deleted, and when both or neither exist nothing changes. With remove, the record, the question
// and its choices and boxes are taken off, and the page becomes an ordinary one.
void CNotePageController::FixQuestion(bool remove)
{
    CComPtr<IAnnotation4Base> question;
    CAnnotationArray choices, boxes;
    // Collected before anything is removed, so the loops below do not walk a foreground list that
    // is shrinking under them.
    m_pModel->GetQuestionParts(question, choices, boxes);
    boost::shared_ptr<IFoliosetRdf> rdf = m_pDocument->GetRdf();
    CAtlString page = m_pModel->GetPageUrn();
    if (rdf)
        page = TrimmedBySet(page, rdf->getDocumentUrnPrefix());
    // Without a graph this is false, so a page with a question then goes on to AddPageRdf.
    const bool questionPage = rdf && rdf->isQuestionPage(page, false);
    if (question != nullptr && questionPage && !remove)
        return;
    CTallixPageAttr* kind = m_pModel->GetTallixPageAttr();
    if (remove) {
        kind->m_nKind = CTallixPageAttr::OrdinaryPage;
        // A title page's record is deleted in this branch too; without remove, title pages are not
        // looked at.
        if (questionPage || (rdf && rdf->isTitlePage(page, false)))
            DeletePageRdf();
        if (question != nullptr)
            RemoveFromForeground(IdOf(question), POINTER_ID(-1));
        for (size_t i = 0; i < choices.GetCount(); ++i)
            RemoveFromForeground(IdOf(choices[i]), POINTER_ID(-1));
        for (size_t i = 0; i < boxes.GetCount(); ++i)
            RemoveFromForeground(IdOf(boxes[i]), POINTER_ID(-1));
        return;
    }
    if (question != nullptr) {
        // The graph records from the kind the page had before: set it after.
        AddPageRdf();
        kind->m_nKind = CTallixPageAttr::QuestionPage;
    } else if (questionPage) {
        DeletePageRdf();
        kind->m_nKind = CTallixPageAttr::OrdinaryPage;
    }
}

// Reaches the objects in the foreground at the time of the call; those added later are not locked
// by it.
void CNotePageController::LockAssessmentPageAnnotations()
{
    // Written on the objects directly: no event, no undo, no dirty flag.
    for (unsigned i = 0; i < m_pModel->GetForegroundAnnotationCount(); ++i) {
        CComPtr<IAnnotation4Base> object = m_pModel->GetForegroundAnnotationByIndex(i);
        if (object != nullptr)
            object->PutProperty(CLongProp(kLockFlags, kLockInPlace));
    }
}

// Without a response-system manager the results commands fail.
HRESULT CNotePageController::InvokeClearResultsDialog(bool flag)
{
    ITallixFSManager* manager = m_pDocument->GetFSTallixManager();
    return manager ? manager->InvokeClearResultsDialog(flag, true) : E_FAIL;
}

HRESULT CNotePageController::ClearResults(const CAtlString& results)
{
    ITallixFSManager* manager = m_pDocument->GetFSTallixManager();
    return manager ? manager->ClearResults(results, false) : E_FAIL;
}

HRESULT CNotePageController::ClearPageResults(const PAGE_ID& page)
{
    ITallixFSManager* manager = m_pDocument->GetFSTallixManager();
    return manager ? manager->ClearPageResults(page) : E_FAIL;
}

// A missing manager counts as not installed, so callers get a plain false where the commands above
// return E_FAIL.
bool CNotePageController::IsResponseInstalled()
{
    ITallixFSManager* manager = m_pDocument->GetFSTallixManager();
    return manager != nullptr && manager->IsResponseInstalled();
}
