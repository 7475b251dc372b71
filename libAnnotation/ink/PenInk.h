// One layer of a creative pen stroke: a few page objects (its pictures) and
// a style saying how the first of them is used: as the model of a solid
// line, as the tile of a patterned line, or as a stamp at every control
// point. Reference counted; it keeps the pen it draws lines with, reads and
// writes its own XML element and its plain SVG form.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AnnotationArray.h"
#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "IAnnotation4Base.h"
#include "SDTypes.h"

class SDImage;
class SDPen;
class SDTextureBrush;

enum PENINK_STYLE : int {
    PENINK_SOLID = 1,
    PENINK_PATTERN = 2,
    PENINK_STAMP = 3
};

class CPenInk
{
public:
    static const wchar_t* const XMLDescriptionPenStyle;
    static const wchar_t* const XMLDescriptionTiledSize;
    static const wchar_t* const XMLDescriptionAnnoNum;

    CPenInk();
    // A copy of the source's look with copies of its objects and a pen for
    // the width; the defaults for a null source.
    CPenInk(CPenInk* source, float width);
    virtual ~CPenInk();
    CPenInk(const CPenInk&) = delete;
    CPenInk& operator=(const CPenInk&) = delete;

    void AddRef();
    void Release();

    CComPtr<IAnnotation4Base> GetAnnotation();
    void CloneAnnotations(CAnnotationArray& out);
    // Makes the object a size by size square at the origin.
    void SizeInk(int index, float size);
    // The cached pen of a line ink, built for the width when there is none;
    // null for stamps. The ink keeps it.
    SDPen* GetPen(float width);
    // With refresh, only the objects' cached pictures are renewed; otherwise
    // the pen is built again for the width.
    void UpdatePen(float width, bool refresh);
    // Draws the object centred on (x, y) when that lies in the visible area.
    void DrawAnnoAt(int index, float x, float y, float scale, const SDGraphicsContextPtr& gc, bool thumbnail);
    // Undoes the translation of the pattern while drawing.
    void ResetTransform();

    // order: the ink's place in its pen, or in plain SVG export the
    // process-wide ink counter; points: the stroke on the page (plain SVG
    // export only); width: the stroke's drawn width.
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, int order, CAtlArray<PointF>* points, int width);
    HRESULT LoadFromXML(TiXmlElement* element);

    int GetInkStyle() const { return m_iInkStyle; }

protected:
    HRESULT SaveSVGExport(IORVELXMLWriter* writer, int order, CAtlArray<PointF>* points, int width);
    void RenderTile();
    int TileSide() const;

    LONG m_lRefCount;
    float m_fInkSize;
    SDPen* m_pPen;
    SDTextureBrush* m_pBrush;
    int m_iInkStyle;
    CAnnotationArray m_aAnnotations;
    boost::shared_ptr<SDImage> m_spTileImage;
    int m_iTiledSize;
    int m_iDefCount;
    float m_fPenWidth;
};
