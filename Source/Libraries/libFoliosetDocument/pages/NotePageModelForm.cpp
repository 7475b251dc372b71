// The page model and its file form: filling the model from a page form and
// a form from the model, the XML entry points, and re-linking parents and
// connectors after reading.
#include "NotePageModel.h"

#include <tinyxml.h>

#include "AnnotationTypes.h"
#include "AnnotationFactory.h"
#include "IAnnotation4Graph2D.h"
#include "IAnnotation4Parent.h"
#include "IFlashPanel.h"
#include "IFoliosetDocument.h"
#include "IFoliosetRdf.h"
#include "IPageListModel.h"
#include "PageObjectProperties.h"
#include "QuestionUtilities.h"
#include "ResourceManagerFactory.h"
#include "TemplateInfo.h"
#include "XMLHelper.h"
#include "layoutmanager.h"
#include "xmlgetfromnode.h"
#include "annotationhelper.h"
#include "genguid.h"
#include "stringbuffer.h"
#include "tags.h"

using namespace PageObjects;

namespace {

const wchar_t kPageGuidPrefix[] = L"page.";
const char kTitleBlockPanel[] = "votetitleblock";
const char kResultsState[] = "results";
const char kQuizNameVariable[] = "QuizName";

// Answer boxes sit this far from the left page edge and are this tall.
const float kAnswerLeftMargin = 30.0f;
const float kAnswerBoxHeight = 37.0f;
// Right-to-left question parts end this far from the left, less the margin.
const float kQuestionPageWidth = 800.0f;
// Property code of the right-to-left flag of a short-answer box.
const PROPERTYID kRightToLeftProperty = 122;

// The "format" of a question object's XML (property 76); empty when the XML
// is missing or does not parse.
CAtlStringA QuestionFormat(IAnnotation4Base* object)
{
    CStringAProp questionXML(PROPID_QUESTIONXML);
    CAtlStringA format;
    if (FAILED(object->GetProperty(&questionXML)))
        return format;
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, questionXML.m_value)))
        return format;
    const TiXmlElement* root = document->RootElement();
    if (root != nullptr)
        CXMLElementReader::GetTextAttributeFromNode(root, "format", format);
    return format;
}

// The answer box a question of this format needs: numeric formats take a
// numeric box, short answers a text box; other formats none.
ANNOTATION_TYPE AnswerBoxFor(const CAtlStringA& format)
{
    if (format == "numeric" || format == "decimal" || format == "fraction" || format == "fractional")
        return ANNOTATION_SHORTANSWER_NUMERIC;
    if (format == "short-answer")
        return ANNOTATION_SHORTANSWER;
    return ANNOTATION_NONE;
}

bool FormHolds(const CTemplateInfo& form, ANNOTATION_TYPE type)
{
    for (size_t i = 0; i < form.m_Annotations.GetCount(); ++i) {
        if (form.m_Annotations[i] != nullptr && form.m_Annotations[i]->GetAnnotationType() == type)
            return true;
    }
    return false;
}

bool IsMeasuringTool(ANNOTATION_TYPE type)
{
    return type == ANNOTATION_PROTRACTOR || type == ANNOTATION_RULER || type == ANNOTATION_COMPASS;
}

// Fills a cover page's title record the way every reader of a page does.
void SetTitleRecord(CTallixPageAttr& attributes, const CAtlString& title)
{
    if (attributes.m_pTitlePage == nullptr)
        attributes.m_pTitlePage.reset(new CTallixPageAttr::STitlePage());
    CTallixPageAttr::STitlePage& record = *attributes.m_pTitlePage;
    record.m_nHead = 1;
    record.m_nFirst = 0;
    record.m_nSecond = 0;
    record.m_strTitle = title;
    record.m_strSubject.Empty();
    record.m_strTopic.Empty();
    record.m_strType.Empty();
}

