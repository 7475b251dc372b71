#include "AddonForDocument.h"

#include "AddonHandler.h"
#include "DirectoryManipulator.h"
#include "FOMInterface.h"
#include "FSSDKAddons.h"
#include "IFoliosetDocument.h"
#include "removeoldtempfiles.h"

CAddonForDocument::CAddonForDocument()
{
    COrvelDirectoryPath root = COrvelDirectoryPath::GetFoliosetTempDirectoryPath();
    root.AddDirectoryToPath(L"Addons");
    folder = COrvelDirectoryPath::CreateUniqueSubDirectoryPath(root, L"Folioset");
}

CAddonForDocument::~CAddonForDocument()
{
    if (folder.DirectoryExists())
        RemoveOldTempFolders(folder, L"*", 1);
}

CAtlString CAddonForDocument::GetDocumentId()
{
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    return document ? document->GetDocumentId() : CAtlString();
}

void CAddonForDocument::insertAddon(boost::shared_ptr<AddonDefinition>& addon)
{
    if (!addon)
        return;
    addons.insert(std::make_pair(addon->id, addon));
    addonIds.insert(addon->id);
}

void CAddonForDocument::removeAddon(CAtlString& id)
{
    const auto found = addons.find(id);
    if (found == addons.end())
        return;
    const COrvelDirectoryPath copy(found->second->folder);
    if (!copy.IsEmptyPath()) {
        CDirectoryManipulator::RemoveAllFilesAndSubDirectories(copy);
        CDirectoryManipulator::RemoveDirectory(copy);
    }
    addons.erase(found);
}

void CAddonForDocument::setDefaultAddon()
{
    const auto manager = addons.find(FSSDK::Addons::AddonUIManagerId);
    if (manager != addons.end()) {
        selected = manager->second;
        return;
    }
    for (const auto& entry : addons) {
        if (entry.first != FSSDK::Addons::AddonUIHeaderId) {
            selected = entry.second;
            return;
        }
    }
}
