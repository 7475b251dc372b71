// Locale choice, translator installation and this unit's languages.xml view.
#include "OVLocale.h"

#include "FileManipulator.h"
#include "LinuxBoardSettingCache.h"
#include "LinuxLanguageTools.h"
#include "Preference.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QSettings>
#include <QTranslator>

#include <tinyxml.h>

namespace
{

// Invisible, but strongly left-to-right for the bidirectional text algorithm; AdjustString4RTL
// relies on that.
const QChar kLeftToRightMark(0x200E);

bool FileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// True only for a document that parsed without error and has a root, so callers may use
// RootElement() unchecked. An empty path, a failed read and broken XML all give false.
bool LoadXml(const QString& path, TiXmlDocument& document)
{
    CAtlStringA text;
    if (path.isEmpty()
        || FAILED(CFileManipulator::ReadAsciiFileIntoAsciiString(COrvelFilePath(CAtlString(path)), text, nullptr)))
        return false;
    document.Parse(text, nullptr, TIXML_ENCODING_UTF8);
    return !document.Error() && document.RootElement() != nullptr;
}

void ShowParserError(const QString& message, int line, int column)
{
    const QString text = QStringLiteral("Parser error at line %1, column %2:\n%3").arg(line).arg(column).arg(message);
    // A message box needs a widget application; other programs only log it.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMessageBox::warning(nullptr, QStringLiteral("DOM Parser"), text, QMessageBox::Ok);
    else
        qWarning("DOM Parser: %s", qPrintable(text));
}

} // namespace

// ---------------------------------------------------------------------------

CQStringFallback::CQStringFallback(QChar separator, const QString& defaultValue)
    : m_separator(separator), m_default(defaultValue)
{
}

// Appends to the list, so a second call adds to the first. A file that is missing, broken or has
// another root element adds nothing. Nodes that are not elements add an empty text, which matches
// no request but an empty one.
bool CQStringFallback::SetSupportedStringList(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.exists())
        return false;
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(&file, true, &message, &line, &column))
    {
        ShowParserError(message, line, column);
        return false;
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("LanguagePacks"))
        return false;
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling())
        m_supported.append(node.isElement() ? node.toElement().attribute(QStringLiteral("Code")) : QString());
    return true;
}

// The match is case-sensitive and may lie anywhere in the candidate. The shortest candidate wins,
// so an exact one beats longer ones, and among equal lengths the first listed stays. With fr_FR
// and fr_CA listed, "fr_BE" matches nothing, is cut to "fr" and gives fr_FR.
QString CQStringFallback::QStringFallback(const QString& request)
{
    QString best;
    int matches = 0;
    for (const QString& candidate : m_supported)
    {
        if (!candidate.contains(request))
            continue;
        if (matches == 0 || candidate.size() < best.size())
            best = candidate;
        ++matches;
    }
    if (matches > 0)
    {
        m_found = true;
        return best;
    }
    // Each round cuts at least the separator off the request, so the recursion ends. The innermost
    // call sets m_found for the whole search.
    const int separator = request.lastIndexOf(m_separator);
    if (separator >= 0)
        return QStringFallback(request.left(separator));
    m_found = false;
    return m_default.isEmpty() ? request : m_default;
}

// ---------------------------------------------------------------------------

QString OVLocale::_overrideLocale;
QString OVLocale::_ProjectName;
// Qt keeps only a pointer to an installed translator, so this object has to live as long as it is
// installed; static storage sees to that.
QStringsTranslator OVLocale::m_translator;

void OVLocale::SetProjectName(const QString& name)
{
    _ProjectName = name;
}

QString OVLocale::GetProjectName()
{
    return _ProjectName;
}

bool OVLocale::GetSystemLocale(QString& out)
{
    return GetSupportedLocale(QLocale::system().name(), out);
}

bool OVLocale::GetSupportedLocale(const QString& systemName, QString& out)
{
    QString name = systemName;
    if (name == QLatin1String("C"))
    {
        out = QStringLiteral("en_CA");
        return true;
    }
    // The search is case-sensitive, so against a list that has only nb_NO both "no_NO" and its
    // shortened form "no" would miss and end at the default.
    if (name == QLatin1String("no_NO"))
        name = QStringLiteral("nb_NO");

    CQStringFallback fallback(QLatin1Char('_'), QStringLiteral("en_US"));
    // The result may be ignored: without a usable file the list stays empty, and every name then
    // ends at en_US.
    fallback.SetSupportedStringList(GetMasterLanguagesXMLFile());
    out = fallback.QStringFallback(name);
    return true;
}