// The first object of the list whose loaded GUID (property 118) is not
// empty and equals the id exactly.
CComPtr<IAnnotation4Base> GetAnnotationFromListbyGuid(CAtlString id, const CAnnotationArray& list)
{
    for (size_t i = 0; i < list.GetCount(); ++i) {
        const CAtlString loaded = StringOf(list[i], PROPID_LOADEDGUID);
        if (!loaded.IsEmpty() && loaded.Compare(id) == 0)
            return list[i];
    }
    return CComPtr<IAnnotation4Base>();
}

}  // namespace

HRESULT CNotePageModel::ReadPageFromTemplateInfo(const boost::shared_ptr<CTemplateInfo>& form)
{
    if (!MayChangePage())
        return kKeptAsStored;
    // A page read into an empty page is counted as its file's text was; a
    // form brought onto a page that holds objects joins them, its protected
    // layers in the place of the page's.
    const bool empty = m_MasterList.GetStartPosition() == nullptr;
    if (!empty) {
        size_t longest = 0;
        const size_t adding = CPagePointBudget::StrokePointsOf(*form, longest);
        const size_t leaving = CPagePointBudget::StrokePointsOf(m_pProtectedNonRepeatingPattern) +
                               CPagePointBudget::StrokePointsOf(m_pProtectedRepeatingPattern);
        const HRESULT room = TakeRoom(adding, leaving, longest);
        if (FAILED(room))
            return room;
    }
    m_rcScreenCurtain = form->m_rcScreenCurtain;
    m_rcLastShade = form->m_rcScreenCurtain;
    m_nShadeType = form->m_nShadeType;
    // A stored height above the editing limit is kept as the file gave it.
    m_nPageHeight = form->m_nPageHeight >= kMinPageHeight ? form->m_nPageHeight : kMinPageHeight;
    // The objects read may reach below the height the file gave: the next
    // object put on the page grows it to them.
    StartReadBottoms();
    m_strPageName = form->m_strTitle;
    m_strInitialName = form->m_strTitle;
    m_PageSnap.CopyFrom(form->m_PageSnap);
    m_pProtectedNonRepeatingPattern = form->m_pProtectedNonRepeatingPattern;
    m_pProtectedRepeatingPattern = form->m_pProtectedRepeatingPattern;
    m_bMixedRealityMode = form->m_bMixedRealityMode;
    if (form->m_pMixedRealityHotspots != nullptr)
        m_pMixedRealityHotspots.reset(new CMixedRealityHotspot(*form->m_pMixedRealityHotspots));
    else
        m_pMixedRealityHotspots.reset();
    m_BackgroundBrush = form->m_BackgroundBrush;
    if (!form->m_strPageGuid.IsEmpty()) {
        m_strPageGuid = form->m_strPageGuid;
    } else {
        m_strPageGuid = GenUUID::NewId(kPageGuidPrefix);
        form->m_strPageGuid = m_strPageGuid;
    }
    m_strPageScript = form->m_strPageScript;
    m_TallixPageAttr.m_nKind = CTallixPageAttr::OrdinaryPage;

    bool holdsPanel = false;
    m_QuestionRead = CQuestionRead();
    const size_t count = form->m_Annotations.GetCount();
    // Asked once: the page and the graph stay the same while its objects
    // are read.
    const bool coverPage = count > 0 && IsQuizCoverPage();
    for (size_t i = 0; i < count; ++i) {
        CComPtr<IAnnotation4Base> object = form->m_Annotations[i];
        if (object == nullptr)
            continue;
        const ANNOTATION_TYPE type = object->GetAnnotationType();
        if (type == ANNOTATION_FLASHPANEL)
            ReadResponsePanel(object, holdsPanel);
        else
            ReadResponseObject(object, coverPage);
        const ANNOTATION_ID id = AddToMasterList(object, true);
        PlaceReadObject(id, type);
        NoteReadBottom(object);
    }

    m_nLowerLayerCount = static_cast<int>(count) - (holdsPanel ? 1 : 0);
    if (m_nLowerLayerCount < 0)
        m_nLowerLayerCount = 0;
    // Measuring tools read last stay above the ordinary stack.
    for (int index = m_nLowerLayerCount - 1; index >= 0; --index) {
        IAnnotation4Base* object = form->m_Annotations[static_cast<size_t>(index)];
        if (object == nullptr || !IsMeasuringTool(object->GetAnnotationType()))
            break;
        m_nLowerLayerCount = index;
    }

    CompleteQuestion(*form);
    DeferThumbnail();
    ReparentAnnotations();
    ConnectAnnotations();
    if (empty)
        m_PointBudget.StartAt(form->StrokePointsRead());
    m_Changes.Note(CPageChanges::Kind::All);
    return S_OK;
}

