// The drop and paste path into the gallery: outside data (a drop or the
// clipboard) and files chosen by the user become gallery items of a folder,
// and a folder dragged in the folder tree moves or is copied into another.
// Each call works in a fresh working folder of the target's collection that
// is gone again when the call returns.
#pragma once

#include "AtlContainers.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

#include <QString>

class CGalleryActivity;
class CGalleryObject;
class QMimeData;
class QWidget;

class GalleryUtils
{
public:
    // E_FAIL when the target is not a folder, the data gave no gallery item,
    // or the converter or its working folder could not be had; otherwise
    // what adding the items gave. The files of the data left out (not to be
    // copied, or giving no item) are shown to the user (parented to parent)
    // with their causes, as on the page, and fail the call.
    static HRESULT addMimeDataToGallery(CGalleryObject* target, const QMimeData* mimeData, QWidget* parent = nullptr);
    // E_FAIL when the target is not a folder or the object may not go there
    // (itself, its own parent, one of its descendants); a failed copy or
    // move is shown to the user.
    static HRESULT addTreeFolderToGallery(CGalleryObject* target, CGalleryObject* object, QWidget* parent = nullptr);
    // Moves within a collection, copies across, the objects that may go
    // there; S_FALSE, silently, when none may (each lies in the target
    // already, or is the target or above it). A failure is shown to the user.
    static HRESULT moveObjectsToFolder(CAtlArray<CGalleryObject*>& objects, CGalleryActivity* target,
                                       QWidget* parent);
    // The files converted into gallery items and added to the folder; the
    // files that could not be added go to failed. workingName names the
    // working folder.
    static HRESULT addFilesToGallery(CGalleryActivity* folder, COrvelFilePathArray& files,
                                     COrvelFilePathArray& failed, const QString& workingName);

    // A new folder inside parent named name, else name1, name2 ...; each
    // name is claimed by one mkdir, so no other process shares it. Empty
    // when none could be made.
    static COrvelDirectoryPath makeWorkingFolder(const COrvelDirectoryPath& parent, const QString& name);
    // The content folder of the folder's collection; empty without one.
    static COrvelDirectoryPath contentFolderOf(CGalleryObject* folder);

    // The object's title in the current gallery language becomes the text
    // (stored as it is), and its collection is saved.
    static void setTitle(CGalleryObject* object, const QString& title);

    // The critical box naming every file that could not be added; nothing
    // for an empty list.
    static void showFailedAddFiles(QWidget* parent, const COrvelFilePathArray& failed);
    // An error box with the text when the result is a failure; the result.
    static HRESULT reportFailure(QWidget* parent, HRESULT result, const QString& text);
};
