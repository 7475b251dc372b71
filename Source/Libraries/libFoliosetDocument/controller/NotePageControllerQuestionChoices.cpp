// The answer side of the page's question: adding choices, turning a short
// answer into choices and back, re-entering objects as choices, pairing
// matching pieces and ordering items, and numbering the choices.
#include "NotePageController.h"

#include <QString>
#include <boost/make_shared.hpp>
#include <random>
#include <vector>

#include "AnnProp.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4List.h"
#include "IAnnotationMatching.h"
#include "IAnnotationOrdering.h"
#include "IAnnotationQuestionChoice.h"
#include "IFlashPanel.h"
#include "IFoliosetDocument.h"
#include "IFoliosetRdf.h"
#include "IToolManager.h"
#include "NotePageModel.h"
#include "NotePageSelection.h"
#include "PageObjectProperties.h"
#include "QuestionAttributes.h"
#include "QuestionUtilities.h"
#include "ResourceManagerFactory.h"
#include "TextSpans.h"
#include "annotationhelper.h"
#include "suitefeatures.h"

using namespace PageObjects;

namespace {

const PROPERTYID kGuid = 71;
const PROPERTYID kDescription = 76;
const PROPERTYID kLabelWidth = 107;
const PROPERTYID kLabelLeft = 122;
const float kPageWidth = 800.0f;
const tagRECT kWholePage = {0, 0, 800, 6000};
const float kShortAnswerHeight = 100.0f;
// Bit 0 relabels every choice; any bit rewrites the attributes.
const int kRelabelAll = 0x1;
const int kFormatChanged = 0x10;

CNotePageController::RandomSource g_random = nullptr;

int DefaultRandom()
{
    static std::minstd_rand generator{std::random_device{}()};
    return int(generator() & 0x7FFFFFFF);
}

int Random()
{
    return g_random ? g_random() : DefaultRandom();
}

POINTER_ID LastPointer()
{
    return pGlobalToolManager ? pGlobalToolManager->GetLastReceivedPointerID() : POINTER_ID(-1);
}

RectF RawRect(IAnnotation4Base* object)
{
    RectF r;
    object->get_RawPosition(&r);
    return r;
}

float Bottom(const RectF& r)
{
    return r.Y + r.Height;
}

bool SameText(const CAtlStringA& a, const char* b)
{
    return QString::fromUtf8(a.GetString()).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

bool OneOf(const CAtlStringA& value, std::initializer_list<const char*> options)
{
    for (const char* option : options)
        if (value == option)
            return true;
    return false;
}

bool IsShortAnswerFormat(const CAtlStringA& format)
{
    return OneOf(format, {"fraction", "numeric", "short-answer"});
}

bool HasWordLabels(const CAtlStringA& labelstyle)
{
    return OneOf(labelstyle, {"true/false", "yes/no"});
}

boost::shared_ptr<CQuestionAttributes> AttributesOf(IAnnotation4Base* question)
{
    boost::shared_ptr<CQuestionAttributes> attributes = boost::make_shared<CQuestionAttributes>();
    CQuestionUtilities::GetQuestionAttributes(question, attributes);
    return attributes;
}

CComPtr<IAnnotationOrdering> OrderingOf(IAnnotation4Base* object)
{
    return Query<IAnnotationOrdering>(object, UUID_IAnnotationOrdering);
}

// The page object of a matching or ordering side. Those answers hand the
// object interface on to their text, so the answer itself is reached
// through its answer-choice marker.
CComPtr<IAnnotation4Base> BaseOf(IUnknown* object)
{
    if (object == nullptr)
        return CComPtr<IAnnotation4Base>();
    IAnnotationQuestionChoice* choice = nullptr;
    if (SUCCEEDED(object->QueryInterface(UUID_IAnnotationQuestionChoice, reinterpret_cast<void**>(&choice))) &&
        choice != nullptr) {
        CComPtr<IAnnotation4Base> answer(dynamic_cast<IAnnotation4Base*>(choice));
        choice->Release();
        if (answer)
            return answer;
    }
    return Query<IAnnotation4Base>(object, UUID_IAnnotation4Base);
}

// The question font when the caller gives none.
CFontInfo FontOr(const CFontInfo* font)
{
    return font ? *font : CFontInfo(L"Arial", 1, 28, true, false, false, 0);
}

CAtlString Translated(const char* text)
{
    IOrvelResourceManager* resources = CResourceManagerFactory::GetResourceManager();
    return resources ? resources->GetTranslatedString(text, "Tallix") : CAtlString(text);
}

std::wstring Padded(const CAtlString& text)
{
    return L" " + std::wstring(text.GetString()) + L" ";
}

std::wstring Token(int number)
{
    return L" " + std::to_wstring(number) + L" ";
}

std::wstring Trimmed(const std::wstring& text)
{
    const size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos)
        return std::wstring();
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

void ReplaceAll(std::wstring& text, const std::wstring& what, const std::wstring& with)
{
    for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

} // namespace

void CNotePageController::SetRandomSource(RandomSource source)
{
    g_random = source;
}

ANNOTATION_ID CNotePageController::AddQuestionChoice(const CFontInfo* fontGiven, const CAtlString& text, bool junior)
{
    m_bDirty = true;
    CComPtr<IAnnotation4Base> question;
    CAnnotationArray choices, boxes;
    m_pModel->GetQuestionParts(question, choices, boxes);
    if (question == nullptr)
        return -1;
    const ANNOTATION_ID questionId = IdOf(question);
    boost::shared_ptr<CQuestionAttributes> now = AttributesOf(question), before = AttributesOf(question);
    const CFontInfo font = FontOr(fontGiven);
    ITempFileManager* files = m_pDocument->GetTempFileManager();
    const RectF q = RawRect(question);

    if (IsShortAnswerFormat(now->format)) {
        removeShortAnswerDecorator();
        now->format = "choice";
        now->labelstyle = "upper-alpha";
        now->tags.Empty();
        if (choices.GetCount() == 0) {
            SetQuestionAttributes(questionId, now);
            // The short answer becomes the first choice.
            const CAtlString first = now->correct.IsEmpty() ? Translated("<<double-click to edit>>") : now->correct;
            CComPtr<IAnnotation4Base> choice = CQuestionUtilities::CreateQuestionChoiceAnnotation(
                1, CQuestionUtilities::MapLabelToDisplay(1, now->labelstyle), first, now->format, font, files, junior);
            if (choice != nullptr) {
                choice->OffsetBoundingRect(q.X + 4 + CQuestionUtilities::LEFT_MARGIN,
                                           Bottom(q) + 4 + CQuestionUtilities::QUESTION_TO_CHOICE_SPACING);
                PutQuestionPartOnPage(choice);
                choices.Add(choice);
                if (!CQuestionUtilities::GetQuestionAnnotationLanguageDirection(question)) {
                    CQuestionUtilities::AlignWholeQuestionAnnotation(
                        choice, false, CQuestionUtilities::GetQuestionAnnotationMargin(choice->GetAnnotationType()),
                        kPageWidth);
                    choice->PutProperty(CBoolProp(kLabelLeft, false));
                }
            }
        }
    }

    const int number = int(choices.GetCount()) + 1;
    if (HasWordLabels(now->labelstyle) && number > 2) {
        // Word labels stop at two choices; the first two get letter-sized labels.
        for (size_t i = 0; i < 2 && i < choices.GetCount(); ++i)
            choices[i]->PutProperty(CLongProp(kLabelWidth, LONG(font.m_fSize * 2)));
        now->labelstyle = "upper-alpha";
        now->format = "choice";
    }
    SetQuestionAttributes(questionId, now);

    const CAtlString body = HasWordLabels(now->labelstyle) ? CAtlString() : text;
    CComPtr<IAnnotation4Base> choice = CQuestionUtilities::CreateQuestionChoiceAnnotation(
        number, CQuestionUtilities::MapLabelToDisplay(number, now->labelstyle),
        CQuestionUtilities::MapBodyToDisplay(number, now->format, body), now->format, font, files, junior);
    if (choice == nullptr)
        return -1;
    if (choices.GetCount() > 0) {
        const RectF last = RawRect(choices[choices.GetCount() - 1]);
        const RectF made = RawRect(choice);
        choice->put_RawPosition(
            RectF(last.X, Bottom(last) + CQuestionUtilities::CHOICE_TO_CHOICE_SPACING, made.Width, made.Height));
    } else if (junior) {
        choice->OffsetBoundingRect(q.X + 5, Bottom(q) + 4);
    } else {
        choice->OffsetBoundingRect(q.X + 4 + CQuestionUtilities::LEFT_MARGIN,
                                   Bottom(q) + 4 + CQuestionUtilities::QUESTION_TO_CHOICE_SPACING);
    }
    const ANNOTATION_ID id = PutQuestionPartOnPage(choice);
    if (id == -1)
        return -1;

    bool relabelled = false, tooMany = false;
    RenumberQuestionLabels(relabelled, tooMany);
    CFoliosetNotifier* notifier = m_pDocument->GetNotifier();
    notifier->RefreshScreen(GetUniquePageID(), kWholePage);
    if (boost::shared_ptr<IFoliosetRdf> rdf = m_pDocument->GetRdf())
        rdf->updateQuestionFromMasterGraph(m_pModel);
    notifier->ResponseQuestionPropertyChanged(GetUniquePageID(), questionId, before, now);
    return id;
}

void CNotePageController::removeShortAnswerDecorator()
{
    if (!m_pModel)
        return;
    CAnnotationArray objects;
    m_pModel->GetAnnotationArray(objects);
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        IAnnotation4Base* object = objects[i];
        if (CAnnotationManipulator::IsNumericInputAnnotation(object) ||
            CAnnotationManipulator::IsShortAnswerOrNumericInputAnnotation(object))
            RemoveFromForeground(IdOf(object), POINTER_ID(-1));
    }
}

void CNotePageController::addShortAnswer()
{
    CAnnotationArray objects;
    m_pModel->GetAnnotationArray(objects);
    CComPtr<IAnnotation4Base> question;
    for (size_t i = 0; i < objects.GetCount() && question == nullptr; ++i)
        if (objects[i] != nullptr && objects[i]->GetAnnotationType() == ANNOTATION_QUESTION)
            question = objects[i];
    if (question == nullptr)
        return;
    CComPtr<IAnnotation4Base> box = CQuestionUtilities::CreateQuestionShortQuestionAnnotation(true);
    if (box == nullptr)
        return;
    const float top = Bottom(RawRect(question));
    const RectF made = RawRect(box);
    box->put_RawPosition(30, top, made.X + made.Width, top + kShortAnswerHeight, false);
    // A refused box is told by the page; the question stands without it.
    PutQuestionPartOnPage(box);
}

CComPtr<IAnnotation4Base> CNotePageController::ConvertToQuestionChoice(ANNOTATION_ID id,
                                                                       boost::shared_ptr<CQuestionChoice>)
{
    CComPtr<IAnnotation4Base> object = m_pModel->FindInMasterList(id);
    if (object == nullptr)
        return CComPtr<IAnnotation4Base>();
    CComPtr<IFlashPanel> panel;
    CComPtr<IAnnotation4Base> question;
    CAnnotationArray choices;
    m_pModel->GetQuestionParts(panel, question, choices);
    if (question == nullptr)
        return CComPtr<IAnnotation4Base>();
    boost::shared_ptr<CQuestionAttributes> attributes = AttributesOf(question);
    if (SameText(attributes->format, "ordering")) {
        const ANNOTATION_ID left =
            AddCorrespondingLeftOrderingAnnotation(object, attributes, int(choices.GetCount()) + 1);
        CComPtr<IAnnotationOrdering> leftItem = OrderingOf(m_pModel->FindInMasterList(left));
        CComPtr<IAnnotationOrdering> rightItem = OrderingOf(object);
        if (leftItem != nullptr && rightItem != nullptr)
            MoveAndSetOrderingPair(leftItem, rightItem);
    }
    return object;
}

ANNOTATION_ID CNotePageController::DoConvertToQuestionChoice(ANNOTATION_ID id)
{
    CComPtr<IAnnotation4Base> object = ConvertToQuestionChoice(id, {});
    if (object == nullptr)
        return -1;
    const ANNOTATION_ID newId = AddToMasterList(object, true);
    CAtlArray<ANNOTATION_ID> before, after, removed, added, given;
    m_pModel->GetAnnotationIDArray(before);
    const int below = m_pModel->GetToolBoundary();
    // The choice takes the object's place as one change.
    const int index = m_pModel->GetForegroundAnnotationIndex(id);
    CAtlArray<ANNOTATION_ID> off;
    off.Add(id);
    if (FAILED(m_pModel->ExchangeInForeground(off, {{newId, static_cast<unsigned int>(index)}})))
        return -1;
    RedrawAnnotation(id);
    m_pModel->GetAnnotationIDArray(after);
    ListRemovedAndAddedIDs(m_pModel.get(), before, after, removed, added);
    given.Add(id);
    FireShuffled(before, below, after, removed, added, given, LastPointer());
    return newId;
}

ANNOTATION_ID CNotePageController::DoConvertSavedAnnotationToQuestionChoice(const CAtlString& guid,
                                                                            boost::shared_ptr<CQuestionChoice> choice,
                                                                            bool setCorrectness,
                                                                            E_CORRECTNESS correctness, CAtlString text,
                                                                            int number)
{
    CComPtr<IAnnotation4Base> found = m_pModel->AnnotationForGUID(guid);
    if (found == nullptr || ListOf(found) == nullptr)
        return -1;
    const ANNOTATION_ID oldId = IdOf(found);
    CComPtr<IAnnotation4Base> object = ConvertToQuestionChoice(oldId, choice);
    if (object == nullptr)
        return -1;
    // Rebuilding from stored data: direct writes, no events.
    object->PutProperty(CStringProp(kGuid, guid));
    if (setCorrectness) {
        CCorrectnessProp mark;
        mark.m_correctness = correctness;
        mark.m_text = text;
        mark.m_number = number;
        object->PutProperty(mark);
    }
    const ANNOTATION_ID newId = AddToMasterList(object, true);
    const int index = m_pModel->GetForegroundAnnotationIndex(oldId);
    CAtlArray<ANNOTATION_ID> off;
    off.Add(oldId);
    if (FAILED(m_pModel->ExchangeInForeground(off, {{newId, static_cast<unsigned int>(index)}})))
        return -1;
    return newId;
}

ANNOTATION_ID CNotePageController::AddCorrespondingLeftOrderingAnnotation(
    CComPtr<IAnnotation4Base> right, boost::shared_ptr<CQuestionAttributes> attributes, int number)
{
    if (right == nullptr || !attributes || !SameText(attributes->format, "ordering"))
        return -1;
    CComPtr<IAnnotation4Base> left = CQuestionUtilities::CreateLeftOrderingQuestionChoiceAnnotation(
        CQuestionUtilities::MapLabelToDisplay(number, attributes->labelstyle), number);
    if (left == nullptr)
        return -1;
    RectF placed = RawRect(left);
    const RectF r = RawRect(right);
    CAtlArray<ANNOTATION_ID> ordering;
    m_pModel->GetOrderingNumberArray(ordering);
    if (ordering.GetCount() == 0) {
        placed.X = r.X - CQuestionUtilities::DistanceBetweenLeftAndRight;
    } else if (CComPtr<IAnnotation4Base> first = m_pModel->FindInMasterList(ordering[0])) {
        placed.X = RawRect(first).X;
    }
    placed.Y = r.Y + r.Height / 2 - placed.Height / 2;
    left->put_RawPosition(placed);
    const ANNOTATION_ID id = PutQuestionPartOnPage(left);
    if (id == -1)
        return -1;
    m_pModel->AddToLeftOrdering(id, static_cast<unsigned int>(-1));
    RedrawAnnotation(id);
    return id;
}

void CNotePageController::MoveAndSetOrderingPair(CComPtr<IAnnotationOrdering> left, CComPtr<IAnnotationOrdering> right)
{
    CComPtr<IAnnotation4Base> leftObject = BaseOf(left), rightObject = BaseOf(right);
    if (leftObject == nullptr || rightObject == nullptr)
        return;
    const RectF l = RawRect(leftObject), r = RawRect(rightObject);
    PutPosition(IdOf(rightObject),
                RectF(l.X + l.Width + CQuestionUtilities::DistanceBetweenLeftAndRight,
                      l.Y + l.Height * 0.5f - r.Height * 0.5f, r.Width, r.Height),
                POINTER_ID(-1));
    left->SetMatch(right);
    right->SetMatch(left);
}

void CNotePageController::SetOrderingPair(ANNOTATION_ID leftId, ANNOTATION_ID rightId)
{
    CComPtr<IAnnotationOrdering> left = OrderingOf(m_pModel->FindInMasterList(leftId));
    CComPtr<IAnnotationOrdering> right = OrderingOf(m_pModel->FindInMasterList(rightId));
    if (left == nullptr || right == nullptr)
        return;
    if (IdOf(BaseOf(left->GetMatch())) == rightId)
        return;
    const ANNOTATION_ID partner = IdOf(BaseOf(right->GetMatch()));
    CAtlArray<ANNOTATION_ID> order;
    m_pModel->GetOrderingNumberArray(order);
    int l = -1, q = -1;
    for (size_t i = 0; i < order.GetCount(); ++i) {
        if (order[i] == leftId)
            l = int(i);
        if (partner != -1 && order[i] == partner)
            q = int(i);
    }
    // Shifting needs both places in the left column; an item whose partner
    // is not there is simply paired.
    auto pairWithMatchOf = [&](int a, int b) {
        CComPtr<IAnnotationOrdering> item = OrderingOf(m_pModel->FindInMasterList(order[a]));
        CComPtr<IAnnotationOrdering> next = OrderingOf(m_pModel->FindInMasterList(order[b]));
        CComPtr<IAnnotationOrdering> match = next ? next->GetMatch() : CComPtr<IAnnotationOrdering>();
        if (item != nullptr && match != nullptr)
            MoveAndSetOrderingPair(item, match);
    };
    if (l >= 0 && q >= 0) {
        for (int i = q; i < l; ++i)
            pairWithMatchOf(i, i + 1);
        for (int i = q; i > l; --i)
            pairWithMatchOf(i, i - 1);
    }
    MoveAndSetOrderingPair(left, right);
}

void CNotePageController::SetMatchingPair(ANNOTATION_ID firstId, ANNOTATION_ID secondId)
{
    CComPtr<IAnnotation4Base> firstObject = m_pModel->FindInMasterList(firstId);
    CComPtr<IAnnotation4Base> secondObject = m_pModel->FindInMasterList(secondId);
    CComPtr<IAnnotationMatching> first = Query<IAnnotationMatching>(firstObject, UUID_IAnnotationMatching);
    CComPtr<IAnnotationMatching> second = Query<IAnnotationMatching>(secondObject, UUID_IAnnotationMatching);
    if (first == nullptr || second == nullptr)
        return;
    const RectF f = RawRect(firstObject), s = RawRect(secondObject);
    if (CComPtr<IAnnotationMatching> former = second->GetMatch()) {
        // The displaced piece is put aside, somewhere right of and below it.
        const float dx = 150.0f + float(Random() % 100);
        const float dy = float(Random() % 150);
        OffsetAnnotation(IdOf(BaseOf(former)), dx, dy, GetAllUsersPageSelection()->GetCurrentZoom(), POINTER_ID(-1));
        former->SetMatch(CComPtr<IAnnotationMatching>());
        RestorePuzzleHeight(secondId);
    }
    first->SetMatch(second);
    second->SetMatch(first);
    if (f.Height > s.Height)
        SetPuzzleHeight(secondId, RectF(s.X, f.Y, s.Width, f.Height));
    else if (s.Height > f.Height)
        SetPuzzleHeight(firstId, RectF(f.X, s.Y, f.Width, s.Height));
    CAtlArray<ANNOTATION_ID> back;
    back.Add(s.X > f.X ? firstId : secondId);
    DoMoveToBack(back);
}

int CNotePageController::FitFormatToChoices(CQuestionAttributes& a, unsigned count, bool& settled)
{
    int force = 0;
    settled = false;
    if (OneOf(a.labelstyle, {"true/false", "yes/no", "upper-alpha"}) && count > 2) {
        a.labelstyle = "upper-alpha";
        if (a.format != "selection")
            a.format = "choice";
        force = kFormatChanged | kRelabelAll;
    }
    if (IsShortAnswerFormat(a.format) && count == 0) {
        boost::shared_ptr<IFoliosetRdf> rdf = m_pDocument->GetRdf();
        const CAtlString recorded = rdf ? rdf->getQuestionFormat(m_pModel->GetPageUrn()) : CAtlString();
        if (recorded == L"fraction" || recorded == L"decimal" || recorded == L"short-answer") {
            settled = true;
            return force;
        }
        force = kFormatChanged | kRelabelAll;
    }
    if (IsShortAnswerFormat(a.format) && count > 0) {
        a.labelstyle = "upper-alpha";
        a.format = "choice";
        force = kFormatChanged | kRelabelAll;
    }
    if (a.format == "yesorno" && count > 2) {
        a.format = "choice";
        force = kFormatChanged;
    }
    if (OneOf(a.format, {"choice", "yesorno", "trueorfalse", "selection"}) && count == 0 &&
        m_pModel->IsQuestionSupported()) {
        // The last choice is gone: the question becomes a numeric one.
        addShortAnswer();
        a.labelstyle = "upper-alpha";
        a.format = "numeric";
        force = kFormatChanged | kRelabelAll;
    }
    return force;
}

bool CNotePageController::RenumberQuestionLabels(bool& relabelled, bool& tooMany)
{
    m_bDirty = true;
    CComPtr<IAnnotation4Base> question;
    CAnnotationArray choices, boxes;
    m_pModel->GetQuestionParts(question, choices, boxes);
    if (m_pDocument->GetFSTallixManager() == nullptr)
        return true;
    int most = 0, fewest = 0;
    Tallix::SuiteFeatures::SupportQuestionChoiceNumbers(most, fewest);
    const int count = int(choices.GetCount());
    if (count > most) {
        tooMany = true;
        return false;
    }
    if (count < fewest && question != nullptr) {
        tooMany = false;
        return false;
    }
    if (question == nullptr)
        return true;

    boost::shared_ptr<CQuestionAttributes> a = AttributesOf(question);
    bool settled = false;
    const int force = FitFormatToChoices(*a, unsigned(count), settled);
    if (settled)
        return true;

    // What is left of the correct answer once every choice's number is out.
    std::wstring unmatched = count ? Padded(a->correct) : std::wstring();
    bool changed = false;
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i) {
        CComPtr<IAnnotation4Base> choice = choices[i];
        const int number = CQuestionUtilities::GetRawChoiceLabel(choice);
        numbers.push_back(number);
        if (number != i + 1 || (force & kRelabelAll)) {
            const ANNOTATION_ID id = IdOf(choice);
            ANNOTATION_ID replacement = -1;
            PutAnnotationProperty(id,
                                  CStringAProp(kDescription, CQuestionUtilities::MakeRawChoiceLabel(choice, i + 1,
                                                                                                   a->format)),
                                  &replacement, LastPointer());
            if (replacement != -1 && replacement != id)
                choice = m_pModel->FindInMasterList(replacement);
            SetDisplayLabel(choice, CQuestionUtilities::MapLabelToDisplay(i + 1, a->labelstyle));
            changed = true;
        }
        ReplaceAll(unmatched, Token(number), L" ");
    }
    if (force != 0 || changed || !Trimmed(unmatched).empty())
        RewriteCorrectAnswer(*a, numbers, question);
    relabelled = changed;
    return true;
}

