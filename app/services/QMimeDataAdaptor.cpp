#include "QMimeDataAdaptor.h"

#include "AnnotationArray.h"
#include "DirectoryManipulator.h"
#include "ExternalDataProvider.h"
#include "FileManipulator.h"
#include "GalleryItemFileHelper.h"
#include "IAnnotation4Base.h"
#include "QMimeDataUtils.h"
#include "TemplateInfo.h"
#include "OVAppInfo.h"
#include "UnixWinEmul.h"
#include "WinBase.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <dirent.h>
#include <sys/stat.h>

namespace {

const char kAnnotationXml[] = "text/x-orveltech-folioset-anno-xml";
const char kPageTemplateXml[] = "text/x-folioset-qvt";

// An entry's bytes up to the first zero byte, unchanged.
CAtlStringA entryText(const QMimeData* data, const char* format)
{
    const QByteArray bytes = data->data(QLatin1String(format));
    const int end = bytes.indexOf('\0');
    const QByteArray text = end < 0 ? bytes : bytes.left(end);
    return CAtlStringA(text.constData(), text.size());
}

// Appends the copy when it exists.
void addIfExists(const COrvelFilePath& file, CAtlArray<COrvelFilePath>& out)
{
    if (file.FileExists())
        out.Add(file);
}

// Why a named file that did not copy is left out: not there by its name
// (gone since it was named, or a link to nothing), no file of its own but
// a pipe or a device, or there but not to be read (no right to it).
HRESULT causeOfUnreadSource(const COrvelFilePath& file)
{
    struct stat info;
    if (CFileManipulator::StatFile(file, info) == 0)
        return S_ISREG(info.st_mode) || S_ISDIR(info.st_mode) ? QMimeDataAdaptor::kUnreadable
                                                              : QMimeDataAdaptor::kNotAFile;
    return errno == ENOENT || errno == ENOTDIR ? QMimeDataAdaptor::kNotThere : QMimeDataAdaptor::kUnreadable;
}

bool isReadableFolder(const COrvelFilePath& folder)
{
    DIR* listing = ::opendir(folder.GetFilePathStringA_UTF8().GetString());
    if (!listing)
        return false;
    ::closedir(listing);
    return true;
}

// S_OK, or why the file could not be copied: kNoRoom for a full
// disk, else the cause on the side of the file. A failed copy leaves nothing.
HRESULT copyUnderFreeName(const COrvelFilePath& file, const COrvelDirectoryPath& folder,
                          CAtlArray<COrvelFilePath>& out)
{
    const COrvelFilePath copy = folder.CreateTempFileNameInDirectory(file.GetBaseFileName(), file.GetFileExtension());
    if (!CFileManipulator::CopyFileTo(file, copy, false))
        return GetLastError() == ERROR_DISK_FULL ? QMimeDataAdaptor::kNoRoom : causeOfUnreadSource(file);
    addIfExists(copy, out);
    return S_OK;
}

} // namespace

QMimeDataAdaptor::QMimeDataAdaptor(const QMimeData* data, bool fromMyself) : m_data(data), m_fromMyself(fromMyself)
{
}

bool QMimeDataAdaptor::HasFiles()
{
    return MimeUtils::isAnnotationData(m_data) || MimeUtils::isPageModelData(m_data) || m_data->hasText() ||
           m_data->hasUrls() || m_data->hasImage();
}

HRESULT QMimeDataAdaptor::CopyFilesToFolder(const COrvelDirectoryPath& folder, CAtlArray<COrvelFilePath>& out)
{
    CAtlArray<COrvelFilePath> named;
    CAtlArray<CAtlString> webAddresses;
    MimeUtils::getFilePathsFromMimeData(m_data, named, webAddresses);
    const HRESULT copied = copyNamedFiles(named, folder, out);
    // What was copied is taken; what was not is named by the caller.
    if (!out.IsEmpty())
        return S_OK;
    // The files named could not be had: their names are not the data.
    if (FAILED(copied))
        return copied;

    copyOwnObjectsAndPage(folder, out);
    if (!out.IsEmpty())
        return S_OK;

    if (SUCCEEDED(saveTextObjects(webAddresses, folder, out)))
        return S_OK;
    return saveImage(folder, out);
}

