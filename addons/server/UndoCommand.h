// One undo record for everything an add-on request changes: the command is
// opened for the calling host's pointer when made and finished when the
// last holder lets go; routes name it through their UndoRecordType. Each
// host may switch its automatic records off (while it records by hand).
#pragma once

#include "AtlString.h"
#include "DocumentTypes.h"
#include "ToolTypes.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <map>
#include <mutex>

class IUndoRedoManager;

class CAutoUndoCommandForSDK
{
public:
    CAutoUndoCommandForSDK(CAtlString const& host, tagUNDOREDOTYPE type);
    CAutoUndoCommandForSDK(POINTER_ID const& pointer, tagUNDOREDOTYPE type);
    CAutoUndoCommandForSDK(const CAutoUndoCommandForSDK&) = delete;
    CAutoUndoCommandForSDK& operator=(const CAutoUndoCommandForSDK&) = delete;
    ~CAutoUndoCommandForSDK();

    void startCommand();
    void stopCommand();
    // A second, different kind of change turns the record into type 0.
    void setRecordType(tagUNDOREDOTYPE type);
    CAtlString getWidgetId() const { return m_sHost; }
    tagUNDOREDOTYPE getRecordType() const { return m_type; }

    static void setAutoUndoCommand(CAtlString const& host, bool enable);
    // True for a host without an entry.
    static bool isAutoUndoCommandEnable(CAtlString const& host);

private:
    void takeUndoManager();
    // The undo manager taken at construction while its document is still
    // the current one; null otherwise.
    IUndoRedoManager* liveUndoManager() const;

    bool m_bHasType;
    tagUNDOREDOTYPE m_type;
    POINTER_ID m_pointer;
    CAtlString m_sHost;
    IUndoRedoManager* m_pUndoManager;
    int m_iStartResult;

    static std::mutex m_enableLock;
    static std::map<CAtlString, bool> m_mAutoUndoCommandEnable;
};

// A weak link from a route's data to its request's undo command.
class UndoRecordType
{
public:
    UndoRecordType() = default;
    UndoRecordType(const UndoRecordType& other) = default;
    void link(const boost::shared_ptr<CAutoUndoCommandForSDK>& command) { m_command = command; }
    UndoRecordType& operator=(tagUNDOREDOTYPE type);
    UndoRecordType& operator=(const UndoRecordType& other) = default;

private:
    boost::weak_ptr<CAutoUndoCommandForSDK> m_command;
};
