/*
 * Presents a table as one page object and leaves the work to m_pTableData, which handles the
 * cells' properties, geometry, drawing and page-file content. The object keeps a bounding
 * rectangle of its own, which the hit test reads, so moving, resizing and loading end by copying
 * the model's rectangle back through RefreshBoundingRect. Redraw requests travel the other way:
 * cell contents report to this object, which passes them to the page.
 */
#include "annotationtable.h"

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "BasicCellProperty.h"
#include "IAnnotation4List.h"
#include "SDGraphicsContext.h"
#include "SDMatrix.h"
#include "createorvelxmlwriter.h"
#include "tablesnapshot.h"
#include "xmlgetfromnode.h"

namespace {

const float kInitialWidth = 560.0f;
const PROPERTYID kPropHTML = 85;
// The hit-test mask bit that asks for the grid lines too.
const unsigned long long kHitSeparators = 0x1000;
// These are bits of a result, not of a mask: 0x1000 in the mask asks for grid lines, while in a
// result it reports a vertical one.
const unsigned long long kHitHorizontalSeparator = 0x800;
const unsigned long long kHitVerticalSeparator = 0x1000;
const unsigned long long kHitCell = 0x2000;
const unsigned long long kHitSelectedCell = 0x4000;

// The look of the table: the line, fill, font, transparency and cell
// properties the model keeps.
bool IsModelProperty(PROPERTYID id, bool reading)
{
    // Id 2 is written to the model but not read from it: when reading, the test gives false and
    // GetProperty turns to the base class.
    if ((id >= 1 && id <= 4) || (id >= 19 && id <= 21) || id == 28 || (id >= 81 && id <= 84) || id == 88)
        return !reading || id != 2;
    // The reverse case: 86 and 87 are answered by the model, but a write of them goes to the base
    // class.
    return reading && (id == 86 || id == 87);
}

// Clears the rotation bit and keeps the others, so a hit on body and rotation handle together
// comes out as a body hit.
HITTEST WithoutRotationHandle(HITTEST hit)
{
    return HITTEST(hit.Bits() & ~HITTEST_ROTATE);
}

} // namespace

CoAnnotationTable::CoAnnotationTable(ITempFileManager* manager, unsigned rows, unsigned columns)
    : CCompoundAnnotation(manager), m_pRedrawAdvise(nullptr), m_pWindowInformation(nullptr)
{
    m_bGroupable = false;
    m_bGestureRotatable = false;
    m_bGestureScalable = false;
    // Two font sizes for each row: 3 rows at a font size of 12 give a height of 72. The model
    // receives the same extent cut to whole numbers.
    const float height = float(rows) * 2.0f * FSDEFAULTFON.m_fSize;
    SetBoundingRect(RectF(0.0f, 0.0f, kInitialWidth, height));
    m_pTableData.reset(new CTableData(manager, int(kInitialWidth), int(height), int(rows), int(columns)));
}

CoAnnotationTable::~CoAnnotationTable()
{
    // Cleared before the model goes, so that a redraw requested while the cells are torn down ends
    // in RequestRedraw and does not reach the page.
    m_pRedrawAdvise = nullptr;
    m_pTableData.reset();
}

void CoAnnotationTable::RegisterWithFactory()
{
    CAnnotationFactory::RegisterTableKind(
        [](ITempFileManager* manager, unsigned rows, unsigned columns) -> IAnnotation4Base* {
            return new CoAnnotationTable(manager, rows, columns);
        });
}

// ---------------------------------------------------------------------------
// Identity

