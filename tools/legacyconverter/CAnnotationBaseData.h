// One object record of a compound-file lesson page: its class id, bounding
// box, colour and opacity, read from the record's base part; each kind
// reads its own part and writes itself as one old-XML element.
#pragma once

#include "AtlGeometry.h"
#include "ComPtr.h"
#include "IStream.h"
#include "WinTypes.h"

#include <memory>
#include <vector>

class IORVELXMLWriter;
class CAnnotationBaseData;

// An object list: each slot owns its record; an empty slot is skipped.
typedef std::vector<std::unique_ptr<CAnnotationBaseData>> CAnnotationArray;

// Field ids come straight from the file: every word must be a value of the type.
enum ANNOTATION_SERIAL_FIELD : unsigned { ANNOTATION_FIELD_BOUNDINGRECT = 0 };

extern const GUID CLSID_AnnotationGroup;
extern const GUID CLSID_AnnotationDIB;
extern const GUID CLSID_AnnotationMetaFile;
extern const GUID CLSID_AnnotationPen;
extern const GUID CLSID_AnnotationText;
extern const GUID CLSID_AnnotationRectangle;
extern const GUID CLSID_AnnotationCircle;
extern const GUID CLSID_AnnotationLine;
extern const GUID CLSID_AnnotationList;
extern const GUID CLSID_AnnotationAttributes;
extern const GUID CLSID_FoliosetDataExchange;

class CAnnotationBaseData
{
public:
    explicit CAnnotationBaseData(const GUID& clsid) : m_clsid(clsid) {}
    virtual ~CAnnotationBaseData() {}
    virtual HRESULT LoadAnnotation(IStream* stream) = 0;
    // Whether the field-list entry was consumed.
    virtual bool AnnBaseLoadFieldFromStream(ANNOTATION_SERIAL_FIELD id, int length,
                                            IStream* stream);
    virtual HRESULT SaveToXML(IORVELXMLWriter* writer) = 0;

    // The base part: field list and attribute list. A stream failure inside
    // answers its code.
    HRESULT LoadAnnotationBase(IStream* stream);
    HRESULT LoadAnnotationAttributes(IStream* stream);
    void put_BoundingRect(RECT rect);

    const GUID& GetClassId() const { return m_clsid; }
    float m_left = 0;
    float m_top = 0;
    float m_width = 0;
    float m_height = 0;
    COLORREF m_colour = 0;
    long m_opacity = 255;

protected:
    GUID m_clsid;
};

// Writes each record of a list in order, skipping empty slots; the first
// failure is answered at once.
HRESULT WriteAnnotations(IORVELXMLWriter* writer, const CAnnotationArray& list);
