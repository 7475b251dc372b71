// CoAnnotationRasterImage: the picture object (type 6, element "image") for
// PNG, JPEG, BMP/DIB, TIFF and GIF files, animated GIFs included. The file
// lives in the document's working folder under a token, which hands out its
// decoded image and thumbnail; only an object without a working folder
// keeps an own temporary copy and decodes it itself. Large pictures are
// drawn from a pre-scaled bitmap per frame, and an animated GIF plays its
// frames on a timer while a page shows it.
#pragma once

#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "AnnotationBase.h"
#include "AnnotationEventTimer.h"
#include "IAnnotation4ActiveContent.h"
#include "IFileBasedAnnotation.h"

class SDImage;

class CoAnnotationRasterImage : public CAnnotationBase,
                                public virtual IAnnotation4ActiveContent,
                                public virtual IFileBasedAnnotation
{
public:
    // The image kinds answered through property 59.
    enum ImageKind : LONG {
        IMAGE_UNKNOWN = 0,
        IMAGE_JPEG = 1,
        IMAGE_PNG_OR_BMP = 2,
        IMAGE_GIF = 3,
        IMAGE_ANIMATED_GIF = 4,
        IMAGE_TIFF = 5
    };

    explicit CoAnnotationRasterImage(ITempFileManager* manager);
    ~CoAnnotationRasterImage() override;

    // Makes pictures for type 6 (and so for "image" elements).
    static bool RegisterWithFactory();

    // IUnknown, shared by the object and its two interfaces.
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IAnnotation4Base
    HRESULT GetProperty(CAnnProp* property) override;
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF clip, bool thumbnail, float zoom) override;
    using CAnnotationBase::DrawAnnotation;
    ANNOTATION_TYPE GetAnnotationType() override;
    void GoingOutOfScope() override;
    // Grows by the selection margin on every side; the zoom is not used.
    void AdjustBoundingRectToSelectionRect(RectF& rect, float zoom) override;
    bool NeedsLegacySave(XSAVE mode) const override;
    // A point inside the unrotated bounds (right and bottom edges excluded)
    // hits the body whatever the mask; elsewhere the common test decides.
    HITTEST HitTestBody(PointF point, float zoom, unsigned long long mask) override;
    void AdjustSelectionRectToBoundingRect(RectF& rect, float zoom) override;

    // IFileBasedAnnotation: a copy of the working-folder file in a fresh
    // temporary file; E_UNEXPECTED without a working folder, E_FAIL when
    // the copy fails.
    HRESULT CreateCopyOfTempFile(COrvelFilePath* path) override;

    // IAnnotation4ActiveContent: a new advisee resumes the frame timer, null
    // cancels it, the same one again changes nothing.
    HRESULT RegisterAppRequest(IRedrawAdvise* advisee) override;

    // The kind from the extension, any case; E_INVALIDARG and the kind kept
    // for any other extension.
    HRESULT RoughlyCheckImageType(const COrvelFilePath& path);
    // The own temporary copy of an object without a working folder:
    // E_INVALIDARG for a missing or undecodable file, E_FAIL when the copy
    // fails.
    HRESULT HandleImageInternallySinceNoTempFileManager(const COrvelFilePath& path);
    // The working folder's path of the token, or the own copy's path.
    CAtlString GetPathToTempFile(bool unused = false);
    CAtlString GetTempFilePath();

    void CancelAnimatedGIFTimer();
    // Starts the timer with the current frame's delay when there are
    // several frames; in every case the timer counts as no longer paused.
    void ResumeAnimatedGIFTimer();
    // One timer tick: the next frame, a redraw, and the timer again for
    // that frame's delay.
    void OnTimer();

    // The bitmap to draw a large picture from for the destination; the
    // image itself when it is small enough or not shown much smaller.
    boost::shared_ptr<SDImage> GetPreScaledImage(const boost::shared_ptr<SDImage>& image, const RectF& destination);

    LONG GetImageKind() const { return m_imageKind; }
    LONG GetCurrentFrame() const { return m_currentFrame; }
    size_t GetFrameDelayCount() const { return m_frameDelays.GetCount(); }
    bool IsTimerRunning() const { return m_timerId != 0; }

protected:
    HRESULT StoreProperty(const CAnnProp& property) override;
    // The "image" element; the derived kinds write theirs through it.
    HRESULT SaveImageToXML(XSAVE mode, IORVELXMLWriter* writer);
    // "fixedratio" (read only), the common attributes and the position,
    // which the first missing coordinate leaves as it was.
    HRESULT LoadPlacementFromXML(TiXmlElement* element);

    // The own picture and the frame timer's delays, which kinds built on
    // the picture (the document camera) drive themselves.
    boost::shared_ptr<SDImage>& OwnImage() { return m_spOwnImage; }
    CAtlArray<long>& FrameDelays() { return m_frameDelays; }
    // The tile that stands where a picture cannot be shown: the services'
    // "no preview" icon on a grey card (the card alone without the icon).
    static HRESULT DrawNoPreviewTile(const SDGraphicsContextPtr& gc, const RectF& destination);

    CAtlString m_strToken;
    // Not counted; set by RegisterAppRequest.
    IRedrawAdvise* m_pRedrawAdvise;

private:
    struct TimerDeleter {
        void operator()(AnnotationTimer<CoAnnotationRasterImage>* timer) const;
    };

    // The frames of an animated GIF as "set" children that replace the
    // reference in turn (plain SVG export).
    HRESULT SaveAnimationToXML(IORVELXMLWriter* writer);
    // The picture to draw: the working folder's, pre-scaled for the
    // destination when it is large, or the own one; empty when there is none.
    boost::shared_ptr<SDImage> PickImage(const RectF& destination);
    void SelectCurrentFrame(const boost::shared_ptr<SDImage>& image);

    std::unique_ptr<AnnotationTimer<CoAnnotationRasterImage>, TimerDeleter> m_pTimer;
    int m_timerId;
    LONG m_imageKind;
    boost::shared_ptr<SDImage> m_spOwnImage;
    std::vector<RectF> m_cacheRects;
    std::vector<boost::shared_ptr<SDImage>> m_cacheBitmaps;
    CAtlArray<long> m_frameDelays;
    LONG m_currentFrame;
    GUID m_frameDimension;
    COrvelFilePath m_ownTempFile;
    bool m_bTimerPaused;
};
