// CAnnotationDocumentScanner: the page object (type 18, element
// "documentscanner") that shows a document camera's live picture in a
// framed panel with a title bar, a close button and a drawer of camera
// controls. It is built on the picture object: the picture's own image is
// the current frame and the picture's frame timer is the refresh timer.
// Without a camera it shows its disconnected screen. The host learns of
// control clicks as command codes; the object sends nothing to the camera.
#pragma once

#include <map>
#include <mutex>
#include <set>

#include <boost/shared_ptr.hpp>

#include "AnnotationRasterImage.h"
#include "IAnnotation4DocumentScanner.h"
#include "IDocumentScanner.h"

class CDocCamButton;
class CDocCamDrawerButton;
class CDocCamDrawerSeparator;
class IDocCamWidget;

class CAnnotationDocumentScanner : public CoAnnotationRasterImage, public IAnnotation4DocumentScanner
{
public:
    CAnnotationDocumentScanner();
    ~CAnnotationDocumentScanner() override;

    // Makes camera objects for type 18; the working folder is not used.
    static bool RegisterWithFactory();

    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IAnnotation4Base
    HRESULT GetProperty(CAnnProp* property) override;
    HRESULT LoadFromXML(TiXmlElement* element) override;
    // Nothing in the single-file and plain SVG forms.
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    HITTEST HitTestAnnotationAgainstPoint(PointF point, float zoom, unsigned long long mask,
                                          CAtlString& text) override;
    HITTEST HitTestAnnotationAgainstBoundingRect(const tagRECT& rect) override;
    HITTEST HitTestAnnotationAgainstRedrawRect(const tagRECT& rect) override;
    HITTEST HitTestAnnotationAgainstSnapRect(const tagRECT& rect) override;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF clip, bool thumbnail, float zoom) override;
    using CoAnnotationRasterImage::DrawAnnotation;
    HRESULT DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom, unsigned long long mask,
                                         bool flag, Color color) override;
    using CoAnnotationRasterImage::DrawAnnotationSelectionStuff;
    SizeF GetMinimumSize() const override;
    ANNOTATION_TYPE GetAnnotationType() override;
    bool CanBeDroppedIntoTable() const override;
    HITTEST HitTestContextButton(PointF point, float zoom) override;
    // 512 on one of the object's buttons, 2 elsewhere on the panel.
    HITTEST HitTestBody(PointF point, float zoom, unsigned long long mask) override;
    HITTEST HitTestRegion(PointF point, float zoom, unsigned long long mask) override;
    bool AllowResize() override;
    bool AllowRotate() override;

    // IAnnotation4ActiveContent: the arrow over a button, the move cursor
    // elsewhere.
    bool SetCursor(tagPOINT point, float zoom) override;

    // IAnnotation4DocumentScanner
    CPoint GetSettingsMenuPosition() override;
    CPoint GetTimeLapseMenuPosition() override;
    void UpdateMenuButtonState() override;
    CMD_DOCCAM HitTestInteractiveContent(const PointF& point, float zoom, bool pressed) override;
    void UpdateMouseHover(const PointF& point, float zoom) override;
    void RotateImage(bool turned) override;
    RectF GetImagePosition() override;
    void SetTimeLapseCaptureInfo(const tagTIMELAPSE_CAPTURE_INFO& info) override;
    // Pauses nest; a resume without a pause leaves the count at 0.
    void PauseRendering() override;
    void ResumeRendering() override;
    void DoAnimation(bool opening) override;
    void CancelAnimation() override;
    void SetMixedRealityActivation(bool active) override;

    bool IsRenderingPaused() const;
    bool UseExistingCameraImage();
    // The next frames carry the green frame of a taken picture.
    void OnPictureTaken();
    // The next frame from the camera, or the last one for a few misses.
    bool LoadImageFromCamera();
    void AdjustForModel(ORVEL_DOCCAM_ID model);
    void ResetAnimationTimer();
    void ResumeOpenAnimationTimer();
    void ResumeClosingAnimationTimer();

    // The drawing steps.
    void RecalculateUIRects();
    void LayoutButtons();
    void DrawWidgetBackground(const SDGraphicsContextPtr& gc);
    void DrawCameraImage(const SDGraphicsContextPtr& gc, bool black);
    void DrawDisconnectedImage(const SDGraphicsContextPtr& gc);
    void DrawButtons(const SDGraphicsContextPtr& gc);
    void DrawTimeLapse(const SDGraphicsContextPtr& gc);
    void CreateModeChangeAnimationImages();
    void DrawModeChangeAnimation(const SDGraphicsContextPtr& gc);

    // The countdown's two lines for a tick count.
    CAtlString TimeLapseCountdown(DWORD now) const;
    CAtlString TimeLapseProgress() const;

    // State that tests and the host read.
    RectF TitleBarRect() const { return m_titleBarRect; }
    RectF DrawerRect() const { return m_drawerRect; }
    CDocCamDrawerButton* DrawerButton(const wchar_t* name) const;
    CDocCamDrawerSeparator* DrawerSeparator(const wchar_t* name) const;
    CDocCamButton* CloseButton() const { return m_pCloseButton; }
    CDocCamButton* StopButton() const { return m_pStopButton; }
    bool IsWidgetVisible(IDocCamWidget* widget) const { return m_visibleWidgets.count(widget) != 0; }
    int PauseCount() const { return m_pauseCount; }
    int FrameRate() const { return m_frameRate; }
    int MissedFrames() const { return m_missedFrames; }
    int CaptureFlashCountdown() const { return m_captureFlashCountdown; }
    ORVEL_DOCCAM_ID CameraModel() const { return m_cameraModel; }
    bool HasNoImage() const { return m_bNoImage; }
    bool IsLayoutDirty() const { return m_bLayoutDirty; }
    bool IsEnabled() const { return m_bEnabled; }
    bool IsOpeningAnimation() const { return m_bOpeningAnimation; }
    bool IsClosingAnimation() const { return m_bClosingAnimation; }
    bool IsMixedRealityActive() const { return m_bMixedRealityActivation; }
    long FrameDelay(size_t i) { return FrameDelays()[i]; }
    boost::shared_ptr<SDImage> CurrentFrame() { return OwnImage(); }

