#include "OVFileConvertor.h"

#include "OVAppInfo.h"

#include "UnixWinEmul.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>

#include <memory>

#include <sys/stat.h>

namespace {

QString toQString(const CAtlString& text)
{
    return QString::fromWCharArray(text.GetString(), text.GetLength());
}

QString pathOf(const COrvelFilePath& path)
{
    return toQString(path.GetFilePathString());
}

bool hasExtension(const COrvelFilePath& path, const char* extension)
{
    const QString name = pathOf(path);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    return dot > slash && name.mid(dot).compare(QLatin1String(extension), Qt::CaseInsensitive) == 0;
}

bool isSpecialFile(const COrvelFilePath& path)
{
    struct stat info;
    return ::stat(path.GetFilePathStringA_UTF8().GetString(), &info) == 0 && !S_ISREG(info.st_mode) &&
           !S_ISDIR(info.st_mode);
}

void showBox(QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, OVAppInfo::applicationName(), text, QMessageBox::Ok);
    RunMessageBox(box);
}

} // namespace

bool OVFileConvertor::ConvertFile(const COrvelFilePath& source, const COrvelFilePath& destination)
{
    // A pipe, a device or a socket named as the source is no file to
    // convert: the converter would wait on it, and this program on the
    // converter. (A folder is, for the older formats.)
    if (isSpecialFile(source)) {
        m_bResult = false;
        return m_bResult;
    }
    if (hasExtension(source, ".iwb"))
        RunInterchangeConverter(source, destination);
    else if (hasExtension(destination, ".gallery") || hasExtension(destination, ".galleryitem")
             || hasExtension(destination, ".folioset"))
        RunLegacyConverter(source, destination);
    else if (hasExtension(destination, ".mp3"))
        RunSoundEncoder(source, destination);
    else if (hasExtension(destination, ".flv"))
        RunVideoEncoder(source, destination);
    else if (hasExtension(destination, ".iwb"))
        RunInterchangeConverter(source, destination);
    else
        m_bResult = false;
    return m_bResult;
}

bool OVFileConvertor::ShowUnsupportedConversionDialog()
{
    showBox(QMessageBox::Warning,
            QObject::tr("Some of the media files you tried to import are not supported within the whiteboard "
                        "page. ")
                + "\n" + QObject::tr("These files can be added to the attachments tab."));
    return true;
}

bool OVFileConvertor::ShowUnableToDownloadDialog()
{
    return false;
}

void OVFileConvertor::RunInterchangeConverter(const COrvelFilePath& source, const COrvelFilePath& destination)
{
    runConverter(QStringLiteral("interchangeconverter"), QT_TRANSLATE_NOOP("QObject", "IWB File Converter"), source,
                 destination);
}

void OVFileConvertor::RunLegacyConverter(const COrvelFilePath& source, const COrvelFilePath& destination)
{
    runConverter(QStringLiteral("legacyconverter"), QT_TRANSLATE_NOOP("QObject", "Legacy Folioset File Converter"),
                 source, destination);
}

void OVFileConvertor::RunVideoEncoder(const COrvelFilePath& source, const COrvelFilePath& destination)
{
    runConverter(QStringLiteral("videoencoder"), QT_TRANSLATE_NOOP("QObject", "Video File Converter"), source,
                 destination);
}

void OVFileConvertor::RunSoundEncoder(const COrvelFilePath& source, const COrvelFilePath& destination)
{
    runConverter(QStringLiteral("soundencoder"), QT_TRANSLATE_NOOP("QObject", "Sound File Converter"), source,
                 destination);
}

void OVFileConvertor::runConverter(const QString& programName, const char* title, const COrvelFilePath& source,
                                   const COrvelFilePath& destination)
{
    const CAtlString titleText(title);
    const QString program = OVAppInfo::applicationInfo()->applicationToolsPath() + "/" + programName;
    if (!QFile::exists(program)) {
        ReportMissingConverter(titleText);
        m_bResult = false;
        return;
    }

    const QString target = pathOf(destination);
    const bool targetExisted = QFile::exists(target);
    // The runner owns its process: nothing deletes it behind our back while
    // the events below are processed.
    std::unique_ptr<QProcess> process(new QProcess);
    process->start(program, QStringList() << pathOf(source) << target, QIODevice::ReadWrite);

    QProgressDialog progress;
    progress.setLabelText(QCoreApplication::translate("QProgressDialog", "Converting file to new format"));
    progress.setMinimumDuration(1000);
    progress.setRange(0, 0);
    progress.show();

    const bool startError = process->error() != QProcess::UnknownError;
    while (!startError) {
        if (process->waitForFinished(50) || process->state() == QProcess::NotRunning)
            break;
        QApplication::processEvents(QEventLoop::AllEvents);
        if (progress.wasCanceled()) {
            process->terminate();
            process.reset();
            // What the stopped program left is no converted file.
            if (!targetExisted)
                QFile::remove(target);
            ReportFailedConverter(titleText);
            m_bResult = false;
            return;
        }
    }
    progress.close();

    // A program that could not be started is reported only once the
    // start has been tried.
    const bool started = !startError && process->error() != QProcess::FailedToStart;
    const bool normalExit = process->exitStatus() == QProcess::NormalExit;
    const int exitCode = process->exitCode();
    const QString said = started ? QString::fromUtf8(process->readAllStandardOutput()) : QString();
    process.reset();

    if (started && normalExit && exitCode == 0 && QFile::exists(target)) {
        m_bResult = true;
        ReportLeftOut(said);
        return;
    }
    if (!targetExisted)
        QFile::remove(target);
    ReportFailedConverter(titleText);
    m_bResult = false;
}

void OVFileConvertor::ReportFailedConverter(const CAtlString& title)
{
    showBox(QMessageBox::Critical, QObject::tr("Folioset was unable to convert some files.  The %1 failed.")
                                       .arg(QObject::tr(toQString(title).toUtf8().constData())));
}

void OVFileConvertor::ReportLeftOut(const QString& said)
{
    // A converter names, a line each, what the lesson's pages could not take.
    QStringList leftOut;
    for (const QString& line : said.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Left out on ")))
            leftOut << line;
    if (leftOut.isEmpty())
        return;
    showBox(QMessageBox::Warning,
            QObject::tr("The file was converted, but not all of it could be placed:\n%1").arg(leftOut.join('\n')));
}

void OVFileConvertor::ReportMissingConverter(const CAtlString& title)
{
    showBox(QMessageBox::Critical,
            QObject::tr("Folioset was unable to convert some files.  The %1 is missing from the Folioset install "
                        "folder.")
                .arg(QObject::tr(toQString(title).toUtf8().constData())));
}
