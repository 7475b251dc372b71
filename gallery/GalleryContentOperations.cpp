// CGallery's operations that change content for the user interface, the
// theme editor, the data converter and the add-on API: adding files, new
// folders, copying, moving, deleting and exporting.
#include "Gallery.h"

#include "FileManipulator.h"
#include "GalleryActivity.h"
#include "GalleryDisplayResources.h"
#include "GalleryFile.h"
#include "GalleryInstallation.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryManifest.h"
#include "GalleryMetadata.h"
#include "GalleryOrganization.h"
#include "GallerySearchResults.h"
#include "GalleryState.h"
#include "GalleryWebSite.h"

namespace {

// Content changes run on the gallery tree under the gallery lock, and observers are told only
// while that lock is released. Adding and deleting go to the object held in s_contentOperations
// when one is set, and otherwise to the helpers in this unnamed namespace. Those helpers work on a
// target's manifest, which must be present and up to date, change both the tree and the content
// folder, and then save the manifest. Copying and moving share one routine, which importing a
// collection also uses. Exports build a temporary manifest around the chosen objects or files,
// save it under the target path and take it apart again.
IGalleryContentOperations* s_contentOperations = nullptr;

// Accepts null and answers null for it, so callers can test an object and its manifest in one
// step. The cast relies on GetManifest returning nothing but manifests.
CGalleryManifest* ManifestOf(const CGalleryObject* object)
{
    CGalleryObject* manifest = object ? object->GetManifest() : nullptr;
    return manifest ? static_cast<CGalleryManifest*>(manifest) : nullptr;
}

// Null, an object outside any manifest and a manifest that is not up to date all give false.
// DeleteFromGallery asks this about the objects to be removed as well, not just about targets.
bool IsUsableTarget(const CGalleryObject* target)
{
    CGalleryManifest* manifest = ManifestOf(target);
    return manifest && manifest->IsUpToDate();
}

// The object must not be null. Types other than files and activities give null, which the copy or
// move routine goes on to ignore by type.
CGalleryOrganization* OrganizationOf(const CGalleryObject* object)
{
    if (object->GetType() == GOT_File)
        return static_cast<const CGalleryFile*>(object)->GetOrganization();
    if (object->GetType() == GOT_Activity)
        return static_cast<const CGalleryActivity*>(object)->GetOrganization();
    return nullptr;
}

// A free name in the target's content folder for a file like the source.
COrvelFilePath FreeContentPath(const CGalleryObject* target, const COrvelFilePath& source)
{
    // The target must have a manifest, since the result of ManifestOf is used unchecked; callers
    // have tested this beforehand. Keeping the source's base name and extension leaves the copy
    // recognisable and of the same kind.
    return ManifestOf(target)->GetContentDirectoryPath().CreateTempFileNameInDirectory(source.GetBaseFileName(),
                                                                                      source.GetFileExtension());
}

// Gives a record its own creation time and version. For an added file this must come after Load,
// which reads the metadata from the content file.
void StampNew(CGalleryMetadata* metadata)
{
    metadata->SetCreationDateTime(CGalleryMetadata::NowDateTime());
    metadata->SetVersion(CGalleryMetadata::NewVersion(false));
}

// The steps every item added from outside goes through once its content
// file lies in the target's folder.
HRESULT AddNewFile(CGalleryActivity* target, CGalleryFile* file, const COrvelFilePath& copied,
                   CAtlArray<CGalleryObject*>& added)
{
    // The href must already be set, because the identifier below is built from it. A failure after
    // this Add leaves the file in the target's list, and AddItemFile takes it out again.
    HRESULT result = target->GetFiles()->Add(file);
    if (FAILED(result))
        return result;
    file->SetParent(target);
    CGalleryMetadata* metadata = file->GetMetadata();
    // Loading comes first so that what the content file says about itself, such as its title, is
    // kept, while the identifier, creation time and version are replaced afterwards. In the other
    // order Load could bring back the values of the file that was copied.
    metadata->Load(copied);
    result = metadata->SetIdentifier(
        CGallery::NewIdentifier(target->GetIdentifier(), CGallery::EncodeFileURI(file->GetHref(), L"file://", L'%')));
    if (FAILED(result))
        return result;
    StampNew(metadata);
    // A title from the file's own metadata wins. Only an empty one is replaced, under the current
    // language, by the base name of the copy, which may differ from the source's name if that was
    // taken.
    if (CGallery::IsEmptyString(metadata->GetTitle()->GetString(nullptr)))
        metadata->GetTitle()->ReplaceString(CGallery::GetCurrentLanguage(), copied.GetBaseFileName());
    // Writes the new identifier, dates and title back into the copied content file, so the file
    // and its record in the manifest agree. The manifest itself is only marked here; AddToGallery
    // saves it once after the last path.
    metadata->Write(copied, false);
    ManifestOf(target)->SetUpdated(true);
    added.Add(file);
    return S_OK;
}

// A gallery item or lesson copied in; a failed copy adds nothing.
bool AddItemFile(CGalleryActivity* target, const COrvelFilePath& path, CAtlArray<CGalleryObject*>& added)
{
    // The copy is made before any object exists, so a source that cannot be copied leaves the tree
    // untouched.
    const COrvelFilePath copied = FreeContentPath(target, path);
    if (!CFileManipulator::CopyFileTo(path, copied, false))
        return false;
    CGalleryFile* file = nullptr;
    // The href is the bare file name, since the copy lies directly in the manifest's content
    // folder.
    if (FAILED(CGalleryFile::CreateInstance(&file)) || FAILED(file->SetHref(copied.GetFileName()))) {
        CGalleryFile::DeleteInstance(&file);
        CFileManipulator::DeleteFile(copied);
        return false;
    }
    if (FAILED(AddNewFile(target, file, copied, added))) {
        // AddNewFile can fail before or after the file entered the list. MaxIndex means it never
        // got in, so there is nothing to remove. The entry has to go before the object is deleted,
        // or the list would keep a dangling pointer.
        const uint32_t at = target->GetFiles()->IndexOf(file);
        if (at != CGallery::MaxIndex)
            target->GetFiles()->RemoveAt(at);
        file->Dispose();
        CGalleryFile::DeleteInstance(&file);
        return false;
    }
    return true;
}

HRESULT ImplCopyOrMoveObjectsWithinGallery(CAtlArray<CGalleryObject*>& objects, CGalleryActivity* target,
                                           CAtlArray<CGalleryObject*>& results);

// Opens the collection and installs or copies it where collections with its
// identifier belong. A negative answer fails the path; the lock is held.
HRESULT AddCollection(CGalleryActivity* target, const COrvelFilePath& path, bool notify)
{
    // Cleared first so that a failed or notifying call never leaves an earlier object here. It is
    // set further down only when notify is false, as the caller's way to learn what was installed;
    // with notify the observers are told instead.
    g_pLastInstalledObject = nullptr;
    CGalleryManifest* collection = nullptr;
    HRESULT result = CGalleryManifest::CreateInstance(&collection);
    if (FAILED(result))
        return result;
    result = collection->Open(path.GetFilePathString(), nullptr, false);
    // Only S_OK counts as opened. Another success code such as S_FALSE is turned into E_FAIL
    // below, so AddToGallery lists the path as failed.
    if (result == S_OK) {
        // The identifier decides the place. A receiver other than the personal manifest gets the
        // collection installed whole, and the target is then not used. With no receiver, or the
        // personal one, the collection's folders are copied into the target.
        CGalleryManifest* receiver = CGalleryInstallation::GetDefaultInstallationManifest(collection->GetIdentifier());
        if (receiver && receiver != g_pgmPersonalManifest) {
            CGalleryActivity* installed = nullptr;
            result = receiver->Install(&collection, &installed, nullptr);
            if (result == S_OK) {
                if (notify) {
                    // AddToGallery holds the lock at this point, so it is released for the
                    // observers and taken again to keep its later Unlock balanced.
                    CGallery::Unlock();
                    CGallery::NotifyObservers(GN_Changed, receiver);
                    CGallery::Lock();
                } else {
                    g_pLastInstalledObject = installed;
                }
            }
            if (SUCCEEDED(result))
                receiver->SaveChanges();
        } else {
            // Gathers the top folders of every organization in the collection. Their subfolders
            // and files are not listed, because copying a folder brings them along.
            CAtlArray<CGalleryObject*> folders;
            CGalleryOrganizationCollection* organizations = collection->GetOrganizations();
            for (uint32_t i = 0; organizations && i < organizations->GetCount(); ++i) {
                CGalleryActivityCollection* activities = organizations->GetAt(i)->GetActivities();
                for (uint32_t k = 0; activities && k < activities->GetCount(); ++k)
                    folders.Add(activities->GetAt(k));
            }
            CAtlArray<CGalleryObject*> copied;
            // These folders belong to the opened collection's organizations and not to the
            // target's, so they are copied rather than moved. That is why the collection can be
            // disposed of below without taking the new folders with it.
            result = ImplCopyOrMoveObjectsWithinGallery(folders, target, copied);
            if (result == S_OK && copied.GetCount() > 0) {
                if (notify) {
                    CGallery::Unlock();
                    CGallery::NotifyObservers(GN_Added, copied);
                    CGallery::Lock();
                } else {
                    // DoActivityCopy records a folder before its contents, so the first entry is a
                    // top folder of the collection and not something inside it.
                    g_pLastInstalledObject = copied[0];
                }
            }
            if (SUCCEEDED(result) && g_pgmPersonalManifest)
                g_pgmPersonalManifest->SaveChanges();
        }
    } else if (SUCCEEDED(result)) {
        result = E_FAIL;
    }
    // Install was given the address of this pointer, so it is tested again before use.
    if (collection)
        collection->Dispose();
    CGalleryManifest::DeleteInstance(&collection);
    return result;
}

// The earlier personal collection from its fixed place (the named file only
// asks for it). A negative answer ends the whole add.
HRESULT ImportEarlierPersonalCollection(CAtlArray<CGalleryObject*>& added)
{
    // Both the personal manifest and its content folder must exist, as the import goes into that
    // folder whatever target the caller named.
    if (!g_pgmPersonalManifest || !g_pgaMyContentActivity)
        return E_FAIL;
    g_pgmPersonalManifest->SaveChanges();
    COrvelDirectoryPath oldFolder = CGallery::GetOldMyContentFolderPath();
    const HRESULT result = OpenOldStyleManifest(g_pgaMyContentActivity,
                                                oldFolder.CreateFilePath(DEFAULT_GALLERYINDEX_FILENAME),
                                                CGallery::GetOldMyContentCachePath(), nullptr);
    if (FAILED(result))
        return result;
    g_pgmPersonalManifest->SaveChanges();
    // The receiving folder itself is reported as added, not the single items, so one notification
    // covers the whole import.
    added.Add(g_pgaMyContentActivity);
    return S_OK;
}

// Makes an independent copy: a new content file in the target's folder and a new record with its
// own identifier. The source is only read. The target must have a manifest, as FreeContentPath
// relies on it.
HRESULT DoFileCopy(CGalleryFile* source, CGalleryActivity* target, CAtlArray<CGalleryObject*>& results)
{
    // Only a content file inside the source's own folder is copied.
    CGalleryManifest* owner = source->GetManifest();
    const COrvelFilePath from =
        owner ? CGalleryFile::ResolveHref(source->GetHref(), owner->GetContentDirectoryPath()) : COrvelFilePath();
    // An empty path stands for a source without a manifest or an href that does not resolve within
    // the content folder. Nothing has been created yet, so a plain return is enough.
    if (from.IsEmptyPath())
        return E_FAIL;
    const COrvelFilePath to = FreeContentPath(target, from);
    if (!CFileManipulator::CopyFileTo(from, to, true))
        return E_FAIL;
    CGalleryFile* file = nullptr;
    HRESULT result = CGalleryFile::CreateInstance(&file);
    if (FAILED(result))
        return result;
    file->SetParent(target);
    result = target->GetFiles()->Add(file);
    // Remembers whether the list holds the file, since the clean-up below must take it out in that
    // case and must not look for it otherwise.
    const bool added = SUCCEEDED(result);
    if (added)
        result = source->GetMetadata()->CopyTo(file->GetMetadata());
    // The order matters. CopyTo brings over the source's metadata, SetHref names the new content
    // file, and SetIdentifier then builds a fresh identifier from that href in place of the
    // source's. Write comes last so the content file receives the final values.
    if (SUCCEEDED(result))
        result = file->SetHref(to.GetFileName());
    if (SUCCEEDED(result))
        result = file->GetMetadata()->SetIdentifier(CGallery::NewIdentifier(target->GetIdentifier(), file->GetHref()));
    if (SUCCEEDED(result))
        result = file->GetMetadata()->Write(to, false);
    if (FAILED(result)) {
        if (added)
            target->GetFiles()->RemoveAt(target->GetFiles()->IndexOf(file));
        file->Dispose();
        CGalleryFile::DeleteInstance(&file);
        return result;
    }
    results.Add(file);
    return S_OK;
}

// Copies a folder with everything below it, depth first. A folder's identifier is made from the
// target's identifier and a new GUID, as it has no href to build one from.
HRESULT DoActivityCopy(CGalleryActivity* source, CGalleryActivity* target, CAtlArray<CGalleryObject*>& results)
{
    CGalleryActivity* copy = nullptr;
    HRESULT result = CGalleryActivity::CreateInstance(&copy);
    if (FAILED(result))
        return result;
    copy->SetParent(target);
    copy->SetOrganization(target->GetOrganization());
    result = source->GetMetadata()->CopyTo(copy->GetMetadata());
    if (SUCCEEDED(result))
        result = copy->GetMetadata()->SetIdentifier(
            CGallery::NewIdentifier(target->GetIdentifier(), CGallery::NewGuid()));
    if (SUCCEEDED(result))
        result = target->GetActivities()->Add(copy);
    // Up to here the copy has no children, and the last step that can fail is its own Add, so it
    // is in no list and can simply be deleted.
    if (FAILED(result)) {
        copy->Dispose();
        CGalleryActivity::DeleteInstance(&copy);
        return result;
    }
    // Recorded before its contents, so parents precede children in the results. A folder with two
    // files and one empty subfolder yields four entries: the folder, the two files, then the
    // subfolder.
    results.Add(copy);
    for (uint32_t i = 0; source->GetFiles() && i < source->GetFiles()->GetCount(); ++i) {
        result = DoFileCopy(source->GetFiles()->GetAt(i), copy, results);
        if (FAILED(result))
            return result;
    }
    for (uint32_t i = 0; source->GetActivities() && i < source->GetActivities()->GetCount(); ++i) {
        result = DoActivityCopy(source->GetActivities()->GetAt(i), copy, results);
        if (FAILED(result))
            return result;
    }
    return S_OK;
}

// Only the tree changes. The content file stays where it is, which holds because the caller moves
// files only within one organization.
void MoveFile(CGalleryFile* file, CGalleryActivity* target, CAtlArray<CGalleryObject*>& results)
{
    // The old parent has to be read and its list cleared before SetParent replaces it, or the file
    // would remain listed in both folders.
    if (CGalleryActivity* parent = file->GetParent()) {
        const uint32_t at = parent->GetFiles()->IndexOf(file);
        if (at != CGallery::MaxIndex)
            parent->GetFiles()->RemoveAt(at);
    }
    file->SetParent(target);
    target->GetFiles()->Add(file);
    results.Add(file);
}

void MoveActivity(CGalleryActivity* activity, CGalleryActivity* target, CAtlArray<CGalleryObject*>& results)
{
    // A top folder has no parent activity and is listed by its organization instead, so the list
    // to leave is looked up in that order. This must happen before SetParent changes the answer.
    CGalleryActivityCollection* from = activity->GetParent() ? activity->GetParent()->GetActivities()
                                       : activity->GetOrganization() ? activity->GetOrganization()->GetActivities()
                                                                     : nullptr;
    const uint32_t at = from ? from->IndexOf(activity) : CGallery::MaxIndex;
    if (at != CGallery::MaxIndex)
        from->RemoveAt(at);
    activity->SetParent(target);
    // Files and folders below are reached through their own records, so the organization is set
    // for the whole branch and not just for the moved folder.
    CGalleryActivity::RecursiveSetOrganization(activity, target->GetOrganization());
    target->GetActivities()->Add(activity);
    results.Add(activity);
}

// Moves an object when it already belongs to the target's organization and copies it otherwise.
// Objects that are null or neither file nor activity are passed over, and one failed copy does not
// stop the rest. S_OK means something was moved or copied, S_FALSE that nothing was, E_ABORT that
// the target cannot be changed. It does not check for a folder going into itself; callers must
// rule that out first.
HRESULT ImplCopyOrMoveObjectsWithinGallery(CAtlArray<CGalleryObject*>& objects, CGalleryActivity* target,
                                           CAtlArray<CGalleryObject*>& results)
{
    CGalleryLockHold hold;
    if (!target || !IsUsableTarget(target))
        return E_ABORT;
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        CGalleryObject* object = objects[i];
        if (!object)
            continue;
        // Compared for each object, so one call can move some and copy others. For example, a file
        // from the target's own organization is moved while a folder from another collection is
        // copied in the same pass.
        const bool sameOrganization = OrganizationOf(object) == target->GetOrganization();
        if (object->GetType() == GOT_File) {
            CGalleryFile* file = static_cast<CGalleryFile*>(object);
            if (sameOrganization)
                MoveFile(file, target, results);
            else
                DoFileCopy(file, target, results);
        } else if (object->GetType() == GOT_Activity) {
            CGalleryActivity* activity = static_cast<CGalleryActivity*>(object);
            if (sameOrganization)
                MoveActivity(activity, target, results);
            else
                DoActivityCopy(activity, target, results);
        }
    }
    // One save after the loop covers all the changes to the target's manifest.
    ManifestOf(target)->SaveChanges();
    return results.GetCount() > 0 ? S_OK : S_FALSE;
}

