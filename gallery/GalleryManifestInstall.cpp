// CGalleryManifest: installing collections into a target manifest,
// removing them again, and the install records kept for that.
#include "GalleryManifest.h"

#include "DirectoryManipulator.h"
#include "FileManipulator.h"
#include "GalleryActivity.h"
#include "GalleryDisplayResources.h"
#include "GalleryExtensionInfo.h"
#include "GalleryFile.h"
#include "GalleryRepository.h"
#include "GalleryInstalledManifest.h"
#include "GalleryObserver.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryMetadata.h"
#include "GalleryOrganization.h"

#include <map>
#include <set>
#include <utility>

namespace {

// Shared by GetUninstallDirectoryPath and GetUninstallFilePath, so that install records are
// written to the same folder in which Uninstall and Repair expect them.
const wchar_t kUninstallFolder[] = L"Uninstall";

// The target's titles and keywords become the source's.
HRESULT ReplaceTitlesAndKeywords(CGalleryObject* target, const CGalleryObject* source)
{
    // The identifier is left alone: callers pair the two objects by identifier before they come
    // here, so only the texts can differ.
    CGalleryMetadata* to = target->GetMetadata();
    const CGalleryMetadata* from = source->GetMetadata();
    if (!to || !from)
        return E_POINTER;
    // Both lists are emptied first, so a keyword or language the source no longer has disappears
    // from the target. Target and source must be different objects, or the texts would be gone
    // before they are copied.
    to->GetKeywords()->Dispose();
    to->GetTitle()->Dispose();
    HRESULT added = to->GetKeywords()->AddRange(from->GetKeywords());
    if (SUCCEEDED(added))
        added = to->GetTitle()->AddRange(from->GetTitle());
    // Success codes other than S_OK are folded into S_OK, so a caller sees either a failure or
    // S_OK.
    return FAILED(added) ? added : S_OK;
}

// The file takes over what the collection's copy of it says.
HRESULT TakeFileDescription(CGalleryFile* target, const CGalleryFile* source)
{
    // The record object stays where it is in the target's tree and only its contents change.
    // During a Merge the source's href has already been adjusted by CopyCollectionFiles, so the
    // href taken over here names the file as it was stored in the target's folder.
    HRESULT done = target->SetHref(source->GetHref());
    if (SUCCEEDED(done))
        done = ReplaceTitlesAndKeywords(target, source);
    // Both metadata pointers can be used unchecked from here on: ReplaceTitlesAndKeywords answers
    // E_POINTER when either is null, and then these steps are skipped.
    if (SUCCEEDED(done))
        done = target->GetMetadata()->SetFormat(source->GetMetadata()->GetFormat());
    if (SUCCEEDED(done))
        done = target->GetMetadata()->SetSortOverride(source->GetMetadata()->GetSortOverride());
    return FAILED(done) ? done : S_OK;
}

// Takes the folder at the index out of one list into another, below the
// parent (none: top level) of the organization.
HRESULT TransferActivity(CGalleryActivityCollection* from, uint32_t index, CGalleryActivityCollection* to,
                         CGalleryActivity* parent, CGalleryOrganization* organization)
{
    // The pointer is fetched before the removal, because afterwards the index names the next
    // folder. The source list no longer holds the folder once it has moved, so disposing the
    // source later does not reach it.
    CGalleryActivity* activity = from->GetAt(index);
    HRESULT moved = from->RemoveAt(index);
    if (SUCCEEDED(moved))
        moved = to->Add(activity);
    if (FAILED(moved))
        return moved;
    // Only the moved folder gets a new parent, since the folders below it keep theirs. The
    // organization has to be set through the whole subtree, because each folder carries its own
    // link to it.
    activity->SetParent(parent);
    CGalleryActivity::RecursiveSetOrganization(activity, organization);
    return S_OK;
}

// Takes the file at the index out of its list into the folder.
HRESULT TransferFile(CGalleryFileCollection* from, uint32_t index, CGalleryActivity* to)
{
    // As with folders, the pointer is read before the index shifts. The parent link is changed
    // only once the file is in its new list.
    CGalleryFile* file = from->GetAt(index);
    HRESULT moved = from->RemoveAt(index);
    if (SUCCEEDED(moved))
        moved = to->GetFiles()->Add(file);
    if (FAILED(moved))
        return moved;
    file->SetParent(to);
    return S_OK;
}

// Folders are paired by identifier, one level at a time. A folder the destination lacks is moved
// over with its whole subtree; one it has takes the source's titles and keywords, and its
// subfolders and files are merged the same way. The source is used up in part: what moved has left
// it, and the matched nodes stay behind for the caller to dispose with it.
HRESULT MergeGalleryActivities(CGalleryOrganization* organization, CGalleryActivity* parent,
                               CGalleryActivityCollection* destination, CGalleryActivityCollection* source)
{
    // The index advances only past matched folders, because a move shortens the source list. With
    // destination {A} and source {A, B, C}, A matches and i becomes 1; B moves, leaving {A, C}
    // with i still 1; C moves and the loop ends at count 1. A null source counts as empty.
    for (uint32_t i = 0; source && i < source->GetCount();) {
        CGalleryActivity* activity = source->GetAt(i);
        CGalleryActivity* existing = destination->GetByIdentifier(activity->GetIdentifier());
        if (!existing) {
            const HRESULT moved = TransferActivity(source, i, destination, parent, organization);
            if (FAILED(moved))
                return moved;
            continue;
        }
        HRESULT merged = ReplaceTitlesAndKeywords(existing, activity);
        // Folders moved in by this inner call hang below the existing folder, not below the
        // source's copy, which is why the existing one is passed as the parent.
        if (SUCCEEDED(merged))
            merged = MergeGalleryActivities(organization, existing, existing->GetActivities(),
                                            activity->GetActivities());
        if (FAILED(merged))
            return merged;
        CGalleryFileCollection* files = activity->GetFiles();
        // The same rule as for folders: k advances past a file that stays in the source and stands
        // still when a file has moved out.
        for (uint32_t k = 0; files && k < files->GetCount();) {
            CGalleryFile* file = files->GetAt(k);
            // The lookup covers this one folder. A file whose identifier occurs elsewhere in the
            // target's tree is not found here and is moved in as a new entry.
            CGalleryFile* same = existing->GetFiles()->GetByIdentifier(file->GetIdentifier());
            if (same) {
                const HRESULT taken = TakeFileDescription(same, file);
                if (FAILED(taken))
                    return taken;
                ++k;
                continue;
            }
            const HRESULT moved = TransferFile(files, k, existing);
            if (FAILED(moved))
                return moved;
        }
        ++i;
    }
    return S_OK;
}

// Every file record below the folders, depth first.
template <class Visit>
void ForEachFile(const CGalleryActivityCollection* activities, const Visit& visit)
{
    // Subfolders are visited before the folder's own files, and a null list counts as empty. The
    // visitor must not add or remove files or folders, since the lists are being walked; it may
    // change the records themselves.
    for (uint32_t i = 0; activities && i < activities->GetCount(); ++i) {
        const CGalleryActivity* activity = activities->GetAt(i);
        ForEachFile(activity->GetActivities(), visit);
        for (CGalleryFileEnumerator walk = CGalleryFileCollection::GetEnumerator(activity->GetFiles());
             walk.MoveNext();)
            visit(walk.GetCurrent());
    }
}

template <class Visit>
void ForEachFile(const CGalleryManifest* manifest, const Visit& visit)
{
    // The manifest must not be null, but it may lack an organization list, which then counts as
    // having no files.
    const CGalleryOrganizationCollection* organizations = manifest->GetOrganizations();
    for (uint32_t i = 0; organizations && i < organizations->GetCount(); ++i)
        ForEachFile(organizations->GetAt(i)->GetActivities(), visit);
}

// The content file of a record's href in the folder; empty when refused.
COrvelFilePath ContentFileOf(const CGalleryFile* file, const COrvelDirectoryPath& folder)
{
    // The folder is passed in rather than taken from the file's own manifest, so a record already
    // detached from its tree, or one read from the Uninstall folder, can be resolved against the
    // content folder.
    return CGalleryFile::ResolveHref(file->GetHref(), folder);
}

// A name in the folder that neither exists nor is in use by a target item.
CAtlString FreeContentName(const COrvelDirectoryPath& folder, const CAtlString& name,
                           const std::set<CAtlString>& inUse)
{
    // The numbering starts at 1: "photo.png" gives "photo_1.png", then "photo_2.png" if that is
    // taken. Nothing is created here, so the caller has to add the name to inUse before asking for
    // another.
    const COrvelFilePath original(folder.CreateFilePath(name));
    const CAtlString base = original.GetBaseFileName();
    const CAtlString extension = original.GetFileExtension();
    for (int n = 1;; ++n) {
        CAtlString candidate;
        candidate.Format(L"%s_%d", base.GetString(), n);
        // The extension is accepted with or without its leading dot and exactly one dot is
        // written; a file without an extension gets none.
        if (!extension.IsEmpty())
            candidate += (extension[0] == L'.' ? CAtlString() : CAtlString(L".")) + extension;
        // Both tests are needed. An item may name a file that is missing on disk, and a file may
        // lie in the folder without any item naming it.
        if (!inUse.count(candidate) && !folder.CreateFilePath(candidate).FileExists())
            return candidate;
    }
}

// Copies the collection's content files into the target's folder. A name
// that an item of the target with another identifier already uses is not
// overwritten: the collection's file goes under a free name and its href
// follows, so a user's own "photo.png" survives a collection's.
HRESULT CopyCollectionFiles(CGalleryManifest* collection, const CGalleryManifest* target)
{
    // The folder comes from the target's XML path, so a target without one is refused before any
    // file is touched.
    const COrvelDirectoryPath folder = target->GetContentDirectoryPath();
    if (folder.IsEmptyPath())
        return E_FAIL;
    // Two views of the target before the copy: owners gives, for each content file name, the
    // identifiers of the items that use it; nameOf gives the content file name for an identifier.
    // For an identifier that occurs twice, emplace keeps the name met first.
    std::map<CAtlString, std::set<CAtlString>> owners;
    std::map<CAtlString, CAtlString> nameOf;
    ForEachFile(target, [&](const CGalleryFile* file) {
        const COrvelFilePath content = ContentFileOf(file, folder);
        if (content.IsEmptyPath())
            return;
        owners[content.GetFileName()].insert(CAtlString(file->GetIdentifier()));
        nameOf.emplace(CAtlString(file->GetIdentifier()), content.GetFileName());
    });
    // Kept apart from owners because it also grows with each name handed out below, so two files
    // of one collection cannot be given the same free name.
    std::set<CAtlString> inUse;
    for (const auto& entry : owners)
        inUse.insert(entry.first);

    HRESULT result = S_OK;
    // The records are gathered before any work is done, because a visitor cannot stop the walk,
    // while the loop below has to end at the first failure. The cast is needed since the walk
    // hands out const records and their hrefs may be changed here.
    CAtlArray<CGalleryFile*> files;
    ForEachFile(collection, [&](const CGalleryFile* file) { files.Add(const_cast<CGalleryFile*>(file)); });
    for (size_t i = 0; i < files.GetCount() && SUCCEEDED(result); ++i) {
        CGalleryFile* file = files[i];
        // An href that does not resolve inside the collection's folder ends the whole copy with
        // E_FAIL.
        const COrvelFilePath source = ContentFileOf(file, collection->GetContentDirectoryPath());
        if (source.IsEmptyPath())
            return E_FAIL;
        CAtlString name = source.GetFileName();
        const auto owned = owners.find(name);
        // A name used only by the item with the same identifier is not foreign, so reinstalling
        // replaces that file. If the user's item X owns "photo.png", an incoming item Y with that
        // name is foreign and becomes, say, "photo_1.png". When Y is installed again, its href is
        // once more "photo.png" and foreign, but nameOf now leads Y back to "photo_1.png" instead
        // of on to "photo_2.png".
        const bool foreign = owned != owners.end() &&
                             (owned->second.size() > 1 || !owned->second.count(CAtlString(file->GetIdentifier())));
        if (foreign) {
            // An item given a free name before keeps it.
            const auto earlier = nameOf.find(CAtlString(file->GetIdentifier()));
            name = earlier != nameOf.end() ? earlier->second : FreeContentName(folder, name, inUse);
        }
        inUse.insert(name);
        const COrvelFilePath target = folder.CreateFilePath(name);
        // When the collection lies in the target's own folder, source and target can be one file.
        // Without this test the deletion below would remove the only copy before it is copied.
        if (!source.IsEqualPath(target)) {
            if (target.FileExists())
                CFileManipulator::DeleteFile(target);
            if (!CFileManipulator::CopyFileTo(source, target, false))
                return E_FAIL;
        }
        // The collection's record is changed in memory, after its file is in place. The tree merge
        // that follows carries this href into the target, so record and stored file agree.
        if (name != CAtlString(file->GetHref()))
            result = file->SetHref(name);
    }
    return result;
}

// The counterpart of MergeGalleryActivities: it takes out of the destination each file that the
// record lists in the same folder, and then the folders this leaves empty. The record itself is
// only read. Files taken out are not disposed; they go into the shared list, and whoever passed
// the list decides what becomes of them and of their content files.
HRESULT UnMergeGalleryActivities(CGalleryActivityCollection* destination, const CGalleryActivityCollection* record,
                                 const CGalleryRemovedFiles& removed)
{
    // The test compares before it decrements, so an unsigned count of 3 visits 2, 1 and 0 and a
    // count of 0 visits nothing.
    for (uint32_t i = record ? record->GetCount() : 0; i-- > 0;) {
        const CGalleryActivity* activity = record->GetAt(i);
        const uint32_t at = destination->IndexOf(activity->GetIdentifier());
        // An identifier that is not found leads to a null entry, so a folder the user has deleted
        // since the install is simply passed over.
        CGalleryActivity* existing = destination->GetAt(at);
        if (!existing)
            continue;
        // The lower levels come first, so subfolders emptied there are already gone when this
        // folder is tested for emptiness. The inner call changes only the existing folder's own
        // list, so the index found above stays valid.
        if (activity->GetActivities()->GetCount() && existing->GetActivities()->GetCount()) {
            const HRESULT inner =
                UnMergeGalleryActivities(existing->GetActivities(), activity->GetActivities(), removed);
            if (FAILED(inner))
                return inner;
        }
        const CGalleryFileCollection* files = activity->GetFiles();
        // The second condition ends the walk early once the target's folder has no files left to
        // compare.
        for (uint32_t k = files->GetCount(); k-- > 0 && existing->GetFiles()->GetCount();) {
            const uint32_t found = existing->GetFiles()->IndexOf(files->GetAt(k)->GetIdentifier());
            CGalleryFile* file = existing->GetFiles()->GetAt(found);
            if (!file)
                continue;
            const HRESULT taken = existing->GetFiles()->RemoveAt(found);
            if (FAILED(taken))
                return taken;
            // Its folder may be deleted below.
            file->SetParent(nullptr);
            // From here the list is the only holder of the file. It stays alive because
            // DeleteUnreferencedFiles still needs its href to find the content file.
            removed->AddTail(file);
        }
        // A folder that still holds an item or subfolder the record does not list, such as one the
        // user added, is kept.
        if (!existing->GetFiles()->GetCount() && !existing->GetActivities()->GetCount()) {
            destination->RemoveAt(at);
            existing->Dispose();
            CGalleryActivity::DeleteInstance(&existing);
        }
    }
    return S_OK;
}

// What the install records describe, by identifier.
struct RecordCoverage {
    // Identifiers of the records' items. During a repair, an item whose identifier is not in this
    // set counts as the user's own and is carried over.
    std::set<CAtlString> files;
    // Identifiers of the records' folders. They tell a folder that vanished because all its items
    // were missing from a folder the user made, which must be kept.
    std::set<CAtlString> activities;
    // The content file names the records' items use.
    std::set<CAtlString> names;
};

// Has to run before the record's tree is merged anywhere, because merging moves nodes out of it
// and they would go unnoted.
void NoteCoverage(const CGalleryActivityCollection* activities, RecordCoverage& coverage)
{
    for (uint32_t i = 0; activities && i < activities->GetCount(); ++i) {
        const CGalleryActivity* activity = activities->GetAt(i);
        coverage.activities.insert(CAtlString(activity->GetIdentifier()));
        NoteCoverage(activity->GetActivities(), coverage);
        for (CGalleryFileEnumerator walk = CGalleryFileCollection::GetEnumerator(activity->GetFiles());
             walk.MoveNext();) {
            coverage.files.insert(CAtlString(walk.GetCurrent()->GetIdentifier()));
            // This is the name the record itself carries, which differs from the name in the
            // content folder when the item was installed under a free name.
            const CAtlString href(walk.GetCurrent()->GetHref());
            coverage.names.insert(COrvelFilePath(href).GetFileName());
        }
    }
}

// Drops the items whose content file is missing and then the folders left
// with nothing, depth first; the kept items' content names are collected.
void GalleryManifestRebuild_RecursiveCheckFileExists(CGalleryActivityCollection* activities,
                                                     const COrvelDirectoryPath& folder,
                                                     std::set<CAtlString>& keptNames)
{
    // The lists are walked from the end because entries are deleted on the way. Going into the
    // subfolders first lets a chain of nested folders that all end up empty disappear in a single
    // pass.
    for (uint32_t i = activities ? activities->GetCount() : 0; i-- > 0;) {
        CGalleryActivity* activity = activities->GetAt(i);
        GalleryManifestRebuild_RecursiveCheckFileExists(activity->GetActivities(), folder, keptNames);
        CGalleryFileCollection* files = activity->GetFiles();
        for (uint32_t k = files->GetCount(); k-- > 0;) {
            CGalleryFile* file = files->GetAt(k);
            const COrvelFilePath content = ContentFileOf(file, folder);
            // An href that resolves to no path is treated like a missing file, and its item is
            // dropped.
            if (!content.IsEmptyPath() && content.FileExists()) {
                keptNames.insert(content.GetFileName());
                continue;
            }
            // The record leaves the list before it is disposed, so the list at no time holds a
            // pointer to a deleted file.
            files->RemoveAt(k);
            file->Dispose();
            CGalleryFile::DeleteInstance(&file);
        }
        if (!files->GetCount() && !activity->GetActivities()->GetCount()) {
            activities->RemoveAt(i);
            activity->Dispose();
            CGalleryActivity::DeleteInstance(&activity);
        }
    }
}

// Only the records in memory go; content files on disk are not touched here. Items the install
// records do not name stay in the list.
void DisposeCoveredFiles(CGalleryFileCollection* files, const RecordCoverage& coverage)
{
    for (uint32_t k = files ? files->GetCount() : 0; k-- > 0;) {
        CGalleryFile* file = files->GetAt(k);
        if (!coverage.files.count(CAtlString(file->GetIdentifier())))
            continue;
        files->RemoveAt(k);
        file->Dispose();
        CGalleryFile::DeleteInstance(&file);
    }
}

// Takes the records' items out of a subtree, then the records' folders
// left with nothing.
void PruneCovered(CGalleryActivityCollection* activities, const RecordCoverage& coverage)
{
    for (uint32_t i = activities ? activities->GetCount() : 0; i-- > 0;) {
        CGalleryActivity* activity = activities->GetAt(i);
        PruneCovered(activity->GetActivities(), coverage);
        DisposeCoveredFiles(activity->GetFiles(), coverage);
        // All three conditions count: a folder no record names stays even when it is empty, and a
        // record's folder stays while it holds anything of the user's.
        if (!activity->GetFiles()->GetCount() && !activity->GetActivities()->GetCount() &&
            coverage.activities.count(CAtlString(activity->GetIdentifier()))) {
            activities->RemoveAt(i);
            activity->Dispose();
            CGalleryActivity::DeleteInstance(&activity);
        }
    }
}

// Moves into the rebuilt folders what the records do not describe: a
// folder no record names (with all it holds) and each item no record names.
HRESULT KeepUncoveredContent(CGalleryOrganization* organization, CGalleryActivity* parent,
                             CGalleryActivityCollection* rebuilt, CGalleryActivityCollection* current,
                             const RecordCoverage& coverage)
{
    // Brings the old tree's own content into the rebuilt one, level by level. What is left in the
    // old tree afterwards is what the records describe, and it is disposed with that tree. As in
    // the merge, the index stands still whenever a folder moves out.
    for (uint32_t i = 0; current && i < current->GetCount();) {
        CGalleryActivity* activity = current->GetAt(i);
        CGalleryActivity* match = rebuilt->GetByIdentifier(activity->GetIdentifier());
        // The user's own folder moves in one piece, without looking inside, so even an item in it
        // that shares an identifier with a record's item is kept.
        if (!match && !coverage.activities.count(CAtlString(activity->GetIdentifier()))) {
            const HRESULT moved = TransferActivity(current, i, rebuilt, parent, organization);
            if (FAILED(moved))
                return moved;
            continue;
        }
        if (!match) {
            // A folder of a record that was dropped with all its record
            // items: the user's own items in it keep it.
            PruneCovered(activity->GetActivities(), coverage);
            DisposeCoveredFiles(activity->GetFiles(), coverage);
            // Nothing of the user's was in the folder, so it stays in the old tree and is not
            // brought back.
            if (!activity->GetFiles()->GetCount() && !activity->GetActivities()->GetCount()) {
                ++i;
                continue;
            }
            const HRESULT moved = TransferActivity(current, i, rebuilt, parent, organization);
            if (FAILED(moved))
                return moved;
            continue;
        }
        // The folder exists in both trees: the rebuilt one is kept with its titles, and only what
        // the user placed below it is added.
        const HRESULT inner =
            KeepUncoveredContent(organization, match, match->GetActivities(), activity->GetActivities(), coverage);
        if (FAILED(inner))
            return inner;
        CGalleryFileCollection* files = activity->GetFiles();
        for (uint32_t k = 0; files && k < files->GetCount();) {
            CGalleryFile* file = files->GetAt(k);
            // Covered items are left behind because the rebuilt tree already has them or has
            // dropped them for a missing content file. The second test keeps one identifier from
            // appearing twice in the rebuilt folder.
            if (coverage.files.count(CAtlString(file->GetIdentifier())) ||
                match->GetFiles()->Contains(file->GetIdentifier())) {
                ++k;
                continue;
            }
            const HRESULT moved = TransferFile(files, k, match);
            if (FAILED(moved))
                return moved;
        }
        ++i;
    }
    return S_OK;
}

} // namespace

