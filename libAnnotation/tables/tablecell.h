// One cell of a table: the four grid segments that bound it, its format and
// border format, the one page object it may hold, and its selected and
// shown flags. It places its content, pushes its format to it, writes
// itself as XML and as HTML for the clipboard, and copies itself.
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "AtlString.h"
#include "BasicCellProperty.h"
#include "BasicLineProperty.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "tableseperators.h"

class IORVELXMLWriter;
class ITempFileManager;
class TiXmlElement;

class CTableCell
{
public:
    // On the four segments: default formats, no content, shown, not
    // selected, the rectangle taken from the segments.
    CTableCell(ITempFileManager* manager, const boost::shared_ptr<CVerticalSeperator>& left,
               const boost::shared_ptr<CHorizontalSeperator>& top,
               const boost::shared_ptr<CVerticalSeperator>& right,
               const boost::shared_ptr<CHorizontalSeperator>& bottom);
    // Without segments, on the box of the two corners (in any order); the
    // segments are attached later.
    CTableCell(ITempFileManager* manager, float x1, float y1, float x2, float y2);
    CTableCell(const CTableCell&) = delete;
    CTableCell& operator=(const CTableCell&) = delete;
    virtual ~CTableCell();

    // --- Segments and geometry --------------------------------------------
    boost::shared_ptr<CHorizontalSeperator> GetTopSeperator() const { return m_top.lock(); }
    boost::shared_ptr<CHorizontalSeperator> GetBottomSeperator() const { return m_bottom.lock(); }
    boost::shared_ptr<CVerticalSeperator> GetLeftSeperator() const { return m_left.lock(); }
    boost::shared_ptr<CVerticalSeperator> GetRightSeperator() const { return m_right.lock(); }
    void SetTopSeperator(const boost::shared_ptr<CHorizontalSeperator>& separator) { m_top = separator; }
    void SetBottomSeperator(const boost::shared_ptr<CHorizontalSeperator>& separator) { m_bottom = separator; }
    void SetLeftSeperator(const boost::shared_ptr<CVerticalSeperator>& separator) { m_left = separator; }
    void SetRightSeperator(const boost::shared_ptr<CVerticalSeperator>& separator) { m_right = separator; }

    // Stores the rectangle the four segments bound; nothing unless all four
    // are there.
    void SetBoundingBoxBySeperator();
    // Live from the segments when all four are there, else the stored box.
    void QueryBoundingBox(float& x, float& y, float& width, float& height) const;
    RectF GetBoundingBox() const;
    PointF GetBoundingBoxCenter() const;

    // Takes the segment for that side when it lies on the side (within
    // 0.011) and spans all of it.
    bool AttachTopSeparator(const boost::shared_ptr<CHorizontalSeperator>& separator);
    bool AttachBottomSeparator(const boost::shared_ptr<CHorizontalSeperator>& separator);
    bool AttachLeftSeparator(const boost::shared_ptr<CVerticalSeperator>& separator);
    bool AttachRightSeparator(const boost::shared_ptr<CVerticalSeperator>& separator);

    // The cells share a segment between them and their spans along it meet.
    bool IsMyNeighbor(const boost::shared_ptr<CTableCell>& other) const;

    // --- Content ----------------------------------------------------------
    const CComPtr<IAnnotation4Base>& GetContent() const { return m_content; }
    // The cell holds a reference on the object; the old one is released.
    void SetContent(IAnnotation4Base* content) { m_content = content; }
    // The content's type code; -1 without content.
    int GetCellContentType() const;
    bool IsTextContent() const;
    bool IsTextInShapeContent() const;
    // The pen width of ink content; width stays for other content.
    void AdjustWidthIfInkBased(float& width) const;
    // Scales the content to the largest size that fits the cell with its
    // proportions kept, and centres it.
    void AdjustContentPosition();
    // The object of the element becomes the content; 0 either way.
    HRESULT LoadContentFromXML(TiXmlElement* element, ITempFileManager* manager);
    // The cell's transparency, and with applyFont its font for text, go to
    // the content.
    void SetContentProperty(bool applyFont);
    // Takes the format (when given) by its brush-id rule, then pushes it to
    // the content; 0.
    HRESULT PutProperty(const CBasicCellProperty* format, bool applyFont);