HRESULT CoAnnotationTable::QueryInterface(const _GUID& riid, void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_POINTER;
    // Both ids must give the same pointer. The interface bases lie at different addresses within
    // the object, and COM callers compare IUnknown pointers to tell whether two objects are the
    // same.
    if (riid == IID_IUnknown || riid == UUID_IAnnotation4Base)
        *ppvObject = static_cast<IAnnotation4Base*>(this);
    else if (riid == UUID_IAnnotation4Table)
        *ppvObject = static_cast<IAnnotation4Table*>(this);
    else if (riid == UUID_IAnnotation4ActiveContent)
        *ppvObject = static_cast<IAnnotation4ActiveContent*>(this);
    else {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

// Calls through each of the interfaces arrive here and share the one count in the base class.
ULONG CoAnnotationTable::AddRef()
{
    return CAnnotationBase::AddRef();
}

ULONG CoAnnotationTable::Release()
{
    return CAnnotationBase::Release();
}

ANNOTATION_TYPE CoAnnotationTable::GetAnnotationType()
{
    return ANNOTATION_TABLE;
}

bool CoAnnotationTable::CanBeDroppedIntoTable() const
{
    return false;
}

bool CoAnnotationTable::AllowRotate()
{
    return false;
}

bool CoAnnotationTable::HasMoveHandle()
{
    return m_lockFlags == 0;
}

float CoAnnotationTable::get_Rotation()
{
    return 0.0f;
}

// The angle is discarded, in step with get_Rotation, which reports 0 whatever was asked for.
void CoAnnotationTable::put_Rotation(float, PointF*) {}

void CoAnnotationTable::GoingOutOfScope()
{
    // The model is told while the redraw listener is still set; after that, requests stop at this
    // object. The model itself is not released here.
    if (m_pTableData)
        m_pTableData->GoingOutOfScope();
    m_pRedrawAdvise = nullptr;
}

// ---------------------------------------------------------------------------
// Properties

HRESULT CoAnnotationTable::StoreProperty(const CAnnProp& property)
{
    if (IsModelProperty(property.GetPropertyID(), false))
        return m_pTableData ? m_pTableData->PutProperty(property, true) : E_NOTIMPL;
    return CAnnotationBase::StoreProperty(property);
}

HRESULT CoAnnotationTable::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return S_OK;
    const PROPERTYID id = property->GetPropertyID();
    if (IsModelProperty(id, true))
        return m_pTableData ? m_pTableData->GetProperty(property) : E_NOTIMPL;
    if (id == kPropHTML) {
        // The number alone does not prove the type: id 85 carried by another property class is
        // refused, and its value stays untouched.
        CStringAProp* html = dynamic_cast<CStringAProp*>(property);
        if (html == nullptr || !m_pTableData)
            return E_INVALIDARG;
        html->m_value = m_pTableData->GetHTMLString();
        return S_OK;
    }
    return CCompoundAnnotation::GetProperty(property);
}

// ---------------------------------------------------------------------------
// Geometry and coordinates

void CoAnnotationTable::RefreshBoundingRect()
{
    if (m_pTableData)
        SetBoundingRect(m_pTableData->GetBoundingRect());
}

void CoAnnotationTable::put_RawPosition(float left, float top, float right, float bottom, bool)
{
    if (!m_pTableData)
        return;
    // The bounds are then read back from the model instead of being set from the arguments, so
    // they match the extent the model has really taken.
    m_pTableData->SetBoundingRect(left, top, right, bottom);
    RefreshBoundingRect();
}

void CoAnnotationTable::OffsetBoundingRect(float dx, float dy)
{
    if (!m_pTableData)
        return;
    m_pTableData->OffsetAllParts(dx, dy);
    RefreshBoundingRect();
}

// Overwrites the point with its table coordinates. MakeDocumentCoordinate is the counterpart and
// turns about the same centre.
void CoAnnotationTable::MakeTableCoordinate(PointF& point)
{
    UntransformAroundPoint(point, GetCenter());
    MirrorPointIfNeeded(point);
}

void CoAnnotationTable::MakeDocumentCoordinate(PointF& point)
{
    TransformAroundPoint(point, GetCenter());
    MirrorPointIfNeeded(point);
}

// ---------------------------------------------------------------------------
// Hit tests and drawing

HITTEST CoAnnotationTable::HitTestBody(PointF point, float, unsigned long long mask)
{
    const RectF& r = m_boundingRect;
    // The right and bottom edges are outside: with X at 10 and a width of 560, a point at 10 is
    // inside and one at 570 is not.
    if (!m_pTableData || point.X < r.X || point.X >= r.X + r.Width || point.Y < r.Y || point.Y >= r.Y + r.Height)
        return HITTEST(HITTEST_NOTHING);
    // Lines are tried before cells, because a point near a line may also lie in a cell. Without
    // the mask bit the point counts for the cell alone.
    if (mask & kHitSeparators) {
        if (const boost::shared_ptr<CSeperator> line = m_pTableData->HitTest(point))
            return HITTEST(line->IsVertical() ? kHitVerticalSeparator : kHitHorizontalSeparator);
    }
    const int index = m_pTableData->FindCell(point);
    if (index < 0)
        return HITTEST(HITTEST_NOTHING);
    const boost::shared_ptr<CTableCell> cell = m_pTableData->GetCell(index);
    // Selection is checked before the content, so a selected cell gives the same answer whether it
    // is empty or not.
    if (cell->IsSelected())
        return HITTEST(kHitSelectedCell);
    if (!cell->GetContent())
        return HITTEST(kHitCell);
    CAtlString text;
    const HITTEST hit =
        cell->GetContent()->HitTestAnnotationAgainstPoint(point, 1.0f, HITTEST_BODY | (64ULL << 32), text);
    // A hit on the content's body is reported as a selected cell even though the cell is not
    // selected. The comparison is exact: a result with further bits set counts as a plain cell
    // hit.
    return HITTEST(hit.Bits() == HITTEST_BODY ? kHitSelectedCell : kHitCell);
}

HITTEST CoAnnotationTable::HitTestAnnotationAgainstPoint(PointF point, float zoom, unsigned long long mask,
                                                         CAtlString& text)
{
    return WithoutRotationHandle(CAnnotationBase::HitTestAnnotationAgainstPoint(point, zoom, mask, text));
}

HITTEST CoAnnotationTable::HitTestAnnotationAgainstBoundingRect(const tagRECT& rect)
{
    return WithoutRotationHandle(CAnnotationBase::HitTestAnnotationAgainstBoundingRect(rect));
}

HITTEST CoAnnotationTable::HitTestAnnotationAgainstRedrawRect(const tagRECT& rect)
{
    return WithoutRotationHandle(CAnnotationBase::HitTestAnnotationAgainstRedrawRect(rect));
}

HRESULT CoAnnotationTable::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool flag, float zoom)
{
    if (!gc)
        return E_INVALIDARG;
    boost::shared_ptr<SDMatrix> saved(new SDMatrix());
    // The interior matrix changes the context's transform. Without saving and restoring it,
    // whatever is drawn next on the same context would be misplaced.
    gc->GetTransform(saved);
    ApplyInteriorDrawingMatrix(gc, &area);
    if (m_pTableData)
        m_pTableData->Draw(gc, flag, zoom);
    gc->SetTransform(saved);
    return S_OK;
}

