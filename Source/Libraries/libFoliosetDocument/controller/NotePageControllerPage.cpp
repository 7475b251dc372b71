// The page's own attributes (name, height, background, screen shade,
// script, protected patterns), replacing a picture's image, filling the
// page from its stored forms, and the dormant 3D label hooks.
#include "NotePageController.h"

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "FoliosetDocument.h"
#include "FoliosetNotifier.h"
#include "IAnnotation3D.h"
#include "IToolManager.h"
#include "NotePageModel.h"
#include "PageObjectProperties.h"
#include "ScopedCNumericLocale.h"
#include "brushconfig.h"
#include "createorvelxmlwriter.h"
#include "orvelfileutils.h"
#include "xmlannotation.h"

using namespace PageObjects;

namespace {

const tagRECT kWholePage = {0, 0, 800, 6000};
const PROPERTYID kRotationText = 166;
const PROPERTYID kRotationNumbers = 167;
const PAGE_RECORDING_ACTION kPageScriptChanged = PAGE_RECORDING_ACTION(2);

CAtlStringA TwoDecimals(float value)
{
    CAtlStringA text;
    text.Format("%.2f", value);
    return text;
}

// The picture element of an image file at a position. Written with the XML
// writer so that a path holding quotes or markup stays one attribute value.
CAtlStringA ImageElement(float left, float top, float right, float bottom, const COrvelFilePath& path)
{
    CScopedCNumericLocale numbers;
    IORVELXMLWriter* raw = nullptr;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&raw);
    CComPtr<IORVELXMLWriter> writer;
    writer.Attach(raw);
    if (writer == nullptr)
        return CAtlStringA();
    writer->startElement("image");
    writer->WriteTextAttribute("x", TwoDecimals(left));
    writer->WriteTextAttribute("y", TwoDecimals(top));
    writer->WriteTextAttribute("width", TwoDecimals(right - left));
    writer->WriteTextAttribute("height", TwoDecimals(bottom - top));
    writer->WriteTextAttribute("xlink:href", path.GetFilePathStringA_UTF8());
    writer->endElement("image");
    return writer->get_output();
}

POINTER_ID LastReceivedPointer()
{
    return pGlobalToolManager ? pGlobalToolManager->GetLastReceivedPointerID() : POINTER_ID(-1);
}

}  // namespace

HRESULT CNotePageController::SetPageName(const CAtlString& name)
{
    if (!m_pModel)
        return E_FAIL;
    const CAtlString old = m_pModel->GetPageName();
    // A page kept as stored refuses it, and says so once.
    if (!m_pModel->SetPageName(name))
        return CNotePageModel::kKeptAsStored;
    m_bDirty = true;
    m_pDocument->GetNotifier()->PageRenamed(GetUniquePageID(), old, name);
    FireRefresh(kWholePage);
    return S_OK;
}

HRESULT CNotePageController::SetPageHeight(int height)
{
    // A page kept as stored refuses it, and says so once.
    if (!m_pModel)
        return E_FAIL;
    if (!m_pModel->MayChangePage())
        return CNotePageModel::kKeptAsStored;
    m_bDirty = true;
    const int before = m_pModel->GetPageHeight();
    if (height == before)
        return S_OK;
    if (!m_pModel->SetPageHeight(height))
        return CNotePageModel::kKeptAsStored;
    FireRefresh(kWholePage);
    FireRefresh(tagRECT{0, 0, 800, height});
    // The extend-page strip and zoom to fit open no command: announced so
    // the recovery copy takes the new height. A height the model kept (past
    // the limit, or less than the objects need, as a zoom to fit asks of a
    // full page) is no change: announced, a page just opened would be drawn
    // again for its thumbnail and written again to the recovery copy.
    if (m_pModel->GetPageHeight() != before)
        m_pDocument->GetNotifier()->InvalidateThumbnail(GetUniquePageID());
    return S_OK;
}

void CNotePageController::AddPageHeightByObjectHeightChange(CComPtr<IAnnotation4Base>& object)
{
    if (!m_pModel || object == nullptr)
        return;
    RectF raw;
    object->get_RawPosition(&raw);
    const float bottom = raw.Y + raw.Height;
    // An object within 10 of the bottom edge (590 on a page of 600) grows it.
    // A page kept as stored holds no object to grow it.
    if (bottom + 10 >= m_pModel->GetPageHeight())
        (void)SetPageHeight(static_cast<int>(bottom + 30));
}

HRESULT CNotePageController::SetBackgroundColor(ULONG colour)
{
    if (!m_pModel)
        return E_FAIL;
    const COLORREF old = m_pModel->GetBackgroundColor();
    // A page kept as stored refuses it, and says so once.
    if (!m_pModel->SetBackgroundColor(colour))
        return CNotePageModel::kKeptAsStored;
    m_bDirty = true;
    m_pDocument->GetNotifier()->PageBackgroundChanged(GetUniquePageID(), old, colour);
    FireRefresh(kWholePage);
    return S_OK;
}