    // --- Formats and flags ------------------------------------------------
    CBasicCellProperty* GetProperty() { return &m_format; }
    const CBasicCellProperty* GetProperty() const { return &m_format; }
    HRESULT GetProperty(CBasicCellProperty* format) const;
    void SetCellProperty(const CBasicCellProperty& format) { m_format = format; }
    const CBasicLineProperty& GetOutLineProperty() const { return m_outline; }
    void SetOutLineProperty(const CBasicLineProperty& line) { m_outline = line; }
    SDBrushConfigure GetFillBrush() const { return m_format.GetBkBrush(); }
    bool GetShow() const { return m_bShow; }
    void SetShow(bool show) { m_bShow = show; }
    bool IsSelected() const { return m_bSelected; }
    void SetSelected(bool selected) { m_bSelected = selected; }
    ITempFileManager* GetTempFileManager() const { return m_pTempFileManager; }

    // --- Output -----------------------------------------------------------
    // The cell's "svg" element; in plain SVG export a "rect" of its box,
    // fill and border around the content instead of its stored form.
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer);
    HRESULT SaveGemeotryToXML(IORVELXMLWriter* writer);
    HRESULT SaveCellToHtml(IORVELXMLWriter* writer);
    void LoadPropertyFromXML(TiXmlElement* element);
    HRESULT SaveBrushToXML(IORVELXMLWriter* writer);
    // The cell body of the clipboard HTML: plain text as a styled span in the
    // cell's font; any other content as a picture in a temporary PNG file,
    // never enlarged.
    HRESULT WriteTextContentToHTML(IORVELXMLWriter* writer);
    HRESULT WriteNonTextContentToHTML(IORVELXMLWriter* writer);

    // For a shown, selected cell whose content has a link or a sound: both
    // texts, and the content's id when it has a sound.
    bool QueryCellLink(CAtlString& link, CAtlString& sound, ANNOTATION_ID& id) const;

    // A shown, unselected cell on the same segments with the same formats and
    // a content rebuilt from its XML (keeping its id when asked).
    boost::shared_ptr<CTableCell> Clone(bool keepIds) const;

private:
    boost::weak_ptr<CHorizontalSeperator> m_top;
    boost::weak_ptr<CHorizontalSeperator> m_bottom;
    boost::weak_ptr<CVerticalSeperator> m_left;
    boost::weak_ptr<CVerticalSeperator> m_right;
    CBasicCellProperty m_format;
    CComPtr<IAnnotation4Base> m_content;
    bool m_bSelected;
    CBasicLineProperty m_outline;
    float m_fX;
    float m_fY;
    float m_fWidth;
    float m_fHeight;
    bool m_bShow;
    ITempFileManager* m_pTempFileManager;
};

// Edges and segment ends closer than 0.011 are on the same line or meet;
// a value is on a stretch when it lies on it or that near either end.
bool TableCoordinatesNear(float a, float b);
bool TableValueOnStretch(float value, float a, float b);

// Closed ranges [start, start + size] that overlap or only touch.
bool TableSpansMeet(float startA, float sizeA, float startB, float sizeB);

// The cells and perpendicular segments that end on the old segment take the
// replacement there; whoever holds the old one keeps it.
void RelinkHorizontalSeperator(const CAtlArray<boost::shared_ptr<CTableCell>>& cells,
                               const CAtlArray<boost::shared_ptr<CVerticalSeperator>>& verticals,
                               const boost::shared_ptr<CHorizontalSeperator>& oldLine,
                               const boost::shared_ptr<CHorizontalSeperator>& newLine);
void RelinkVerticalSeperator(const CAtlArray<boost::shared_ptr<CTableCell>>& cells,
                             const CAtlArray<boost::shared_ptr<CHorizontalSeperator>>& horizontals,
                             const boost::shared_ptr<CVerticalSeperator>& oldLine,
                             const boost::shared_ptr<CVerticalSeperator>& newLine);
