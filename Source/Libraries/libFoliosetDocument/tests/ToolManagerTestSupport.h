// A tool manager of its own for each test: a private toolbox file, private
// preferences, private shared-memory blocks (their keys come from files in
// a scratch folder), a clock the test sets, and an observer that records
// what it hears and answers board reports as scripted.
#pragma once

#include <string>
#include <vector>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "ICurrentToolChangedNotifier.h"
#include "PointerInputEventInfo.h"
#include "SDBitmap.h"
#include "SharedMemoryOf.h"
#include "ToolManager.h"

class CRecordingToolObserver : public ICurrentToolChangedNotifier
{
public:
    struct Report {
        POINTER_ID pointer;
        INPUT_ID input;
        std::string xml;
        bool flag;
    };

    void OnNotifyCurrentToolChanged(TOOL kind, POINTER_ID pointer) override
    {
        notified.push_back(std::make_pair(kind, pointer));
        handlingDuringCall.push_back(manager != nullptr && manager->IsHandlingMenuToolChange());
    }
    bool sendToolChangeToOBSDK(POINTER_ID pointer, INPUT_ID input, const CAtlStringA& xml, bool flag) override
    {
        reports.push_back(Report{pointer, input, std::string(xml.GetString()), flag});
        return boardTakes;
    }

    CToolManager* manager = nullptr;
    bool boardTakes = false;
    std::vector<std::pair<TOOL, POINTER_ID>> notified;
    std::vector<bool> handlingDuringCall;
    std::vector<Report> reports;
};

inline DWORD& FakeNow()
{
    static DWORD now = 1000000;
    return now;
}

inline DWORD FakeTicks()
{
    return FakeNow();
}

// False where System V shared memory cannot be used (some sandboxes).
inline bool SharedMemoryWorks()
{
    const int segment = ::shmget(IPC_PRIVATE, 16, IPC_CREAT | 0600);
    if (segment == -1)
        return false;
    ::shmctl(segment, IPC_RMID, nullptr);
    return true;
}

class ToolManagerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(format, QSettings::UserScope, folder.path() + "/user");
            QSettings::setPath(format, QSettings::SystemScope, folder.path() + "/system");
        }
        boardName = KeyFile("board") + "#OrvelBoardService.LastMouseEventInfo";
        ownName = KeyFile("own") + "#OrvelFolioset.LastPointerInputEventInfo";
        PointerInputEventRecords::SetBlockNames(boardName.c_str(), ownName.c_str());
        PointerInputEventRecords::SetTickSource(&FakeTicks);
        Build();
    }

    // A new tool manager on the test's toolbox file, published as the view
    // publishes it: the tool memory asks it who was heard from last.
    void Build()
    {
        pGlobalToolManager.reset();
        pGlobalToolManager_G.reset();
        manager.reset();
        CDefaultToolSettings::EraserImages erasers;
        for (int i = 0; i < 3; ++i)
            erasers.Add(boost::shared_ptr<SDBitmap>(new SDBitmap(20, 20)));
        boost::shared_ptr<SDImage> none;
        CAtlMap<int, CAtlString> texts;
        texts.SetAt(TOOL_PEN, CAtlString(L"Pen"));
        const COrvelFilePath toolbox(CAtlString(folder.filePath("settings.xml").toStdWString().c_str()));
        manager.reset(new CToolManager(toolbox, texts, CAtlString(L"en"), none, none, none, none, none, erasers,
                                       none, none));
        observer.manager = manager.get();
        pGlobalToolManager = manager;
        pGlobalToolManager_G = manager;
    }

    void TearDown() override
    {
        if (manager)
            manager->SetAcceptableBoardInputModes(std::map<int, int>());
        pGlobalToolManager.reset();
        pGlobalToolManager_G.reset();
        manager.reset();
        DestroyBoardBlock();
        PointerInputEventRecords::SetBlockNames(nullptr, nullptr);
        PointerInputEventRecords::SetTickSource(nullptr);
    }

    std::string KeyFile(const char* name)
    {
        QFile file(folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        return file.fileName().toStdString();
    }

    // The board service's block, made by the test as the service would.
    LastMouseEventInfo* MakeBoardBlock(int mode = 0600)
    {
        DestroyBoardBlock();
        std::string file;
        int project = 0;
        SharedMemoryBlock::KeyParts(boardName.c_str(), file, project);
        boardSegment = ::shmget(::ftok(file.c_str(), project), sizeof(LastMouseEventInfo), IPC_CREAT | IPC_EXCL | mode);
        if (boardSegment == -1)
            return nullptr;
        void* address = ::shmat(boardSegment, nullptr, 0);
        boardBlock = address == reinterpret_cast<void*>(-1) ? nullptr : static_cast<LastMouseEventInfo*>(address);
        return boardBlock;
    }

    void WriteBoard(uint32_t pointer, int32_t mode, DWORD age)
    {
        *boardBlock = LastMouseEventInfo{16, pointer, mode, FakeNow() - age};
    }

    void DestroyBoardBlock()
    {
        if (boardBlock != nullptr)
            ::shmdt(boardBlock);
        boardBlock = nullptr;
        if (boardSegment != -1)
            ::shmctl(boardSegment, IPC_RMID, nullptr);
        boardSegment = -1;
    }

    QTemporaryDir folder;
    std::string boardName;
    std::string ownName;
    boost::shared_ptr<CToolManager> manager;
    CRecordingToolObserver observer;
    int boardSegment = -1;
    LastMouseEventInfo* boardBlock = nullptr;
};