// ---------------------------------------------------------------------------
// Page-file element

HRESULT CoAnnotationTable::LoadFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return E_INVALIDARG;
    // The former model is dropped before the element is checked, so after a failed load the
    // previous cells are gone.
    m_pTableData.reset(new CTableData(m_pTempFileManager, 0, 0, 0, 0));
    m_pTableData->HideDropFeedback();
    CAtlStringA kind;
    const HRESULT read = CXMLElementReader::GetTextAttributeFromNode(element, "class", kind);
    if (FAILED(read))
        return read;
    if (kind.CompareNoCase("table") != 0)
        return E_INVALIDARG;
    // The formats are optional: SaveToXML leaves them out of an SVG export, and such a table loads
    // with those the new model starts with.
    if (TiXmlElement* format = CXMLElementReader::GetNamedChildNode(element, "st_tableset"))
        m_pTableData->LoadPropertyFromXML(format);
    const HRESULT loaded = m_pTableData->LoadFromXML(element, m_pTempFileManager);
    if (FAILED(loaded))
        return loaded;
    // Not one cell could be read: an empty table in the element's place would
    // be saved over what the file holds.
    if (m_pTableData->GetCellCount() == 0)
        return E_INVALIDARG;
    RefreshBoundingRect();
    // The result is not looked at: once cells have been read, the load counts as successful.
    CAnnotationBase::LoadFromXML(element);
    return S_OK;
}

HRESULT CoAnnotationTable::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    if (NeedsLegacySave(mode))
        return SaveLegacyAnnotation(writer);
    // The link tag encloses both brushes and group, so its end is written last. The calls must
    // nest as link, g, st_tableset.
    WriteStartLinkTagIfNeeded(mode, writer, page);
    m_pTableData->SaveBrushToXML(writer);
    writer->startElement("g");
    writer->WriteTextAttribute("class", "table");
    AddAttributes(mode, writer);
    if (mode != XSAVE_SVGEXPORT) {
        writer->startElement("st_tableset");
        m_pTableData->SavePropertyToXML(writer);
        writer->endElement("st_tableset");
    }
    m_pTableData->SaveToXML(mode, writer);
    writer->endElement("g");
    WriteEndLinkTagIfNeeded(mode, writer, page);
    return S_OK;
}

// ---------------------------------------------------------------------------
// Redraw relay

HRESULT CoAnnotationTable::RegisterAppRequest(IRedrawAdvise* advise)
{
    m_pRedrawAdvise = advise;
    if (!m_pTableData)
        return S_OK;
    // The cells' contents always report to the table, which reports to the
    // page as itself.
    m_pTableData->RegisterAppRequest(nullptr);
    // With a null listener the cells stay unregistered after the call above, as this object would
    // have no page to report to.
    if (advise != nullptr)
        m_pTableData->RegisterAppRequest(static_cast<IRedrawAdvise*>(this));
    return S_OK;
}

// The id passed in is replaced by the table's own: when content 17 in table 5 asks for a redraw,
// the page is told to redraw 5.
void CoAnnotationTable::RequestRedraw(unsigned long)
{
    if (m_pRedrawAdvise != nullptr)
        m_pRedrawAdvise->RequestRedraw(static_cast<unsigned long>(m_annotationID));
}

// A rectangle names no object, so it goes to the page unchanged.
void CoAnnotationTable::RequestRedraw(tagRECT rect)
{
    if (m_pRedrawAdvise != nullptr)
        m_pRedrawAdvise->RequestRedraw(rect);
}