// Whether any file of the folders, at any depth, names the href.
bool HrefInUse(const CGalleryActivityCollection* activities, const wchar_t* href)
{
    for (uint32_t i = 0; activities && i < activities->GetCount(); ++i) {
        const CGalleryActivity* activity = activities->GetAt(i);
        const CGalleryFileCollection* files = activity->GetFiles();
        for (uint32_t k = 0; files && k < files->GetCount(); ++k)
            if (CAtlString(files->GetAt(k)->GetHref()) == href)
                return true;
        if (HrefInUse(activity->GetActivities(), href))
            return true;
    }
    return false;
}

// The content file of a file already taken out of its tree, unless another
// file still names it; never anything outside the content folder.
void __DeleteFile(CGalleryFile* file, CGalleryManifest* manifest)
{
    if (!manifest)
        return;
    // The file must have left the tree before this search, or its own entry would count as a use
    // and the content would never go. If two records name the same href and one is deleted, the
    // other is found here and the content file stays.
    const CGalleryOrganizationCollection* organizations = manifest->GetOrganizations();
    for (uint32_t i = 0; organizations && i < organizations->GetCount(); ++i)
        if (HrefInUse(organizations->GetAt(i)->GetActivities(), file->GetHref()))
            return;
    const COrvelFilePath path = CGalleryFile::ResolveHref(file->GetHref(), manifest->GetContentDirectoryPath());
    if (path.IsEmptyPath())
        return;
    // The thumbnail is dropped while the file object and its content still exist.
    if (CGallery::DisplayResources)
        CGallery::DisplayResources->DeleteFileThumbnail(file);
    CFileManipulator::DeleteFile(path);
}

