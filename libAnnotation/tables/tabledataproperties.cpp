// A table's look read and changed through property values: border
// properties concern the whole table; fill and font properties the selected
// shown cells or, without a selection, the default format and every shown
// cell. Hidden cells keep their format.
#include "tabledata.h"

#include <algorithm>
#include <functional>

#include "AnnProp.h"
#include "BrushProperties.h"
#include "FontInfoProp.h"
#include "TableBasicProperties.h"
#include "TableCellTextProp.h"
#include "TableShadeProp.h"

namespace {

// The values are matched against m_propertyID and share switches with the PROPID_ constants, so
// they must differ from those and from each other.
enum : PROPERTYID {
    kLineColor = 1,
    kFillColor = 2,
    kLineWidth = 3,
    kTransparency = 4,
    kStartCap = 19,
    kEndCap = 20,
    kDashStyle = 21,
    kFont = 28,
    kFilePath = 38,
    kFill = 81,
    kTexturePath = 82,
    kCellFormat = 84,
    kCellTextures = 86
};

// ColorRefOf leaves the top byte zero, so no real colour can equal this value.
const ULONG kNoColour = 0xFFFFFFFFu;

// Red goes in the lowest byte and alpha is dropped: red 0x12, green 0x34, blue 0x56 gives
// 0x00563412.
COLORREF ColorRefOf(const Color& colour)
{
    return COLORREF(colour.GetR()) | (COLORREF(colour.GetG()) << 8) | (COLORREF(colour.GetB()) << 16);
}

// The colour of a solid fill; opaque white, and transparent fills, read as
// no colour.
HRESULT FillColourOf(const SDBrushConfigure& fill, ULONG& colour)
{
    if (fill.m_eBrushType == SDBrushConfigure::BrushTypeTransparent) {
        colour = kNoColour;
        return S_OK;
    }
    // Other brush types, such as textures, have no single colour; the caller's value is left
    // untouched.
    if (fill.m_eBrushType != SDBrushTypeSolidColor)
        return E_NOTIMPL;
    const Color argb = fill.m_SolidBrush.m_Color;
    const bool white = argb.GetR() == 255 && argb.GetG() == 255 && argb.GetB() == 255;
    // Either alpha being 255 makes white count as opaque. White with both alphas below 255 is
    // returned as 0x00FFFFFF.
    colour = white && (argb.GetA() == 255 || fill.m_Alpha == 255) ? kNoColour : ULONG(ColorRefOf(argb));
    return S_OK;
}

template <class Record>
Record* Expect(CAnnProp* property)
{
    // A record of another type gives null, which callers turn into E_INVALIDARG, so a mismatched
    // id and record never reach a wrong cast.
    return dynamic_cast<Record*>(property);
}

template <class Record>
const Record* Expect(const CAnnProp& property)
{
    // Casting the address rather than the reference gives null on a mismatch instead of throwing
    // std::bad_cast.
    return dynamic_cast<const Record*>(&property);
}

} // namespace

// Null tells GetProperty to fall back to the table's default format. The raw pointer outlives the
// local shared_ptr, so it relies on the table still holding the cell.
const CBasicCellProperty* CTableData::FirstSelectedFormat() const
{
    const boost::shared_ptr<CTableCell> first = GetSelItem(0);
    return first ? first->GetProperty() : nullptr;
}

// Indices are appended without clearing, so the array should arrive empty. With cell 1 of four
// hidden, no selection gives 0, 2, 3, while selecting 1 and 2 gives only 2.
void CTableData::TargetCells(CAtlArray<int>& cells) const
{
    const bool selection = GetSelCount() > 0;
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        const CTableCell& cell = *m_cells[i];
        if (cell.GetShow() && (!selection || cell.IsSelected()))
            cells.Add(int(i));
    }
}