void CNotePageModel::ReadResponsePanel(IAnnotation4Base* object, bool& holdsPanel)
{
    holdsPanel = true;
    CComPtr<IFlashPanel> panel = Query<IFlashPanel>(object, UUID_IFlashPanel);
    if (panel == nullptr)
        return;
    if (panel->GetPanelType().CompareNoCase(CAtlString(kTitleBlockPanel)) == 0) {
        m_TallixPageAttr.m_nKind = CTallixPageAttr::QuizCoverPage;
        CAtlString title = panel->GetPanelVariable(CAtlString(kQuizNameVariable));
        if (title.IsEmpty())
            title = CResourceManagerFactory::GetResourceManager()->GetTranslatedString("Untitled", nullptr);
        SetTitleRecord(m_TallixPageAttr, title);
    }
    if (panel->GetPanelState().CompareNoCase(CAtlString(kResultsState)) == 0)
        m_TallixPageAttr.m_bHasResults = true;
}

bool CNotePageModel::IsQuizCoverPage() const
{
    boost::shared_ptr<IFoliosetRdf> rdf = m_pDoc != nullptr ? m_pDoc->GetRdf() : boost::shared_ptr<IFoliosetRdf>();
    return rdf != nullptr && rdf->isTitlePage(m_strPageGuid, false);
}

void CNotePageModel::ReadResponseObject(IAnnotation4Base* object, bool coverPage)
{
    if (coverPage) {
        m_TallixPageAttr.m_nKind = CTallixPageAttr::QuizCoverPage;
        const Tallix::StringBuffer guid(m_strPageGuid);
        const PAGE_ID page = m_pDoc->getPageID(guid);
        boost::shared_ptr<IPageListModel> pages = m_pDoc->GetPageListModel();
        boost::shared_ptr<INotePageModel> model =
            pages != nullptr && !page.IsEmpty() ? pages->GetPageModel(page) : boost::shared_ptr<INotePageModel>();
        if (model != nullptr)
            SetTitleRecord(m_TallixPageAttr, model->GetCoverPageTitle());
        return;
    }
    if (CAnnotationManipulator::IsQuestionTextAnnotation(object)) {
        m_TallixPageAttr.m_nKind = CTallixPageAttr::QuestionPage;
        // A later question text replaces what an earlier one gave.
        float left = 0, top = 0, right = 0, bottom = 0;
        object->get_RawPosition(&left, &top, &right, &bottom);
        m_QuestionRead.format = QuestionFormat(object);
        m_QuestionRead.answerTop = bottom + kAnswerBoxHeight;
        m_QuestionRead.seen = true;
    } else if (CAnnotationManipulator::IsChoiceOrSelectionAnnotation(object)) {
        const CAtlString responseId(Tallix::NewId(Tallix::U16(u"")));
        object->PutProperty(CStringAProp(PROPID_RESPONSEID, CAtlStringA(responseId.GetString())));
    }
}

