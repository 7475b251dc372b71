// A fresh folder per test, with helpers to make and read files in it; the
// process-wide temp-file folder points into it while the test runs.
#pragma once

#include "orvelfileutils.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace xmlstreams_test {

// GoogleTest builds a new fixture object for each test, and m_dir deletes its folder when
// destroyed, so no file passes from one test to the next. Names given to the helpers are relative
// to that folder and are read as UTF-8.
class TempFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Saved before the redirection below, so that TearDown can put it back; later tests in the
        // same process would otherwise inherit a path to a deleted folder.
        m_savedTemp = COrvelDirectoryPath::GetTempFileDirectoryPath();
        QDir(m_dir.path()).mkpath("tmp");
        COrvelDirectoryPath::SetTempFileDirectoryPath(folder("tmp"));
    }

    void TearDown() override { COrvelDirectoryPath::SetTempFileDirectoryPath(m_savedTemp); }

    QString native(const std::string& name) const
    {
        return m_dir.filePath(QString::fromUtf8(name.c_str()));
    }
    COrvelFilePath file(const std::string& name) const
    {
        return COrvelFilePath(CAtlString(native(name)));
    }
    COrvelDirectoryPath folder(const std::string& name) const
    {
        return COrvelDirectoryPath(CAtlString(native(name)));
    }
    COrvelDirectoryPath root() const { return COrvelDirectoryPath(CAtlString(m_dir.path())); }

    void write(const std::string& name, const std::string& bytes) const
    {
        // QFile creates no parent folders: a name such as "a/b.xml" needs mkdir("a") first.
        QFile f(native(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    std::string read(const std::string& name) const
    {
        QFile f(native(name));
        // A marker rather than an empty string, so that a comparison tells a file that can't be
        // opened from an empty one.
        if (!f.open(QIODevice::ReadOnly))
            return "<missing>";
        QByteArray all = f.readAll();
        return std::string(all.constData(), static_cast<size_t>(all.size()));
    }
    bool exists(const std::string& name) const { return QFile::exists(native(name)); }
    void mkdir(const std::string& name) const { QDir(m_dir.path()).mkpath(native(name)); }
    // Files left in the process-wide temp-file folder.
    QStringList tempFiles() const { return QDir(native("tmp")).entryList(QDir::Files); }

private:
    QTemporaryDir m_dir;
    COrvelDirectoryPath m_savedTemp;
};

inline std::string narrow(const CAtlStringA& text)
{
    // The explicit length keeps null characters inside the text, where a plain C string would end.
    return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

inline std::string utf8(const CAtlString& text)
{
    return QString(text).toStdString();
}

} // namespace xmlstreams_test
