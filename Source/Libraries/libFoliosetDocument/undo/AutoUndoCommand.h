// Brackets a change as one undoable command for the guard's lifetime. A
// guard nested in another of the same pointer opens and closes nothing.
#pragma once

#include "AtlContainers.h"
#include "DocumentTypes.h"

class IFoliosetDocument;

class CAutoUndoCommand
{
public:
    CAutoUndoCommand(IFoliosetDocument* document, tagUNDOREDOTYPE type, unsigned flags);
    CAutoUndoCommand(IFoliosetDocument* document, tagUNDOREDOTYPE type, POINTER_ID pointer, unsigned flags);
    CAutoUndoCommand(IFoliosetDocument* document, tagUNDOREDOTYPE type, const CAtlArray<ANNOTATION_ID>& objects,
                     unsigned flags);
    CAutoUndoCommand(IFoliosetDocument* document, tagUNDOREDOTYPE type, const CAtlArray<ANNOTATION_ID>& objects,
                     POINTER_ID pointer, unsigned flags);
    ~CAutoUndoCommand();

    CAutoUndoCommand(const CAutoUndoCommand&) = delete;
    CAutoUndoCommand& operator=(const CAutoUndoCommand&) = delete;

    int GetStatus() const { return m_nStatus; }

private:
    IFoliosetDocument* m_pDocument;
    int m_nStatus;
    POINTER_ID m_Pointer;
};