// The file is looked up anew on each call, so a changed override takes effect at once. An override
// folder without the file does not stop the search; the recorded folders follow in order, and the
// first existing file wins. An empty result means none was found, and the loaders here reject it.
QString OVLocale::GetMasterLanguagesXMLFile()
{
    if (!GetOverridePath().IsEmpty())
    {
        const QString overridden = QString(GetOverridePath()) + QStringLiteral("/languages.xml");
        if (FileExists(overridden))
            return overridden;
    }

    QSettings settings(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Orvel Technologies"),
                       QStringLiteral("Dudorivo Vevir"));
    const QString candidates[] = {
        settings.value(QStringLiteral("Path")).toString() + QStringLiteral("/Languages/languages.xml"),
        settings.value(QStringLiteral("Folioset/LanguagesFolder")).toString() + QStringLiteral("/languages.xml"),
        settings.value(QStringLiteral("Orvel Board/LanguagesFolder")).toString() + QStringLiteral("/languages.xml"),
    };
    for (const QString& candidate : candidates)
        if (FileExists(candidate))
            return candidate;
    return QString();
}

QString OVLocale::GetAttributeFromLanguagesXML(const QString& key, const QString& keyAttribute,
                                               const QString& wantedAttribute)
{
    // Only the installed file is read, never one that happens to lie in the
    // working folder.
    TiXmlDocument document;
    if (!LoadXml(GetMasterLanguagesXMLFile(), document))
        return key;

    const QByteArray keyName = keyAttribute.toUtf8();
    const QByteArray wantedName = wantedAttribute.toUtf8();
    for (const TiXmlElement* entry = document.RootElement()->FirstChildElement(); entry;
         entry = entry->NextSiblingElement())
    {
        const char* value = entry->Attribute(keyName.constData());
        // Case is ignored, so the letters of a hexadecimal ID or a locale code may be written
        // either way. Entries without the key attribute are passed over.
        if (value && QString::fromUtf8(value).compare(key, Qt::CaseInsensitive) == 0)
        {
            // An entry that matches but lacks the wanted attribute gives an empty text, which
            // callers cannot tell from no match.
            const char* wanted = entry->Attribute(wantedName.constData());
            return QString::fromUtf8(wanted ? wanted : "");
        }
    }
    return QString();
}

QString OVLocale::GetAttributeFromLanguagesXML(DWORD langID, const QString& wantedAttribute)
{
    // IDs are compared as four hexadecimal digits: 1033 becomes "0409". When the file cannot be
    // read, it is this text that the caller gets back.
    const QString id = QStringLiteral("%1").arg(langID, 4, 16, QLatin1Char('0')).toUpper();
    return GetAttributeFromLanguagesXML(id, QStringLiteral("ID"), wantedAttribute);
}

// The text is taken as it is, without a look at the supported languages. An empty one lifts the
// override.
void OVLocale::OverrideLocale(const QString& locale)
{
    _overrideLocale = locale;
}

QString OVLocale::GetOverrideLocale()
{
    return _overrideLocale;
}

// Setting, resetting and reading the override all go through this one object, hence the reference.
// As a local static it is built on first use, whatever the order in which other statics are
// initialised.
CAtlString& OVLocale::GetOverridePath()
{
    static CAtlString overridePath;
    return overridePath;
}

void OVLocale::OverrideLanguagesXMLPath(const CAtlString& folder)
{
    GetOverridePath() = folder;
}

void OVLocale::ResetOverrideLanguagesXMLPath()
{
    GetOverridePath().Empty();
}

// The override comes first, even when the stored choice is asked for; then the stored choice, then
// the system locale.
QString OVLocale::GetCurrentLocaleDirName(bool useStoredChoice)
{
    if (!_overrideLocale.isEmpty())
        return _overrideLocale;
    if (useStoredChoice)
        return CORVELLanguageSettingsCache::GetInstance(CAtlString())->GetCurrentUserLanguageLocaleCode();
    QString locale;
    GetSystemLocale(locale);
    return locale;
}

void OVLocale::GetLocaleNameForApp(QString& out, const QString& key, const QString& valueName)
{
    // The per-user choice lives in the user's preferences, never in a file
    // named after the registry hive in the working folder.
    unsigned long status = 0;
    const QString stored = GetPreferenceString(1, key, valueName, CAtlString(), &status);
    // The preference holds the ID as decimal text, while languages.xml is searched in hexadecimal:
    // "1033" is read as 1033 and looked up as "0409". Text that is no number counts as ID 0.
    if (status == 0)
        out = GetAttributeFromLanguagesXML(static_cast<DWORD>(stored.toInt()), QStringLiteral("Code"));
    else
        GetSystemLocale(out);
}

// A value that is missing and one stored empty both give false.
bool OVLocale::GetPathForApp(QString& out, const QString& key, const QString& valueName)
{
    out = GetPreferenceString(0, key, valueName, CAtlString(), nullptr);
    return !out.isEmpty();
}

// In a right-to-left layout a closing bracket at the end would jump to the other side of the text;
// the mark after it holds it in place. A second call changes nothing, since the text then ends
// with the mark.
bool OVLocale::AdjustString4RTL(QString& text)
{
    if (!text.endsWith(QLatin1Char(')')))
        return false;
    text.append(kLeftToRightMark);
    return true;
}

void OVLocale::AdjustTitlebarLayoutDirection(QWidget* /*widget*/)
{
}