// Goes through the subfolders first and then the folder's own files. It removes content only; the
// records are freed when DeleteFromGallery disposes of the top folder.
void __DeleteFiles(CGalleryActivity* activity, CGalleryManifest* manifest)
{
    for (uint32_t i = 0; activity->GetActivities() && i < activity->GetActivities()->GetCount(); ++i)
        __DeleteFiles(activity->GetActivities()->GetAt(i), manifest);
    for (uint32_t i = 0; activity->GetFiles() && i < activity->GetFiles()->GetCount(); ++i)
        __DeleteFile(activity->GetFiles()->GetAt(i), manifest);
}

// A folder also counts when a search result lies somewhere below it, since that result goes away
// with it. Files have nothing below them, so for them the direct comparison is enough.
bool IsAmongResults(const CGalleryObject* deleted, CAtlArray<CGalleryObject*>& results)
{
    for (size_t i = 0; i < results.GetCount(); ++i) {
        if (results[i] == deleted)
            return true;
        if (deleted->GetType() != GOT_Activity)
            continue;
        CAtlArray<CGalleryObject*> ancestry;
        CGalleryObject::GetAncestry(results[i], ancestry);
        for (size_t k = 0; k < ancestry.GetCount(); ++k)
            if (ancestry[k] == deleted)
                return true;
    }
    return false;
}

