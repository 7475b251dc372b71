// CoAnnotationBrowser: the base of the page objects that show a live web
// page (the web link, type 41, and the HTML widget, type 42). The page
// picture comes from a browser delegate of the browser plug-in; the object
// owns everything around it: the frame ("chrome"), the button bar, the
// address field with its progress, the error screen, the loading spinner,
// the stored preview picture, its XML, properties and hit test, and the
// routing of pointer input to its own buttons or to the delegate. Derived
// kinds supply GetAnnotationType and SaveToXML (through SaveBrowserToXML
// and SaveBackwardsCompatibleXML) and read their own attributes after
// LoadBrowserFromXML.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include "AnnotationBase.h"
#include "AnnotationEventTimer.h"
#include "IAnnotation4ActiveContent.h"
#include "IAnnotationBrowserHost.h"
#include "IOVRequestRedraw.h"
#include "IThumbnailRedrawAdvisor.h"

class BrowserButton;
class IAnnotationBrowserDelegate;
class SDBitmap;

class CoAnnotationBrowser : public CAnnotationBase,
                            public IAnnotationBrowserHost,
                            public virtual IAnnotation4ActiveContent,
                            public IOVRequestRedraw,
                            public IThumbnailRedrawAdvisor
{
public:
    // What a release on a bar entry answers beyond 0.
    enum { ResultSetHome = 3, ResultGo = 4 };

    // The bar's entries in key order; the separator's key is "seperator".
    typedef std::map<CAtlString, boost::shared_ptr<BrowserButton>> ButtonMap;

    explicit CoAnnotationBrowser(ITempFileManager* manager);
    ~CoAnnotationBrowser() override;

    // IUnknown, shared by the object and its interfaces.
    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IAnnotation4Base
    HRESULT GetProperty(CAnnProp* property) override;
    void SetRuntimeAttribute(const AnnotationRuntime::CAttribute& attribute) override;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF rect, bool thumbnail, float zoom) override;
    using CAnnotationBase::DrawAnnotation;
    SizeF GetMinimumSize() const override;
    void put_RawPosition(float left, float top, float right, float bottom, bool notify) override;
    using CAnnotationBase::put_RawPosition;
    void OffsetBoundingRect(float dx, float dy) override;
    void GoingOutOfScope() override;
    bool CanBeDroppedIntoTable() const override;
    HITTEST HitTestRegion(PointF point, float zoom, unsigned long long flags) override;
    bool AllowRotate() override;

    // Delegate events.
    virtual void UrlDidChange(std::string const& url);
    virtual void NavigateDidStart();
    virtual void NavigateDidComplete(bool ok);
    virtual void NavigateProgress(int percent);

    // The common attributes and the bounding rectangle.
    virtual HRESULT SaveBrowserToXML(XSAVE mode, IORVELXMLWriter* writer);
    // The common attributes, the rectangle and the preview picture; the
    // reader's code when a coordinate is missing or unreadable.
    virtual HRESULT LoadBrowserFromXML(TiXmlElement* element);

    // IAnnotation4ActiveContent (its only operation the object answers).
    HRESULT RegisterAppRequest(IRedrawAdvise* advise) override;

    // IOVRequestRedraw: the delegate's requests; a rectangle is in
    // page-area coordinates.
    void RequestRedraw() override;
    void RequestRedraw(RectF const& area) override;

    // IAnnotationBrowserHost; the active-content form of the mouse move keeps
    // its default, like the other active-content input.
    using IAnnotation4ActiveContent::OnMouseMove;
    int OnMouseDown(PointF const& point, unsigned flags) override;
    void OnMouseMove(PointF const& point, unsigned flags) override;
    int OnMouseUp(PointF const& point, unsigned flags) override;
    void OnMouseWheel(PointF const& point, int delta, unsigned flags) override;
    void OnMultiPointContact(AnnotationContactList const& contacts) override;
    // A second view is refused until an empty one has been set.
    bool SetBrowserDelegate(const boost::shared_ptr<IAnnotationBrowserDelegate>& delegate) override;
    boost::shared_ptr<IAnnotationBrowserDelegate> GetDelegate() override;
    void HookUpControls(IAppWindowInformation* window) override;
    RectF AddressUrlRect() override;

    // IThumbnailRedrawAdvisor
    void SetThumbnailRedrawAdvise(IThumbnailRedrawAdvise* advise) override;
    void UnsetThumbnailRedrawAdvise() override;

    // Stores the address and has the delegate load it.
    void NavigateTo(std::string const& utf8);
    // The set-home button is disabled exactly while the address is the home
    // address (byte for byte in UTF-8).
    void UpdateSetHomeButton();
    // The "image" child that readers without web-page objects show.
    HRESULT SaveBackwardsCompatibleXML(IORVELXMLWriter* writer, bool withShortcut);
    // The frame's inside, and the page area within it (object coordinates,
    // rotation taken out).
    RectF AnnotationRect() const;
    RectF BrowserRect() const;
    void OnAnnotationBeginResize();
    void OnAnnotationResized();

    // The button timer's tick: a redraw; once no page loads, the timer
    // stops and the hover button is let go.
    void OnTimer();

    // The bar: its entries, their layout and drawing.
    void CreateButtons();
    void ReCalculateButtonBar(RectF const& page);
    void drawButtonBar(const SDGraphicsContextPtr& gc, RectF const& annotationRect, RectF const& page);
    void drawAddressBar(const SDGraphicsContextPtr& gc);
    void DrawAddress(const SDGraphicsContextPtr& gc);

    // State that tests and the derived kinds read.
    const ButtonMap& Buttons() const { return m_buttons; }
    boost::shared_ptr<BrowserButton> Button(const wchar_t* key) const;
    const std::string& Address() const { return m_address; }
    bool IsLoading() const { return m_bLoading; }
    bool IsResizing() const { return m_bResizing; }
    int Progress() const { return m_progress; }
    bool IsTimerRunning() const { return m_buttonTimer.IsRunning(); }
    boost::shared_ptr<SDBitmap> Preview() const { return m_preview; }
    const CAtlString& PreviewToken() const { return m_previewToken; }
    RectF RefreshButtonRect() const { return m_refreshButtonRect; }