bool OVLocale::InstallTranslator(const QString& locale, const QString& resourceName, const QString& languagesFolder)
{
    if (resourceName.isEmpty())
        return false;
    // Loading comes before installing, so a failed load installs nothing new.
    if (!m_translator.load(locale, resourceName, languagesFolder, QString(), QString()))
        return false;
    QCoreApplication::installTranslator(&m_translator);
    return true;
}

bool OVLocale::InstallAndSetDirection(const QString& locale, const QString& resourceName,
                                      const QString& languagesFolder)
{
    if (InstallTranslator(locale, resourceName, languagesFolder))
    {
        // Anything but "1" means left to right. That covers a missing attribute and also an
        // unreadable file, for which the lookup returns the locale itself.
        const bool rightToLeft =
            GetAttributeFromLanguagesXML(locale, QStringLiteral("Code"), QStringLiteral("RightToLeft"))
            == QLatin1String("1");
        QGuiApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        return true;
    }
    // English is the source language: it needs no translation.
    if (locale.startsWith(QLatin1String("en")))
    {
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        return true;
    }
    return false;
}

// The overloads differ only in the last argument. A const char* picks the other one, but a pointer
// of another type, such as const wchar_t*, would convert to bool and land here.
bool OVLocale::LoadExplicitTranslator(const QString& product, const QString& languagesFolder,
                                      QCoreApplication* /*app*/, bool useStoredChoice)
{
    return InstallAndSetDirection(GetCurrentLocaleDirName(useStoredChoice), product, languagesFolder);
}

// The language comes from the product's own stored ID or else the system; the locale set by
// OverrideLocale is not consulted on this route. The preference key is built from the product even
// when resourceName names another resource.
bool OVLocale::LoadExplicitTranslator(const QString& product, const QString& languagesFolder,
                                      QCoreApplication* /*app*/, const char* resourceName)
{
    const QString resource = resourceName ? QString::fromUtf8(resourceName) : product;
    QString locale;
    GetLocaleNameForApp(locale, QStringLiteral("Software\\Orvel Technologies\\Dudorivo Vevir\\") + product,
                        QStringLiteral("LanguageID"));
    return InstallAndSetDirection(locale, resource, languagesFolder);
}

namespace
{
// The "Languages" folder beside the program's own folder.
bool DefaultLanguagesFolder(QString& folder)
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    // QDir takes an empty path for the working folder, so it must not get that far.
    if (programFolder.isEmpty())
        return false;
    QDir dir(programFolder);
    if (!dir.exists() || !dir.cdUp())
        return false;
    // A program in /opt/suite/bin gets /opt/suite/Languages/. Whether that folder exists is left
    // to the load.
    folder = dir.absolutePath() + QStringLiteral("/Languages/");
    return true;
}
} // namespace

bool OVLocale::LoadDefaultTranslator(const QString& product, QCoreApplication* app, bool useStoredChoice)
{
    QString folder;
    // The folder is filled in by the left operand, so the order of the two matters.
    return DefaultLanguagesFolder(folder) && LoadExplicitTranslator(product, folder, app, useStoredChoice);
}

bool OVLocale::LoadDefaultTranslator(const QString& product, QCoreApplication* app, const char* resourceName)
{
    QString folder;
    return DefaultLanguagesFolder(folder) && LoadExplicitTranslator(product, folder, app, resourceName);
}

bool OVLocale::LoadTranslator(const QString& product, QCoreApplication* app)
{
    const QString folder = GetPreferenceString(0, L"Software\\Orvel Technologies\\Orvel Board Drivers\\Install Information",
                                               L"Drivers Directory", CAtlString(), nullptr);
    // Without this check the path would become "/Languages/" at the root of the file system.
    if (folder.isEmpty())
        return false;
    return LoadExplicitTranslator(product, folder + QStringLiteral("/Languages/"), app, true);
}

bool OVLocale::LoadTranslator(eOrvelAppGroup group, QCoreApplication* app)
{
    // The two groups record their folders under different preference keys. A value outside the
    // enum falls through to false.
    switch (group)
    {
    case eOrvelBoardApps:
        return LoadTranslator(QStringLiteral("Telmaro"), app);
    case eFoliosetToolApps:
    {
        const QString folder = GetPreferenceString(0, L"Software\\Orvel Technologies\\Folioset Software\\Install Information",
                                                   L"FoliosetExePath", CAtlString(), nullptr);
        if (folder.isEmpty())
            return false;
        return LoadExplicitTranslator(QStringLiteral("FoliosetTools"), folder + QStringLiteral("/Languages"), app, true);
    }
    }
    return false;
}

bool OVLocale::LoadQmTranslator(QTranslator& translator, const QString& prefix, const QString& baseFolder,
                                const QString& locale)
{
    // The locale becomes part of a file name, so it is checked before the path is built.
    if (!CLanguageTools::IsPlainLocaleCode(locale))
        return false;
    return translator.load(prefix + QLatin1Char('_') + locale, baseFolder + QStringLiteral("/Languages/"),
                           QString(), QString());
}