// Writes the install record first and then merges files and tree. On a failure *collection still
// belongs to the caller; on success it is disposed and deleted. The description of this manifest
// is not saved here, so the new tree exists in memory until SaveChanges runs.
HRESULT CGalleryManifest::Install(CGalleryManifest** collection, CGalleryActivity** firstActivity,
                                  CGalleryActivity* targetActivity)
{
    if (!collection || !*collection)
        return E_INVALIDARG;
    // The path depends on the collection's identifier alone, so a second install of the same
    // collection finds the record of the first.
    const COrvelFilePath record = GetUninstallFilePath((*collection)->GetIdentifier(), GetContentDirectoryPath());
    bool reinstall = false;
    // An install below a target folder leaves no record. Uninstall then has nothing to work from,
    // and Repair treats its folders and items as the user's own.
    if (!targetActivity) {
        if (record.FileExists()) {
            CFileManipulator::DeleteFile(record);
            reinstall = true;
        }
        // The record is a copy of the collection's description file, not of its tree in memory, so
        // it keeps the collection's own hrefs even when the merge stores a file under another
        // name.
        if (!CFileManipulator::CopyFileTo(COrvelFilePath((*collection)->GetXmlPath()), record, false))
            return E_FAIL;
    }
    const HRESULT merged = Merge(*collection, firstActivity, targetActivity);
    if (FAILED(merged))
        return merged;
    (*collection)->Dispose();
    // The merge has moved the new nodes into this manifest, so what is disposed here is only what
    // remained in the collection.
    CGalleryManifest::DeleteInstance(collection);
    // The value 4 is not negative and so passes SUCCEEDED; a caller that compares with S_OK would
    // take a reinstall for a failure.
    return reinstall ? 4 : S_OK;
}

