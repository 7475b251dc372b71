// The object-click layer: recognises taps on objects that react to being
// clicked (an onclick script, or an animation that starts or stops on a
// click) and fires the document's object-clicked event for the scripting
// side. A click does not leave an object selected that was not selected
// before it, and small jitter of a pending click is held back from the
// layers below until it grows into a real move.
#pragma once

#include <map>
#include <set>

#include <boost/shared_ptr.hpp>

#include "ComPtr.h"
#include "DocumentTypes.h"
#include "PageLayer.h"

class IDocumentUIState;

class CDOMEventLayer : public CPageLayer
{
public:
    // A press on a clickable object, waiting for its release.
    struct PerPointerInfo {
        WhiteboardPage::Contact contact;
        ANNOTATION_ID id = -1;
    };
    // Per pointer, the object whose selection the click must take back.
    typedef std::map<POINTER_ID, ANNOTATION_ID> DeselectList;

    CDOMEventLayer(IDocumentUIState* uiState, IWhiteboardPageLayerHost* host,
                   boost::shared_ptr<CPageLayer> const& next);
    ~CDOMEventLayer() override;

    HRESULT OnMultiPointContact(const Context& context, WhiteboardPage::ContactList& contacts) override;

    using CPageLayer::OnSingleContactDown;
    using CPageLayer::OnSingleContactMove;
    using CPageLayer::OnSingleContactUp;
    HRESULT OnSingleContactDown(const Context& context, WhiteboardPage::Contact const& contact,
                                DeselectList& deselect);
    HRESULT OnSingleContactMove(const Context& context, WhiteboardPage::Contact const& contact,
                                DeselectList& deselect);
    HRESULT OnSingleContactUp(const Context& context, WhiteboardPage::Contact const& contact,
                              DeselectList& deselect);
    // Finds or adds the pointer's record and stores the contact and the id.
    void CreatePerPointerInfo(WhiteboardPage::Contact const& contact, ANNOTATION_ID id);

    // The tests' view of the pending clicks and the clicked objects.
    bool HasPendingClick(POINTER_ID pointer) const { return m_pending.count(pointer) != 0; }
    const std::set<ANNOTATION_ID>& GetClickedObjects() const { return m_clicked; }

private:
    CComPtr<IAnnotation4Base> ObjectAt(WhiteboardPage::Contact const& contact) const;

    [[maybe_unused]] IDocumentUIState* m_documentUIState;
    std::map<POINTER_ID, PerPointerInfo> m_pending;
    std::set<ANNOTATION_ID> m_clicked;
    CComPtr<IAnnotation4Base> m_lastClicked;
};
