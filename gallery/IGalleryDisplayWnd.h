// The window that shows a gallery display, as the display calls back into
// it: repaints, navigation, inserting an item into the open document, the
// shortcut menu, selection, cursor, searches, opening files and settings
// pages, and renaming in place. The gallery window implements it.
#pragma once

#include "AtlString.h"
#include "SDTypes.h"
#include "WinTypes.h"

class CGalleryFile;
class CGalleryObject;

// The cursors a display asks for.
enum eGalleryCursor : unsigned int {
    GC_Arrow = 0,
    GC_PointingHand = 1,
    GC_Wait = 2
};

class IGalleryDisplayWnd
{
public:
    virtual ~IGalleryDisplayWnd() {}

    // Repaint that area of the display (display coordinates).
    virtual void Invalidate(RectF area) = 0;
    // Show another folder: a folder link or suggestion was followed.
    virtual void NotifyChangeFolder(CGalleryObject* folder) = 0;
    // Insert the item into the open document; E_FAIL when that is not
    // allowed now.
    virtual HRESULT AddListItemToFoliosetDocument(CGalleryFile* item) = 0;
    // The shortcut menu of the selection, at that point.
    virtual void DisplayContextMenu(const PointF& at, CGalleryObject* object) = 0;
    // The selected object changed (null for none).
    virtual void NotifySelectionChange(CGalleryObject* object) = 0;
    virtual void SetGalleryCursor(unsigned int kind) = 0;
    virtual void SearchFromSuggestion(const CAtlString& text) = 0;
    // Open a file or address outside the gallery.
    virtual void OpenFile(const CAtlString& path, const CAtlString& arguments) = 0;
    // Open a system settings page, when HaveControlPanelInfo says one can.
    virtual void OpenControlPanel(const CAtlString& page) = 0;
    virtual bool HaveControlPanelInfo() = 0;
    // Start renaming the object in place, over that area.
    virtual void ShowRenameDialog(CGalleryObject* object, const RectF& area) = 0;
    // The display's layout changed.
    virtual void NotifyChangeLayout() {}
};