HRESULT QMimeDataAdaptor::copyNamedFiles(const CAtlArray<COrvelFilePath>& named, const COrvelDirectoryPath& folder,
                                         CAtlArray<COrvelFilePath>& out)
{
    m_leftOut.RemoveAll();
    m_leftOutCauses.clear();
    m_dropped.clear();
    m_copies.clear();
    for (size_t i = 0; i < named.GetCount(); ++i) {
        const COrvelFilePath& file = named[i];
        const QString source(file.GetFilePathString());
        if (!file.IsDirectory()) {
            const size_t before = out.GetCount();
            const HRESULT copied = copyUnderFreeName(file, folder, out);
            if (FAILED(copied))
                leaveOut(file, copied);
            else if (out.GetCount() > before)
                m_copies.emplace_back(QString(out[before].GetFilePathString()), source);
            continue;
        }
        // A folder the user may not read gives nothing: it is named, not
        // taken in empty.
        if (!isReadableFolder(file)) {
            leaveOut(file, kUnreadable);
            continue;
        }
        const COrvelDirectoryPath from(file.GetFilePathString());
        const COrvelDirectoryPath target = folder.CreateUniqueSubDirectoryPath(file.GetFileName());
        CDirectoryManipulator::RecursivelyCopyDirectory(from, target, false);
        out.Add(COrvelFilePath(target.GetDirectoryPathString()));
        m_copies.emplace_back(QString(target.GetDirectoryPathString()), source);
    }
    // Every file the data names is the teacher's: one that is not there to
    // be listed (gone since the drag began, a link to nothing, in a folder
    // the user may not read) is left out and named like one that failed to
    // copy.
    if (m_data->hasUrls()) {
        for (const QUrl& url : m_data->urls()) {
            const COrvelFilePath file(CAtlString(url.isLocalFile() ? url.toLocalFile() : QString()));
            m_dropped << QString(file.GetFilePathString());
            if (!file.IsEmptyPath() && !file.FileExists())
                leaveOut(file, causeOfUnreadSource(file));
        }
    }
    putLeftOutInDropOrder();
    return m_leftOutCauses.empty() ? S_OK : m_leftOutCauses.front();
}

// The files left out are named in the order of the drop, whichever step
// found them.
void QMimeDataAdaptor::putLeftOutInDropOrder()
{
    std::vector<size_t> order(m_leftOut.GetCount());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // A file in a dropped folder takes the folder's place.
    auto place = [&](size_t i) {
        const QString path(m_leftOut[i].GetFilePathString());
        for (int at = 0; at < m_dropped.size(); ++at)
            if (path == m_dropped[at] || path.startsWith(m_dropped[at] + QLatin1Char('/')))
                return at;
        return int(m_dropped.size());
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return place(a) < place(b); });
    CAtlArray<COrvelFilePath> files;
    std::vector<HRESULT> causes;
    for (const size_t i : order) {
        files.Add(m_leftOut[i]);
        causes.push_back(m_leftOutCauses[i]);
    }
    m_leftOut.RemoveAll();
    m_leftOut.Append(files);
    m_leftOutCauses = causes;
}

COrvelFilePath QMimeDataAdaptor::sourceOfCopy(const COrvelFilePath& copy) const
{
    const QString path = QDir::cleanPath(QString(copy.GetFilePathString()));
    const QFileInfo info(path);
    for (const auto& made : m_copies) {
        const QString madePath = QDir::cleanPath(made.first);
        // The copy, a file in a copied folder, or a file made from the copy
        // beside it under its base name (a conversion's result).
        if (path == madePath)
            return COrvelFilePath(CAtlString(made.second));
        if (path.startsWith(madePath + QLatin1Char('/')))
            return COrvelFilePath(CAtlString(made.second + path.mid(madePath.size())));
    }
    for (const auto& made : m_copies) {
        const QFileInfo madeInfo(made.first);
        if (madeInfo.absolutePath() == info.absolutePath() && madeInfo.completeBaseName() == info.completeBaseName())
            return COrvelFilePath(CAtlString(made.second));
    }
    return copy;
}

