/*
 * Gives the table's model this tool's cell rules, tests hits against separators and cells, and
 * routes redraw requests and format changes to the cell contents. The rules are set on
 * construction and again after a load, and through them the model reaches RewrapCellContent and
 * CloneCell. The main class keeps the registered sink, while the live contents are given the table
 * itself. A format property is stored by the main class first and only then applied again to the
 * contents.
 */
#include "CaptureAnnotationTable.h"

#include <memory>

#include "AnnProp.h"
#include "CaptureTableCell.h"
#include "annotationhelper.h"
#include "IAnnotation4ActiveContent.h"
#include "IAnnotation4List.h"
#include "TextSpans.h"
#include "TextSpansLinux.h"
#include "tablecell.h"
#include "tabledata.h"

namespace capture {

namespace {

void GiveCaptureRules(CTableData* model)
{
    if (model == nullptr)
        return;
    TableModelRules rules;
    rules.rewrapCell = RewrapCellContent;
    rules.copyCell = CloneCell;
    model->SetRules(rules);
}

} // namespace

CoAnnotationTable::CoAnnotationTable(ITempFileManager* manager, unsigned rows, unsigned columns)
    : CTableForms(manager, rows, columns)
{
    GiveCaptureRules(GetTableData());
}

HRESULT CoAnnotationTable::LoadFromXML(TiXmlElement* element)
{
    const HRESULT loaded = ::CoAnnotationTable::LoadFromXML(element);
    // Set whatever the load returned, since the table may by now hold another model than the one
    // the constructor served.
    GiveCaptureRules(GetTableData());
    return loaded;
}

HITTEST CoAnnotationTable::HitTestBody(PointF& point, float, DWORD mask)
{
    const RectF& r = m_boundingRect;
    CTableData* data = GetTableData();
    if (data == nullptr || point.X < r.X || point.X >= r.X + r.Width || point.Y < r.Y || point.Y >= r.Y + r.Height)
        return HITTEST_NOTHING;
    // Must follow the bounds check, which compares the point in the same coordinates as the
    // bounding rectangle; the separator and cell searches below need table coordinates.
    MakeTableCoordinate(point);
    if (mask & HITTEST_ASK_SEPARATORS) {
        // Asked before the cells, so a separator wins where the point also lies in a cell.
        if (const boost::shared_ptr<CSeperator> line = data->HitTest(point))
            return line->IsVertical() ? HITTEST_VERTICAL_SEPARATOR : HITTEST_HORIZONTAL_SEPARATOR;
    }
    const int index = data->FindCell(point);
    if (index < 0)
        return HITTEST_NOTHING;
    return data->GetCell(index)->IsSelected() ? HITTEST_SELECTED_CELL : HITTEST_CELL;
}

bool CoAnnotationTable::AllowResize()
{
    return true;
}

namespace {

// The cell format changes the main model makes without the font.
enum : PROPERTYID { kTextModel = 25, kFill = 81, kCellFormat = 84 };
// Room kept between a cell's edges and its text.
const float kTextMargin = 6.0f;

typedef CComQIPtr<IAnnotation4ActiveContent, &UUID_IAnnotation4ActiveContent> ActiveContentPtr;

// An object that does not offer the active content interface is passed over; a null sink
// unregisters.
void Register(IAnnotation4Base* object, IRedrawAdvise* sink)
{
    if (ActiveContentPtr active = ActiveContentPtr(object))
        active->RegisterAppRequest(sink);
}

} // namespace

void RewrapCellContent(CTableData& model, int index)
{
    const boost::shared_ptr<CTableCell> cell = model.GetCell(index);
    if (!cell || !cell->IsTextContent() || cell->IsTextInShapeContent())
        return;
    IAnnotation4Base* content = cell->GetContent();
    CTextPropertiesPtr held(kTextModel, nullptr);
    if (FAILED(content->GetProperty(&held)) || held.m_value == nullptr)
        return;
    // The text handed out by GetProperty belongs to this function from here on and is freed on
    // every return below.
    const std::unique_ptr<CTextProperties> text(held.m_value);
    const RectF box = cell->GetBoundingBox();
    const std::unique_ptr<CTextProperties> rewrapped(CTextHelper::Rewrap(text.get(), box.Width - kTextMargin, false));
    if (!rewrapped)
        return;
    // The new text stays owned here: it is still read for the height below and is freed at the
    // end.
    content->PutProperty(CTextPropertiesPtr(kTextModel, rewrapped.get()));
    // For a cell 100 wide and 20 high the text is wrapped to 94; with an edit height of 24 and a
    // font size of 12 it needs 30, so the separator moves down by 10.
    const float need = rewrapped->GetControlHeight() + 0.5f * rewrapped->m_CachedFontInfo.m_fSize;
    // Written as a negation so that a height that is not a number also moves nothing.
    if (!(need > box.Height))
        return;
    // A cell made from a bare rectangle has no separator to move.
    if (const boost::shared_ptr<CHorizontalSeperator> bottom = cell->GetBottomSeperator())
        model.ShiftDown(bottom, need - box.Height);
    // Runs after the shift, so the contents are placed by the cells' new bounds; cells before the
    // index are not visited.
    for (unsigned i = unsigned(index); i < model.GetCellCount(); ++i) {
        const boost::shared_ptr<CTableCell> later = model.GetCell(int(i));
        if (later && later->GetContent())
            later->AdjustContentPosition();
    }
}

HRESULT RegisterCellRedrawAdvise(CTableData& model, IRedrawAdvise* sink)
{
    for (unsigned i = 0; i < model.GetCellCount(); ++i) {
        const boost::shared_ptr<CTableCell> cell = model.GetCell(int(i));
        IAnnotation4Base* content = cell ? cell->GetContent() : nullptr;
        if (content == nullptr)
            continue;
        const ANNOTATION_TYPE type = content->GetAnnotationType();
        if (type == ANNOTATION_FLASH) {
            Register(content, sink);
        } else if (type == ANNOTATION_COLLECTION) {
            // Goes one level deep: a group inside this group is offered the sink as a child, but
            // its own children are not visited.
            if (CComPtr<IAnnotation4List> list = CAnnotationManipulator::MakeList(content)) {
                for (unsigned c = 0; c < list->GetCount(); ++c) {
                    if (CComPtr<IAnnotation4Base> child = list->GetSubAnnotationByIndex(c))
                        Register(child, sink);
                }
            }
        }
    }
    return S_OK;
}

HRESULT CoAnnotationTable::RegisterRedrawAdvise(IRedrawAdvise* sink)
{
    // The main form keeps the sink; its registration of the contents, which
    // reaches more kinds than this tool's, is then taken back from all.
    ::CoAnnotationTable::RegisterAppRequest(sink);
    CTableData* data = GetTableData();
    if (data == nullptr)
        return S_OK;
    // Done for a null sink too, which is all that unregistering the contents takes.
    data->RegisterAppRequest(nullptr);
    if (sink != nullptr)
        RegisterCellRedrawAdvise(*data, static_cast<IRedrawAdvise*>(this));
    return S_OK;
}

HRESULT CoAnnotationTable::RegisterAppRequest(IRedrawAdvise* sink)
{
    // Both entry points share one route, so a call through the base class also registers only this
    // tool's kinds.
    return RegisterRedrawAdvise(sink);
}

HRESULT CoAnnotationTable::StoreProperty(const CAnnProp& property)
{
    const HRESULT hr = ::CoAnnotationTable::StoreProperty(property);
    // Only after the main class has stored the change, so the contents take the new format; a
    // failed store leaves them alone.
    if (SUCCEEDED(hr))
        ReapplyCellFormats(property);
    return hr;
}

void CoAnnotationTable::ReapplyCellFormats(const CAnnProp& property)
{
    CTableData* data = GetTableData();
    if (data == nullptr)
        return;
    const PROPERTYID id = property.GetPropertyID();
    if (id == kCellFormat) {
        // A property with this id but of another class gives no record, hence no cell and no
        // change.
        const auto* record = dynamic_cast<const CTableCellProperties*>(&property);
        const boost::shared_ptr<CTableCell> cell = record ? data->GetCell(int(record->m_nCell)) : nullptr;
        if (cell && cell->GetShow())
            cell->SetContentProperty(true);
        // This property names its one cell, so the selection plays no part.
        return;
    }
    if (id != PROPID_FILLCOLOR && id != PROPID_TRANSPARENCY && id != kFill)
        return;
    // With two of six shown cells selected, those two are reapplied; with none selected, all six
    // are. Cells that are not shown are skipped either way.
    const bool selection = data->GetSelCount() > 0;
    for (unsigned i = 0; i < data->GetCellCount(); ++i) {
        const boost::shared_ptr<CTableCell> cell = data->GetCell(int(i));
        if (cell && cell->GetShow() && (!selection || cell->IsSelected()))
            cell->SetContentProperty(true);
    }
}

} // namespace capture