HRESULT CGalleryManifest::Merge(CGalleryManifest* collection, CGalleryActivity** firstActivity,
                                CGalleryActivity* targetActivity)
{
    if (!collection)
        return E_INVALIDARG;
    // Files go first for two reasons: the copy may change the hrefs that the tree merge then
    // carries over, and a copy that fails leaves this manifest's tree unchanged.
    const HRESULT copied = CopyCollectionFiles(collection, this);
    if (FAILED(copied))
        return copied;
    CGalleryOrganizationCollection* from = collection->GetOrganizations();
    for (uint32_t i = 0; from && i < from->GetCount();) {
        CGalleryOrganization* organization = from->GetAt(i);
        // With a target folder, each organization of the collection is poured into that one
        // folder, and the identifiers and titles of the organizations are not used. Without one,
        // organizations are paired by identifier.
        CGalleryOrganization* destination = targetActivity
                                                ? targetActivity->GetOrganization()
                                                : m_pOrganizations->GetByIdentifier(organization->GetIdentifier());
        if (destination) {
            CGalleryActivityCollection* into = destination->GetActivities();
            if (targetActivity) {
                into = targetActivity->GetActivities();
            } else {
                const HRESULT replaced = ReplaceTitlesAndKeywords(destination, organization);
                if (FAILED(replaced))
                    return replaced;
            }
            const HRESULT merged =
                MergeGalleryActivities(destination, targetActivity, into, organization->GetActivities());
            if (FAILED(merged))
                return merged;
            ++i;
        } else {
            // An organization this manifest lacks moves over whole. The index is not advanced,
            // because the next one slides into its place.
            HRESULT moved = from->RemoveAt(i);
            if (SUCCEEDED(moved))
                moved = m_pOrganizations->Add(organization);
            if (FAILED(moved))
                return moved;
            // The organization has to point at its new manifest, since the collection it came from
            // is deleted after a successful install.
            organization->SetManifest(this);
            destination = organization;
        }
        // Each round overwrites the answer, so the last organization whose destination has folders
        // decides. Nothing is written when none has any, so the caller should set the pointer to
        // null beforehand.
        if (firstActivity && destination->GetActivities()->GetCount())
            *firstActivity = destination->GetActivities()->GetAt(0);
    }
    return S_OK;
}

