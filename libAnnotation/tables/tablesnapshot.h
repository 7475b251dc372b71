// A self-contained copy of a table's grid for undo: copies of its cells
// (contents rebuilt with their ids), copies of its segments relinked among
// themselves, copies of the per-cell fill cache and the cached brushes
// themselves. Undo holds it as a plain IUnknown; GUI thread only, as its
// reference count is not atomic.
#pragma once

#include <functional>

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "ComPtr.h"
#include "brushconfig.h"
#include "tablecell.h"
#include "tableseperators.h"

class SDBrush;

// Makes the snapshot's copy of one cell.
typedef std::function<boost::shared_ptr<CTableCell>(const CTableCell&)> TableCellCopier;

class CTableSnapshot : public IUnknown
{
public:
    // The brush array is at least as long as the fill array. The caller
    // holds the one reference of the new snapshot.
    CTableSnapshot(const CAtlArray<boost::shared_ptr<CTableCell>>& cells,
                   const CAtlArray<boost::shared_ptr<CHorizontalSeperator>>& horizontals,
                   const CAtlArray<boost::shared_ptr<CVerticalSeperator>>& verticals,
                   const CAtlArray<SDBrushConfigure>& fills, const CAtlArray<boost::shared_ptr<SDBrush>>& brushes);
    // The cells copied by the copier instead, and no fill cache or brushes.
    CTableSnapshot(const CAtlArray<boost::shared_ptr<CTableCell>>& cells,
                   const CAtlArray<boost::shared_ptr<CHorizontalSeperator>>& horizontals,
                   const CAtlArray<boost::shared_ptr<CVerticalSeperator>>& verticals, const TableCellCopier& copy);
    ~CTableSnapshot() override;

    // Only IUnknown; E_NOINTERFACE and a null pointer for anything else.
    HRESULT QueryInterface(const _GUID& iid, void** out) override;
    ULONG AddRef() override;
    // Deletes the snapshot with its last reference.
    ULONG Release() override;

    const CAtlArray<boost::shared_ptr<CTableCell>>& GetCells() const { return m_cells; }
    const CAtlArray<boost::shared_ptr<CHorizontalSeperator>>& GetHorizontalSeperators() const
    {
        return m_horizontalSeperators;
    }
    const CAtlArray<boost::shared_ptr<CVerticalSeperator>>& GetVerticalSeperators() const
    {
        return m_verticalSeperators;
    }
    const CAtlArray<SDBrushConfigure>& GetCellBrushConfigs() const { return m_cellBrushConfigs; }
    const CAtlArray<boost::shared_ptr<SDBrush>>& GetCellBrushes() const { return m_cellBrushes; }

private:
    CTableSnapshot(const CTableSnapshot&) = delete;
    CTableSnapshot& operator=(const CTableSnapshot&) = delete;


    int32_t m_refCount;
    CAtlArray<boost::shared_ptr<CVerticalSeperator>> m_verticalSeperators;
    CAtlArray<boost::shared_ptr<CHorizontalSeperator>> m_horizontalSeperators;
    CAtlArray<boost::shared_ptr<CTableCell>> m_cells;
    CAtlArray<SDBrushConfigure> m_cellBrushConfigs;
    CAtlArray<boost::shared_ptr<SDBrush>> m_cellBrushes;
};

// Appends copies of the cells and segments to the copy arrays, the copies
// linked among themselves instead of to the originals.
void CopyTableGrid(const CAtlArray<boost::shared_ptr<CTableCell>>& cells,
                   const CAtlArray<boost::shared_ptr<CHorizontalSeperator>>& horizontals,
                   const CAtlArray<boost::shared_ptr<CVerticalSeperator>>& verticals,
                   CAtlArray<boost::shared_ptr<CTableCell>>& cellCopies,
                   CAtlArray<boost::shared_ptr<CHorizontalSeperator>>& horizontalCopies,
                   CAtlArray<boost::shared_ptr<CVerticalSeperator>>& verticalCopies);
// The same with each cell copied by the copier.
void CopyTableGrid(const CAtlArray<boost::shared_ptr<CTableCell>>& cells,
                   const CAtlArray<boost::shared_ptr<CHorizontalSeperator>>& horizontals,
                   const CAtlArray<boost::shared_ptr<CVerticalSeperator>>& verticals,
                   CAtlArray<boost::shared_ptr<CTableCell>>& cellCopies,
                   CAtlArray<boost::shared_ptr<CHorizontalSeperator>>& horizontalCopies,
                   CAtlArray<boost::shared_ptr<CVerticalSeperator>>& verticalCopies, const TableCellCopier& copy);