protected:
    HRESULT StoreProperty(const CAnnProp& property) override;

private:
    bool TimeLapseRuns() const { return m_timeLapse.capturesDone < m_timeLapse.totalCaptures; }
    bool InBounds(PointF point) const;
    static IDocumentScanner* CameraInstance();
    void SetAllDrawerButtonsDisabled(bool disabled);
    // The image rectangle shrunk by 1 on every side.
    RectF InnerImageRect() const;

    bool m_bClosingAnimation;
    bool m_bOpeningAnimation;
    float m_animationProgress;
    RectF m_titleBarRect;
    RectF m_drawerRect;
    RectF m_imageRect;
    int32_t m_pauseCount;
    std::mutex m_imageLock;
    ORVEL_DOCCAM_ID m_cameraModel;
    bool m_bRotateFrames;
    tagTIMELAPSE_CAPTURE_INFO m_timeLapse;
    bool m_bEnabled;
    bool m_bMixedRealityActivation;
    int32_t m_captureFlashCountdown;
    int32_t m_missedFrames;
    int32_t m_frameRate;
    std::map<CAtlString, CDocCamDrawerButton*> m_drawerButtons;
    std::map<CAtlString, CDocCamDrawerSeparator*> m_drawerSeparators;
    std::set<IDocCamWidget*> m_visibleWidgets;
    boost::shared_ptr<SDImage> m_timeLapseIcon;
    CDocCamButton* m_pStopButton;
    CDocCamButton* m_pCloseButton;
    CDocCamButton* m_pHoveredButton;
    bool m_bNoImage;
    bool m_bLayoutDirty;
    RectF m_cachedBounds;
    boost::shared_ptr<SDImage> m_cameraSnapshot;
    boost::shared_ptr<SDImage> m_widgetSnapshot;
};