HRESULT CGalleryManifest::Uninstall(CGalleryManifest** record)
{
    if (!record || !*record)
        return E_INVALIDARG;
    // The record's tree is needed to find what to remove, so its file and the object go only after
    // this succeeds. Neither this method nor UnMerge saves the description; until the caller does,
    // the removal exists in memory only, apart from the deleted files.
    const HRESULT unmerged = UnMerge(*record);
    if (FAILED(unmerged))
        return unmerged;
    // Only a record inside this manifest's own record folder is deleted.
    const COrvelFilePath file((*record)->GetXmlPath());
    // Reached after the tree has been changed: E_FAIL here means that the items are already out of
    // this manifest while *record still belongs to the caller.
    if (!file.GetDirectoryPath().IsEqualPath(GetUninstallDirectoryPath()) || !CFileManipulator::DeleteFile(file))
        return E_FAIL;
    (*record)->Dispose();
    CGalleryManifest::DeleteInstance(record);
    return S_OK;
}

HRESULT CGalleryManifest::UnMerge(CGalleryManifest* record)
{
    if (!record)
        return E_INVALIDARG;
    // The list holds plain pointers, so letting go of it frees no file record; the call to
    // DeleteUnreferencedFiles with release set does that.
    CGalleryRemovedFiles removed(new CAtlList<CGalleryFile*>);
    const CGalleryOrganizationCollection* organizations = record->GetOrganizations();
    for (uint32_t i = organizations ? organizations->GetCount() : 0; i-- > 0;) {
        const CGalleryOrganization* organization = organizations->GetAt(i);
        const uint32_t at = m_pOrganizations->IndexOf(organization->GetIdentifier());
        CGalleryOrganization* existing = m_pOrganizations->GetAt(at);
        if (!existing)
            continue;
        const HRESULT unmerged =
            UnMergeGalleryActivities(existing->GetActivities(), organization->GetActivities(), removed);
        if (FAILED(unmerged)) {
            // The files taken out before the failure are in no folder any more, so they are dealt
            // with here or nobody would dispose them.
            DeleteUnreferencedFiles(removed, true);
            return unmerged;
        }
        // An organization goes once it has no folders left; one with folders of the user's stays.
        if (!existing->GetActivities()->GetCount()) {
            m_pOrganizations->RemoveAt(at);
            existing->Dispose();
            CGalleryOrganization::DeleteInstance(&existing);
        }
    }
    // Done once after all organizations, because whether a content file is still in use can only
    // be told from the finished tree: a later organization may hold the last item that names it.
    DeleteUnreferencedFiles(removed, true);
    return S_OK;
}

