/*
 * Reads the part that stored records have in common and writes finished lists out.
 * LoadAnnotationBase goes through the field list and then the attribute list, and must run before
 * a kind reads its own data, since it leaves the stream where that data begins. Of all this only
 * the bounding box is kept; the attributes are read just to move the stream past them.
 * WriteAnnotations later hands each record the same writer, so elements come out in list order.
 */
#include "CAnnotationBaseData.h"

#include "CException.h"
#include "CSerializer.h"
#include "CVoteTable.h"

// These ids are part of the file format: the loader compares the stored 16 bytes with them, and a
// changed digit makes that kind of record unreadable.
const GUID CLSID_AnnotationGroup = {0x6780BF83, 0x6740, 0x11D1, {0x8F, 0xC0, 0x00, 0x60, 0x97, 0xC2, 0xB1, 0x90}};
const GUID CLSID_AnnotationDIB = {0xC4112615, 0x6744, 0x11D1, {0x8F, 0xC0, 0x00, 0x60, 0x97, 0xC2, 0xB1, 0x90}};
const GUID CLSID_AnnotationMetaFile = {0xC4112613, 0x6744, 0x11D1, {0x8F, 0xC0, 0x00, 0x60, 0x97, 0xC2, 0xB1, 0x90}};
const GUID CLSID_AnnotationPen = {0x82AC9267, 0x6680, 0x11D1, {0x8F, 0xBE, 0x00, 0x60, 0x97, 0xC2, 0xB1, 0x90}};
const GUID CLSID_AnnotationText = {0xC4112617, 0x6744, 0x11D1, {0x8F, 0xC0, 0x00, 0x60, 0x97, 0xC2, 0xB1, 0x90}};
const GUID CLSID_AnnotationRectangle = {0x82AC9265, 0x6680, 0x11D1, {0x8F, 0xBE, 0x00, 0x60, 0x97, 0xC2, 0xB1, 0x90}};
const GUID CLSID_AnnotationCircle = {0xD2ABB82B, 0x65B2, 0x11D1, {0x8F, 0xBD, 0x00, 0x60, 0x97, 0xC2, 0xB1, 0x90}};
const GUID CLSID_AnnotationLine = {0x82AC9263, 0x6680, 0x11D1, {0x8F, 0xBE, 0x00, 0x60, 0x97, 0xC2, 0xB1, 0x90}};
const GUID CLSID_AnnotationList = {0x55925073, 0x66BE, 0x11D1, {0x8F, 0xBF, 0x00, 0x60, 0x97, 0xC2, 0xB1, 0x90}};
const GUID CLSID_AnnotationAttributes = {0xFBF7C525, 0x4187, 0x11D1, {0x8F, 0x95, 0x00, 0x60, 0x97, 0xC2, 0xB1, 0x90}};
const GUID CLSID_FoliosetDataExchange = {0x9542BEE3, 0x90EB, 0x11D1, {0x8F, 0xEE, 0x00, 0x60, 0x97, 0xC2, 0xB1, 0x90}};

HRESULT WriteAnnotations(IORVELXMLWriter* writer, const CAnnotationArray& list)
{
    for (const auto& record : list) {
        // The loader leaves an empty slot for a record it had to step over.
        if (!record)
            continue;
        const HRESULT hr = record->SaveToXML(writer);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// False means that nothing was read, because the caller then skips the entry's whole length. True
// means that its 8 bytes are consumed.
bool CAnnotationBaseData::AnnBaseLoadFieldFromStream(ANNOTATION_SERIAL_FIELD id, int length,
                                                     IStream* stream)
{
    if (id != ANNOTATION_FIELD_BOUNDINGRECT || length != 8)
        return false;
    fsk::CIStreamSerializer serializer(stream);
    const tagRECT rect = serializer.GetRect();
    // The box is kept as stored, with no swapping of edges and no minimum size, unlike in
    // put_BoundingRect. Edges 10 and 50 give a left of 10 and a width of 40.
    m_left = static_cast<float>(rect.left);
    m_top = static_cast<float>(rect.top);
    m_width = static_cast<float>(rect.right - rect.left);
    m_height = static_cast<float>(rect.bottom - rect.top);
    return true;
}

// Fields read before a stream failure keep their values; the exception ends here and becomes the
// returned code.
HRESULT CAnnotationBaseData::LoadAnnotationBase(IStream* stream)
{
    try {
        fsk::CIStreamSerializer serializer(stream);
        const unsigned fields = serializer.GetWord();
        for (unsigned i = 0; i < fields; ++i) {
            const unsigned id = serializer.GetWord();
            const unsigned length = serializer.GetWord();
            // The call is virtual, so a derived kind can take fields of its own; what nobody takes
            // is skipped by length.
            if (!AnnBaseLoadFieldFromStream(static_cast<ANNOTATION_SERIAL_FIELD>(id),
                                            static_cast<int>(length), stream))
                fsk::SkipBytes(stream, length);
        }
        return LoadAnnotationAttributes(stream);
    } catch (CException* exception) {
        return TakeExceptionCode(exception);
    }
}

// Catches nothing itself: a stream failure travels to the caller, which in LoadAnnotationBase is
// inside the try block.
HRESULT CAnnotationBaseData::LoadAnnotationAttributes(IStream* stream)
{
    fsk::CIStreamSerializer serializer(stream);
    const unsigned count = serializer.GetWord();
    for (unsigned i = 0; i < count; ++i) {
        const unsigned tag = serializer.GetWord();
        const unsigned length = serializer.GetWord();
        // Values are read by their tag, whatever the length says.
        switch (tag) {
        case 0: {
            CAtlString text;
            serializer.GetString(text);
            break;
        }
        case 1:
        case 3:
            serializer.GetWord();
            break;
        case 2:
            serializer.GetDate();
            break;
        case 4: {
            CVoteTable votes;
            votes.Load(stream);
            break;
        }
        // Only unknown tags rely on the stored length, which is what lets the list get past them.
        default:
            fsk::SkipBytes(stream, length);
            break;
        }
    }
    return S_OK;
}

// Accepts corners in either order: left 50 and right 10 become a left of 10 and a width of 40.
// Equal edges give a size of 1, so the box never has zero width or height.
void CAnnotationBaseData::put_BoundingRect(RECT rect)
{
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    LONG width = rect.right - rect.left;
    LONG height = rect.bottom - rect.top;
    m_left = static_cast<float>(rect.left);
    m_top = static_cast<float>(rect.top);
    m_width = static_cast<float>(width == 0 ? 1 : width);
    m_height = static_cast<float>(height == 0 ? 1 : height);
}