// A numeric or short-answer question read without its answer box gets a
// new one below the question text.
void CNotePageModel::CompleteQuestion(const CTemplateInfo& form)
{
    if (m_TallixPageAttr.m_nKind != CTallixPageAttr::QuestionPage || !m_QuestionRead.seen)
        return;
    const ANNOTATION_TYPE boxType = AnswerBoxFor(m_QuestionRead.format);
    if (boxType == ANNOTATION_NONE || FormHolds(form, boxType))
        return;
    CComPtr<IAnnotation4Base> box =
        CreateAnnotationObject(boxType, m_pDoc != nullptr ? m_pDoc->GetTempFileManager() : nullptr);
    if (box == nullptr)
        return;
    float left = 0, top = 0, right = 0, bottom = 0;
    box->get_RawPosition(&left, &top, &right, &bottom);
    box->put_RawPosition(kAnswerLeftMargin, m_QuestionRead.answerTop, right,
                         m_QuestionRead.answerTop + kAnswerBoxHeight, false);
    if (CBasicLayoutManager::m_pGUILang == nullptr)
        CBasicLayoutManager::InitLayoutManager();
    if (CBasicLayoutManager::m_pGUILang != nullptr && CBasicLayoutManager::m_pGUILang->IsUIRightToLeft()) {
        CQuestionUtilities::AlignWholeQuestionAnnotation(box, false, kAnswerLeftMargin, kQuestionPageWidth);
        box->PutProperty(CBoolProp(kRightToLeftProperty, false));
    }
    // Never for room (a box holds no strokes); a refused box is left out.
    if (FAILED(AddToForeground(AddToMasterList(box, true), kAtToolBoundary)))
        return;
}

// 3D models stay together: each goes directly above the topmost one already
// on the page; everything else goes on top.
void CNotePageModel::PlaceReadObject(ANNOTATION_ID id, ANNOTATION_TYPE type)
{
    if (type == ANNOTATION_3D) {
        for (size_t i = m_ForegroundList.GetCount(); i-- > 0;) {
            CComPtr<IAnnotation4Base> placed = FindInMasterList(m_ForegroundList[i]);
            if (placed != nullptr && placed->GetAnnotationType() == ANNOTATION_3D) {
                m_ForegroundList.InsertAt(i + 1, id);
                return;
            }
        }
    }
    m_ForegroundList.Add(id);
}

void CNotePageModel::FillTemplateInfo(const boost::shared_ptr<CTemplateInfo>& form)
{
    form->m_rcScreenCurtain = m_rcScreenCurtain;
    form->m_nShadeType = m_nShadeType;
    form->m_nPageHeight = m_nPageHeight;
    form->m_strTitle = m_strPageName;
    form->m_PageSnap.CopyFrom(m_PageSnap);
    form->m_pProtectedNonRepeatingPattern = m_pProtectedNonRepeatingPattern;
    form->m_pProtectedRepeatingPattern = m_pProtectedRepeatingPattern;
    form->m_BackgroundBrush = m_BackgroundBrush;
    form->m_bMixedRealityMode = m_bMixedRealityMode;
    if (m_pMixedRealityHotspots != nullptr)
        form->m_pMixedRealityHotspots.reset(new CMixedRealityHotspot(*m_pMixedRealityHotspots));
    else
        form->m_pMixedRealityHotspots.reset();
    form->m_strPageGuid = m_strPageGuid;
    form->m_strPageScript = m_strPageScript;
    GetAnnotationArray(form->m_Annotations);
}

HRESULT CNotePageModel::GetTemplateInfoFromPage(boost::shared_ptr<CTemplateInfo>* form)
{
    form->reset(new CTemplateInfo(m_pDoc != nullptr ? m_pDoc->GetTempFileManager() : nullptr));
    FillTemplateInfo(*form);
    return S_OK;
}

HRESULT CNotePageModel::WritePageToXML(IORVELXMLWriter* writer, XSAVE mode, long pageNumber)
{
    boost::shared_ptr<CTemplateInfo> form;
    GetTemplateInfoFromPage(&form);
    const HRESULT result = form->WritePageToXML(writer, mode, pageNumber);
    return result > 0 ? S_OK : result;
}