void CGalleryManifest::DeleteUnreferencedFiles(const CGalleryRemovedFiles& files, bool release)
{
    if (!files)
        return;
    const COrvelDirectoryPath folder = GetContentDirectoryPath();
    // Two different questions are asked of the tree: held compares the record objects themselves,
    // named compares the paths of content files. A removed record for "a.png" is not held, yet if
    // a remaining item also names "a.png" the file stays on disk and only the record's thumbnail
    // goes.
    std::set<const CGalleryFile*> held;
    std::set<CAtlString> named;
    ForEachFile(this, [&](const CGalleryFile* file) {
        held.insert(file);
        const COrvelFilePath content = ContentFileOf(file, folder);
        if (!content.IsEmptyPath())
            named.insert(content.GetFilePathString());
    });
    // GetNext moves the position on before the file is used, so deleting the file does not disturb
    // the walk.
    for (POSITION pos = files->GetHeadPosition(); pos;) {
        CGalleryFile* file = files->GetNext(pos);
        if (!file || held.count(file))
            continue;
        // The record's folder may be gone already: the href is resolved
        // against this manifest's folder, and a file another item still
        // names stays.
        const COrvelFilePath content = ContentFileOf(file, folder);
        if (!content.IsEmptyPath() && !named.count(content.GetFilePathString()))
            CFileManipulator::DeleteFile(content);
        if (CGallery::DisplayResources)
            CGallery::DisplayResources->DeleteFileThumbnail(file);
        // The entries are not taken off the list, so after a call with release set it still
        // contains pointers to deleted records and must not be walked again.
        if (release) {
            file->SetParent(nullptr);
            file->Dispose();
            CGalleryFile::DeleteInstance(&file);
        }
    }
}