// Works in a fixed order: check, take out of the trees, save, notify, then free. Observers thus
// still get live objects, though these are no longer in the gallery. On return the caller's array
// still holds pointers to the freed objects, which must not be used.
HRESULT DeleteFromGallery(CAtlArray<CGalleryObject*>& objects)
{
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        // Web sites are kept in their own collection and have no part in the manifests, so they
        // are handled before the lock and the manifest checks.
        if (objects[i] && objects[i]->GetType() == GOT_WebSite) {
            CGalleryWebSiteCollection::instance()->erase(static_cast<CGalleryWebSite*>(objects[i]));
            return S_OK;
        }
    }
    CGallery::Lock();
    // All objects are checked before the first is touched, so E_ABORT means that nothing was
    // removed.
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        if (objects[i] && !IsUsableTarget(objects[i])) {
            CGallery::Unlock();
            return E_ABORT;
        }
    }
    // Each object's manifest, noted while it is still in its tree.
    CAtlArray<CGalleryManifest*> manifests;
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        CGalleryObject* object = objects[i];
        // One entry is added per object, null ones included, so that manifests[i] always belongs
        // to objects[i]. The loops below depend on the two arrays staying in step.
        manifests.Add(ManifestOf(object));
        if (!object)
            continue;
        if (object->GetType() == GOT_File) {
            CGalleryFile* file = static_cast<CGalleryFile*>(object);
            CGalleryFileCollection* files = file->GetParent() ? file->GetParent()->GetFiles() : nullptr;
            const uint32_t at = files ? files->IndexOf(file) : CGallery::MaxIndex;
            // An object named twice is no longer found the second time, so it is not removed
            // again.
            if (at != CGallery::MaxIndex) {
                files->RemoveAt(at);
                manifests[i]->SetUpdated(true);
            }
        } else if (object->GetType() == GOT_Activity) {
            CGalleryActivity* activity = static_cast<CGalleryActivity*>(object);
            CGalleryActivityCollection* from = activity->GetParent() ? activity->GetParent()->GetActivities()
                                               : activity->GetOrganization()
                                                   ? activity->GetOrganization()->GetActivities()
                                                   : nullptr;
            const uint32_t at = from ? from->IndexOf(activity) : CGallery::MaxIndex;
            if (at != CGallery::MaxIndex) {
                from->RemoveAt(at);
                manifests[i]->SetUpdated(true);
            }
        }
    }
    for (size_t i = 0; i < manifests.GetCount(); ++i) {
        // Several objects often share a manifest. Clearing the mark after the save means that
        // three files from one collection cause one save, not three.
        if (manifests[i] && manifests[i]->GetUpdated()) {
            manifests[i]->SaveChanges();
            manifests[i]->SetUpdated(false);
        }
    }
    // Has to be settled before anything is freed, because the search results hold plain pointers
    // to the objects.
    bool searchHit = false;
    if (g_pgsrSearchResults && g_pgsrSearchResults->GetList().GetCount() > 0) {
        for (size_t i = 0; i < objects.GetCount() && !searchHit; ++i)
            searchHit = objects[i] && IsAmongResults(objects[i], g_pgsrSearchResults->GetList());
    }
    if (searchHit) {
        g_pgsrSearchResults->SetSearchText(L"", false);
        // The search results object goes to the front so observers hear in the same call that the
        // results changed.
        objects.InsertAt(0, static_cast<CGalleryObject*>(g_pgsrSearchResults));
        CGallery::Unlock();
        CGallery::NotifyObservers(GN_Removed, objects);
        // Takes the extra entry out again. Left in, it would shift every object by one against
        // manifests, and the loop below would pair objects with the wrong manifest.
        objects.RemoveAt(0);
    } else {
        CGallery::Unlock();
        CGallery::NotifyObservers(GN_Removed, objects);
    }
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        CGalleryObject* object = objects[i];
        // A list that names an object twice (the add-on API passes what it
        // is sent) must not free it twice.
        bool seen = false;
        // Only earlier entries are compared. For a list A, B, A the third entry matches the first
        // and is skipped, so A is freed once. Just the pointer values are compared, never the
        // freed objects.
        for (size_t k = 0; k < i && !seen; ++k)
            seen = objects[k] == object;
        if (!object || seen)
            continue;
        if (object->GetType() == GOT_File) {
            CGalleryFile* file = static_cast<CGalleryFile*>(object);
            __DeleteFile(file, manifests[i]);
            file->Dispose();
            CGalleryFile::DeleteInstance(&file);
        } else if (object->GetType() == GOT_Activity) {
            CGalleryActivity* activity = static_cast<CGalleryActivity*>(object);
            __DeleteFiles(activity, manifests[i]);
            activity->Dispose();
            CGalleryActivity::DeleteInstance(&activity);
        }
    }
    return S_OK;
}

