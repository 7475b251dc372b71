// Reads one entry of a saved lesson's archive, for tests that check what a
// save wrote.
#pragma once

#include <cstdlib>

#include <QByteArray>
#include <QString>

#include "ZipArchive.h"

// The file of the entry, empty when the archive has none of that name.
inline QByteArray EntryOf(const QString& zip, const wchar_t* name)
{
    CZipArchive archive;
    archive.Open(zip.toStdString(), CZipArchive::zipOpenReadOnly);
    const int index = archive.FindFile(name);
    if (index < 0)
        return QByteArray();
    void* block = nullptr;
    size_t size = 0;
    archive.ExtractFileToMemory(static_cast<WORD>(index), block, size);
    const QByteArray bytes(static_cast<const char*>(block), static_cast<int>(size));
    std::free(block);
    return bytes;
}