HRESULT CNotePageModel::ReadPageFromXML(TiXmlElement* element)
{
    boost::shared_ptr<CTemplateInfo> form(
        new CTemplateInfo(m_pDoc != nullptr ? m_pDoc->GetTempFileManager() : nullptr));
    const HRESULT result = form->ReadPageFromXML(element, false, false);
    if (FAILED(result))
        return result;
    return ReadPageFromTemplateInfo(form);
}

HRESULT CNotePageModel::ReadPageFrom_QVK_or_FSK_File(TiXmlElement* element)
{
    return ReadPageFromXML(element);
}

void CNotePageModel::ReparentAnnotations()
{
    for (unsigned position = 0; position < GetForegroundAnnotationCount(); ++position) {
        CComPtr<IAnnotation4Base> object = GetForegroundAnnotationByIndex(position);
        if (object == nullptr || !CAnnotationManipulator::IsParentAnnotation(object))
            continue;
        CAnnotationArray all;
        GetAnnotationArray(all);
        CComPtr<IAnnotation4Graph2D> graph = Query<IAnnotation4Graph2D>(object, UUID_IAnnotation4Graph2D);
        if (graph != nullptr) {
            const LabelType_t kinds[] = {LABEL_TITLE, LABEL_XAXIS, LABEL_YAXIS};
            for (LabelType_t kind : kinds) {
                const CAtlString guid = graph->GetLabelGuid(kind);
                if (!guid.IsEmpty())
                    graph->SetLabel(GetAnnotationFromListbyGuid(guid, all), kind);
            }
        }
        CComPtr<IAnnotation4Parent> parent = Query<IAnnotation4Parent>(object, UUID_IAnnotation4Parent);
        if (parent == nullptr)
            continue;
        CAtlArray<CAtlString> children;
        parent->GetChildGUIDList(children);
        for (size_t i = 0; i < children.GetCount(); ++i) {
            CComPtr<IAnnotation4Base> member = GetAnnotationFromListbyGuid(children[i], all);
            if (member == nullptr)
                member = AnnotationForGUID(children[i]);
            if (member == nullptr)
                continue;
            if (!parent->HasAnnotation(IdOf(member)))
                parent->InsertAnnotation(member, -1);
        }
    }
}

void CNotePageModel::ConnectAnnotations()
{
    unsigned position = 0;
    while (position < GetForegroundAnnotationCount()) {
        CComPtr<IAnnotation4Base> object = GetForegroundAnnotationByIndex(position);
        CAtlString startGuid, endGuid;
        if (object == nullptr || !CAnnotationManipulator::IsConnectionAnnotation(object) ||
            !CAnnotationManipulator::GetConnectionGuids(object, startGuid, endGuid)) {
            ++position;
            continue;
        }
        bool joined = false;
        if (!startGuid.IsEmpty() && !endGuid.IsEmpty()) {
            CAnnotationArray all;
            GetAnnotationArray(all);
            CComPtr<IAnnotation4Base> start = GetAnnotationFromListbyGuid(startGuid, all);
            if (start == nullptr)
                start = AnnotationForGUID(startGuid);
            CComPtr<IAnnotation4Base> end = GetAnnotationFromListbyGuid(endGuid, all);
            if (end == nullptr)
                end = AnnotationForGUID(endGuid);
            if (start != nullptr && end != nullptr) {
                CAnnotationManipulator::Connect(object, start, end);
                CAnnotationManipulator::EnableConnection(object);
                joined = true;
            }
        }
        if (joined) {
            ++position;
            continue;
        }
        // The next object moves into this position and is visited next; a
        // connector whose id does not name its entry cannot leave, so the
        // walk steps over it instead of looping.
        const unsigned before = GetForegroundAnnotationCount();
        RemoveFromForeground(static_cast<IAnnotation4Base*>(object));
        if (GetForegroundAnnotationCount() == before)
            ++position;
    }
}