// S_OK means items were added and no path failed. One failed path is enough for E_FAIL, even if
// others went in: with three paths and one failure, failed holds one entry and the other two stay
// added. A missing target or one without a manifest leaves the paths unhandled and gives S_FALSE.
HRESULT AddToGallery(CGalleryActivity* target, CAtlArray<COrvelFilePath>& paths, CAtlArray<COrvelFilePath>& failed,
                     bool notify)
{
    CGallery::Lock();
    CAtlArray<CGalleryObject*> added;
    if (target && ManifestOf(target)) {
        CGalleryManifest* manifest = ManifestOf(target);
        if (!manifest->IsUpToDate()) {
            CGallery::Unlock();
            return E_ABORT;
        }
        for (size_t i = 0; i < paths.GetCount(); ++i) {
            const COrvelFilePath& path = paths[i];
            const CAtlString extension = path.GetFileExtension();
            bool ok = false;
            // The extension chooses the route, ignoring case. The old index file is known by its
            // full name instead, and a path that fits none of the routes ends up in failed.
            if (extension.CompareNoCase(L".galleryitem") == 0 || extension.CompareNoCase(L".folioset") == 0) {
                ok = AddItemFile(target, path, added);
            } else if (extension.CompareNoCase(L".gallery") == 0) {
                // AddCollection sends its own notifications and puts nothing into added, so a
                // successful list of nothing but .gallery files ends in S_FALSE.
                ok = SUCCEEDED(AddCollection(target, path, notify));
            } else if (path.GetFileName().CompareNoCase(DEFAULT_GALLERYINDEX_FILENAME) == 0) {
                const HRESULT imported = ImportEarlierPersonalCollection(added);
                if (FAILED(imported)) {
                    CGallery::Unlock();
                    return imported;
                }
                ok = true;
            }
            if (!ok)
                failed.Add(path);
        }
        manifest->SaveChanges();
    }
    CGallery::Unlock();
    if (notify && added.GetCount() > 0)
        CGallery::NotifyObservers(GN_Added, added);
    if (failed.GetCount() > 0)
        return E_FAIL;
    return added.GetCount() > 0 ? S_OK : S_FALSE;
}

