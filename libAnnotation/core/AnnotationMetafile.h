// CoAnnotationMetafile: the metafile object (type 7), a picture made of many
// simple child objects that is shown and handled as one object. It renders
// its children once into a bitmap and draws that bitmap until its size
// changes a lot or its look changes; colour and fill changes go on to the
// children. It is stored as a "g" element of class "metafile".
#pragma once

#include <boost/shared_ptr.hpp>

#include "ICachableAnnotation.h"
#include "compoundannotationbase.h"

class SDImage;

class CoAnnotationMetafile : public CCompoundAnnotation, public virtual ICachableAnnotation
{
public:
    explicit CoAnnotationMetafile(ITempFileManager* manager);
    ~CoAnnotationMetafile() override;

    // Makes metafiles for type 7 (and so for "g" elements of class
    // "metafile").
    static bool RegisterWithFactory();

    HRESULT GetProperty(CAnnProp* property) override;
    // Children without any extent are dropped.
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    // Draws the cached picture of the children; E_UNEXPECTED when there is
    // none.
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF invalid, bool flag, float zoom) override;
    using CCompoundAnnotation::DrawAnnotation;
    ANNOTATION_TYPE GetAnnotationType() override;
    void UpdateCache() override;

    // The picture of the children over the rectangle, rendered again when
    // there is none, the size grew past 1.75 or shrank below 0.25 times the
    // cached one, or the children's look changed.
    boost::shared_ptr<SDImage> GetCachedImage(const RectF& rect);

protected:
    HRESULT StoreProperty(const CAnnProp& property) override;

private:
    boost::shared_ptr<SDImage> m_cachedImage;
    RectF m_cacheRect;
    bool m_bDirty;
};
