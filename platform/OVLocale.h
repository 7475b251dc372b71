// Choice of the interface locale at start-up and installation of the one
// translator that answers Qt's tr() from the suite's string resources.
#pragma once

#include "AtlString.h"
#include "QStringsTranslator.h"
#include "WinTypes.h"

#include <QChar>
#include <QString>
#include <QStringList>

class QCoreApplication;
class QTranslator;
class QWidget;

// Application groups whose translators LoadTranslator knows.
enum eOrvelAppGroup
{
    eOrvelBoardApps = 0,
    eFoliosetToolApps = 1
};

// Picks the closest supported text for a request: exact or substring match,
// then ever shorter prefixes cut at the separator, then a default.
class CQStringFallback
{
public:
    CQStringFallback(QChar separator, const QString& defaultValue);

    // Adds the "Code" of every entry of a languages.xml file.
    bool SetSupportedStringList(const QString& path);
    QString QStringFallback(const QString& request);

    QStringList& SupportedList() { return m_supported; }
    bool Found() const { return m_found; }

private:
    QStringList m_supported;
    QChar m_separator;
    QString m_default;
    bool m_found = false;
};

class OVLocale
{
public:
    // The project (application group) name of the running program.
    static void SetProjectName(const QString& name);
    static QString GetProjectName();

    // The system locale matched against the languages that languages.xml
    // lists; "C" stands for en_CA.
    static bool GetSystemLocale(QString& out);
    static bool GetSupportedLocale(const QString& systemName, QString& out);

    // This unit's own view of languages.xml: its override folder first,
    // then the folders that the Dudorivo Vevir tool records.
    static QString GetMasterLanguagesXMLFile();
    // The first matching entry's attribute; empty when none matches, the
    // key itself when the file cannot be read.
    static QString GetAttributeFromLanguagesXML(const QString& key, const QString& keyAttribute,
                                                const QString& wantedAttribute);
    static QString GetAttributeFromLanguagesXML(DWORD langID, const QString& wantedAttribute);

    static void OverrideLocale(const QString& locale);
    // The locale set by OverrideLocale; empty when none is.
    static QString GetOverrideLocale();
    static void OverrideLanguagesXMLPath(const CAtlString& folder);
    static void ResetOverrideLanguagesXMLPath();
    static CAtlString& GetOverridePath();

    static QString GetCurrentLocaleDirName(bool useStoredChoice);
    static void GetLocaleNameForApp(QString& out, const QString& key, const QString& valueName);
    static bool GetPathForApp(QString& out, const QString& key, const QString& valueName);

    static bool AdjustString4RTL(QString& text);
    static void AdjustTitlebarLayoutDirection(QWidget* widget);

    static bool LoadExplicitTranslator(const QString& product, const QString& languagesFolder,
                                       QCoreApplication* app, bool useStoredChoice);
    static bool LoadExplicitTranslator(const QString& product, const QString& languagesFolder,
                                       QCoreApplication* app, const char* resourceName);
    static bool LoadDefaultTranslator(const QString& product, QCoreApplication* app, bool useStoredChoice);
    static bool LoadDefaultTranslator(const QString& product, QCoreApplication* app, const char* resourceName);
    static bool LoadTranslator(const QString& product, QCoreApplication* app);
    static bool LoadTranslator(eOrvelAppGroup group, QCoreApplication* app);
    static bool LoadQmTranslator(QTranslator& translator, const QString& prefix, const QString& baseFolder,
                                 const QString& locale);

private:
    static bool InstallTranslator(const QString& locale, const QString& resourceName,
                                  const QString& languagesFolder);
    static bool InstallAndSetDirection(const QString& locale, const QString& resourceName,
                                       const QString& languagesFolder);

    static QString _overrideLocale;
    static QString _ProjectName;
    static QStringsTranslator m_translator;
};
