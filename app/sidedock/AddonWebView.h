// The web view of one add-on page in the add-on tab: objects dragged out of
// the add-on become lesson objects, data dragged over it is announced to the
// add-on through the document's drag events with a short wait for the
// add-on's answer, and shortcuts reload the page (and, in extension
// developer mode, open its debugging view or the desktop browser).
#pragma once

#include "AnnotationArray.h"
#include "AtlString.h"
#include "FSWebView.h"

#include <boost/signals2/connection.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

class QMimeData;

class AddonWebView : public FSWebView
{
public:
    // The drop states an add-on can have; the last is the view's own mark
    // while it waits for an answer.
    enum { DropNone = 0, DropCopy = 1, DropMove = 2, DropWaiting = 3 };

    explicit AddonWebView(QWidget* parent);
    ~AddonWebView() override;

    // Called on whichever thread changed an add-on's drop state.
    void onDropStateChanged(const CAtlString& addonId);

    // The add-on's last answer: 0 none, 1 copy, 2 move.
    int dropAction() const;
    const CAtlString& dragSourceAddress() const { return m_dragSource; }
    size_t pendingDragObjectCount() const { return m_pendingObjects.GetCount(); }

    void StartDragAndDrop() override;
    void CreateImageAnnotation(const std::string& imageFile, const std::string& sourceUrl) override;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Runs the drag the view prepared; returns once it has ended.
    virtual void runDrag(QMimeData* data);

private:
    CAtlString m_dragSource;
    mutable boost::mutex m_dropLock;
    boost::condition_variable_any m_dropCondition;
    boost::signals2::connection m_dropConnection;
    int m_dropAction = DropNone;
    CAnnotationArray m_pendingObjects;
};
