// Icons and page numbers that the application lends to the object library.
// The application installs its services object in pAnnotationResource_G;
// while the slot is empty no icon is drawn and page links do not resolve.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlString.h"
#include "SDTypes.h"
#include "WinTypes.h"

class SDGraphicsContext;

class IAnnotationResource
{
public:
    virtual ~IAnnotationResource() {}

    // Each draws its picture scaled into the rectangle.
    virtual void DrawLinkIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect) = 0;
    virtual void DrawFileLinkIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect) = 0;
    virtual void DrawPageLinkIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect) = 0;
    virtual void DrawSoundIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect) = 0;
    virtual void DrawLockIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect) = 0;
    virtual void DrawClonerIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect) = 0;
    virtual void DrawDisguiseIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect) = 0;
    virtual void DrawInformationIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect) = 0;
    virtual void DrawObjectFlags(const CAtlString& xmlId, const boost::shared_ptr<SDGraphicsContext>& gc,
                                 RectF rect, float rotation, float zoom) = 0;

    // The page number a page link names, counted from the current page;
    // 0 when it resolves.
    virtual HRESULT GetPageNumFromHyperlink(const CAtlString& link, int page, int& number) = 0;
};

extern boost::shared_ptr<IAnnotationResource> pAnnotationResource_G;