// Lends the selection to the new collection for one save.
HRESULT ExportSelection(CAtlArray<CGalleryObject*>& objects, const COrvelFilePath& target)
{
    CGalleryManifest* manifest = nullptr;
    CGalleryOrganization* organization = nullptr;
    CGalleryActivity* activity = nullptr;
    HRESULT result = CGalleryManifest::CreateInstance(&manifest);
    if (FAILED(result))
        return result;
    manifest->GetMetadata()->SetIdentifier(CGallery::NewIdentifier(L"manifest"));
    StampNew(manifest->GetMetadata());
    const CAtlString path = target.GetFilePathString();
    if (objects.GetCount() == 1 && objects[0] && objects[0]->GetType() == GOT_Organization) {
        result = manifest->GetOrganizations()->Add(static_cast<CGalleryOrganization*>(objects[0]));
        if (SUCCEEDED(result))
            result = manifest->SaveAs(path, false);
    } else {
        result = CGalleryOrganization::CreateInstance(&organization);
        if (SUCCEEDED(result)) {
            organization->GetMetadata()->SetIdentifier(CGallery::NewIdentifier(L"organization"));
            organization->GetMetadata()->SetVersion(CGalleryMetadata::NewVersion(false));
            organization->SetManifest(manifest);
            result = manifest->GetOrganizations()->Add(organization);
        }
        if (SUCCEEDED(result) && objects.GetCount() == 1 && objects[0] && objects[0]->GetType() == GOT_Activity) {
            result = organization->GetActivities()->Add(static_cast<CGalleryActivity*>(objects[0]));
        } else if (SUCCEEDED(result)) {
            result = CGalleryActivity::CreateInstance(&activity);
            if (SUCCEEDED(result)) {
                activity->GetMetadata()->SetIdentifier(CGallery::NewIdentifier(L"activity"));
                activity->GetMetadata()->SetVersion(CGalleryMetadata::NewVersion(false));
                activity->SetOrganization(organization);
                // Null entries and objects that are neither file nor activity are left out of the
                // export without failing it.
                for (size_t i = 0; SUCCEEDED(result) && i < objects.GetCount(); ++i) {
                    if (!objects[i])
                        continue;
                    if (objects[i]->GetType() == GOT_File)
                        result = activity->GetFiles()->Add(static_cast<CGalleryFile*>(objects[i]));
                    else if (objects[i]->GetType() == GOT_Activity)
                        result = activity->GetActivities()->Add(static_cast<CGalleryActivity*>(objects[i]));
                }
            }
            if (SUCCEEDED(result))
                result = organization->GetActivities()->Add(activity);
        }
        if (SUCCEEDED(result))
            result = manifest->SaveAs(path, false);
    }
    // The lent objects stay with their owners: only the new records go.
    if (activity) {
        activity->GetFiles()->RemoveAll();
        activity->GetActivities()->RemoveAll();
        activity->Dispose();
        CGalleryActivity::DeleteInstance(&activity);
    }
    if (organization) {
        organization->GetActivities()->RemoveAll();
        CGalleryOrganization::DeleteInstance(&organization);
    }
    // This also lets go of an organization lent directly in the single-organization case.
    manifest->GetOrganizations()->RemoveAll();
    manifest->Dispose();
    CGalleryManifest::DeleteInstance(&manifest);
    return result;
}

} // namespace

