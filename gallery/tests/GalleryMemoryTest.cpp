#include "GalleryMemory.h"
#include "GallerySerializationStream.h"
#include "GalleryTestSupport.h"
#include "GalleryThreadBase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <string>
#include <thread>

namespace {

TEST(GalleryMemoryBlocks, TheRegistryKnowsEveryLiveBlockUpToItsEnd)
{
    CGalleryMemory* first = nullptr;
    CGalleryMemory* second = nullptr;
    ASSERT_EQ(S_OK, CGalleryMemory::CreateInstance(16u, &first));
    ASSERT_EQ(S_OK, CGalleryMemory::CreateInstance(8u, &second));
    EXPECT_EQ(E_INVALIDARG, CGalleryMemory::CreateInstance(4u, &first));
    EXPECT_EQ(0, first->GetBase()[15]);
    for (CGalleryMemory* block : {first, second}) {
        CGalleryMemory* other = block == first ? second : first;
        unsigned char* const end = block->GetBase() + block->GetLength();
        EXPECT_TRUE(CGallery::IsManagedMemory(block->GetBase()));
        EXPECT_TRUE(CGallery::IsManagedMemory(end - 1));
        EXPECT_FALSE(block->Contains(end));
        if (!other->Contains(end)) {
            EXPECT_FALSE(CGallery::IsManagedMemory(end));
        }
    }
    unsigned char* const gone = first->GetBase();
    CGalleryMemory::DeleteInstance(&first);
    EXPECT_EQ(nullptr, first);
    EXPECT_FALSE(second->Contains(gone));
    EXPECT_TRUE(CGallery::IsManagedMemory(nullptr));
    EXPECT_TRUE(CGallery::IsManagedMemory(CGallery::EmptyString));
    int onTheStack = 0;
    EXPECT_FALSE(CGallery::IsManagedMemory(&onTheStack));
    CGalleryMemory::DeleteInstance(&second);

    CGalleryMemory* empty = nullptr;
    ASSERT_EQ(S_OK, CGalleryMemory::CreateInstance(&empty));
    EXPECT_EQ(nullptr, empty->GetBase());
    EXPECT_EQ(0u, empty->GetLength());
    CGalleryMemory::DeleteInstance(&empty);
    CGalleryMemory::DeleteInstance(&empty); // nothing left: nothing happens
}

TEST(GalleryMemoryBlocks, FilesAreMappedWholeAndEmptyFilesRefused)
{
    QTemporaryDir folder;
    QFile file(folder.path() + QStringLiteral("/data.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("abcdef", 6);
    file.close();
    CGalleryMemory* mapped = nullptr;
    ASSERT_EQ(S_OK, CGalleryMemory::CreateInstance(PathOf(file.fileName()), &mapped));
    EXPECT_EQ(6u, mapped->GetLength());
    EXPECT_EQ(std::string("abcdef"), std::string(reinterpret_cast<const char*>(mapped->GetBase()), 6));
    EXPECT_TRUE(CGallery::IsManagedMemory(mapped->GetBase() + 5));
    CGalleryMemory::DeleteInstance(&mapped);

    QFile empty(folder.path() + QStringLiteral("/empty.bin"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    CGalleryMemory* refused = nullptr;
    EXPECT_EQ(E_FAIL, CGalleryMemory::CreateInstance(PathOf(empty.fileName()), &refused));
    EXPECT_EQ(nullptr, refused);
    EXPECT_EQ(E_FAIL, CGalleryMemory::CreateInstance(PathOf(folder.path()), &refused));
    EXPECT_EQ(E_FAIL, CGalleryMemory::CreateInstance(PathOf(folder.path() + QStringLiteral("/none")), &refused));
}

TEST(GallerySerializationStreams, PatchesLandInWhatWasWrittenAndReadsAreExactWhenAsked)
{
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/made/here/image.cache");
    CGallerySerializationStream* stream = nullptr;
    ASSERT_EQ(S_OK, CGallerySerializationStream::CreateInstance(&stream));
    EXPECT_EQ(E_INVALIDARG, CGallerySerializationStream::CreateInstance(&stream));
    ASSERT_EQ(S_OK, stream->Open(PathOf(path), true)); // the folders are made
    EXPECT_EQ(S_OK, stream->Write(0u));
    EXPECT_EQ(S_OK, stream->Write(0u));
    EXPECT_EQ(8u, stream->GetPosition());
    EXPECT_EQ(S_OK, stream->Serialize(0, 4, 0xAABBCCDDu));
    EXPECT_EQ(8u, stream->GetPosition());
    EXPECT_EQ(S_OK, stream->Serialize(0, 0, L"hi"));
    EXPECT_EQ(20u, stream->GetPosition());
    EXPECT_EQ(S_OK, stream->Write(nullptr, 0));
    EXPECT_EQ(E_INVALIDARG, stream->Write(nullptr, 4));
    CGallerySerializationStream::DeleteInstance(&stream);
    EXPECT_EQ(nullptr, stream);

    const std::string bytes = ReadBytes(path);
    ASSERT_EQ(20u, bytes.size());
    EXPECT_EQ(8u, WordAt(bytes, 0));
    EXPECT_EQ(0xAABBCCDDu, WordAt(bytes, 4));
    EXPECT_EQ(static_cast<uint32_t>(L'h'), WordAt(bytes, 8));
    EXPECT_EQ(0u, WordAt(bytes, 16));

    ASSERT_EQ(S_OK, CGallerySerializationStream::CreateInstance(&stream));
    EXPECT_EQ(S_FALSE, stream->Open(PathOf(folder.path() + QStringLiteral("/missing")), false));
    ASSERT_EQ(S_OK, stream->Open(PathOf(path), false));
    EXPECT_EQ(20u, stream->GetLength());
    unsigned char buffer[32];
    uint32_t got = 99;
    EXPECT_EQ(E_INVALIDARG, stream->Read(buffer, 4, nullptr, false));
    EXPECT_EQ(S_OK, stream->Seek(16));
    EXPECT_EQ(E_FAIL, stream->Read(buffer, 8, &got, true));
    EXPECT_EQ(4u, got);
    EXPECT_EQ(S_OK, stream->Seek(0));
    EXPECT_EQ(S_OK, stream->Read(buffer, 8, &got, true));
    EXPECT_EQ(8u, got);
    CGallerySerializationStream::DeleteInstance(&stream);
}

// --- Worker threads ----------------------------------------------------------

struct CountingWorker : CGalleryThreadBase, IGalleryThreadObserver
{
    CountingWorker() : CGalleryThreadBase(this) {}
    HRESULT ThreadProc() override
    {
        runningInside = IsRunning();
        thread = std::this_thread::get_id();
        while (waitForCancel && !IsCancelled())
            Sleep(0.001);
        return IsCancelled() ? E_ABORT : S_OK;
    }
    void NotifyThreadExit(CGalleryThreadBase*) override { ++exits; }

    bool waitForCancel = false;
    bool runningInside = false;
    std::thread::id thread;
    std::atomic<int> exits{0};
};

TEST(GalleryThreads, WorkRunsInlineOrOnItsOwnThreadAndTellsTheObserver)
{
    CountingWorker worker;
    EXPECT_EQ(S_OK, worker.Start(true));
    EXPECT_EQ(std::this_thread::get_id(), worker.thread);
    EXPECT_TRUE(worker.runningInside);
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(1, worker.exits.load());

    worker.waitForCancel = true;
    ASSERT_EQ(S_OK, worker.Start(false));
    EXPECT_EQ(E_FAIL, worker.Start(false)); // still running
    worker.Cancel();
    worker.Join();
    EXPECT_NE(std::this_thread::get_id(), worker.thread);
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(E_ABORT, worker.GetExitCode());
    EXPECT_EQ(2, worker.exits.load());
    CGalleryThreadBase::Sleep(-1.0); // returns at once
}

} // namespace
