// Download placeholders across the document's pages: found by their
// download id, given progress, replaced by the downloaded object, removed;
// and the sweeps over all objects (connections, compressible images).
#include "FoliosetDocument.h"

#include "AnnProp.h"
#include "CompressImageCommand.h"
#include "IAnnotation4Base.h"
#include "IAnnotation4List.h"
#include "IAnnotation4Table.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "annotationhelper.h"

namespace {

// Passed as the user argument to the selection calls below, which work on the selection that
// GetAllUsersPageSelection returns.
const SELECTION_ID kAllUsers = -1;

// Reads the id through the property interface. A null object and a failed read both give -1, so
// callers get no separate error and must treat -1 as "no id".
LONG IdOf(IAnnotation4Base* object)
{
    CLongProp property(PROPID_ANNOTATIONID);
    if (!object || FAILED(object->GetProperty(&property)))
        return -1;
    return property.m_value;
}

} // namespace

// Fills two parallel arrays: pages[n] is the page on which placeholders[n] was found, so an object
// with two matches on page A and one on page B gives pages A, A, B and returns 3. Entries are
// appended and the arrays are not emptied first, so callers pass fresh ones to keep the return
// value equal to the array size. Gathering everything before acting lets callers swap or remove
// objects without disturbing this search.
int CFoliosetDocument::FindDownloadAnnotations(LONG downloadId, CAtlArray<CComPtr<IAnnotation4Base>>& placeholders,
                                               CAtlArray<PAGE_ID>& pages)
{
    boost::shared_ptr<IPageListModel> pageList = GetPageListModel();
    boost::shared_ptr<IPageListController> controllers = GetPageListController();
    if (!pageList || !controllers)
        return 0;
    CAtlArray<PAGE_ID> ids;
    pageList->GetPageIDs(ids);
    int found = 0;
    // The search matches on property id and value together, so placeholders of other downloads are
    // passed over.
    const CLongProp wanted(PROPID_DOWNLOADTAG, downloadId);
    for (size_t p = 0; p < ids.GetCount(); ++p) {
        boost::shared_ptr<INotePageController> controller = controllers->GetPageController(ids[p]);
        CAtlArray<ANNOTATION_ID> objects;
        // A page with no controller or no match is skipped before its model is fetched.
        if (!controller || !controller->FindAnnotationsWithProperty(wanted, objects) || objects.IsEmpty())
            continue;
        boost::shared_ptr<INotePageModel> model = pageList->GetPageModel(ids[p]);
        if (!model)
            continue;
        for (size_t i = 0; i < objects.GetCount(); ++i) {
            // The controller reports ids only; the model's master list turns them into objects. An
            // id that no longer resolves is left out of both arrays, which keeps them aligned.
            CComPtr<IAnnotation4Base> object = model->FindInMasterList(objects[i]);
            if (!object)
                continue;
            placeholders.Add(object);
            pages.Add(ids[p]);
            ++found;
        }
    }
    return found;
}

// Sets the same progress on every placeholder of the download, since one download can have several
// across the pages. An unknown id finds none and does nothing.
void CFoliosetDocument::UpdateDownloadAnnotations(LONG downloadId, int progress)
{
    CAtlArray<CComPtr<IAnnotation4Base>> placeholders;
    CAtlArray<PAGE_ID> pages;
    FindDownloadAnnotations(downloadId, placeholders, pages);
    for (size_t i = 0; i < placeholders.GetCount(); ++i)
        CAnnotationManipulator::SetDownloadProgress(placeholders[i], progress);
}