HRESULT CGallery::AddFilePathsToGallery(CGalleryActivity* folder, CAtlArray<COrvelFilePath>& files,
                                        CAtlArray<COrvelFilePath>& notAdded, bool notify)
{
    if (s_contentOperations)
        return s_contentOperations->AddFilePathsToGallery(folder, files, notAdded, notify);
    return AddToGallery(folder, files, notAdded, notify);
}

HRESULT CGallery::DeleteObjectsFromGallery(CAtlArray<CGalleryObject*>& objects)
{
    if (s_contentOperations)
        return s_contentOperations->DeleteObjectsFromGallery(objects);
    return DeleteFromGallery(objects);
}

void CGallery::SetContentOperations(IGalleryContentOperations* operations)
{
    // Only the pointer is kept and nothing here deletes it, so the object must stay alive until
    // another value is set. Passing null brings back the built-in routines.
    s_contentOperations = operations;
}

// Creates an empty folder below an activity or an organization. On failure the caller's pointer is
// null; on success it points to the object in the tree, which the gallery keeps.
HRESULT CGallery::AddNewActivityToGallery(CGalleryObject* parent, CGalleryActivity** created)
{
    // Set before the first possible return, so a caller never reads a stale pointer after an
    // error.
    if (created)
        *created = nullptr;
    CGallery::Lock();
    if (!parent || !IsUsableTarget(parent) ||
        (parent->GetType() != GOT_Activity && parent->GetType() != GOT_Organization)) {
        CGallery::Unlock();
        return E_ABORT;
    }
    CGalleryActivity* activity = nullptr;
    HRESULT result = CGalleryActivity::CreateInstance(&activity);
    if (SUCCEEDED(result))
        result = activity->GetMetadata()->SetIdentifier(NewIdentifier(parent->GetIdentifier(), NewGuid()));
    if (SUCCEEDED(result)) {
        StampNew(activity->GetMetadata());
        if (parent->GetType() == GOT_Activity) {
            CGalleryActivity* folder = static_cast<CGalleryActivity*>(parent);
            activity->SetParent(folder);
            activity->SetOrganization(folder->GetOrganization());
            result = folder->GetActivities()->Add(activity);
        } else {
            // A folder directly under an organization gets no parent activity. MoveActivity and
            // DeleteFromGallery rely on this when they look for the list that holds it.
            CGalleryOrganization* organization = static_cast<CGalleryOrganization*>(parent);
            activity->SetOrganization(organization);
            result = organization->GetActivities()->Add(activity);
        }
    }
    // Add is the last step that can fail, so the activity is in no list here and may be deleted
    // outright.
    if (FAILED(result)) {
        if (activity)
            activity->Dispose();
        CGalleryActivity::DeleteInstance(&activity);
        CGallery::Unlock();
        return result;
    }
    ManifestOf(parent)->SaveChanges();
    CGallery::Unlock();
    // The lock is already released here, and the new folder has been saved before observers hear
    // of it.
    NotifyObservers(GN_Added, activity);
    if (created)
        *created = activity;
    return S_OK;
}

// True when the object is the target itself or one of the folders above it. With folder A holding
// B and B holding C, moving A into C is caught because A is in the ancestry of C.
bool CGallery::WouldCopyOrMoveObjectIntoItself(CGalleryObject* object, CGalleryActivity* target)
{
    if (object == target)
        return true;
    CAtlArray<CGalleryObject*> ancestry;
    CGalleryObject::GetAncestry(target, ancestry);
    for (size_t i = 0; i < ancestry.GetCount(); ++i)
        if (ancestry[i] == object)
            return true;
    return false;
}

bool CGallery::WillCopyOrMoveObjectWithinGallery(CGalleryObject* object, CGalleryActivity* target)
{
    if (!object || WouldCopyOrMoveObjectIntoItself(object, target))
        return false;
    CAtlArray<CGalleryObject*> own;
    CGalleryObject::GetAncestry(object, own);
    // The first ancestor is taken as the direct parent, so an object already lying in the target
    // is refused as there is nothing to do. An object without ancestors is allowed.
    return own.GetCount() == 0 || own[0] != target;
}

// Appends to movable without clearing it. Callers can use it to drop unsuitable objects first, as
// CopyOrMoveObjectsWithinGallery rejects the whole list over a single one.
void CGallery::GetObjectsThatMayCopyOrMove(const CAtlArray<CGalleryObject*>& objects, CGalleryActivity* target,
                                           CAtlArray<CGalleryObject*>& movable)
{
    for (size_t i = 0; i < objects.GetCount(); ++i)
        if (WillCopyOrMoveObjectWithinGallery(objects[i], target))
            movable.Add(objects[i]);
}