HRESULT CNotePageController::SetBackgroundBrush(const SDBrushConfigure& brush)
{
    // A page kept as stored refuses it, and says so once.
    if (!m_pModel)
        return E_FAIL;
    if (!m_pModel->MayChangePage())
        return CNotePageModel::kKeptAsStored;
    m_bDirty = true;
    const SDBrushConfigure old(m_pModel->GetBackgroundBrush());
    SDBrushConfigure fresh(brush);
    const bool designing = m_pDocument->GetThemeDesignMode();
    bool sameSettings = false;
    if (!old.IsSameSettingWithID(fresh, sameSettings)) {
        if (fresh.m_nID == -1 && !designing)
            fresh.ResetID();
    } else if (!sameSettings) {
        fresh.ResetID();
    } else {
        const eSDBrushType kind = old.GetActiveBrushType();
        const bool unchanged = (!designing && old.m_nID >= 0) || (designing && old.m_nID == -1) ||
                               kind == SDBrushConfigure::BrushTypeTransparent || kind == SDBrushTypeSolidColor;
        if (unchanged)
            return S_OK;
        fresh.ResetID();
    }
    if (!m_pModel->SetBackgroundBrush(fresh))
        return CNotePageModel::kKeptAsStored;
    m_pDocument->GetNotifier()->BackgroundBrushChanged(GetUniquePageID(), old, fresh, POINTER_ID(-1));
    FireRefresh(kWholePage);
    return S_OK;
}

HRESULT CNotePageController::SetScreenCurtain(CRect rect, ULONG type, bool endOfDrag)
{
    if (!m_pModel)
        return E_FAIL;
    if (!m_pModel->MayChangePage())
        return CNotePageModel::kKeptAsStored;
    if (endOfDrag)
        m_pModel->ShadeLayerMouseUp(rect);
    CRect oldRect;
    const ULONG oldType = m_pModel->GetOldShade(oldRect);
    if (!m_pModel->SetScreenCurtain(rect, type))
        return CNotePageModel::kKeptAsStored;
    m_bDirty = true;
    m_pDocument->GetNotifier()->ScreenCurtainChanged(GetUniquePageID(), oldRect, oldType, rect, type);
    RedrawThumbnail();
    FireRefresh(kWholePage);
    m_pDocument->GetNotifier()->PageRectInvalidated(GetUniquePageID(), nullptr);
    return S_OK;
}

HRESULT CNotePageController::SetPageScript(CAtlString script)
{
    if (!m_pModel)
        return E_FAIL;
    const CAtlString old = m_pModel->GetPageScript();
    // A page kept as stored refuses it, and says so once.
    if (!m_pModel->SetPageScript(script))
        return CNotePageModel::kKeptAsStored;
    m_bDirty = true;
    m_pDocument->GetNotifier()->PageRecordingChanged(GetUniquePageID(), old, script);
    m_pDocument->GetNotifier()->PageRecordingAction(kPageScriptChanged);
    return S_OK;
}

HRESULT CNotePageController::SetProtectedRepeatingPattern(CComPtr<IAnnotation4Base> pattern)
{
    if (!m_pModel)
        return E_FAIL;
    CComPtr<IAnnotation4Base> old = m_pModel->GetProtectedRepeatingPattern();
    // Refused (and told) when the page has no room for it.
    const HRESULT set = m_pModel->SetProtectedRepeatingPattern(pattern);
    if (FAILED(set))
        return set;
    m_bDirty = true;
    m_pDocument->GetNotifier()->BackgroundAdded(GetUniquePageID(), old, pattern);
    FireRefresh(kWholePage);
    return S_OK;
}

HRESULT CNotePageController::SetProtectedNonRepeatingPattern(CComPtr<IAnnotation4Base> pattern)
{
    if (!m_pModel)
        return E_FAIL;
    const HRESULT set = m_pModel->SetProtectedNonRepeatingPattern(pattern);
    if (FAILED(set))
        return set;
    m_bDirty = true;
    FireRefresh(kWholePage);
    return S_OK;
}

