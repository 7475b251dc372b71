// The undo bits of an object put on a page or taken off it. The object
// stays in its page's master list, so undo and redo move the very same
// object, with its id, in and out of the page's foreground list.
#pragma once

#include <cstdint>

#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "UndoBit.h"

class CAnnotationAddedBit : public CUndoBitOnOnePage
{
public:
    // The position is the one the object was added with, handed back on redo.
    CAnnotationAddedBit(CFoliosetDocument* document, const boost::shared_ptr<INotePageController>& page,
                        ANNOTATION_ID object, unsigned int position);
    ~CAnnotationAddedBit() override {}

    bool Undo() override;
    bool Redo() override;
    bool IsDownloadInBit(long downloadTag) override;

private:
    uint32_t m_nPosition;
    ANNOTATION_ID m_Object;
    CFoliosetDocument* m_pDocument;
    CComPtr<IAnnotation4Base> m_pGraphParent;
};

class CAnnotationDeletedBit : public CUndoBitOnOnePage
{
public:
    // The position is the object's index in the foreground list before it left.
    CAnnotationDeletedBit(CFoliosetDocument* document, const boost::shared_ptr<INotePageController>& page,
                          ANNOTATION_ID object, unsigned int position);
    ~CAnnotationDeletedBit() override {}

    bool Undo() override;
    bool Redo() override;
    bool IsDownloadInBit(long downloadTag) override;

private:
    uint32_t m_nPosition;
    ANNOTATION_ID m_Object;
    CFoliosetDocument* m_pDocument;
    CComPtr<IAnnotation4Base> m_pGraphParent;
};

// Whether the document's object is a download placeholder of that tag.
bool IsDownloadOfTag(CFoliosetDocument* document, ANNOTATION_ID object, long downloadTag);