// Returns how many placeholders were really swapped, which can be less than the number found. The
// ids appended to replaced are those of the placeholders, not ids read from the new objects.
int CFoliosetDocument::ReplaceDownloadAnnotations(LONG downloadId, bool keepDownloadProperties,
                                                  const CComPtr<IAnnotation4Base>& replacement,
                                                  CAtlArray<ANNOTATION_ID>& replaced)
{
    CAtlArray<CComPtr<IAnnotation4Base>> placeholders;
    CAtlArray<PAGE_ID> pages;
    const int count = FindDownloadAnnotations(downloadId, placeholders, pages);
    boost::shared_ptr<IPageListController> controllers = GetPageListController();
    if (count == 0 || !replacement || !controllers)
        return 0;

    int done = 0;
    // Each placeholder needs an object of its own. The first entry is the replacement itself and
    // the rest are clones: with three placeholders, index 0 gets the original and indexes 1 and 2
    // get clones. The order matches placeholders and pages, so one index serves all three arrays.
    CAtlArray<CComPtr<IAnnotation4Base>> replacements;
    replacements.Add(replacement);
    for (int i = 1; i < count; ++i)
        replacements.Add(CAnnotationManipulator::CloneAnnotation(replacement, GetTempFileManager()));

    for (size_t j = 0; j < placeholders.GetCount(); ++j) {
        CComPtr<IAnnotation4Base> placeholder = placeholders[j];
        CComPtr<IAnnotation4Base> object = replacements[j];
        // Read while the placeholder is still on its page; the selection test, the substitution
        // and the replaced list all use this id.
        const ANNOTATION_ID id = IdOf(placeholder);
        boost::shared_ptr<INotePageController> controller = controllers->GetPageController(pages[j]);
        // A missing controller or a null clone skips this placeholder only; it stays in place and
        // is not counted.
        if (!controller || !object)
            continue;
        boost::shared_ptr<INotePageSelection> selection = controller->GetAllUsersPageSelection();
        const bool selected = selection && selection->IsSelected(id);
        // The placeholder leaves the selection before the swap, so the selection does not go on
        // holding an object that is no longer on the page. The flag remembers to restore it, with
        // the old object on failure or the new one on success.
        if (selected)
            selection->RemoveSelection(id, kAllUsers);
        // A page without room for what came keeps the placeholder (the user
        // is told).
        if (FAILED(controller->SubstituteAnnotation(id, object))) {
            if (selected)
                selection->AddSelection(placeholder, kAllUsers);
            continue;
        }
        // Runs only after the substitution succeeded, so a refused object takes nothing over from
        // the placeholder.
        CAnnotationManipulator::CopyAnnotationProperties(placeholder, object, true, true, false);
        // Exactly one of the two happens per swapped placeholder: the download properties pass to
        // the new object, or the placeholder's share in the download's reference count is given
        // up.
        if (keepDownloadProperties)
            CAnnotationManipulator::CopyDownloadProperties(placeholder, object);
        else
            CAnnotationManipulator::DecrementDownloadRefCount(placeholder);
        if (selected)
            selection->AddSelection(object, kAllUsers);
        replaced.Add(id);
        ++done;
    }
    return done;
}

// Ends one download by taking its placeholders off their pages, with nothing put in their stead.
void CFoliosetDocument::CleanUpDownloadAnnotations(LONG downloadId)
{
    CAtlArray<CComPtr<IAnnotation4Base>> placeholders;
    CAtlArray<PAGE_ID> pages;
    FindDownloadAnnotations(downloadId, placeholders, pages);
    boost::shared_ptr<IPageListController> controllers = GetPageListController();
    if (!controllers)
        return;
    for (size_t j = 0; j < placeholders.GetCount(); ++j) {
        boost::shared_ptr<INotePageController> controller = controllers->GetPageController(pages[j]);
        if (!controller)
            continue;
        // The id is taken first because both the selection and the foreground removal need it. The
        // array's reference keeps the object alive through the removal.
        const ANNOTATION_ID id = IdOf(placeholders[j]);
        CAnnotationManipulator::ClearDownloadProperties(placeholders[j]);
        boost::shared_ptr<INotePageSelection> selection = controller->GetAllUsersPageSelection();
        if (selection && selection->IsSelected(id))
            selection->RemoveSelection(id, kAllUsers);
        controller->RemoveFromForeground(id, true);
        // The page has lost a visible object, so its thumbnail must be drawn again.
        GetNotifier()->InvalidateThumbnail(pages[j]);
    }
}

// Unlike the methods above, this takes no download id: it covers every page and leaves the work,
// including the meaning of remove, to each page model.
void CFoliosetDocument::ClearDownloadAnnotations(bool remove)
{
    boost::shared_ptr<IPageListModel> pageList = GetPageListModel();
    if (!pageList)
        return;
    const unsigned count = pageList->GetNumberOfPages();
    for (unsigned i = 0; i < count; ++i) {
        boost::shared_ptr<INotePageModel> model = pageList->GetPageModel(i);
        if (model)
            model->ClearDownloadAnnotations(remove);
    }
}

