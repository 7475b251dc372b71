// The undo bits of theme changes: applying a theme to a scope of pages and
// removing one. Each keeps its own copy of the theme undo information the
// controller recorded before the change and hands it back to the
// document's theme controller on undo and redo.
#pragma once

#include "UndoBit.h"
#include "UndoRedoThemeInfo.h"

class CFoliosetDocument;

class CFoliosetThemeApplied : public CUndoBit, public IThemeUndoBit
{
public:
    CFoliosetThemeApplied(CFoliosetDocument* document, CUndoRedoThemeInfo& info);

    // Both answer true whatever the controller does.
    bool Undo() override;
    bool Redo() override;
    // Appends every recorded page, also one the array already holds.
    void GetChangedPages(CAtlArray<PAGE_ID>& pages) override;
    tagTHEMEID GetThemeID() override;

private:
    CUndoRedoThemeInfo m_info;
    CFoliosetDocument* m_pDocument;
};

class CFoliosetThemeDeleted : public CUndoBit
{
public:
    CFoliosetThemeDeleted(CFoliosetDocument* document, CUndoRedoThemeInfo& info);

    bool Undo() override;
    bool Redo() override;
    void GetChangedPages(CAtlArray<PAGE_ID>& pages) override;
    tagTHEMEID GetThemeID();

private:
    CUndoRedoThemeInfo m_info;
    CFoliosetDocument* m_pDocument;
};
