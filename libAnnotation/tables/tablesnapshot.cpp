/*
 * Copies a table grid into a reference-counted object that no longer depends on the table's own
 * segments. Both constructors hand the work to CopyTableGrid, which clones cells and segments
 * first and then moves the clones' links from the original segments to the cloned ones. The
 * snapshot starts with a count of 1 and deletes itself in Release when the count reaches 0.
 */
#include "tablesnapshot.h"

#include "SDBrush.h"

CTableSnapshot::CTableSnapshot(const CAtlArray<boost::shared_ptr<CTableCell>>& cells,
                               const CAtlArray<boost::shared_ptr<CHorizontalSeperator>>& horizontals,
                               const CAtlArray<boost::shared_ptr<CVerticalSeperator>>& verticals,
                               const CAtlArray<SDBrushConfigure>& fills,
                               const CAtlArray<boost::shared_ptr<SDBrush>>& brushes)
    : m_refCount(1)
{
    // The fill array sets the length of both, so one index serves for a fill and its brush: 3
    // fills with 2 brushes give a third, empty brush. Copying the pointer shares the brush instead
    // of duplicating it.
    for (size_t i = 0; i < fills.GetCount(); ++i) {
        m_cellBrushConfigs.Add(fills[i]);
        m_cellBrushes.Add(i < brushes.GetCount() ? brushes[i] : boost::shared_ptr<SDBrush>());
    }
    CopyTableGrid(cells, horizontals, verticals, m_cells, m_horizontalSeperators, m_verticalSeperators);
}

CTableSnapshot::CTableSnapshot(const CAtlArray<boost::shared_ptr<CTableCell>>& cells,
                               const CAtlArray<boost::shared_ptr<CHorizontalSeperator>>& horizontals,
                               const CAtlArray<boost::shared_ptr<CVerticalSeperator>>& verticals,
                               const TableCellCopier& copy)
    : m_refCount(1)
{
    CopyTableGrid(cells, horizontals, verticals, m_cells, m_horizontalSeperators, m_verticalSeperators, copy);
}

CTableSnapshot::~CTableSnapshot() = default;

HRESULT CTableSnapshot::QueryInterface(const _GUID& iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    if (iid == IID_IUnknown) {
        *out = static_cast<IUnknown*>(this);
        // The pointer handed out carries its own reference, which the caller must release.
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG CTableSnapshot::AddRef()
{
    return ULONG(++m_refCount);
}

ULONG CTableSnapshot::Release()
{
    // The count goes into a local because the member can no longer be read after the delete.
    const int32_t count = --m_refCount;
    if (count == 0)
        delete this;
    return ULONG(count);
}

void CopyTableGrid(const CAtlArray<boost::shared_ptr<CTableCell>>& cells,
                   const CAtlArray<boost::shared_ptr<CHorizontalSeperator>>& horizontals,
                   const CAtlArray<boost::shared_ptr<CVerticalSeperator>>& verticals,
                   CAtlArray<boost::shared_ptr<CTableCell>>& cellCopies,
                   CAtlArray<boost::shared_ptr<CHorizontalSeperator>>& horizontalCopies,
                   CAtlArray<boost::shared_ptr<CVerticalSeperator>>& verticalCopies)
{
    CopyTableGrid(cells, horizontals, verticals, cellCopies, horizontalCopies, verticalCopies,
                  [](const CTableCell& cell) { return cell.Clone(true); });
}

void CopyTableGrid(const CAtlArray<boost::shared_ptr<CTableCell>>& cells,
                   const CAtlArray<boost::shared_ptr<CHorizontalSeperator>>& horizontals,
                   const CAtlArray<boost::shared_ptr<CVerticalSeperator>>& verticals,
                   CAtlArray<boost::shared_ptr<CTableCell>>& cellCopies,
                   CAtlArray<boost::shared_ptr<CHorizontalSeperator>>& horizontalCopies,
                   CAtlArray<boost::shared_ptr<CVerticalSeperator>>& verticalCopies, const TableCellCopier& copy)
{
    // The output arrays may already hold entries: with 4 horizontals there, the copy of
    // horizontals[0] lands at index 4.
    const size_t firstHorizontal = horizontalCopies.GetCount();
    const size_t firstVertical = verticalCopies.GetCount();
    for (size_t i = 0; i < cells.GetCount(); ++i)
        cellCopies.Add(copy(*cells[i]));
    for (size_t i = 0; i < verticals.GetCount(); ++i)
        verticalCopies.Add(verticals[i]->Clone());
    for (size_t i = 0; i < horizontals.GetCount(); ++i)
        horizontalCopies.Add(horizontals[i]->Clone());
    // Clone keeps the links of the original, so up to here each copy still ends on the source's
    // segments. Relinking needs the copies of both kinds in place, hence the separate pass; a link
    // left on an original would read as empty once that segment was gone.
    for (size_t i = 0; i < horizontals.GetCount(); ++i)
        RelinkHorizontalSeperator(cellCopies, verticalCopies, horizontals[i], horizontalCopies[firstHorizontal + i]);
    for (size_t i = 0; i < verticals.GetCount(); ++i)
        RelinkVerticalSeperator(cellCopies, horizontalCopies, verticals[i], verticalCopies[firstVertical + i]);
}
