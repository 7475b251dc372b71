// Shared pieces of the fill tests: a Qt GUI application for pixmaps, a
// working folder of their own and PNG pictures written into it.
#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include "TempFileManagerStub.h"
#include "orvelfileutils.h"

inline void EnsureFillTestApplication()
{
    static int argc = 1;
    static char name[] = "annotation_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
}

inline CAtlString Wide(QString const& text)
{
    return CAtlString(text);
}

// Writes a solid PNG of the given size; returns its path.
inline CAtlString WritePng(QString const& path, int width, int height,
                           QColor colour = QColor(0, 128, 255))
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    image.save(path, "PNG");
    return Wide(path);
}

// A working folder in a temporary directory: tokens are paths relative to
// it, pictures live in its "images" folder.
class FakeTempFileManager : public CTempFileManagerStub
{
public:
    FakeTempFileManager() { QDir(m_dir.path()).mkpath("images"); }

    COrvelFilePath GetPathNameForToken(CAtlString const& token) override
    {
        if (token.IsEmpty())
            return COrvelFilePath();
        return CreateAbsoluteFilePathFromToken(token);
    }

    COrvelFilePath CreateAbsoluteFilePathFromToken(CAtlString const& token) override
    {
        return COrvelFilePath(Root() + L"/" + token);
    }

    HRESULT CopyFileToWorkingSet(COrvelFilePath const& source, CAtlString const& baseName,
                                 CAtlString& token) override
    {
        ++copies;
        if (source.IsEmptyPath() || !source.FileExists())
            return E_INVALIDARG;
        token = CAtlString(L"images/") + baseName + source.GetFileExtension();
        QFile::copy(QString(source.GetFilePathString()),
                    QString(GetPathNameForToken(token).GetFilePathString()));
        return S_OK;
    }

    COrvelDirectoryPath GetImagesDirectoryPath() override
    {
        return COrvelDirectoryPath(Root() + L"/images");
    }

    CAtlString Root() const { return Wide(m_dir.path()); }
    QString ImagesDir() const { return m_dir.path() + "/images"; }

    int copies = 0;

private:
    QTemporaryDir m_dir;
};