COrvelDirectoryPath CGalleryManifest::GetUninstallDirectoryPath() const
{
    // Only builds the path. Unlike GetUninstallFilePath it does not create the folder, so asking
    // for it leaves the disk unchanged.
    COrvelDirectoryPath folder = GetContentDirectoryPath();
    folder.AddDirectoryToPath(kUninstallFolder);
    return folder;
}

COrvelFilePath CGalleryManifest::GetUninstallFilePath(const wchar_t* identifier,
                                                      const COrvelDirectoryPath& contentFolder)
{
    COrvelDirectoryPath folder = contentFolder;
    folder.AddDirectoryToPath(kUninstallFolder);
    // Created on demand, so that the caller can copy a record to the returned path straight away.
    if (!folder.DirectoryExists())
        CDirectoryManipulator::CreateDirectory(folder);
    const CAtlString forward(identifier ? identifier : L"");
    CAtlString backward = forward;
    backward.MakeReverse();
    CAtlString name;
    // Hashing the identifier both forward and reversed makes it less likely that two collections
    // share a record name. The hex values are not padded: hashes 0x1A and 0x2B give
    // "imsmanifest1a2b.xml". Repair finds records by the pattern "imsmanifest*.xml", so the start
    // and the extension of this name must stay as they are.
    name.Format(L"imsmanifest%x%x.xml", static_cast<uint32_t>(CGallery::GetHashFromString(forward)),
                static_cast<uint32_t>(CGallery::GetHashFromString(backward)));
    return folder.CreateFilePath(name);
}

HRESULT CGalleryManifest::GetInstalledManifests(CGalleryInstalledManifestMap& map) const
{
    return map.Open(GetUninstallDirectoryPath());
}

