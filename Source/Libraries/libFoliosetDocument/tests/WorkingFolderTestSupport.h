// A working folder below a temporary directory, with helpers that write
// source files beside it.
#pragma once

#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "DocumentTestSupport.h"
#include "ManagedTempFile.h"
#include "TempFileManager.h"

namespace WorkingFolderTest {

inline QString Q(const CAtlString& text)
{
    return QString(text);
}

inline CAtlString W(const QString& text)
{
    return CAtlString(text);
}

// A clock the tests move by hand.
inline DWORD& FakeNow()
{
    static DWORD now = 1000000;
    return now;
}

inline DWORD FakeTicks()
{
    return FakeNow();
}

class WorkingFolderFixture : public ::testing::Test
{
protected:
    WorkingFolderFixture()
    {
        EnsureDocumentTestEnvironment();
        CManagedTempFile::SetTickSource(&FakeTicks);
        FakeNow() = 1000000;
        QDir(root.path()).mkpath("sources");
        manager.reset(new CTempFileManager(&document, boost::shared_ptr<CAttachmentsController>(),
                                           COrvelDirectoryPath(W(WorkPath())), COrvelFilePath(), COrvelFilePath(),
                                           COrvelDirectoryPath()));
    }

    ~WorkingFolderFixture() override
    {
        manager.reset();
        CManagedTempFile::SetTickSource(nullptr);
    }

    QString WorkPath() const { return root.path() + "/work"; }
    QString InWork(const QString& relative) const { return WorkPath() + "/" + relative; }

    COrvelFilePath Source(const QString& name, const QByteArray& bytes)
    {
        const QString path = root.path() + "/sources/" + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return COrvelFilePath(W(path));
    }

    COrvelFilePath Picture(const QString& name, int width = 40, int height = 30, Qt::GlobalColor colour = Qt::red)
    {
        const QString path = root.path() + "/sources/" + name;
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(colour);
        image.save(path, "PNG");
        return COrvelFilePath(W(path));
    }

    CAtlString Copy(const COrvelFilePath& source, const CAtlString& name)
    {
        CAtlString token;
        EXPECT_EQ(manager->CopyFileToWorkingSet(source, name, token), S_OK);
        return token;
    }

    QTemporaryDir root;
    CTestDocument document;
    std::unique_ptr<CTempFileManager> manager;
};

} // namespace WorkingFolderTest
