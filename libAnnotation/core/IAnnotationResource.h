// Icons, placeholder images, cursors and page numbers that the application
// lends to the object library and the page layers. The application installs
// its services object in pAnnotationResource_G; while the slot is empty no
// icon is drawn and page links do not resolve. Every operation defaults to
// "nothing to lend": no image, no drawing, no cursor change, no page.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>

#include "AtlString.h"
#include "SDTypes.h"
#include "WinTypes.h"

class SDGraphicsContext;
class SDImage;

// The cursors the libraries ask for, 0 to 21 (0 arrow, 4 pointing hand,
// 14 move, 15 diagonal resize, 16 rotate, 17 none visible); other values
// show the arrow.
typedef int32_t PFCURSOR;

class IAnnotationResource
{
public:
    virtual ~IAnnotationResource() {}

    virtual void DrawObjectFlags(const CAtlString& xmlId, const boost::shared_ptr<SDGraphicsContext>& gc,
                                 RectF rect, float rotation, float zoom)
    {
        (void)xmlId, (void)gc, (void)rect, (void)rotation, (void)zoom;
    }
    // Each draws its picture scaled into the rectangle.
    virtual void DrawLinkIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) {}
    virtual void DrawPageLinkIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) {}
    virtual void DrawFileLinkIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) {}
    virtual void DrawSoundIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) {}
    virtual void DrawLockIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) {}
    virtual void DrawClonerIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) {}
    virtual void DrawDisguiseIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) {}

    // A new picture each call, which the caller may keep or change.
    virtual boost::shared_ptr<SDImage> GetFlashBitmap() { return boost::shared_ptr<SDImage>(); }
    virtual void DrawFlashInstallationDialog(int) {}
    virtual boost::shared_ptr<SDImage> GetNoFlashImage() { return boost::shared_ptr<SDImage>(); }

    // The page number a page link names, counted from the current page;
    // 0 when it resolves.
    virtual HRESULT GetPageNumFromHyperlink(const CAtlString& link, int page, int& number)
    {
        (void)link, (void)page, (void)number;
        return E_FAIL;
    }

    virtual boost::shared_ptr<SDImage> GetTallixFlashBitmap() { return GetFlashBitmap(); }
    virtual boost::shared_ptr<SDImage> GetNoPreviewAvailableImage() { return boost::shared_ptr<SDImage>(); }
    virtual boost::shared_ptr<SDImage> GetLearningObjectImage() { return boost::shared_ptr<SDImage>(); }
    virtual void DrawActivationIcon(boost::shared_ptr<SDGraphicsContext>, RectF) {}
    virtual void DrawInformationIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) {}
    virtual boost::shared_ptr<SDImage> GetScannerGraphic(CAtlString) { return boost::shared_ptr<SDImage>(); }
    virtual HRESULT SetCursor(PFCURSOR) { return S_OK; }
    virtual void DrawDisconnectIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) {}
    virtual boost::shared_ptr<SDImage> GetConfirmImage() { return boost::shared_ptr<SDImage>(); }
    virtual boost::shared_ptr<SDImage> GetCancelImage() { return boost::shared_ptr<SDImage>(); }
    // Without one the caller draws its own arrows.
    virtual boost::shared_ptr<SDImage> GetFlipImage() { return boost::shared_ptr<SDImage>(); }
    virtual boost::shared_ptr<SDImage> GetGraphGraphic(const CAtlString&) { return boost::shared_ptr<SDImage>(); }
    virtual boost::shared_ptr<SDImage> GetTallixJuniorGraphic(CAtlString) { return boost::shared_ptr<SDImage>(); }
    virtual void ReSyncPropertiesTab() {}
    // A named picture shared by all callers; null for an unknown name.
    virtual boost::shared_ptr<SDImage> GetImage(const CAtlString&) { return boost::shared_ptr<SDImage>(); }
};

extern boost::shared_ptr<IAnnotationResource> pAnnotationResource_G;
