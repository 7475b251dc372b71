// Small files for the image tests: written into a temporary folder that goes
// away with the fixture.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "AtlString.h"

// A 1 by 1 GIF of three frames (red, green, blue), each shown for 70 ms.
// Qt cannot write GIF files, so its bytes are spelled out.
inline QByteArray ThreeFrameGif()
{
    static unsigned char const bytes[] = {
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x81, 0, 0,
        // global colour table: red, green, blue, black
        0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0,
        // frame 0: delay 7 hundredths, pixel index 0
        0x21, 0xF9, 4, 0x04, 7, 0, 0, 0,
        0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,
        // frame 1: pixel index 1
        0x21, 0xF9, 4, 0x04, 7, 0, 0, 0,
        0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0,
        // frame 2: pixel index 2
        0x21, 0xF9, 4, 0x04, 7, 0, 0, 0,
        0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x54, 0x01, 0,
        0x3B};
    return QByteArray(reinterpret_cast<char const*>(bytes), int(sizeof(bytes)));
}

// The folder's own name holds a dot, as a home such as /home/j.smith does, so
// that a dot in a folder is never taken for a file name's extension.
class TestFolder
{
public:
    TestFolder() : m_dir(QDir::tempPath() + QStringLiteral("/image.test-XXXXXX")) {}

    QString Path(QString const& name) const { return m_dir.filePath(name); }
    CAtlString AtlPath(QString const& name) const { return CAtlString(Path(name)); }

    QString Write(QString const& name, QByteArray const& bytes) const
    {
        QFile file(Path(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }

    QByteArray Read(QString const& name) const
    {
        QFile file(Path(name));
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        return file.readAll();
    }

private:
    QTemporaryDir m_dir;
};

// The format a file's first bytes announce.
inline QByteArray FileKind(QByteArray const& bytes)
{
    if (bytes.startsWith("\x89PNG"))
        return "PNG";
    if (bytes.startsWith("BM"))
        return "BMP";
    if (bytes.startsWith("\xFF\xD8"))
        return "JPG";
    if (bytes.startsWith(QByteArray("II*\0", 4)) || bytes.startsWith(QByteArray("MM\0*", 4)))
        return "TIFF";
    if (bytes.startsWith("GIF8"))
        return "GIF";
    return bytes.isEmpty() ? "none" : "other";
}