ANNOTATION_ID CNotePageController::ReplaceImageFile(ANNOTATION_ID id, const COrvelFilePath& path)
{
    m_bDirty = true;
    CComPtr<IAnnotation4Base> old = m_pModel ? m_pModel->FindInMasterList(id) : CComPtr<IAnnotation4Base>();
    if (old == nullptr)
        return -1;
    float left = 0, top = 0, right = 0, bottom = 0;
    old->get_RawPosition(&left, &top, &right, &bottom);
    const CAtlStringA element = ImageElement(left, top, right, bottom, path);
    // The program chose the file, so the picture may copy it in by its path.
    IAnnotation4Base* raw = nullptr;
    const HRESULT made =
        CXMLAnnotationHelper::CreateAnnotationFromXMLText(element, m_pDocument->GetTempFileManager(), &raw, true);
    CComPtr<IAnnotation4Base> picture;
    picture.Attach(raw);
    if (FAILED(made) || picture == nullptr)
        return -1;
    const ANNOTATION_ID newId = m_pModel->AddToMasterList(picture, true);
    PreserveAnnotationPropertiesAfterReplacement(old, picture);
    CLongProp transparency(PROPID_TRANSPARENCY);
    old->GetProperty(&transparency);
    picture->PutProperty(transparency);
    if (FAILED(ReplaceAnnotation(id, newId, -1, true, LastReceivedPointer())))
        return -1;
    return newId;
}

HRESULT CNotePageController::ReadPageFromXML(TiXmlElement* element)
{
    if (!m_pModel)
        return E_FAIL;
    const HRESULT result = m_pModel->ReadPageFromXML(element);
    if (FAILED(result))
        return result;
    FireRefresh(kWholePage);
    return S_OK;
}

HRESULT CNotePageController::ReadPageFrom_QVK_or_FSK_File(TiXmlElement* element)
{
    if (!m_pModel)
        return E_FAIL;
    const HRESULT result = m_pModel->ReadPageFrom_QVK_or_FSK_File(element);
    if (FAILED(result))
        return result;
    FireRefresh(kWholePage);
    return S_OK;
}

HRESULT CNotePageController::LoadPageFromTemplateInfo(boost::shared_ptr<CTemplateInfo> form)
{
    m_bDirty = true;
    if (!m_pModel)
        return E_FAIL;
    const HRESULT result = m_pModel->ReadPageFromTemplateInfo(form);
    if (FAILED(result))
        return result;
    FireRefresh(kWholePage);
    FireRefresh(kWholePage);
    return S_OK;
}

HRESULT CNotePageController::PutPageFormOnPage(boost::shared_ptr<CTemplateInfo> form)
{
    if (!m_pModel || form == nullptr)
        return E_FAIL;
    // The model takes the room for what the form brings, or refuses it.
    return LoadPageFromTemplateInfo(form);
}

void CNotePageController::Put3DRotation(ANNOTATION_ID id, const CAtlStringA& rotation)
{
    m_bDirty = true;
    CComPtr<IAnnotation4Base> object = m_pModel ? m_pModel->FindInMasterList(id) : CComPtr<IAnnotation4Base>();
    if (object == nullptr || object->GetAnnotationType() != ANNOTATION_3D)
        return;
    CStringAProp old(kRotationText);
    if (SUCCEEDED(object->GetProperty(&old)))
        object->PutProperty(CStringAProp(kRotationNumbers, rotation));
    m_pDocument->GetNotifier()->Annotation3DRotate(GetUniquePageID(), id, old.m_value, rotation, POINTER_ID(-1));
    FireRefresh(kWholePage);
}

void CNotePageController::Replace3DObjectLabel(ANNOTATION_ID id, ANNOTATION_ID labelId, int index, bool)
{
    CComPtr<IAnnotation4Base> object = m_pModel ? m_pModel->FindInMasterList(id) : CComPtr<IAnnotation4Base>();
    CComPtr<IAnnotation3D> model = Query<IAnnotation3D>(object, UUID_IAnnotation3D);
    if (model == nullptr)
        return;
    RectF before;
    object->get_RawPosition(&before);
    if (labelId == -1) {
        model->DeleteLabel(index);
        RedrawAnnotation(id);
        return;
    }
    CComPtr<IAnnotation4Base> label = m_pModel->FindInMasterList(labelId);
    if (label == nullptr)
        return;
    const ANNOTATION_ID previousId = model->SetLabelContent(label, index);
    if (previousId == labelId)
        return;
    CComPtr<IAnnotation4Base> previous;
    if (previousId != -1) {
        previous = m_pModel->FindInMasterList(previousId);
        if (previous == nullptr)
            return;
    }
    RectF after;
    object->get_RawPosition(&after);
    const bool grew = after.X + after.Width != before.X + before.Width || after.Y + after.Height != before.Y + before.Height;
    const bool texts = label->GetAnnotationType() == ANNOTATION_TEXT ||
                       (previous != nullptr && previous->GetAnnotationType() == ANNOTATION_TEXT);
    if (grew || texts) {
        AddPageHeightByObjectHeightChange(object);
        FireRefresh(object->get_RedrawRect(true, 1.0f));
    }
    RedrawAnnotation(id);
}

long CNotePageController::DropLabelOn3DObject(IAnnotation3D* object, CAnnotationArray& objects, const PointF& point)
{
    return object != nullptr ? object->AddLabels(objects, point) : 0;
}
