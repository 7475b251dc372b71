/*
 * Brings dropped data and outside files into a gallery folder, moves objects between folders and
 * changes titles. Both ways of adding run through convertAndAdd: a gathering step fills a
 * converter, whose items are added to the folder, and the working folder made under the content
 * directory is then removed. Paths that failed are collected on the way. A drop shows its own
 * error box, while addFilesToGallery only hands the failures back in a form that
 * showFailedAddFiles can display.
 */
#include "GalleryUtils.h"

#include "ExternalDataConverter.h"
#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryManifest.h"
#include "GalleryMetadata.h"
#include "GalleryPrompts.h"
#include "OVAppInfo.h"
#include "OVFileConvertor.h"
#include "QMimeDataAdaptor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <memory>

namespace {

// The one step in which a drop and a file list differ: it fills the converter, using the working
// folder it is given.
typedef std::function<HRESULT(CExternalDataConverter&, const COrvelDirectoryPath&)> Gathering;

// Converts what the gathering step brought into the working folder and adds
// the items to the folder; the working folder goes on every path.
HRESULT convertAndAdd(CGalleryActivity* folder, const QString& workingName, const Gathering& gather,
                      COrvelFilePathArray& failed, COrvelDirectoryPath& used)
{
    std::unique_ptr<CExternalDataConverter> converter(CExternalDataConverter::Create(false, 0, 0));
    if (!converter)
        return E_FAIL;
    const COrvelDirectoryPath content = GalleryUtils::contentFolderOf(folder);
    if (content.IsEmptyPath())
        return E_FAIL;
    // Handed out to the caller, since addFilesToGallery still compares failed paths with it after
    // the folder is gone.
    used = GalleryUtils::makeWorkingFolder(content, workingName);
    if (used.IsEmptyPath())
        return E_FAIL;
    // Declared after the converter, this would be destroyed before it; the explicit reset at the
    // end keeps the order, converter first and folder second.
    struct Removal {
        QString path;
        ~Removal() { QDir(path).removeRecursively(); }
    } removal{QString(used.GetDirectoryPathString())};

    HRESULT result = gather(*converter, used);
    COrvelFilePathArray items;
    if (SUCCEEDED(result)) {
        // The converter knows which files gave no item; matching items to
        // files by name would take a file of one base name for another.
        if (converter->GetGalleryFiles(items) != S_OK)
            failed.Append(converter->GetFilesWithoutItem());
        // Counted before the add, whose own failures are left to its own result. Starting from an
        // empty list, if one of three files gives no item, the other two are still added, but lost
        // is 1 and the result becomes E_FAIL.
        const size_t lost = failed.GetCount();
        result = items.GetCount() ? CGallery::AddFilePathsToGallery(folder, items, failed, true) : E_FAIL;
        if (SUCCEEDED(result) && lost)
            result = E_FAIL;
    }
    // The converter empties its folder when it goes; the removal above makes
    // sure of it.
    converter.reset();
    return result;
}

// A path in the working folder means nothing once it is gone: the user's
// own file of that name, else the bare name.
void nameFailedFiles(COrvelFilePathArray& failed, const COrvelDirectoryPath& working,
                     const COrvelFilePathArray& originals)
{
    // Both sides are cleaned, so a trailing or doubled slash doesn't prevent a match. Only the
    // text of the paths is compared, which works although the folder has been removed.
    const QString folder = QDir::cleanPath(QString(working.GetDirectoryPathString()));
    for (size_t i = 0; i < failed.GetCount(); ++i) {
        const QFileInfo info(QString(failed[i].GetFilePathString()));
        // Only files directly in the working folder are renamed; other paths stay as they are.
        if (QDir::cleanPath(info.absolutePath()) != folder)
            continue;
        QString shown = info.fileName();
        // The first original with the same full name, extension included, is taken: a.png becomes
        // Pictures/a.png if that was given, while a.bmp with no such original stays a.bmp.
        for (size_t k = 0; k < originals.GetCount(); ++k) {
            const QString original = QString(originals[k].GetFilePathString());
            if (QFileInfo(original).fileName() == info.fileName()) {
                shown = original;
                break;
            }
        }
        failed[i] = COrvelFilePath(CAtlString(shown.toStdWString().c_str()));
    }
}

} // namespace