// The id picks the case, then Expect checks that the record has the matching type: a wrong type
// gives E_INVALIDARG, an id not handled here E_NOTIMPL. Fill, transparency and font are answered
// from the first selected cell alone, even if the other selected cells differ.
HRESULT CTableData::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return S_OK;
    const CBasicLineProperty line = m_tableProperty.GetOutLineProperty();
    const CBasicCellProperty* selected = FirstSelectedFormat();
    // The copy has to live as long as the function, because format may refer to it.
    const CBasicCellProperty defaults = m_tableProperty.GetCellProperty();
    const CBasicCellProperty& format = selected != nullptr ? *selected : defaults;
    switch (property->m_propertyID) {
    case kLineColor:
        if (CColorProp* colour = Expect<CColorProp>(property)) {
            colour->m_value = line.GetColor();
            return S_OK;
        }
        return E_INVALIDARG;
    case kLineWidth:
        if (CLongProp* width = Expect<CLongProp>(property)) {
            width->m_value = line.GetLineThickness();
            return S_OK;
        }
        return E_INVALIDARG;
    case kStartCap:
    case kEndCap:
        if (CLineCapProp* cap = Expect<CLineCapProp>(property)) {
            cap->m_value = line.GetLineCap();
            return S_OK;
        }
        return E_INVALIDARG;
    case kDashStyle:
        if (CDashStyleProp* dash = Expect<CDashStyleProp>(property)) {
            dash->m_value = line.GetDashStyle();
            return S_OK;
        }
        return E_INVALIDARG;
    case kFillColor:
        if (CColorProp* colour = Expect<CColorProp>(property))
            return FillColourOf(format.GetBkBrush(), colour->m_value);
        return E_INVALIDARG;
    case kTransparency:
        if (CLongProp* transparency = Expect<CLongProp>(property)) {
            transparency->m_value = format.GetTransparency();
            return S_OK;
        }
        return E_INVALIDARG;
    case kFont:
        if (CFontInfoProp* font = Expect<CFontInfoProp>(property)) {
            font->m_value = format.GetFont();
            return S_OK;
        }
        return E_INVALIDARG;
    case kFilePath:
        return E_FAIL;
    case kFill:
        if (CBrushProperties* fill = Expect<CBrushProperties>(property)) {
            fill->m_value = format.GetBkBrush();
            return S_OK;
        }
        return E_INVALIDARG;
    case kTexturePath:
        if (CStringProp* path = Expect<CStringProp>(property)) {
            const SDBrushConfigure fill = format.GetBkBrush();
            // Without a selection, a default fill that is not a texture has no path to report. For
            // a selected cell the path is returned whatever its brush type.
            if (selected == nullptr && fill.m_eBrushType != SDBrushTypeTextureFill)
                return E_NOTIMPL;
            path->m_value = fill.m_TextureBrush.GetPathToTempFile().GetFilePathString();
            return S_OK;
        }
        return E_INVALIDARG;
    case PROPID_TABLEBASICPROPERTIES:
        if (CTableBasicProperties* formats = Expect<CTableBasicProperties>(property)) {
            FillBasicPropertyInformation(formats);
            return S_OK;
        }
        return E_INVALIDARG;
    case kCellFormat:
        if (CTableCellProperties* cell = Expect<CTableCellProperties>(property)) {
            // An index out of range still returns S_OK and leaves m_pCell as the caller set it.
            // For a valid one the pointer from the cell is handed out, with no copy made here.
            if (IsValidIndex(cell->m_nCell))
                cell->m_pCell = m_cells[size_t(cell->m_nCell)]->GetProperty();
            return S_OK;
        }
        return E_INVALIDARG;
    case kCellTextures: {
        CStringArrayProp* paths = Expect<CStringArrayProp>(property);
        if (paths == nullptr || paths->m_value == nullptr || m_cells.IsEmpty())
            return E_NOTIMPL;
        bool added = false;
        const SDBrushConfigure common = defaults.GetBkBrush();
        for (size_t i = 0; i < m_cells.GetCount(); ++i) {
            const SDBrushConfigure fill = m_cells[i]->GetFillBrush();
            // Cells whose fill equals the table default are left out, so only textures set on
            // individual cells are listed. Two cells with the same texture add its path twice, and
            // E_NOTIMPL means that none was found.
            if (fill != common && fill.m_eBrushType == SDBrushTypeTextureFill) {
                paths->m_value->Add(fill.m_TextureBrush.GetPathToTempFile().GetFilePathString());
                added = true;
            }
        }
        return added ? S_OK : E_NOTIMPL;
    }
    case PROPID_TABLECELLISTEXT:
        if (CTableCellTextProp* text = Expect<CTableCellTextProp>(property)) {
            // Text inside a shape is reported as not being text, the same distinction the HTML
            // export makes.
            if (IsValidIndex(text->m_nCell))
                text->m_bText = IsTextContent(text->m_nCell) && !IsTextInShapeContent(text->m_nCell);
            return S_OK;
        }
        return E_INVALIDARG;
    case PROPID_TABLESHADE:
        if (CTableShadeProp* shade = Expect<CTableShadeProp>(property)) {
            // The list is rebuilt with one flag per cell in index order, which is the order
            // PutProperty reads when it takes the record back.
            shade->m_shown.clear();
            for (size_t i = 0; i < m_cells.GetCount(); ++i)
                shade->m_shown.push_back(m_cells[i]->GetShow());
            return S_OK;
        }
        return E_INVALIDARG;
    default:
        return E_NOTIMPL;
    }
}

