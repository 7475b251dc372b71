// The polygon-creation layer: irregular polygons drawn vertex by vertex with
// the irregular-polygon tool. Every release adds a vertex; while a polygon is
// open its sides stand in the page as temporary lines outside undo. When it
// closes (on its first vertex, twice on one spot, outside the page, after a
// tool change or when the page asks) the finished shape, or a line when the
// vertices are collinear, is added inside one undo command. One polygon per
// input device. Every other tool passes through untouched.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "ComPtr.h"
#include "DocumentTypes.h"
#include "IAnnotation4Base.h"
#include "PageLayer.h"

class CSpotLayer;
class CZoomLayer;
class IDocumentUIState;
class IFoliosetDocument;
class IToolManager;
class ITempFileManager;

class CPolygonCreationLayer : public CPageLayer
{
public:
    struct _POLYGON_DATA {
        CComPtr<IAnnotation4Base> polygon;       // the shape being built
        CComPtr<IAnnotation4Base> currentObject; // what stands for it now: a line or the shape
        CAtlArray<PointF> points;                // the vertices in the order placed
        CAtlArray<ANNOTATION_ID> sideLineIds;    // the temporary sides in the page
    };

    CPolygonCreationLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                          IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next,
                          CSpotLayer* spotLayer, CZoomLayer* zoomLayer);
    ~CPolygonCreationLayer() override;

    HRESULT OnLButtonDown(POINTER_ID pointer, const Context& context, unsigned flags, PointF point,
                          CURSORACTION& action) override;
    HRESULT OnLButtonUp(POINTER_ID pointer, const Context& context, unsigned flags, PointF point) override;
    void OnCurrentToolChanged(TOOL tool, POINTER_ID pointer) override;

    // Closes every polygon under construction.
    virtual void FinishIrregularPolygonCreation();
    void FinishIrregularPolygonCreation(INPUT_ID const& input);
    // The contact-up logic: true when the release belongs to a polygon.
    bool IsIrregularPolygonCreation(POINTER_ID pointer, PointF point);
    void GenerateIrregularPolygon(_POLYGON_DATA* data);
    HRESULT AddAnnotation(tagUNDOREDOTYPE type, IAnnotation4Base* object, POINTER_ID pointer);
    void InvalidateAnnotation(IAnnotation4Base* object);
    void ModifyIfStartedOnGraphAnnotation(IAnnotation4Base* object, tagPOINT& corner);
    void RemoveAnnotationFromParentIfNotEnclosed(IAnnotation4Base* object);

    // The input's record, or null.
    _POLYGON_DATA* GetPolygonData(INPUT_ID input);

private:
    _POLYGON_DATA* RecordOf(INPUT_ID input);
    INPUT_ID InputOf(POINTER_ID pointer);
    IFoliosetDocument* Document();
    ITempFileManager* WorkingFolder();
    PAGE_ID PageId();
    // A straight line shaped by its creation calls between the two points
    // (a 1 x 1 dot when they are the same vertex), with the polygon's line
    // properties and the open mark.
    CComPtr<IAnnotation4Base> MakeLine(PointF from, PointF to, bool dot, IAnnotation4Base* polygon, bool open);
    void AddSideLine(_POLYGON_DATA* data, IAnnotation4Base* line);
    void RemoveSideLines(_POLYGON_DATA* data);

    boost::shared_ptr<IToolManager> m_toolManager;
    [[maybe_unused]] IDocumentUIState* m_documentUIState;
    [[maybe_unused]] CSpotLayer* m_spotLayer;
    [[maybe_unused]] CZoomLayer* m_zoomLayer;
    CAtlMap<INPUT_ID, boost::shared_ptr<_POLYGON_DATA>> m_polygons;
};