// Stops at the first page that reports an active download; without a page list the answer is
// false.
bool CFoliosetDocument::IsActiveDownloadInDocument()
{
    boost::shared_ptr<IPageListModel> pageList = GetPageListModel();
    if (!pageList)
        return false;
    const unsigned count = pageList->GetNumberOfPages();
    for (unsigned i = 0; i < count; ++i) {
        boost::shared_ptr<INotePageModel> model = pageList->GetPageModel(i);
        if (model && model->IsActiveDownloadOnPage())
            return true;
    }
    return false;
}

void CFoliosetDocument::DisconnectAnnotations()
{
    boost::shared_ptr<IPageListModel> pageList = GetPageListModel();
    if (!pageList)
        return;
    const unsigned count = pageList->GetNumberOfPages();
    for (unsigned i = 0; i < count; ++i) {
        boost::shared_ptr<INotePageModel> model = pageList->GetPageModel(i);
        if (!model)
            continue;
        // The count is read again on each pass, so the loop bound follows the page's current
        // foreground list.
        for (unsigned k = 0; k < model->GetForegroundAnnotationCount(); ++k) {
            CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(k);
            if (object && CAnnotationManipulator::IsConnected(object)) {
                CAnnotationArray connections;
                CAnnotationManipulator::DisconnectAll(object, connections);
            }
        }
    }
}

// Flattens nested groups depth first: a group holding A and an inner group of B and C appends A,
// B, C. The groups themselves are never added, and a table inside a group is added as a single
// object. Results go after whatever the array already holds, which lets the recursion and repeated
// calls share one array. An object without the list interface adds nothing.
void CFoliosetDocument::PopulateAnnotionListFromGroupAnnotation(CComPtr<IAnnotation4Base>& group,
                                                                 CAtlArray<CComPtr<IAnnotation4Base>>& objects) const
{
    CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> list(group);
    if (!list)
        return;
    for (unsigned i = 0; i < list->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> child = list->GetSubAnnotationByIndex(i);
        if (!child)
            continue;
        if (child->GetAnnotationType() == ANNOTATION_COLLECTION)
            PopulateAnnotionListFromGroupAnnotation(child, objects);
        else
            objects.Add(child);
    }
}

// Collects the leaf objects of one page at a time and asks the compress command about them,
// returning at the first page that needs work so later pages are not walked.
bool CFoliosetDocument::HasCompressibleImages()
{
    boost::shared_ptr<IPageListModel> pageList = GetPageListModel();
    if (!pageList)
        return false;
    const unsigned count = pageList->GetNumberOfPages();
    for (unsigned i = 0; i < count; ++i) {
        boost::shared_ptr<INotePageModel> model = pageList->GetPageModel(i);
        if (!model)
            continue;
        CAnnotationPtrArray leaves;
        for (unsigned k = 0; k < model->GetForegroundAnnotationCount(); ++k) {
            CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(k);
            if (!object)
                continue;
            const ANNOTATION_TYPE kind = object->GetAnnotationType();
            if (kind == ANNOTATION_TABLE) {
                CComQIPtr<IAnnotation4Table, &UUID_IAnnotation4Table> table(object);
                if (!table)
                    continue;
                // Tables are opened cell by cell because their content is not reached through the
                // group walk. Empty cells are skipped, and a cell holding a group is flattened
                // like a group on the page.
                for (int c = 0; c < table->GetCellCount(); ++c) {
                    // The cell lends its content; this holds it a reference of its own.
                    IAnnotation4Base* lent = nullptr;
                    if (!table->GetCellContent(c, &lent) || lent == nullptr)
                        continue;
                    CComPtr<IAnnotation4Base> content(lent);
                    if (content->GetAnnotationType() == ANNOTATION_COLLECTION)
                        PopulateAnnotionListFromGroupAnnotation(content, leaves);
                    else
                        leaves.Add(content);
                }
            } else if (kind == ANNOTATION_COLLECTION) {
                PopulateAnnotionListFromGroupAnnotation(object, leaves);
            } else {
                // Objects of every other kind are added, not just images; picking out what matters
                // is left to IsOptimizationRequired.
                leaves.Add(object);
            }
        }
        if (!leaves.IsEmpty() && OrvelCompressImage::CCompressImageCommand::IsOptimizationRequired(leaves))
            return true;
    }
    return false;
}