protected:
    HRESULT StoreProperty(const CAnnProp& property) override;
    // The whole element of a kind: the legacy form when the mode asks for
    // it, else the link tags around a "g" of the class with the kind's own
    // attributes, the common ones and the picture child.
    HRESULT SaveKindToXML(XSAVE mode, IORVELXMLWriter* writer, long page, const char* kindClass,
                          bool withShortcut, const std::function<void(IORVELXMLWriter*)>& ownAttributes);

    // The home page: the Home button navigates to it and the set-home
    // button compares with it; the link kind stores and saves it.
    CAtlString m_strHomeAddress;

private:
    // Entry under the point in key order: the first visible one holding it.
    boost::shared_ptr<BrowserButton> ButtonAt(PointF point) const;
    int triggerAction(const boost::shared_ptr<BrowserButton>& button);
    void ResetHoverButton();
    // The rectangle in object coordinates, turned and grown by 1.
    void RedrawRotated(RectF const& area);
    void RedrawButton(const boost::shared_ptr<BrowserButton>& button);
    void ThumbnailStep();
    bool hitTheMask(PointF point);
    // The point with the object's rotation taken out.
    PointF Untransformed(PointF point);
    void PositionDelegate();
    void DrawFrame(const SDGraphicsContextPtr& gc, RectF const& page, RectF const& annotation);
    void TakePagePicture(const boost::shared_ptr<class QPixmap>& picture, float zoom);
    void DrawLoadingPreview(const SDGraphicsContextPtr& gc, RectF const& annotation);
    // Property 171: the named settings.
    HRESULT PutNamedSetting(const CAnnProp& property);
    HRESULT GetNamedSetting(CAnnProp* property);

    IRedrawAdvise* m_pRedrawAdvise;
    IThumbnailRedrawAdvise* m_pThumbnailAdvise;
    boost::shared_ptr<IAnnotationBrowserDelegate> m_delegate;
    std::string m_address;
    boost::signals2::scoped_connection m_urlChangeConnection;
    boost::signals2::scoped_connection m_navigateStartedConnection;
    boost::signals2::scoped_connection m_navigateCompleteConnection;
    boost::signals2::scoped_connection m_navigateProgressConnection;
    bool m_bBarOnTop;
    bool m_bBarVisible;
    bool m_bChrome;
    bool m_bLoading;
    bool m_bDeveloperMode;
    bool m_bShowAddress;
    CAnnotationEventTimer m_buttonTimer;
    int m_progress;
    IAppWindowInformation* m_pWindowInformation;
    ULONG m_transparentColor;
    bool m_bApplyMask;
    RectF m_addressUrlRect;
    boost::shared_ptr<BrowserButton> m_hoverButton;
    boost::shared_ptr<BrowserButton> m_pressedButton;
    ButtonMap m_buttons;
    RectF m_refreshButtonRect;
    bool m_bResizing;
    boost::shared_ptr<SDBitmap> m_preview;
    bool m_bThumbnailDirty;
    CAtlString m_previewToken;
};