// Builds a second tree in a scratch manifest from the install records, restores the hrefs this
// manifest had given, drops items without a content file, moves the user's own content in, and
// then swaps the trees. The order matters, as each step relies on the one before it. An item of a
// record that had been taken out of the tree comes back if its content file is still there.
HRESULT CGalleryManifest::Repair()
{
    HRESULT saved = S_OK;
    {
        // Held for the rebuild, the save and the deletion of files. The block ends before the
        // observers are told, so they are not called under this hold.
        CGalleryLockHold hold;
        const COrvelDirectoryPath folder = GetContentDirectoryPath();
        if (folder.IsEmptyPath() || !m_pOrganizations)
            return E_FAIL;
        COrvelFilePathArray records;
        GetUninstallDirectoryPath().FindFilesInDirectory(L"imsmanifest*.xml", records);
        CGalleryManifest* rebuilt = nullptr;
        HRESULT made = CreateInstance(&rebuilt);
        if (FAILED(made))
            return made;
        RecordCoverage coverage;
        CGalleryOrganizationCollection* into = rebuilt->GetOrganizations();
        for (size_t r = 0; r < records.GetCount(); ++r) {
            CGalleryManifest* record = nullptr;
            made = CreateInstance(&record);
            if (FAILED(made))
                break;
            record->Open(records[r].GetFilePathString(), nullptr, false);
            CGalleryOrganizationCollection* from = record->GetOrganizations();
            for (uint32_t i = 0; from && i < from->GetCount() && SUCCEEDED(made);) {
                CGalleryOrganization* organization = from->GetAt(i);
                // Noted before anything moves out of the record, and before missing files are
                // looked for, so an item dropped later still counts as the record's and is not
                // taken for the user's.
                NoteCoverage(organization->GetActivities(), coverage);
                CGalleryOrganization* existing = into->GetByIdentifier(organization->GetIdentifier());
                // The first record that names an organization supplies it whole; later records
                // with the same organization are merged into it, and their titles and keywords
                // replace the earlier ones.
                if (!existing) {
                    made = from->RemoveAt(i);
                    if (SUCCEEDED(made))
                        made = into->Add(organization);
                    organization->SetManifest(rebuilt);
                    continue;
                }
                made = ReplaceTitlesAndKeywords(existing, organization);
                if (SUCCEEDED(made))
                    made = MergeGalleryActivities(existing, nullptr, existing->GetActivities(),
                                                  organization->GetActivities());
                ++i;
            }
            record->Dispose();
            DeleteInstance(&record);
            if (FAILED(made))
                break;
        }
        // A record keeps the collection's own hrefs; an item installed under
        // another name keeps the one this manifest gave it.
        std::map<CAtlString, CAtlString> hrefOf;
        // Example: a record says "photo.png", but the item was installed as "photo_1.png". Without
        // this step the check below would look for "photo.png" and either drop the item or tie it
        // to another item's file. An item unknown to the current tree keeps the record's href.
        ForEachFile(this, [&](const CGalleryFile* file) {
            hrefOf.emplace(CAtlString(file->GetIdentifier()), CAtlString(file->GetHref()));
        });
        for (uint32_t i = 0; SUCCEEDED(made) && i < into->GetCount(); ++i) {
            ForEachFile(into->GetAt(i)->GetActivities(), [&](const CGalleryFile* file) {
                const auto known = hrefOf.find(CAtlString(file->GetIdentifier()));
                if (known != hrefOf.end() && SUCCEEDED(made))
                    made = const_cast<CGalleryFile*>(file)->SetHref(known->second);
            });
        }
        // The rebuilt organizations answer for content files through this
        // manifest's folder from here on.
        for (uint32_t i = 0; SUCCEEDED(made) && i < into->GetCount(); ++i)
            into->GetAt(i)->SetManifest(this);
        std::set<CAtlString> keptNames;
        // Comes after the hrefs are restored, because it looks for the files under those names,
        // and before the user's content is moved in, so the user's own items are kept even when
        // their content file is missing.
        for (uint32_t i = 0; SUCCEEDED(made) && i < into->GetCount(); ++i)
            GalleryManifestRebuild_RecursiveCheckFileExists(into->GetAt(i)->GetActivities(), folder, keptNames);
        // What no record describes stays as it is.
        for (uint32_t i = 0; SUCCEEDED(made) && i < m_pOrganizations->GetCount();) {
            CGalleryOrganization* organization = m_pOrganizations->GetAt(i);
            CGalleryOrganization* match = into->GetByIdentifier(organization->GetIdentifier());
            // No record names this organization, so it moves over whole and the next one takes its
            // index.
            if (!match) {
                made = m_pOrganizations->RemoveAt(i);
                if (SUCCEEDED(made))
                    made = into->Add(organization);
                continue;
            }
            made = KeepUncoveredContent(match, nullptr, match->GetActivities(), organization->GetActivities(),
                                        coverage);
            ++i;
        }
        if (FAILED(made)) {
            rebuilt->Dispose();
            DeleteInstance(&rebuilt);
            return made;
        }
        // Collected from the finished tree, so it covers the items from the records as well as the
        // user's. It protects these content files from the clean-up after the save.
        std::set<CAtlString> inUse;
        for (uint32_t i = 0; i < into->GetCount(); ++i) {
            into->GetAt(i)->SetManifest(this);
            ForEachFile(into->GetAt(i)->GetActivities(), [&](const CGalleryFile* file) {
                const COrvelFilePath content = ContentFileOf(file, folder);
                if (!content.IsEmptyPath())
                    inUse.insert(content.GetFileName());
            });
        }

        // The rebuilt tree becomes this manifest's; the old one, stripped
        // of what moved over, goes with the scratch manifest.
        std::swap(m_pOrganizations, rebuilt->m_pOrganizations);
        m_bUpdated = true;
        // The answer is kept rather than returned at once: the clean-up, the release of the
        // scratch manifest and the notification follow whether or not the save succeeded.
        saved = SaveChanges();

        // Only content files that records named and nothing uses now go.
        COrvelFilePathArray present;
        folder.FindFilesInDirectory(L"*.*", present);
        for (size_t i = 0; i < present.GetCount(); ++i) {
            const CAtlString name = present[i].GetFileName();
            // With record names {"a.png", "b.png"} and only "a.png" in use, "b.png" is deleted. A
            // file "c.png" that lies in the folder but is named by no record stays, even if no
            // item uses it.
            if (name == L"imsmanifest.xml" || inUse.count(name) || !coverage.names.count(name))
                continue;
            CFileManipulator::DeleteFile(present[i]);
        }
        // After the swap the scratch manifest holds the old organizations, so this is what
        // releases them.
        rebuilt->Dispose();
        DeleteInstance(&rebuilt);
    }
    CGallery::NotifyObservers(GN_Changed, this);
    return saved;
}

CAtlString CGalleryManifest::GenerateNewFileName(const CAtlString& title, const CAtlString& fileName,
                                                 const COrvelDirectoryPath& sourceFolder,
                                                 const COrvelDirectoryPath& destinationFolder)
{
    const COrvelFilePath source = sourceFolder.CreateFilePath(fileName);
    const uintptr_t checksum = source.GetFileChecksum();
    CAtlString extension = source.GetFileExtension();
    // Brings the extension to one form with a leading dot, since the name formats below add none;
    // an empty extension stays empty.
    if (!extension.IsEmpty() && extension[0] != L'.')
        extension = L"." + extension;
    const CAtlString base = CGallery::GetFileNameFromTitle(title);
    CAtlString name;
    // Names are checked as they will be returned: upper case, on a file
    // system that tells case apart.
    name.Format(L"%s_%p%s", base.GetString(), reinterpret_cast<void*>(checksum), extension.GetString());
    name.MakeUpper();
    // The name is only tested, not reserved. Until the caller creates the file, a second call with
    // the same arguments gives the same name.
    if (destinationFolder.CreateFilePath(name).FileExists()) {
        bool found = false;
        // Two counters: the inner one adds a suffix from 001 to 998, and when all of these are
        // taken the outer one raises the checksum part by one and the suffix starts again at 001.
        for (uintptr_t n = 0; !found && n <= 0x7FFFFFFE; ++n) {
            for (int k = 1; k < 999; ++k) {
                // The three digits are written one by one: k = 42 gives 0, 4 and 2, so the name
                // ends in "_042" before its extension.
                name.Format(L"%s_%p_%d%d%d%s", base.GetString(), reinterpret_cast<void*>(checksum + n), k / 100,
                            (k / 10) % 10, k % 10, extension.GetString());
                name.MakeUpper();
                if (!destinationFolder.CreateFilePath(name).FileExists()) {
                    found = true;
                    break;
                }
            }
        }
    }
    return name;
}

