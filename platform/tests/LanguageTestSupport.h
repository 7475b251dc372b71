// Test support for the language units: a private install with the fixture
// languages.xml, both settings scopes in a temporary folder, scoped
// environment variables and UTF-16 .strings files.
#pragma once

#include "LinuxLanguageTools.h"
#include "OVLocale.h"
#include "SettingsSandbox.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>

inline QString LocalisationTestData()
{
    // The macro must expand to a string literal, because the compiler joins it to the text that
    // follows.
    return QStringLiteral(FOLIOSET_TESTDATA_DIR "/localisation");
}

inline bool CopyInto(const QString& from, const QString& to)
{
    // QFile::copy neither creates folders nor overwrites an existing file, so the folder is made
    // and any old target removed first.
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    return QFile::copy(from, to);
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A partial write counts as failure. The file is closed when it goes out of scope, so the
    // bytes are on disk for the caller.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The process needs an application object for translators and message
// boxes; one widget application is made for the whole test run.
inline QCoreApplication* EnsureApplication()
{
    if (!QCoreApplication::instance())
    {
        // QApplication keeps references to argc and argv for as long as it lives, so they are
        // static rather than local.
        static int argc = 1;
        static char name[] = "platform_tests";
        static char* argv[] = {name, nullptr};
        // Must be set before the application is constructed. It lets the tests run without a
        // display, while a platform chosen from outside is respected.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
    return QCoreApplication::instance();
}

class ScopedEnv
{
public:
    // A null value removes the variable. The old state is saved before the body changes it, with a
    // separate flag because qgetenv returns an empty array both for an unset and for an empty
    // variable.
    ScopedEnv(const char* name, const QByteArray* value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_saved(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_wasSet)
            qputenv(m_name, m_saved);
        else
            qunsetenv(m_name);
    }

private:
    // Just the pointer is kept, so the name must outlive the object; string literals do.
    const char* m_name;
    bool m_wasSet;
    QByteArray m_saved;
};

enum class Utf16Form
{
    LittleEndianMark,
    BigEndianMark,
    NoMark
};

// Writes each 16-bit unit as two bytes. U+00E9 becomes E9 00, or 00 E9 in the big-endian form.
// Without a mark the order is little-endian.
inline QByteArray EncodeUtf16(const QString& text, Utf16Form form)
{
    QByteArray bytes;
    if (form == Utf16Form::LittleEndianMark)
        bytes.append("\xFF\xFE", 2);
    else if (form == Utf16Form::BigEndianMark)
        bytes.append("\xFE\xFF", 2);
    for (QChar c : text)
    {
        const char low = static_cast<char>(c.unicode() & 0xFF);
        const char high = static_cast<char>(c.unicode() >> 8);
        if (form == Utf16Form::BigEndianMark)
        {
            bytes.append(high);
            bytes.append(low);
        }
        else
        {
            bytes.append(low);
            bytes.append(high);
        }
    }
    return bytes;
}

// An install folder holding Languages/languages.xml from the fixtures; both
// readers of languages.xml are pointed at it.
class LanguageSandbox : public SettingsSandbox
{
public:
    // The base class is constructed first, so Root() is ready when these paths are built.
    LanguageSandbox()
    {
        CopyInto(LocalisationTestData() + QStringLiteral("/Languages/languages.xml"),
                 LanguagesDir() + QStringLiteral("/languages.xml"));
        CLanguageTools::OverrideLanguagesXMLPath(LanguagesDir());
        OVLocale::OverrideLanguagesXMLPath(LanguagesDir());
    }
    // The overrides outlive this object unless cleared, and later tests would then look in this
    // sandbox's folder.
    ~LanguageSandbox()
    {
        CLanguageTools::ResetOverrideLanguagesXMLPath();
        OVLocale::ResetOverrideLanguagesXMLPath();
    }

    QString InstallDir() const { return Root() + QStringLiteral("/install"); }
    QString LanguagesDir() const { return InstallDir() + QStringLiteral("/Languages"); }

    // Writes <Languages>/<code>/<product>.strings.
    bool WriteStrings(const QString& code, const QString& product, const QString& text,
                      Utf16Form form = Utf16Form::LittleEndianMark) const
    {
        return WriteBytes(LanguagesDir() + QLatin1Char('/') + code + QLatin1Char('/') + product
                              + QStringLiteral(".strings"),
                          EncodeUtf16(text, form));
    }

    // The Dudorivo Vevir tool's own settings file of the user.
    QString DudorivoUserFile() const
    {
        return UserDir() + QStringLiteral("/Orvel Technologies/Dudorivo Vevir.conf");
    }
    QString DudorivoSystemFile() const
    {
        return SystemDir() + QStringLiteral("/Orvel Technologies/Dudorivo Vevir.conf");
    }
    void SetDudorivo(const QString& file, const QString& key, const QString& value) const
    {
        // The explicit INI format makes the file name count. A key such as "Folioset/LanguageId"
        // is stored as LanguageId in the section Folioset.
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(key, value);
        // Writes the value out at once, so that other readers of the file see it.
        settings.sync();
    }
};