void CNotePageController::RewriteCorrectAnswer(CQuestionAttributes& a, const std::vector<int>& numbers,
                                               IAnnotation4Base* question)
{
    const std::wstring wanted = Padded(a.correct);
    std::wstring answer = L" ";
    for (size_t j = 0; j < numbers.size(); ++j) {
        const std::wstring token = Token(numbers[j]);
        if (wanted.find(token) != std::wstring::npos && answer.find(token) == std::wstring::npos)
            answer += std::to_wstring(j + 1) + L" ";
    }
    a.correct = CAtlString(Trimmed(answer).c_str());
    DeletePageRdf();
    SetQuestionAttributes(IdOf(question), boost::make_shared<const CQuestionAttributes>(a));
    AddPageRdf();
}

void CNotePageController::RenumberQuestions(const CAtlString& label)
{
    CComPtr<IAnnotation4Base> question;
    CAnnotationArray choices, boxes;
    m_pModel->GetQuestionParts(question, choices, boxes);
    if (question != nullptr)
        SetDisplayLabel(question, label);
    if (!Tallix::SuiteFeatures::Supports(4, false, false))
        return;
    boost::shared_ptr<CQuestionAttributes> a = AttributesOf(question);
    for (size_t i = 0; i < choices.GetCount(); ++i)
        SetDisplayLabel(choices[i], CQuestionUtilities::MapLabelToDisplay(int(i) + 1, a->labelstyle));
}