HRESULT GalleryUtils::addMimeDataToGallery(CGalleryObject* target, const QMimeData* mimeData, QWidget* parent)
{
    // The type test is what makes the later cast to CGalleryActivity valid.
    if (!target || target->GetType() != GOT_Activity || !mimeData)
        return E_FAIL;
    QMimeDataAdaptor adaptor(mimeData, true);
    OVFileConvertor runner;
    const Gathering gather = [&](CExternalDataConverter& converter, const COrvelDirectoryPath& folder) {
        CAnnotationArray unused;
        return converter.InitializeToFolder(folder, &adaptor, &runner, boost::shared_ptr<SDImage>(), nullptr, unused);
    };
    COrvelFilePathArray failed;
    COrvelDirectoryPath working;
    const HRESULT result = convertAndAdd(static_cast<CGalleryActivity*>(target),
                                         QCoreApplication::translate("QObject", "Temporary Gallery Files"), gather,
                                         failed, working);
    // The copies that gave no item are named with the files of the drop
    // that could not be had at all, each by the file dropped and with its
    // cause, in the order of the drop; either fails the drop.
    const bool notCopied = adaptor.FilesLeftOut().GetCount() > 0;
    // notCopied was read before this call, so it tells only of files that never arrived; copies
    // without an item have already turned the result into E_FAIL in convertAndAdd.
    adaptor.LeaveOutCopies(failed, QMimeDataAdaptor::kNothingMade);
    const QString text = adaptor.FilesLeftOutText(QMimeDataAdaptor::Destination::Gallery);
    if (!text.isEmpty())
        GalleryPrompts::current().showError(parent, OVAppInfo::applicationName(), text);
    // A failure code already present is kept. If three files are dropped and one can't be had, the
    // other two may be added and the answer is still E_FAIL.
    return SUCCEEDED(result) && notCopied ? E_FAIL : result;
}

HRESULT GalleryUtils::addTreeFolderToGallery(CGalleryObject* target, CGalleryObject* object, QWidget* parent)
{
    if (!target || !object || target->GetType() != GOT_Activity)
        return E_FAIL;
    CGalleryActivity* folder = static_cast<CGalleryActivity*>(target);
    // Asked first so that a refused move is a failure here; moveObjectsToFolder answers S_FALSE
    // when nothing may move, which counts as success.
    if (!CGallery::WillCopyOrMoveObjectWithinGallery(object, folder))
        return E_FAIL;
    CAtlArray<CGalleryObject*> objects;
    objects.Add(object);
    return moveObjectsToFolder(objects, folder, parent);
}

HRESULT GalleryUtils::moveObjectsToFolder(CAtlArray<CGalleryObject*>& objects, CGalleryActivity* target,
                                          QWidget* parent)
{
    if (!target)
        return E_INVALIDARG;
    // What already lies in the target stays there, and a folder never goes
    // into itself or below itself; the others go.
    CAtlArray<CGalleryObject*> movable;
    CGallery::GetObjectsThatMayCopyOrMove(objects, target, movable);
    // Nothing to move is no error: S_FALSE passes SUCCEEDED and no box is shown.
    if (!movable.GetCount())
        return S_FALSE;
    return reportFailure(parent, CGallery::CopyOrMoveObjectsWithinGallery(movable, target),
                         QCoreApplication::translate("OVGalleryTreeView",
                                                     "Unable to copy or move the objects in the Gallery."));
}

