// The base of the tools whose settings are a short list of line numbers
// (colour, width, transparency, line ends, dash style, fading): the pens,
// the line tools and the shape tool. Each kind names its numbers once, in a
// list; the tool answers, stores, reads, compares and puts exactly those.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>

#include "AnnotationTypes.h"
#include "DrawingTool.h"

// One number a kind holds and the value read in its place when an object or
// another tool does not hold it. Colours are given as their 32-bit value.
struct LineSetting {
    PROPERTYID id;
    ULONG probe;
};

// Straight and curved lines: colour, width, transparency, dash style, end
// and start cap.
extern const LineSetting LINE_WITH_ENDS_SETTINGS[6];

class CLineSettingsTool : public CDrawingTool
{
public:
    // S_OK for the kind's numbers; E_NOTIMPL for others.
    HRESULT GetProperty(CAnnProp* property) const override;
    // An object of the kind's type bound to the folder, carrying the settings.
    CComPtr<IAnnotation4Base> CreateToolPrototype(const boost::shared_ptr<ITempFileManager>& folder) override;
    // Reads the kind's numbers from the object, then the base's rule.
    void UpdateFromPrototype(IAnnotation4Base* object) override;
    void PutProperty(const CAnnProp& property) override;
    CSize GetMenuItemSize() override { return CSize(100, 41); }
    // Every number of the list, read from the other tool, equals the own.
    bool IsSameTool(CDrawingTool* other) override;
    // As the pen: a fresh prototype's XML becomes the tool XML.
    CAtlStringA CreateXmlForToolChanges() override;

protected:
    // The object type is what CreateToolPrototype asks the factory for
    // (kinds that make their object from the tool XML override it). The
    // list is kept, not copied, so it must be a constant of the kind. Every
    // setting starts at its probe default.
    CLineSettingsTool(ANNOTATION_TYPE objectType, const LineSetting* settings, size_t count);

    // The kind's numbers in the list's order; a number the object or the
    // other tool does not hold reads as its probe default.
    void ReadSettings(IAnnotation4Base* object);
    bool HasSameSettings(CDrawingTool* other) const;
    void PutSettings(IAnnotation4Base* object) const;
    // The settings of a line with ends, as the value constructors take them.
    void SetLineSettings(COLORREF colour, LONG width, LONG transparency, eSDDashStyle dashStyle,
                         eSDLineCap startCap, eSDLineCap endCap);
    // The report as the pen makes it, with mark="1" on its top-level
    // polylines; the stored tool XML carries the mark.
    CAtlStringA StoreMarkedXml(const CAtlStringA& mark);

    COLORREF m_colour;
    LONG m_width;
    LONG m_transparency;
    LONG m_fadeTime;
    bool m_fadeEnabled;
    eSDLineCap m_startCap;
    eSDLineCap m_endCap;
    eSDDashStyle m_dashStyle;

private:
    bool Holds(PROPERTYID id) const;
    // The value of any line number, whether the kind holds it or not.
    HRESULT GiveSetting(CAnnProp* property) const;
    void TakeSetting(const CAnnProp& property);
    std::unique_ptr<CAnnProp> OwnRecord(PROPERTYID id) const;

    ANNOTATION_TYPE m_objectType;
    const LineSetting* m_settings;
    size_t m_count;
};
