// Rebuilding one response question as a new question object in the current
// question format, keeping its label, text, choices' places and contents.
#include "FoliosetDocument.h"

#include <algorithm>
#include <set>
#include <vector>

#include <tinyxml.h>

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "IAnnotation4List.h"
#include "IFoliosetRdf.h"
#include "INotePageController.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "NotePageModel.h"
#include "PageObjectProperties.h"
#include "QuestionUtilities.h"
#include "TextSpans.h"
#include "annotationhelper.h"
#include "suitefeatures.h"
#include "tags.h"
#include "utf8utils.h"

namespace {

const PROPERTYID kObjectText = 95;
const PROPERTYID kQuestionXml = 76;
const SELECTION_ID kAllUsers = -1;

// The old question's attributes, as its question XML holds them.
struct CQuestionXml {
    CAtlString format, points, explanation, tags, labelStyle, correct;
};

CAtlString Attribute(const TiXmlElement* root, const char* name)
{
    const char* value = root ? root->Attribute(name) : nullptr;
    return value ? MakeWideStringFromUTF8String(CAtlStringA(value)) : CAtlString();
}

CQuestionXml ReadQuestionXml(IAnnotation4Base* question)
{
    CQuestionXml result;
    CStringAProp property(kQuestionXml);
    if (FAILED(question->GetProperty(&property)))
        return result;
    TiXmlDocument xml;
    xml.Parse(property.m_value.GetString(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* root = xml.RootElement();
    result.format = Attribute(root, "format");
    result.points = Attribute(root, "points");
    result.explanation = Attribute(root, "explanation");
    result.tags = Attribute(root, "tags");
    result.labelStyle = Attribute(root, "labelstyle");
    result.correct = Attribute(root, "correct");
    if (result.labelStyle == L"yes/no")
        result.format = L"yesorno";
    else if (result.labelStyle == L"true/false")
        result.format = L"trueorfalse";
    return result;
}

CAtlString TextOf(IAnnotation4Base* object)
{
    CStringProp property(kObjectText);
    return object && SUCCEEDED(object->GetProperty(&property)) ? property.m_value : CAtlString();
}

// Every value goes into a single-quoted attribute, so every value is
// escaped: quotes, markup and non-ASCII characters alike.
CAtlStringA Escaped(const CAtlString& value)
{
    return MakeUTF8StringFromUnicodeString(Tallix::SafeForXml(Tallix::StringBuffer(value)).CreateCAtlString());
}

CComPtr<IAnnotation4List> ChildrenOf(IAnnotation4Base* object)
{
    CComPtr<IAnnotation4List> list;
    if (object)
        object->QueryInterface(UUID_IAnnotation4List, reinterpret_cast<void**>(&list));
    return list;
}

// Null when the object has no child at that place.
CComPtr<IAnnotation4Base> ChildAt(IAnnotation4Base* object, unsigned index)
{
    CComPtr<IAnnotation4List> list = ChildrenOf(object);
    if (!list || index >= list->GetCount())
        return CComPtr<IAnnotation4Base>();
    return list->GetSubAnnotationByIndex(index);
}

bool IsLabelOnlyFormat(const CAtlString& format)
{
    return format == L"yesorno" || format == L"trueorfalse";
}

CAtlStringA BuildQuestionXml(const CQuestionXml& old, const CAtlString& text, const CAnnotationArray& choices)
{
    CAtlStringA xml;
    xml.Format("<question points='%s' plaintext='%s' format='%s' choices='%d' labelstyle='%s' correct='%s' "
               "tags='%s' explanation='%s' >",
               Escaped(old.points).GetString(), Escaped(text).GetString(), Escaped(old.format).GetString(),
               static_cast<int>(choices.GetCount()), Escaped(old.labelStyle).GetString(),
               Escaped(old.correct).GetString(), Escaped(old.tags).GetString(), Escaped(old.explanation).GetString());
    for (size_t i = 0; i < choices.GetCount(); ++i) {
        if (IsLabelOnlyFormat(old.format))
            xml.AppendFormat("<choice label='%d' />", static_cast<int>(i + 1));
        else
            xml.AppendFormat("<choice label='%d' plaintext='%s' />", static_cast<int>(i + 1),
                             Escaped(TextOf(choices[i])).GetString());
    }
    xml += "</question>";
    return xml;
}

// The question and the choices (by label) among the page's objects that
// were not there before.
void FindNewParts(CNotePageModel& model, const std::set<IAnnotation4Base*>& before, CComPtr<IAnnotation4Base>& question,
                  CAnnotationArray& choices, CAnnotationArray& all)
{
    CAnnotationArray objects;
    model.GetAnnotationArray(objects);
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        IAnnotation4Base* object = objects[i];
        if (!object || before.count(object) != 0)
            continue;
        all.Add(objects[i]);
        const ANNOTATION_TYPE type = object->GetAnnotationType();
        if (type == ANNOTATION_QUESTION && !question) {
            question = objects[i];
        } else if (CAnnotationManipulator::IsChoiceOrSelectionAnnotation(type)) {
            const int label = CQuestionUtilities::GetRawChoiceLabel(object);
            size_t at = choices.GetCount();
            for (size_t k = 0; k < choices.GetCount() && at == choices.GetCount(); ++k) {
                if (CQuestionUtilities::GetRawChoiceLabel(choices[k]) > label)
                    at = k;
            }
            choices.InsertAt(at, objects[i]);
        }
    }
}

// Deletes exactly these objects through the all-users selection.
HRESULT DeleteObjects(INotePageSelection& selection, const CAnnotationArray& objects)
{
    selection.UnselectAll();
    for (size_t i = 0; i < objects.GetCount(); ++i)
        selection.AddSelection(objects[i], kAllUsers);
    return selection.DoDelete();
}

// An object of the page, its place in the page's foreground and the index
// code that puts it back there, on its side of the tool boundary, once those
// below it are back.
struct CPlacedObject {
    CComPtr<IAnnotation4Base> object;
    int index;
    unsigned int place;
};

// The objects in foreground order, each with its place.
std::vector<CPlacedObject> PlacesOf(CNotePageModel& model, const CAnnotationArray& objects)
{
    std::vector<CPlacedObject> placed;
    for (size_t i = 0; i < objects.GetCount(); ++i)
        placed.push_back(CPlacedObject{objects[i], model.GetForegroundAnnotationIndex(objects[i].p), 0});
    std::sort(placed.begin(), placed.end(),
              [](const CPlacedObject& a, const CPlacedObject& b) { return a.index < b.index; });
    // Counted as if the topmost left first: they come back lowest first.
    CAtlArray<ANNOTATION_ID> topFirst;
    for (size_t i = placed.size(); i-- > 0;)
        topFirst.Add(PageObjects::IdOf(placed[i].object));
    const std::vector<unsigned int> places = model.PlacesToComeBackTo(topFirst);
    for (size_t i = 0; i < placed.size(); ++i)
        placed[i].place = places[placed.size() - 1 - i];
    return placed;
}

// Puts back, each at its old place, those of the objects that have left the
// page: through the controller, so that the page is a question page again
// and its response metadata is written anew from the question.
void PutBack(INotePageController& controller, CNotePageModel& model, const std::vector<CPlacedObject>& placed)
{
    // Places are counted without the parts refused so far, so that the
    // rest keep their order among the page's other objects.
    int refused = 0;
    for (const CPlacedObject& part : placed) {
        const ANNOTATION_ID id = PageObjects::IdOf(part.object);
        // The parts left the page just now: it has room for them again. One
        // refused all the same (told) keeps none of the others off.
        const unsigned int place =
            part.place < CNotePageModel::kAtBottom ? part.place - static_cast<unsigned>(refused) : part.place;
        if (part.index >= 0 && !model.IsInForegroundList(id) &&
            FAILED(controller.AddToForeground(id, place, nullptr, POINTER_ID(-1))))
            ++refused;
    }
}

} // namespace

HRESULT CFoliosetDocument::RecreateQuestion(const PAGE_ID& page)
{
    boost::shared_ptr<IFoliosetRdf> rdf = GetRdf();
    boost::shared_ptr<IPageListModel> pages = GetPageListModel();
    boost::shared_ptr<CNotePageModel> model =
        boost::dynamic_pointer_cast<CNotePageModel>(pages ? pages->GetPageModel(page) : nullptr);
    if (!rdf || !model || rdf->getQuestionFormat(model->GetPageUrn()).IsEmpty())
        return E_FAIL;
    CComPtr<IAnnotation4Base> question;
    CAnnotationArray choices;
    if (!model->GetQuestionParts(question, choices))
        return E_FAIL;
    boost::shared_ptr<IPageListController> controllers = GetPageListController();
    boost::shared_ptr<INotePageController> controller =
        controllers ? controllers->GetPageController(page) : boost::shared_ptr<INotePageController>();
    boost::shared_ptr<INotePageSelection> selection =
        controller ? controller->GetAllUsersPageSelection() : boost::shared_ptr<INotePageSelection>();
    if (!selection)
        return E_FAIL;

    // All that the new question takes from the old one is read, and found
    // present, before the page changes.
    const CQuestionXml old = ReadQuestionXml(question);
    const bool labelsOnly = IsLabelOnlyFormat(old.format);
    CComPtr<IAnnotation4Base> label = ChildAt(question, 0);
    CComPtr<IAnnotation4Base> body = ChildAt(question, 1);
    if (!label || !body)
        return E_FAIL;
    std::vector<RectF> places(choices.GetCount());
    CAnnotationArray contents;
    for (size_t i = 0; i < choices.GetCount(); ++i) {
        choices[i]->get_RawPosition(&places[i]);
        CComPtr<IAnnotation4Base> content = ChildAt(choices[i], 1);
        if (!labelsOnly && !content)
            return E_FAIL;
        contents.Add(content);
    }

    // The old question goes first: the page holds one question at a time,
    // and taking a question off the page makes it an ordinary page without
    // question metadata, which the new question then writes again.
    CAnnotationArray oldParts;
    oldParts.Add(question);
    for (size_t i = 0; i < choices.GetCount(); ++i)
        oldParts.Add(choices[i]);
    const std::vector<CPlacedObject> oldPlaces = PlacesOf(*model, oldParts);
    if (FAILED(DeleteObjects(*selection, oldParts))) {
        PutBack(*controller, *model, oldPlaces);
        return E_FAIL;
    }
    std::set<IAnnotation4Base*> before;
    CAnnotationArray remaining;
    model->GetAnnotationArray(remaining);
    for (size_t i = 0; i < remaining.GetCount(); ++i)
        before.insert(remaining[i]);
    const CFontInfo font(L"Arial", 1, 28, false, false, false, 0);
    const HRESULT created = controller->CreateQuestion(BuildQuestionXml(old, TextOf(question), choices), font,
                                                       Tallix::SuiteFeatures::Supports(4, false, false));
    CComPtr<IAnnotation4Base> made;
    CAnnotationArray madeChoices, madeAll;
    FindNewParts(*model, before, made, madeChoices, madeAll);
    CComPtr<IAnnotation4List> madeChildren = ChildrenOf(made);
    if (FAILED(created) || !madeChildren || madeChoices.GetCount() != choices.GetCount()) {
        // What came out wrong goes, and the old question comes back.
        if (madeAll.GetCount() != 0)
            DeleteObjects(*selection, madeAll);
        PutBack(*controller, *model, oldPlaces);
        return E_FAIL;
    }

    madeChildren->InsertAnnotation(label, 0);
    madeChildren->InsertAnnotation(body, 1);
    for (size_t i = 0; i < madeChoices.GetCount(); ++i) {
        RectF place;
        madeChoices[i]->get_RawPosition(&place);
        place.X = places[i].X;
        place.Y = places[i].Y;
        madeChoices[i]->put_RawPosition(place);
        CComPtr<IAnnotation4List> children = ChildrenOf(madeChoices[i]);
        if (!labelsOnly && children)
            children->InsertAnnotation(contents[i], 1);
    }
    return S_OK;
}
