// The foreground layer: paints the page's objects over the background and
// is the sink through which objects with their own live content (Flash,
// video, tables, browsers) ask for repaints. Its clicks and drags arrive
// with their own handlers.
#pragma once

#include <map>

#include <boost/any.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "AnnProp.h"
#include "DocumentTypes.h"
#include "IAnnotation4ActiveContent.h"
#include "PageLayer.h"

class CDragDropLayer;
class IAppWindowInformation;
class IFoliosetDocument;
class IToolManager;

class CForegroundLayer : public CPageLayer, public IRedrawAdvise
{
public:
    CForegroundLayer(IAppWindowInformation* appWindow, boost::shared_ptr<IToolManager> const& tools,
                     IWhiteboardPageLayerHost* host, boost::shared_ptr<CPageLayer> const& next, bool layerFlag);
    ~CForegroundLayer() override;

    // Keeps a plain pointer to the chain's drag-and-drop layer.
    void SetDragDropLayer(CDragDropLayer* layer);
    CDragDropLayer* GetDragDropLayer() const { return m_dragDropLayer; }
    // The object a drag would drop into; it gets a highlight when painted.
    void SetDropTarget(CComPtr<IAnnotation4Base> const& target) { m_dropTarget = target; }

    // Hooking connects objects with live content to this layer; groups are
    // searched at any depth.
    void HookupAnnotation(IAnnotation4Base* object);
    void HookupAllAnnotations();
    // Whether the page has hooked up its objects once.
    bool IsHookedUp() const { return m_hookedUp; }
    void UnhookAnnotationSinks(ANNOTATION_ID id);
    void UnhookAllAnnotationSinks();
    bool IsHooked(ANNOTATION_ID id) const { return m_hooked.count(id) != 0; }

    void OnAnnotationAdded(PAGE_ID page, ANNOTATION_ID id, unsigned long, bool);
    void OnAnnotationDeleted(PAGE_ID page, ANNOTATION_ID id, unsigned long, bool);
    void OnAnnotationReplaced(PAGE_ID page, ANNOTATION_ID, ANNOTATION_ID oldId, ANNOTATION_ID newId);

    void annotNotifyPropertyChanged(ANNOTATION_ID id, PROPERTYID property);
    void annotAddToUndoList(ANNOTATION_ID id, boost::any data, CAtlString text);
    void annotSetUndoCheckpoint();
    void annotEmptyUndoRedoToCheckpoint();

    void RefreshBackingStore(const Context& context, const tagRECT& invalid) override;
    HRESULT OnAppActive(bool active) override;

    // IRedrawAdvise: an object asks for its own repaint, or for a rectangle.
    void RequestRedraw(unsigned long id) override;
    void RequestRedraw(tagRECT rect) override;
    CComPtr<IAnnotation4Base> annotGetForegroundAnnotationByPoint(PointF point, float zoom, unsigned long long mask,
                                                                  HITTEST* hit);

private:
    PAGE_ID PageId() const;
    boost::shared_ptr<IFoliosetDocument> Document() const;
    void Subscribe();
    void RemoveVisiblePartListener(ANNOTATION_ID id);

    IAppWindowInformation* m_appWindow;
    boost::shared_ptr<IToolManager> m_toolManager;
    bool m_layerFlag;
    CDragDropLayer* m_dragDropLayer;
    CComPtr<IAnnotation4Base> m_dropTarget;
    std::map<ANNOTATION_ID, bool> m_hooked;
    // Visible-part listener of each hooked Flash object.
    std::map<ANNOTATION_ID, int> m_visiblePartListeners;
    boost::weak_ptr<IFoliosetDocument> m_listenedDocument;
    int m_addedListener = -1;
    int m_replacedListener = -1;
    int m_deletedListener = -1;
    bool m_hookedUp = false;
};