// The ids it accepts are fewer than those GetProperty answers: the path and texture list ids end
// in E_NOTIMPL. applyFont matters only for the font id; the other cases ignore it.
HRESULT CTableData::PutProperty(const CAnnProp& property, bool applyFont)
{
    switch (property.m_propertyID) {
    case kLineColor:
    case kLineWidth:
    case kStartCap:
    case kEndCap:
    case kDashStyle:
        return PutLineProperty(property);
    case kFillColor:
        return PutFillColor(property);
    case kTransparency:
        return PutTransparency(property);
    case kFont:
        return PutFont(property, applyFont);
    case kFill:
        return PutFill(property);
    case PROPID_TABLEBASICPROPERTIES:
        if (const CTableBasicProperties* formats = Expect<CTableBasicProperties>(property)) {
            SetBasicPropertyInformation(formats);
            return S_OK;
        }
        return E_INVALIDARG;
    case kCellFormat:
        if (const CTableCellProperties* cell = Expect<CTableCellProperties>(property)) {
            // A hidden cell or an index out of range is skipped, yet the call still returns S_OK,
            // so success does not prove that a format changed.
            if (IsValidIndex(cell->m_nCell) && m_cells[size_t(cell->m_nCell)]->GetShow())
                return m_cells[size_t(cell->m_nCell)]->PutProperty(cell->m_pCell, false);
            return S_OK;
        }
        return E_INVALIDARG;
    case PROPID_TABLESHADE:
        if (const CTableShadeProp* shade = Expect<CTableShadeProp>(property)) {
            // Only indices present on both sides are touched: three flags for five cells leave the
            // last two cells as they were.
            const size_t count = std::min(m_cells.GetCount(), shade->m_shown.size());
            for (size_t i = 0; i < count; ++i)
                m_cells[i]->SetShow(shade->m_shown[i]);
            return S_OK;
        }
        return E_INVALIDARG;
    default:
        return E_NOTIMPL;
    }
}

// Each branch needs both the record type and the id to agree, since one record type can serve
// several ids. The start and end cap ids set the same single cap, so the later of the two wins.
HRESULT CTableData::PutLineProperty(const CAnnProp& property)
{
    if (const CColorProp* colour = Expect<CColorProp>(property); colour && property.m_propertyID == kLineColor)
        m_tableProperty.SetColor(colour->m_value);
    else if (const CLongProp* width = Expect<CLongProp>(property); width && property.m_propertyID == kLineWidth)
        m_tableProperty.SetLineThickness(width->m_value);
    else if (const CLineCapProp* cap = Expect<CLineCapProp>(property);
             cap && (property.m_propertyID == kStartCap || property.m_propertyID == kEndCap))
        m_tableProperty.SetLineCap(cap->m_value);
    else if (const CDashStyleProp* dash = Expect<CDashStyleProp>(property);
             dash && property.m_propertyID == kDashStyle)
        m_tableProperty.SetDashStyle(dash->m_value);
    else
        return E_INVALIDARG;
    // The cells hold their own outline property, so the table's new one has to be pushed to them;
    // selection and visibility play no part.
    ApplyDefaultLineProperty();
    return S_OK;
}

// Each target cell's format is copied, altered by the callback and put back whole, so properties
// the callback leaves alone keep their values. refreshBrushes is for changes that affect the fill;
// PutFont passes false.
void CTableData::ChangeCellFormats(const std::function<void(CBasicCellProperty&)>& change, bool applyFont,
                                   bool refreshBrushes)
{
    CAtlArray<int> cells;
    TargetCells(cells);
    for (size_t i = 0; i < cells.GetCount(); ++i) {
        CTableCell& cell = *m_cells[size_t(cells[i])];
        CBasicCellProperty format(*cell.GetProperty());
        change(format);
        cell.PutProperty(&format, applyFont);
        if (refreshBrushes)
            UpdateCachedBrush(cells[i]);
    }
}

// Unlike PutFillColor, this ignores selection and visibility and leaves the table default alone.
// An invalid index returns the passed colour and changes nothing.
unsigned long CTableData::SetCellFillColor(int index, unsigned long colour)
{
    if (!IsValidIndex(index))
        return colour;
    CTableCell& cell = *m_cells[size_t(index)];
    // The old colour has to be read before the new format is put. The mask clears the top byte, so
    // 0xFF563412 is returned as 0x00563412.
    const unsigned long previous = static_cast<unsigned long>(cell.GetFillBrush().Pseudo_GetColor()) & 0x00FFFFFFu;
    CBasicCellProperty format(*cell.GetProperty());
    format.SetSolidFillBackground(colour);
    cell.PutProperty(&format, false);
    UpdateCachedBrush(index);
    return previous;
}