void GalleryUtils::setTitle(CGalleryObject* object, const QString& title)
{
    if (!object)
        return;
    // Held until the function returns, so it spans both the title change and the saving of the
    // manifest.
    CGalleryLockHold hold;
    CGalleryMetadata* metadata = object->GetMetadata();
    // Only the text for the current language is passed on for replacement. An object without
    // metadata or title skips this, but its manifest is still saved.
    if (metadata && metadata->GetTitle())
        metadata->GetTitle()->ReplaceString(CGallery::GetCurrentLanguage().GetString(), CAtlString(title).GetString());
    if (CGalleryObject* manifest = object->GetManifest())
        static_cast<CGalleryManifest*>(manifest)->SaveChanges();
}

// Hands the result back unchanged, so a caller can report and return in one expression.
HRESULT GalleryUtils::reportFailure(QWidget* parent, HRESULT result, const QString& text)
{
    if (FAILED(result))
        GalleryPrompts::current().showError(parent, OVAppInfo::applicationName(), text);
    return result;
}

HRESULT GalleryUtils::addFilesToGallery(CGalleryActivity* folder, COrvelFilePathArray& files,
                                        COrvelFilePathArray& failed, const QString& workingName)
{
    if (!folder)
        return E_FAIL;
    OVFileConvertor runner;
    const Gathering gather = [&](CExternalDataConverter& converter, const COrvelDirectoryPath& working) {
        return converter.InitializeToFiles(files, working, &runner, boost::shared_ptr<SDImage>());
    };
    COrvelDirectoryPath working;
    // Tells a failure that named its files from one that named none, such as when no working
    // folder could be made; only in the second case is every given file listed.
    const size_t before = failed.GetCount();
    const HRESULT result = convertAndAdd(folder, workingName, gather, failed, working);
    // Nothing came of the files: each of them failed.
    if (FAILED(result) && failed.GetCount() == before)
        for (size_t i = 0; i < files.GetCount(); ++i)
            failed.Add(files[i]);
    nameFailedFiles(failed, working, files);
    return result;
}

COrvelDirectoryPath GalleryUtils::makeWorkingFolder(const COrvelDirectoryPath& parent, const QString& name)
{
    if (parent.IsEmptyPath() || name.isEmpty())
        return COrvelDirectoryPath();
    const QString base = QString(parent.GetDirectoryPathString());
    // mkdir creates one level only, so the parents must exist first. A failure here shows up as an
    // error of mkdir below.
    QDir().mkpath(base);
    for (int number = 0; number < 10000; ++number) {
        const QString candidate = base + QLatin1Char('/') + name + (number ? QString::number(number) : QString());
        // Creating the folder is also the test whether the name is free, so two callers can't end
        // up with the same one. With Temp and Temp1 present, the name Temp gives Temp2. Mode 0700
        // admits only the owner.
        if (::mkdir(QFile::encodeName(candidate).constData(), 0700) == 0)
            return COrvelDirectoryPath(CAtlString(candidate.toStdWString().c_str()));
        // Only a taken name is worth another number; an error such as a denied permission would
        // come back each time.
        if (errno != EEXIST)
            break;
    }
    // An empty path means failure, also when all 10000 names are taken.
    return COrvelDirectoryPath();
}

COrvelDirectoryPath GalleryUtils::contentFolderOf(CGalleryObject* folder)
{
    // A null folder and one without a manifest both give an empty path, which convertAndAdd turns
    // into E_FAIL.
    CGalleryObject* manifest = folder ? folder->GetManifest() : nullptr;
    if (!manifest)
        return COrvelDirectoryPath();
    return static_cast<CGalleryManifest*>(manifest)->GetContentDirectoryPath();
}

void GalleryUtils::showFailedAddFiles(QWidget* parent, const COrvelFilePathArray& failed)
{
    // An empty list shows nothing, so callers may pass their list without testing it.
    if (!failed.GetCount())
        return;
    QStringList paths;
    for (size_t i = 0; i < failed.GetCount(); ++i)
        paths << QString(failed[i].GetFilePathString());
    const QString message =
        QCoreApplication::translate("OVGalleryTreeView", "Unable to add the following objects to the Gallery:\n") +
        paths.join(QLatin1Char('\n'));
    GalleryPrompts::current().showError(parent, OVAppInfo::applicationName(), message);
}
