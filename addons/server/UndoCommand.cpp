/*
 * Opens a command on the current document's undo manager and finishes it later, through the main
 * thread when the document's UI state offers a channel. Construction takes the manager and starts
 * the command, setRecordType may rename it, and destruction stops it. Starting, stopping and
 * renaming each consult the host's switch anew, so a change of it takes effect in mid-life.
 */
#include "UndoCommand.h"

#include "FOMInterface.h"
#include "RouteData.h"

#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "IPerformOnMainThread.h"
#include "UndoRedoManager.h"
#include "UnixWinEmul.h"

std::mutex CAutoUndoCommandForSDK::m_enableLock;
std::map<CAtlString, bool> CAutoUndoCommandForSDK::m_mAutoUndoCommandEnable;

namespace {

const unsigned kEmptyRedoQueue = 2;

} // namespace

// The host's id comes from the same table RouteData uses, so the record and the route's changes
// share one pointer.
CAutoUndoCommandForSDK::CAutoUndoCommandForSDK(CAtlString const& host, tagUNDOREDOTYPE type)
    : m_bHasType(type != 0), m_type(type), m_pointer(PointerIdConverter::getPointerIdFromGUID(host)), m_sHost(host),
      m_pUndoManager(nullptr), m_iStartResult(-1)
{
    takeUndoManager();
}

CAutoUndoCommandForSDK::CAutoUndoCommandForSDK(POINTER_ID const& pointer, tagUNDOREDOTYPE type)
    : m_bHasType(type != 0), m_type(type), m_pointer(pointer), m_pUndoManager(nullptr), m_iStartResult(-1)
{
    takeUndoManager();
}

CAutoUndoCommandForSDK::~CAutoUndoCommandForSDK()
{
    stopCommand();
}

void CAutoUndoCommandForSDK::takeUndoManager()
{
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    m_pUndoManager = document ? document->GetUndoRedoManager() : nullptr;
    if (m_pUndoManager)
        startCommand();
}

// The kept pointer is not owned and may outlive its document, so it is only compared here, not
// dereferenced.
IUndoRedoManager* CAutoUndoCommandForSDK::liveUndoManager() const
{
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    if (!document || !m_pUndoManager)
        return nullptr;
    IUndoRedoManager* current = document->GetUndoRedoManager();
    return current == m_pUndoManager ? current : nullptr;
}

void CAutoUndoCommandForSDK::startCommand()
{
    if (!isAutoUndoCommandEnable(m_sHost) || !m_pUndoManager)
        return;
    // Finishes a command still open for this pointer before the new one starts.
    stopCommand();
    m_iStartResult = m_pUndoManager->StartCommand(m_type, m_pointer, kEmptyRedoQueue, CAtlString());
    if (m_iStartResult == -1)
        ATLTRACE("Unable to start an auto Undo/Redo record");
}

void CAutoUndoCommandForSDK::stopCommand()
{
    // A host switched off since the start is left alone, so a command it records by hand is not
    // finished from here.
    if (!isAutoUndoCommandEnable(m_sHost))
        return;
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    boost::shared_ptr<IDocumentUIState> state = document ? document->GetDocUIState() : nullptr;
    IUndoRedoManager* undo = liveUndoManager();
    if (!state || !undo)
        return;
    const int status = undo->GetStatusCommand(m_pointer);
    // Here -1 counts as nothing to finish, which lets startCommand and the destructor call this
    // without knowing whether a command is open.
    if (status == -1)
        return;
    const POINTER_ID pointer = m_pointer;
    // Captures copies rather than this, since the call may come from the destructor.
    boost::function<void()> finish = [undo, status, pointer] { undo->FinishCommand(status, pointer); };
    if (IPerformOnMainThread* channel = state->GetPerformOnMainThread())
        channel->performOnMainThread(finish, IPerformOnMainThread::WaitUntilDone, state->getPerformOnMainThreadTarget());
    else
        finish();
}

void CAutoUndoCommandForSDK::setRecordType(tagUNDOREDOTYPE type)
{
    if (!isAutoUndoCommandEnable(m_sHost) || !m_pUndoManager)
        return;
    // Made with type 0, then set to A, A and B, the record is renamed to A, left alone, then
    // renamed to 0. From there it stays 0, because m_bHasType remains true and the m_type test
    // fails.
    if (!m_bHasType) {
        m_pUndoManager->RenameCommand(type, m_pointer);
        m_type = type;
        m_bHasType = true;
    } else if (m_type != 0 && m_type != type) {
        m_pUndoManager->RenameCommand(static_cast<tagUNDOREDOTYPE>(0), m_pointer);
        m_type = static_cast<tagUNDOREDOTYPE>(0);
    }
}

void CAutoUndoCommandForSDK::setAutoUndoCommand(CAtlString const& host, bool enable)
{
    std::lock_guard<std::mutex> hold(m_enableLock);
    m_mAutoUndoCommandEnable[host] = enable;
}

bool CAutoUndoCommandForSDK::isAutoUndoCommandEnable(CAtlString const& host)
{
    std::lock_guard<std::mutex> hold(m_enableLock);
    const auto found = m_mAutoUndoCommandEnable.find(host);
    return found == m_mAutoUndoCommandEnable.end() || found->second;
}

// Stores no type itself but passes it to the linked command; with no link, or once the command is
// gone, the assignment does nothing. The locked pointer keeps the command alive during the call.
UndoRecordType& UndoRecordType::operator=(tagUNDOREDOTYPE type)
{
    if (boost::shared_ptr<CAutoUndoCommandForSDK> command = m_command.lock())
        command->setRecordType(type);
    return *this;
}