HRESULT CTableData::PutFillColor(const CAnnProp& property)
{
    const CColorProp* colour = Expect<CColorProp>(property);
    if (colour == nullptr)
        return E_INVALIDARG;
    // The default format changes only when nothing is selected; with a selection the change stays
    // within the selected cells. The transparency, font and fill setters follow the same rule.
    if (GetSelCount() == 0)
        m_tableProperty.SetSolidFillBackground(colour->m_value);
    ChangeCellFormats([colour](CBasicCellProperty& format) { format.SetSolidFillBackground(colour->m_value); },
                      false, true);
    return S_OK;
}

HRESULT CTableData::PutTransparency(const CAnnProp& property)
{
    const CLongProp* value = Expect<CLongProp>(property);
    if (value == nullptr)
        return E_INVALIDARG;
    // The value is clamped before it is narrowed to a byte: 300 becomes 255 and -5 becomes 0,
    // whereas a bare cast would turn 300 into 44.
    const unsigned char alpha = (unsigned char)(std::min<LONG>(255, std::max<LONG>(0, value->m_value)));
    if (GetSelCount() == 0)
        m_tableProperty.SetTransparency(alpha);
    ChangeCellFormats([alpha](CBasicCellProperty& format) { format.SetTransparency(alpha); }, false, true);
    return S_OK;
}

HRESULT CTableData::PutFont(const CAnnProp& property, bool applyFont)
{
    const CFontInfoProp* font = Expect<CFontInfoProp>(property);
    if (font == nullptr)
        return E_INVALIDARG;
    if (GetSelCount() == 0)
        m_tableProperty.SetFont(font->m_value);
    ChangeCellFormats([font](CBasicCellProperty& format) { format.SetFont(font->m_value); }, applyFont, false);
    return S_OK;
}

HRESULT CTableData::PutFill(const CAnnProp& property)
{
    const CBrushProperties* fill = Expect<CBrushProperties>(property);
    if (fill == nullptr)
        return E_INVALIDARG;
    if (GetSelCount() == 0) {
        // A brush configuration carries an alpha of its own, so the transparency is saved before
        // the brush is replaced and set again afterwards. A format with transparency 128 keeps 128
        // under the new fill.
        const unsigned char alpha = m_tableProperty.GetTransparency();
        m_tableProperty.SetBkBrush(fill->m_value);
        m_tableProperty.SetTransparency(alpha);
    }
    ChangeCellFormats(
        [fill](CBasicCellProperty& format) {
            const unsigned char alpha = format.GetTransparency();
            format.SetBkBrush(fill->m_value);
            format.SetTransparency(alpha);
        },
        false, true);
    return S_OK;
}

// The record gets its own copies, one per cell in index order with hidden cells included, so later
// edits to the table do not alter it. Clearing first keeps a reused record from growing.
void CTableData::FillBasicPropertyInformation(CTableBasicProperties* formats) const
{
    if (formats == nullptr)
        return;
    formats->Clear();
    formats->m_commonProperty = m_tableProperty.GetCellProperty();
    for (size_t i = 0; i < m_cells.GetCount(); ++i)
        formats->m_cellProperties.emplace_back(new CBasicCellProperty(*m_cells[i]->GetProperty()));
}

// Takes back what FillBasicPropertyInformation produced, matching formats to cells by index.
// Neither selection nor visibility is checked, and cells beyond the end of the list keep their
// format.
void CTableData::SetBasicPropertyInformation(const CTableBasicProperties* formats)
{
    if (formats == nullptr)
        return;
    m_tableProperty.SetCellProperty(formats->m_commonProperty);
    const size_t count = std::min(m_cells.GetCount(), formats->m_cellProperties.size());
    for (size_t i = 0; i < count; ++i) {
        m_cells[i]->PutProperty(formats->m_cellProperties[i].get(), false);
        // The cached brush is tied to the cell's fill, so it is refreshed after each new format.
        UpdateCachedBrush(int(i));
    }
}

void CTableData::ApplyDefaultLineProperty()
{
    const CBasicLineProperty line = m_tableProperty.GetOutLineProperty();
    for (size_t i = 0; i < m_cells.GetCount(); ++i)
        m_cells[i]->SetOutLineProperty(line);
}

// Replaces the format of every cell, hidden ones included, with the table default, so fills set on
// single cells are lost. Both defaults are read once before the loop, so all cells receive the
// same values.
void CTableData::ApplyDefaultProperty()
{
    const CBasicCellProperty format = m_tableProperty.GetCellProperty();
    const CBasicLineProperty line = m_tableProperty.GetOutLineProperty();
    for (size_t i = 0; i < m_cells.GetCount(); ++i) {
        m_cells[i]->PutProperty(&format, false);
        m_cells[i]->SetOutLineProperty(line);
    }
}