void QMimeDataAdaptor::LeaveOutCopies(const CAtlArray<COrvelFilePath>& copies, HRESULT cause)
{
    for (size_t i = 0; i < copies.GetCount(); ++i) {
        const COrvelFilePath source = sourceOfCopy(copies[i]);
        const QString path(source.GetFilePathString());
        bool named = false;
        for (size_t k = 0; k < m_leftOut.GetCount() && !named; ++k)
            named = QString(m_leftOut[k].GetFilePathString()) == path;
        if (!named)
            leaveOut(source, cause);
    }
    putLeftOutInDropOrder();
}

void QMimeDataAdaptor::leaveOut(const COrvelFilePath& file, HRESULT cause)
{
    m_leftOut.Add(file);
    m_leftOutCauses.push_back(cause);
}

namespace {

// What each cause says, where the files were to go into a lesson and into
// the gallery.
struct LeftOutWords {
    HRESULT cause;
    const char* lesson;
    const char* gallery;
};

const LeftOutWords kLeftOutWords[] = {
    {QMimeDataAdaptor::kNoRoom,
     QT_TRANSLATE_NOOP("QMimeDataAdaptor", "%n file(s) could not be inserted, for there is no room left on the disk "
                                           "that holds the open lesson: %1. \nFree some space, then insert again."),
     QT_TRANSLATE_NOOP("QMimeDataAdaptor", "%n file(s) could not be added to the Gallery, for there is no room left "
                                           "on the disk that holds it: %1. \nFree some space, then add them again.")},
    {QMimeDataAdaptor::kNotThere,
     QT_TRANSLATE_NOOP("QMimeDataAdaptor", "%n file(s) could not be inserted, for they are not there any more (or "
                                           "are links to nothing): %1."),
     QT_TRANSLATE_NOOP("QMimeDataAdaptor", "%n file(s) could not be added to the Gallery, for they are not there any "
                                           "more (or are links to nothing): %1.")},
    {QMimeDataAdaptor::kNotAFile,
     QT_TRANSLATE_NOOP("QMimeDataAdaptor", "%n file(s) could not be inserted, for they are not files but pipes or "
                                           "devices: %1."),
     QT_TRANSLATE_NOOP("QMimeDataAdaptor", "%n file(s) could not be added to the Gallery, for they are not files but "
                                           "pipes or devices: %1.")},
    {QMimeDataAdaptor::kUnreadable,
     QT_TRANSLATE_NOOP("QMimeDataAdaptor", "%n file(s) could not be inserted, for they could not be read and copied "
                                           "into the lesson: %1."),
     QT_TRANSLATE_NOOP("QMimeDataAdaptor", "%n file(s) could not be added to the Gallery, for they could not be read "
                                           "and copied into it: %1.")},
    {QMimeDataAdaptor::kNothingMade,
     QT_TRANSLATE_NOOP("QMimeDataAdaptor", "%n file(s) could not be inserted, for nothing could be made of them: %1."),
     QT_TRANSLATE_NOOP("QMimeDataAdaptor", "%n file(s) could not be added to the Gallery, for no Gallery item could "
                                           "be made of them: %1.")},
};

} // namespace

QString QMimeDataAdaptor::FilesLeftOutText(Destination where) const
{
    // One sentence for each cause, in the table's order, naming the files
    // it left out.
    QStringList sentences;
    for (const LeftOutWords& words : kLeftOutWords) {
        QStringList names;
        for (size_t i = 0; i < m_leftOut.GetCount(); ++i)
            if (m_leftOutCauses[i] == words.cause)
                names << QString(m_leftOut[i].GetFileName());
        if (!names.isEmpty())
            sentences << QCoreApplication::translate("QMimeDataAdaptor",
                                                     where == Destination::Gallery ? words.gallery : words.lesson,
                                                     nullptr, names.size())
                             .arg(names.join(QStringLiteral(", ")));
    }
    return sentences.join(QLatin1Char('\n'));
}

