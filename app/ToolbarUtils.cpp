#include "ToolbarUtils.h"

#include "OvlDocumentModel.h"
#include "ToolbarConstants.h"

void ToolbarUtils::GenerateToolPreview(TOOL, CComPtr<IAnnotation4Base>&)
{
    // The prototype stands as its own preview until previews are fitted to
    // the button.
}

bool ToolbarUtils::IsDocumentOlderThanCurrentVersion(const boost::shared_ptr<OvlDocumentModel>& document)
{
    using namespace ToolbarConstants;
    const CAtlString info = document->GetInfo();
    if (info.Compare(FS_OVL_TOOLBAR_DOCUMENT_INFO_VERSION_CURRENT) == 0)
        return false;
    for (const CAtlString* older : {&FS_OVL_TOOLBAR_DOCUMENT_INFO_VERSION_1, &FS_OVL_TOOLBAR_DOCUMENT_INFO_VERSION_2,
                                    &FS_OVL_TOOLBAR_DOCUMENT_INFO_VERSION_3, &FS_OVL_TOOLBAR_DOCUMENT_INFO_VERSION_4})
        if (info.Compare(*older) == 0)
            return true;
    return false;
}
