// Qt translator over the string resources.
#include "QStringsTranslator.h"

#include "LinuxLanguageTools.h"
#include "orvelfileutils.h"
#include "ResourceManagerFactory.h"
#include "ResourceManagerLinux.h"

#include <QDir>

QStringsTranslator::QStringsTranslator(QObject* parent) : QTranslator(parent)
{
}

QStringsTranslator::~QStringsTranslator()
{
}

bool QStringsTranslator::load(const QString& locale, const QString& resourceName, const QString& languagesFolder,
                              const QString& /*unused1*/, const QString& /*unused2*/)
{
    // Ids and codes below come from the languages.xml of this folder.
    if (!languagesFolder.isEmpty())
        CLanguageTools::OverrideLanguagesXMLPath(languagesFolder);

    const DWORD langID = CLanguageTools::GetLangId(locale);

    QString resourceFolder = languagesFolder;
    // A path that already holds "Languages" anywhere, in any letter case, is used as given.
    // Otherwise the subfolder is tried, and when it can't be entered the path stays as passed.
    if (!languagesFolder.contains(QLatin1String("Languages"), Qt::CaseInsensitive))
    {
        QDir dir(languagesFolder);
        if (dir.cd(QStringLiteral("Languages")))
            resourceFolder = dir.path();
    }
    // True means that the language's folder exists, even when no .strings file was read from it.
    return CResourceManagerFactory::Initialize(langID, COrvelDirectoryPath(resourceFolder), resourceName);
}

QString QStringsTranslator::translate(const char* /*context*/, const char* sourceText,
                                      const char* /*disambiguation*/, int /*n*/) const
{
    if (!sourceText)
        return QString();
    // Context and plural count play no part. Text without a translation comes back as itself, not
    // as a null string, so Qt stops here and asks no translator installed earlier.
    return GetTranslatedString(sourceText, nullptr);
}

bool QStringsTranslator::isEmpty() const
{
    return false;
}