HRESULT CGallery::CopyOrMoveObjectsWithinGallery(CAtlArray<CGalleryObject*>& objects, CGalleryActivity* target)
{
    // A folder moved into itself or below itself would leave the tree as a
    // cycle, whichever caller forgot to ask first.
    for (size_t i = 0; i < objects.GetCount(); ++i)
        if (objects[i] && !WillCopyOrMoveObjectWithinGallery(objects[i], target))
            return E_INVALIDARG;
    // The routine below takes and releases the lock itself, so the observers are called without
    // it. S_FALSE is returned without a notification.
    CAtlArray<CGalleryObject*> results;
    const HRESULT result = ImplCopyOrMoveObjectsWithinGallery(objects, target, results);
    if (result == S_OK)
        NotifyObservers(GN_Added, results);
    return result;
}

HRESULT CGallery::ExportObjectsAsCollection(CAtlArray<CGalleryObject*>& objects, const COrvelFilePath& target)
{
    if (objects.GetCount() == 0)
        return E_FAIL;
    // A complete collection is saved directly under the new path, with no temporary manifest
    // around it.
    if (objects.GetCount() == 1 && objects[0] && objects[0]->GetType() == GOT_Manifest)
        return static_cast<CGalleryManifest*>(objects[0])->SaveAs(target.GetFilePathString(), false);
    return ExportSelection(objects, target);
}

// Builds a collection from plain files that need not be in the gallery: one manifest, one
// organization and one activity that holds a record for each file.
HRESULT CGallery::ExportFilePathsAsCollection(const COrvelDirectoryPath& folder,
                                              const CAtlArray<COrvelFilePath>& files, const COrvelFilePath& target)
{
    const CAtlString title = target.GetBaseFileName();
    // The time is read once, so the creation time and the version text of all three records
    // describe the same moment.
    const uint32_t now = CGalleryMetadata::NowDateTime();
    const CAtlString version = CGalleryMetadata::FormatDateTime(now, false);
    CGalleryManifest* manifest = nullptr;
    CGalleryOrganization* organization = nullptr;
    CGalleryActivity* activity = nullptr;
    HRESULT result = CGalleryManifest::CreateInstance(&manifest);
    if (FAILED(result))
        return result;
    result = CGalleryOrganization::CreateInstance(&organization);
    if (SUCCEEDED(result)) {
        organization->SetManifest(manifest);
        result = manifest->GetOrganizations()->Add(organization);
        // A piece whose Add failed belongs to no list, so it is deleted here. Once added, it is
        // left to the manifest, and that is why the end of the method disposes of the manifest
        // alone.
        if (FAILED(result))
            CGalleryOrganization::DeleteInstance(&organization);
    }
    if (SUCCEEDED(result))
        result = CGalleryActivity::CreateInstance(&activity);
    if (SUCCEEDED(result)) {
        activity->SetOrganization(organization);
        result = organization->GetActivities()->Add(activity);
        if (FAILED(result))
            CGalleryActivity::DeleteInstance(&activity);
    }
    if (SUCCEEDED(result)) {
        COrvelDirectoryPath place(folder);
        // The manifest is placed in the given folder, which goes with the bare file names used as
        // hrefs below.
        manifest->SetXmlPath(place.CreateFilePath(ImsManifestXml).GetFilePathString());
        CGalleryMetadata* metadata = manifest->GetMetadata();
        metadata->SetCreationDateTime(now);
        metadata->SetVersion(version);
        // Must be set before the organization and activity get theirs, since both build their
        // identifiers from the manifest's.
        metadata->SetIdentifier(NewIdentifier(L"manifest"));
        metadata->GetTitle()->Add(L"en", title);
        // The organization and the activity take over title, dates and version by copying. CopyTo
        // is followed by SetIdentifier each time so that the three records do not share one
        // identifier.
        result = metadata->CopyTo(organization->GetMetadata());
        if (SUCCEEDED(result))
            result = organization->GetMetadata()->SetIdentifier(NewIdentifier(manifest->GetIdentifier(), L"organization"));
        if (SUCCEEDED(result))
            result = metadata->CopyTo(activity->GetMetadata());
        if (SUCCEEDED(result))
            result = activity->GetMetadata()->SetIdentifier(NewIdentifier(manifest->GetIdentifier(), L"activity"));
    }
    for (size_t i = 0; SUCCEEDED(result) && i < files.GetCount(); ++i) {
        CGalleryFile* file = nullptr;
        result = CGalleryFile::CreateInstance(&file);
        if (FAILED(result))
            break;
        file->SetParent(activity);
        result = activity->GetFiles()->Add(file);
        if (FAILED(result)) {
            CGalleryFile::DeleteInstance(&file);
            break;
        }
        // The href is only the file name, while the metadata is read from the full path. Any
        // failure ends the loop and also prevents the save.
        result = file->SetHref(files[i].GetFileName());
        if (SUCCEEDED(result))
            result = file->GetMetadata()->Load(files[i]);
    }
    if (SUCCEEDED(result))
        result = manifest->SaveAs(target.GetFilePathString(), false);
    manifest->Dispose();
    CGalleryManifest::DeleteInstance(&manifest);
    return result;
}