namespace {

// A new node with a copy of the package's metadata and an identifier of
// its type, linked by the caller and added to the collection.
template <class Node, class Collection, class Link>
HRESULT AddNewNode(const CGalleryMetadata* metadata, const wchar_t* type, Collection* into, Node** out,
                   const Link& link)
{
    Node* node = nullptr;
    HRESULT done = Node::CreateInstance(&node);
    if (FAILED(done))
        return done;
    // The copy brings the package's own identifier along, so the new one must be set after it;
    // otherwise the node and the package would share an identifier.
    done = metadata->CopyTo(node->GetMetadata());
    if (SUCCEEDED(done))
        done = node->GetMetadata()->SetIdentifier(CGallery::NewIdentifier(type));
    // Called before the node is added, so the collection does not receive a node without its owner
    // link. It also runs when a step before it failed, so the link function must not depend on the
    // metadata being complete.
    link(node);
    if (SUCCEEDED(done))
        done = into->Add(node);
    // A node that could not be completed or added is released here, and *out keeps its old value.
    if (FAILED(done)) {
        node->Dispose();
        Node::DeleteInstance(&node);
        return done;
    }
    *out = node;
    return S_OK;
}

// A new package's metadata, title in the default and the current language.
HRESULT FillNewPackage(CGalleryManifest* manifest, const CAtlString& title, const COrvelFilePath& xml)
{
    // The metadata has to be complete before the nodes are made, because each of them starts with
    // a copy of it and so gets the package's title, version and creation time.
    CGalleryMetadata* metadata = manifest->GetMetadata();
    HRESULT done = metadata->SetIdentifier(CGallery::NewIdentifier(L"manifest"));
    metadata->SetCreationDateTime(CGalleryMetadata::NowDateTime());
    if (SUCCEEDED(done))
        done = metadata->SetVersion(CGalleryMetadata::NewVersion(false));
    if (SUCCEEDED(done))
        done = metadata->GetTitle()->Add(CGallery::DefaultLanguage, title);
    const CAtlString current = CGallery::GetCurrentLanguage();
    // When the current language is the default one, the title is already there and is not added a
    // second time.
    if (SUCCEEDED(done) && current != CAtlString(CGallery::DefaultLanguage))
        done = metadata->GetTitle()->Add(current, title);
    if (FAILED(done))
        return done;

    CGalleryOrganization* organization = nullptr;
    done = AddNewNode(metadata, L"organization", manifest->GetOrganizations(), &organization,
                      [&](CGalleryOrganization* made) { made->SetManifest(manifest); });
    if (SUCCEEDED(done)) {
        CGalleryActivity* activity = nullptr;
        // A new package starts with one organization holding one folder, both titled like the
        // package.
        done = AddNewNode(metadata, L"activity", organization->GetActivities(), &activity,
                          [&](CGalleryActivity* made) { made->SetOrganization(organization); });
    }
    if (FAILED(done))
        return done;
    // The path must be set before the save, because SaveChanges takes no destination and writes to
    // the manifest's own path.
    done = manifest->SetXmlPath(xml.GetFilePathString());
    return FAILED(done) ? done : manifest->SaveChanges();
}

} // namespace

HRESULT CGalleryManifest::SetupNewManifest(COrvelDirectoryPath folder, bool create, CGalleryRepository* repository,
                                           bool personal)
{
    CGalleryManifest* manifest = nullptr;
    HRESULT done = CreateInstance(&manifest);
    if (FAILED(done))
        return done;
    const COrvelFilePath xml = folder.CreateFilePath(L"imsmanifest.xml");
    if (create) {
        // The package is titled after the last part of its location: a folder "Shared\Photos"
        // gives "Photos".
        done = FillNewPackage(manifest, folder.GetLastDirectoryName(), xml);
        if (FAILED(done))
            return done;
    } else {
        manifest->Open(xml.GetFilePathString(), nullptr, true);
    }
    // A repository just takes the manifest into its list. The search for a duplicate and the
    // preferences entry belong to team content only.
    if (repository) {
        done = repository->GetManifests()->Add(manifest);
        if (FAILED(done))
            return done;
    } else {
        // The search for a duplicate and the adding happen under one hold, so the list cannot
        // change between them for others that take the same lock.
        CGalleryLockHold hold;
        CGalleryManifestCollection* team = CGallery::GetTeamContentManifests();
        const CAtlString path = CGallery::StandardizePath(xml);
        for (uint32_t i = 0; team && i < team->GetCount(); ++i) {
            // Both paths are standardized and compared without regard to case, so different
            // spellings of one location count as the same package.
            if (path.CompareNoCase(CGallery::StandardizePath(COrvelFilePath(team->GetAt(i)->GetXmlPath()))) == 0) {
                // The freshly opened manifest is of no use then and is released. The answer is
                // S_OK, but no preferences entry is written and no observer is told.
                manifest->Dispose();
                DeleteInstance(&manifest);
                return S_OK;
            }
        }
        if (!team)
            return E_FAIL;
        CGalleryExtensionInfo entry;
        entry.m_type = personal ? CGalleryExtensionInfo::PersonalTeamContentExtensionType
                                : CGalleryExtensionInfo::TeamContentExtensionType;
        // The identifier is made anew for the preferences entry and is not the package's own; the
        // entry leads to the package through its manifest path.
        entry.m_identifier = CGallery::NewGuid();
        entry.m_manifestPath = xml.GetFilePathString();
        entry.m_enabled = true;
        entry.SetPreferences();
        done = team->Add(manifest);
        if (FAILED(done))
            return done;
    }
    // Told only once the manifest is in its list, and after the hold of the team content branch
    // has ended.
    CGallery::NotifyObservers(GN_Added, manifest);
    return S_OK;
}
