// CoAnnotationTable: the table page object (type 15). It owns the table
// model and offers it through the table interface: page points are turned
// into the grid's own coordinates (the table is never rotated, but it may
// be mirrored), and after every change of the grid the object's rectangle
// is the grid's again. It relays redraw requests of cell contents to the
// page as its own, and reads and writes its page-file element.
#pragma once

#include <memory>

#include "IAnnotation4ActiveContent.h"
#include "IAnnotation4Table.h"
#include "compoundannotationbase.h"
#include "tabledata.h"

class CoAnnotationTable : public CCompoundAnnotation,
                          public IAnnotation4Table,
                          public IAnnotation4ActiveContent,
                          public IRedrawAdvise
{
public:
    // The table is 560 wide and two default font sizes high per row, at the
    // origin.
    CoAnnotationTable(ITempFileManager* manager, unsigned rows, unsigned columns);
    ~CoAnnotationTable() override;

    // Makes tables for type 15, CreateTableAnnotation and "g" elements of
    // class "table".
    static void RegisterWithFactory();

    // IUnknown: the object, the table and the active-content interfaces;
    // nothing else (not even the redraw sink it implements).
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IAnnotation4Base slots the table changes
    HRESULT GetProperty(CAnnProp* property) override;
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    HITTEST HitTestAnnotationAgainstPoint(PointF point, float zoom, unsigned long long mask,
                                          CAtlString& text) override;
    HITTEST HitTestAnnotationAgainstBoundingRect(const tagRECT& rect) override;
    HITTEST HitTestAnnotationAgainstRedrawRect(const tagRECT& rect) override;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool flag, float zoom) override;
    using CCompoundAnnotation::DrawAnnotation;
    void put_RawPosition(float left, float top, float right, float bottom, bool follow) override;
    using CCompoundAnnotation::put_RawPosition;
    void OffsetBoundingRect(float dx, float dy) override;
    float get_Rotation() override;
    void put_Rotation(float angle, PointF* centre) override;
    ANNOTATION_TYPE GetAnnotationType() override;
    void GoingOutOfScope() override;
    bool CanBeDroppedIntoTable() const override;
    // 0x800 and 0x1000: a horizontal or vertical segment (only when the mask
    // has 0x1000); 0x2000 an unselected cell, 0x4000 a selected cell or the
    // body of a cell's content.
    HITTEST HitTestBody(PointF point, float zoom, unsigned long long mask) override;
    bool AllowRotate() override;
    bool HasMoveHandle() override;

    // IAnnotation4Table
    HRESULT QuerySubAnnotations(IAnnotation4List** list) override;
    void UnselectAll() override;
    void GetAllSelectCellsIndex(CAtlArray<int>& cells) override;
    int GetSelCount() override;
    int ReplaceAnnotation(CComPtr<IAnnotation4Base> oldObject, CComPtr<IAnnotation4Base> newObject) override;
    // S_OK when the point's cell would change the selection, else S_FALSE.
    HRESULT GetCellFromPoint(PointF point, int* cell) override;
    bool QueryShowStateAtPoint(PointF point, tagTABLE_SHOW_STATE& state) const override;
    void SetShowAtPoint(PointF point) override;
    bool IsTextContent(int cell) const override;
    bool IsTextInShapeContent(int cell) const override;
    HRESULT MergeCells(const CAtlArray<int>& cells) override;
    HRESULT SplitCell(int cell, int rows, int columns) override;
    HRESULT RemoveCells(const CAtlArray<int>& cells) override;
    HRESULT MakeAllCellsSameSize() override;
    HRESULT MakeAllCellsSameHeight() override;
    HRESULT MakeAllCellsSameWidth() override;
    bool IsAllCellsSameHeight() const override;
    bool IsAllCellsSameWidth() const override;
    void MoveSeperator(PointF from, PointF to) override;
    int GetCellCount() const override;
    bool GetCellContent(int index, IAnnotation4Base** content) const override;
    HRESULT GetCellBoundingBox(int index, float& x, float& y, float& width, float& height) const override;
    IUnknown* GetTableSnapshot() override;
    void RestoreTableSnapshot(IUnknown* snapshot) override;
    void SetShow(bool show) override;
    void QueryShowState(tagTABLE_SHOW_STATE& state) const override;
    bool IsCellUnited() override;
    bool IsAllCellSelected() override;
    bool IsPointOnSelection(PointF point) override;
    // Two equal points ask for the cell there (-1 when none); otherwise the
    // cells the rectangle between them overlaps. S_OK when selecting them
    // would change the selection, else S_FALSE.
    HRESULT GetCells(PointF from, PointF to, CAtlArray<int>& cells) override;
    HRESULT GetSeperatorLimits(PointF point, PointF& start, PointF& end, PointF& limitStart,
                               PointF& limitEnd) override;
    HRESULT QueryCellLink(int cell, CAtlString& link, CAtlString& file, ANNOTATION_ID& id) const override;
    bool MoveNext() override;
    bool MovePrev() override;
    bool CanMergeCells(const CAtlArray<int>& cells) const override;
    // One listed cell, whatever it is.
    bool CanSplitCells(const CAtlArray<int>& cells) const override;
    bool CanRemoveCells(const CAtlArray<int>& cells) const override;
    bool ShowDropFeedback(PointF point) override;
    void HideDropFeedback() override;
    void SelfAdjust() override;
    // In the grid's own coordinates.
    int FindCell(PointF point) const override;

    bool IsRectangular(const CAtlArray<int>& cells) override;
    bool IsRow(const CAtlArray<int>& cells) override;
    bool IsColumn(const CAtlArray<int>& cells) override;
    int GetRawRows() const override;
    int GetRawColumns() const override;
    HRESULT GetGridBoundingBox(int row, int column, float& x, float& y, float& width, float& height) const override;
    int GetCellContentType(int cell) const override;
    // The edits below check their lists: a list naming no cell changes
    // nothing.
    HRESULT InsertRow(const CAtlArray<int>& cells) override;
    HRESULT InsertColumn(const CAtlArray<int>& cells) override;
    HRESULT DeleteRow(const CAtlArray<int>& cells) override;
    HRESULT DeleteColumn(const CAtlArray<int>& cells) override;
    bool CanInsertRow(const CAtlArray<int>& cells) const override;
    bool CanInsertColumn(const CAtlArray<int>& cells) const override;
    bool CanDeleteRow(const CAtlArray<int>& cells) const override;
    bool CanDeleteColumn(const CAtlArray<int>& cells) const override;
    void SelectCells(const CAtlArray<int>& cells) override;
    // The page is asked first: a content it refuses changes nothing.
    ANNOTATION_ID SetCellContent(int cell, IAnnotation4Base* object) override;
    ULONG SetCellFillColor(int cell, ULONG colour) override;
    void DropAnnotations(PointF point, CAnnotationArray& objects, CAtlArray<CTableDropUndo>& records,
                         CAtlArray<int>* cells) override;
    void DropAnnotationsAt(int cell, CAnnotationArray& objects, CAtlArray<CTableDropUndo>& records,
                           CAtlArray<int>* cells) override;
    // The rectangle in page units, mirrored with the table.
    CComPtr<IAnnotation4Base> StartEditingText(RectF* cellRect, int* cell) override;
    void GetSelectedAnnotationIDs(CAtlArray<ANNOTATION_ID>& ids) override;
    HRESULT GetSelectedItemsProperty(CAnnProp* value) override;
    void SetSelCellsShow(bool show) override;
    bool QuerySelCellsShowState(tagTABLE_SHOW_STATE& state) const override;
    HRESULT CloneSelectedAsTable(IAnnotation4Base** clone) override;
    bool MoveUp() override;
    bool MoveDown() override;
    void HookUpControls(IAppWindowInformation* window) override;
    void UnhookControls() override;
    bool QuerySelectedCellsFlashContentState(bool& hasFlash, bool& playing, bool& looping) const override;
    void IssueFlashCommand(eFlashCmd command) override;

    // IAnnotation4ActiveContent
    HRESULT RegisterAppRequest(IRedrawAdvise* advise) override;

    // IRedrawAdvise: a content's request reaches the page as the table's.
    void RequestRedraw(unsigned long id) override;
    void RequestRedraw(tagRECT rect) override;

    // Page point to grid point and back: rotation about the centre, then the
    // object's mirroring.
    void MakeTableCoordinate(PointF& point);
    void MakeDocumentCoordinate(PointF& point);

    CTableData* GetTableData() const { return m_pTableData.get(); }

protected:
    HRESULT StoreProperty(const CAnnProp& property) override;

private:
    // Whether the table's page lets the object into the cell in the place of
    // what the cell holds; true off a page.
    bool PageTakes(IAnnotation4Base* object, int cell);
    void TellContentsChanged();

    // The object's rectangle becomes the grid's.
    void RefreshBoundingRect();

    std::unique_ptr<CTableData> m_pTableData;
    IRedrawAdvise* m_pRedrawAdvise;
    IAppWindowInformation* m_pWindowInformation;
};
