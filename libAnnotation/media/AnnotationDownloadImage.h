// The download placeholder object (type 16, element "downloadimage"): it
// stands on a page for gallery content that is still being downloaded,
// showing the content's preview picture (or a grey box) with a progress
// bar and a spinner that turns while a page shows it. It is a picture
// object in all else; the document sets its progress and replaces it when
// the download ends.
#pragma once

#include <memory>

#include "AnnotationRasterImage.h"

class CAnnotationManipulator;

class CoAnnotationDownloadImage : public CoAnnotationRasterImage
{
public:
    explicit CoAnnotationDownloadImage(ITempFileManager* manager);
    ~CoAnnotationDownloadImage() override;

    // Makes placeholders for type 16 (and so for "downloadimage" elements).
    static bool RegisterWithFactory();

    // Colours (1, 2) and opacity (4) are not offered; the placeholder never
    // goes into a group (24); the rest is the object base's.
    HRESULT GetProperty(CAnnProp* property) override;
    HRESULT LoadFromXML(TiXmlElement* element) override;
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long link) override;
    // The spinner's redraw timer, 100 ms; at most one runs.
    void ResumeTimer() override;
    void CancelTimer() override;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF area, bool drawAlways, float zoom) override;
    using CoAnnotationRasterImage::DrawAnnotation;
    ANNOTATION_TYPE GetAnnotationType() override;
    void GoingOutOfScope() override;
    // A page that shows the object turns its spinner; null stops it.
    HRESULT RegisterAppRequest(IRedrawAdvise* advise) override;

    // The element; a negative third argument is the page's own save.
    HRESULT SaveImageToXML(XSAVE mode, IORVELXMLWriter* writer, int part);
    // One tick: a redraw, and the timer again while a page shows the object.
    void OnTimer();

    // Percentage of the download done, 0 to 100.
    LONG GetDownloadProgress() const { return m_progress; }
    bool HasPicture() const { return m_bHasPicture; }
    bool IsRedrawTimerRunning() const { return m_redrawTimerId != 0; }

protected:
    // Written directly by CAnnotationManipulator::SetDownloadProgress.
    friend class CAnnotationManipulator;
    LONG m_progress;
    bool m_bHasPicture;

private:
    struct TimerDeleter {
        void operator()(AnnotationTimer<CoAnnotationDownloadImage>* timer) const;
    };

    // The progress bar and spinner over the picture or box.
    void DrawProgress(const SDGraphicsContextPtr& gc, float zoom);

    std::unique_ptr<AnnotationTimer<CoAnnotationDownloadImage>, TimerDeleter> m_pRedrawTimer;
    int m_redrawTimerId;
};
