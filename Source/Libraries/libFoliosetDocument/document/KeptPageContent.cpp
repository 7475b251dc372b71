/*
 * Walks the foreground annotations of the document's pages, depth first through their nested
 * lists, until CoAnnotationKeptElement recognises one. The first hit ends the whole search, so
 * only a document without kept content is walked to its end.
 */
#include "KeptPageContent.h"

#include "AnnotationKeptElement.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "PageObjectProperties.h"

namespace {

bool HoldsKept(IAnnotation4Base* object)
{
    if (!object)
        return false;
    // Tested before the children, so a kept element counts whether or not it has a list of its
    // own.
    if (CoAnnotationKeptElement::IsKeptElement(object))
        return true;
    CComPtr<IAnnotation4List> children = PageObjects::ListOf(object);
    if (!children)
        return false;
    for (unsigned i = 0; i < children->GetCount(); ++i) {
        if (HoldsKept(children->GetSubAnnotationByIndex(i)))
            return true;
    }
    return false;
}

} // namespace

bool PagesHoldKeptContent(const boost::shared_ptr<IPageListModel>& pages)
{
    if (!pages)
        return false;
    CAtlArray<PAGE_ID> ids;
    pages->GetPageIDs(ids);
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        boost::shared_ptr<INotePageModel> page = pages->GetPageModel(ids[i]);
        // A page ID without a model is passed over, and the remaining pages still count.
        if (!page)
            continue;
        for (unsigned k = 0; k < page->GetForegroundAnnotationCount(); ++k) {
            if (HoldsKept(page->GetForegroundAnnotationByIndex(k)))
                return true;
        }
    }
    return false;
}
