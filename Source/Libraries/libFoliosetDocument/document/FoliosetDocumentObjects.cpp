// Lookups of the document's objects and of its concrete page list controller.
#include "FoliosetDocument.h"

#include "INotePageModel.h"
#include "IPageListModel.h"
#include "PageListController.h"

boost::shared_ptr<CPageListController> CFoliosetDocument::GetRawPageListController()
{
    // The result is empty when there is no controller or it is of another class, so callers test
    // it before use.
    return boost::dynamic_pointer_cast<CPageListController>(GetPageListController());
}

// Asks the pages one by one in list order and returns the first match; the cost grows with the
// number of pages.
CComPtr<IAnnotation4Base> CFoliosetDocument::FindAnnotation(ANNOTATION_ID object)
{
    boost::shared_ptr<IPageListModel> pages = GetPageListModel();
    // An ID of -1 stands for no object and is answered without a search.
    if (!pages || object == -1)
        return CComPtr<IAnnotation4Base>();
    CAtlArray<PAGE_ID> ids;
    pages->GetPageIDs(ids);
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        boost::shared_ptr<INotePageModel> model = pages->GetPageModel(ids[i]);
        CComPtr<IAnnotation4Base> found = model ? model->FindInMasterList(object) : CComPtr<IAnnotation4Base>();
        if (found)
            return found;
    }
    return CComPtr<IAnnotation4Base>();
}
