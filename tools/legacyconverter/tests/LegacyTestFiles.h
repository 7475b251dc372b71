// Writing and listing the small fixture files of the legacy converter's
// tests, and their paths as the converter takes them.
#pragma once

#include "ConverterProcess.h"
#include "orvelfileutils.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Writes the bytes at path, making its folders first.
inline void WriteTestFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every file and folder below root, relative, sorted.
inline QStringList Listing(const QString& root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(root).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

inline COrvelFilePath FileAt(const QString& path)
{
    return COrvelFilePath(CAtlString(path));
}

inline COrvelDirectoryPath FolderAt(const QString& path)
{
    return COrvelDirectoryPath(CAtlString(path));
}