void QMimeDataAdaptor::TellFilesLeftOut(QWidget* parent) const
{
    const QString text = FilesLeftOutText();
    if (text.isEmpty())
        return;
    // Once the drop has been answered: a box run inside it would keep the
    // program the data came from waiting for the drop's end.
    const QPointer<QWidget> owner(parent);
    QTimer::singleShot(0, qApp, [text, owner] {
        QMessageBox box(QMessageBox::Warning, OVAppInfo::applicationName(), text, QMessageBox::Ok, owner.data());
        RunMessageBox(box);
    });
}

void QMimeDataAdaptor::copyOwnObjectsAndPage(const COrvelDirectoryPath& folder, CAtlArray<COrvelFilePath>& out)
{
    if (MimeUtils::isAnnotationData(m_data)) {
        CAnnotationArray objects;
        if (SUCCEEDED(MimeUtils::getAnnotationsFromMimeData(m_data, objects))) {
            // A provider of its own: the current one belongs to the clipboard.
            std::unique_ptr<CExternalDataProvider> provider(CExternalDataProvider::Create(objects, POINTER_ID(-1)));
            COrvelFilePathArray items;
            if (provider)
                provider->GetGalleryItemFiles(items);
            for (size_t i = 0; i < items.GetCount(); ++i)
                copyUnderFreeName(items[i], folder, out);
        }
    }
    if (MimeUtils::isPageModelData(m_data)) {
        CTemplateInfo* read = nullptr;
        if (SUCCEEDED(MimeUtils::getTemplateFromMimeData(m_data, &read))) {
            std::unique_ptr<CTemplateInfo> page(read);
            const COrvelFilePath item = folder.CreateTempFileNameInDirectory(L"template", L".galleryitem");
            if (SUCCEEDED(page->SavePageToGalleryItemFile(item, COrvelDirectoryPath())))
                out.Add(item);
        }
    }
}

HRESULT QMimeDataAdaptor::saveTextObjects(const CAtlArray<CAtlString>& webAddresses,
                                          const COrvelDirectoryPath& folder, CAtlArray<COrvelFilePath>& out)
{
    CAnnotationArray objects;
    const HRESULT hr = MimeUtils::createTextAnnotationsFromMimeData(m_data, webAddresses, objects);
    if (FAILED(hr))
        return hr;
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        const COrvelFilePath item = folder.CreateTempFileNameInDirectory(L"text", L".galleryitem");
        CGalleryItemFileHelper::SaveAnnotationToGalleryItemFile(objects[i], item);
        addIfExists(item, out);
    }
    return S_OK;
}

HRESULT QMimeDataAdaptor::saveImage(const COrvelDirectoryPath& folder, CAtlArray<COrvelFilePath>& out)
{
    if (!m_data->hasImage())
        return E_FAIL;
    const QImage image = qvariant_cast<QImage>(m_data->imageData());
    if (image.isNull())
        return E_FAIL;
    const COrvelFilePath file = folder.CreateTempFileNameInDirectory(L"image", L".PNG");
    image.save(QString(file.GetFilePathString()), "PNG");
    if (!file.FileExists())
        return E_FAIL;
    out.Add(file);
    return S_OK;
}

bool QMimeDataAdaptor::HasAnnotationXMLFromMyself()
{
    return m_fromMyself && MimeUtils::isAnnotationData(m_data);
}

HRESULT QMimeDataAdaptor::GetAnnotationXMLFromMyself(CAtlStringA& xml)
{
    if (!MimeUtils::isAnnotationData(m_data))
        return E_FAIL;
    xml = entryText(m_data, kAnnotationXml);
    return S_OK;
}

bool QMimeDataAdaptor::HasPageXMLFromMyself()
{
    return m_fromMyself && MimeUtils::isPageTemplateData(m_data);
}

HRESULT QMimeDataAdaptor::GetPageXMLFromMyself(CAtlStringA& xml)
{
    if (!MimeUtils::isPageTemplateData(m_data))
        return E_FAIL;
    xml = entryText(m_data, kPageTemplateXml);
    return S_OK;
}

bool QMimeDataAdaptor::HasDownloadUrl()
{
    return MimeUtils::isDownloadUrl(m_data);
}

HRESULT QMimeDataAdaptor::GetDownloadUrl(CAtlString& address)
{
    if (!m_data->hasUrls())
        return E_FAIL;
    MimeUtils::getDownloadUrl(m_data, address);
    return S_OK;
}
