// The browser layer: routes pen, touch, mouse, keyboard, wheel, double-click
// and cursor requests that land on a web-page object's browsing area or
// control bar into that object, keeps track of which web page has the
// keyboard focus, thins out the move points sent to the out-of-process
// browser, and starts drags of objects that a web page hands out.
#pragma once

#include <map>

#include <boost/shared_ptr.hpp>

#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "ComPtr.h"
#include "IAnnotationBrowserHost.h"
#include "PageLayer.h"

class CAnnotationArray;
class IAnnotationBrowserDelegate;
class IDocumentUIState;
class IToolManager;

class CBrowserLayer : public CPageLayer
{
public:
    typedef WhiteboardPage::Contact Contact;

    CBrowserLayer(boost::shared_ptr<IToolManager> const& tools, IDocumentUIState* uiState,
                  IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next);
    ~CBrowserLayer() override;

    HRESULT OnWheelMouse(const Context& context, int delta, unsigned keys, CPoint point) override;
    HRESULT OnSingleContactDown(const Context& context, Contact const& contact) override;
    HRESULT OnSingleContactMove(const Context& context, Contact const& contact) override;
    HRESULT OnSingleContactUp(const Context& context, Contact const& contact) override;
    HRESULT OnSingleContactHover(const Context& context, Contact const& contact) override;
    HRESULT OnMultiPointContact(const Context& context, WhiteboardPage::ContactList& contacts) override;
    HRESULT OnDoubleClick(tagPOINT point) override;
    HRESULT SetCursor(POINTER_ID pointer, const boost::shared_ptr<IPlatformServices>& services,
                      tagPOINT point) override;
    HRESULT OnChar(unsigned character, unsigned flags) override;
    HRESULT OnKeyDown(unsigned key, unsigned repeat, unsigned flags, unsigned modifiers) override;
    HRESULT OnKeyUp(unsigned key, unsigned flags) override;
    // Typing into a focused web page never makes a text object.
    HRESULT CreateFromChar(tagPOINT point, unsigned character, unsigned flags) override;
    bool WantGesture(Contact contact, POINTER_ID pointer) override;

    // The delegate of the active browser object; empty when there is none.
    virtual boost::shared_ptr<IAnnotationBrowserDelegate> GetActiveBrowserDelegate();
    // Passes focus to the active browser object's delegate; nothing without one.
    void SetFocus(bool focus);
    // Centres the objects (laid out at the origin) on the last contact and
    // drags them out of the web page; the point is not used.
    virtual void StartDragAndDrop(CAnnotationArray& objects, CPoint point);

    // The move-point filter: a move is dropped when it comes within a second
    // of the pointer's last delivered point and less than 6 units (|dx| +
    // |dy|, each truncated) away from it.
    bool ShouldFilterPoint(Contact const& contact);
    bool ShouldFilterByAge(POINTER_ID pointer, unsigned long time);
    bool ShouldFilterByDistance(POINTER_ID pointer, PointF point);
    int EstimateDistanceMoved(POINTER_ID pointer, PointF point);
    void UpdateLastPoint(Contact const& contact);

    bool HasFocus() const { return m_focus; }
    bool IsDraggingOut() const { return m_dragOut; }
    POINTER_ID GetPrimaryPointer() const { return m_primaryPointer; }
    IAnnotation4Base* GetActiveBrowserAnnotation() const { return m_activeBrowser; }

private:
    // The object under the point and what of it was hit.
    CComPtr<IAnnotation4Base> HitTest(PointF point, unsigned long long mask, HITTEST& hit, float zoom);
    CComPtr<IAnnotation4Base> HitTest(PointF point, unsigned long long mask, HITTEST& hit);
    bool IsSelectionTool(POINTER_ID pointer);
    bool IsTracked(POINTER_ID pointer) const;
    // Whether the page holds a web page or widget object at all.
    bool PageHoldsWebPages();
    HRESULT PassOn(const Context& context, WhiteboardPage::ContactList& contacts);
    void DeliverToBrowser(IAnnotation4Base* object, AnnotationContactList const& contacts);
    // The control bar's set-home button: the shown address becomes the
    // home address, as one undoable change.
    void SaveShownAddressAsHome(IAnnotation4Base* object);

    [[maybe_unused]] IDocumentUIState* m_documentUIState;
    CComPtr<IAnnotation4Base> m_activeBrowser;
    bool m_focus;
    boost::shared_ptr<IToolManager> m_toolManager;
    Contact m_lastContact;
    bool m_dragOut;
    std::map<POINTER_ID, bool> m_trackedPointers;
    POINTER_ID m_primaryPointer;
    CAtlMap<POINTER_ID, unsigned long> m_lastTimes;
    CAtlMap<POINTER_ID, PointF> m_lastPoints;
};
