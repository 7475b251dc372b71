#include "AutoUndoCommand.h"

#include "IFoliosetDocument.h"
#include "UndoRedoManager.h"

CAutoUndoCommand::CAutoUndoCommand(IFoliosetDocument* document, tagUNDOREDOTYPE type, unsigned flags)
    : CAutoUndoCommand(document, type, POINTER_ID(-1), flags)
{
}

CAutoUndoCommand::CAutoUndoCommand(IFoliosetDocument* document, tagUNDOREDOTYPE type, POINTER_ID pointer,
                                   unsigned flags)
    : m_pDocument(document), m_nStatus(-1), m_Pointer(pointer)
{
    m_nStatus = m_pDocument->GetUndoRedoManager()->StartCommand(type, pointer, flags, CAtlString());
}

CAutoUndoCommand::CAutoUndoCommand(IFoliosetDocument* document, tagUNDOREDOTYPE type,
                                   const CAtlArray<ANNOTATION_ID>& objects, unsigned flags)
    : CAutoUndoCommand(document, type, objects, POINTER_ID(-1), flags)
{
}

CAutoUndoCommand::CAutoUndoCommand(IFoliosetDocument* document, tagUNDOREDOTYPE type,
                                   const CAtlArray<ANNOTATION_ID>& objects, POINTER_ID pointer, unsigned flags)
    : m_pDocument(document), m_nStatus(-1), m_Pointer(pointer)
{
    m_nStatus = m_pDocument->GetUndoRedoManager()->StartCommand(type, objects, pointer, flags);
}

CAutoUndoCommand::~CAutoUndoCommand()
{
    m_pDocument->GetUndoRedoManager()->FinishCommand(m_nStatus, m_Pointer);
}
