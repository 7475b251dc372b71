// The catalogue of installable collections as a source publishes it
// ("gallery_categories.xml"): each entry below "categories" is read into an
// item against a target that has one collection installed, and the item's
// file, language and pack lists are asked for. Nothing but the harness's own
// folder may be opened.
#include "FuzzSupport.h"

#include "GalleryInstallation.h"
#include "GalleryInstallationItem.h"
#include "GalleryInstalledManifest.h"
#include "XMLHelper.h"

#include "tinyxml.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>

namespace {

// The folder is made on the first call and its path kept for the whole process, so the installed
// record and every input share one place.
const std::string& Folder()
{
    static const std::string folder = FuzzSupport::MakeTempFolder("fuzz_gallerycatalogue");
    return folder;
}

// A target with "coll-a" installed at version 2 with English strings 1.
const CGalleryInstalledManifestMap& Installed()
{
    // The lambda runs once, on the first call. The map is never deleted, so the reference handed
    // out stays valid for every later run.
    static CGalleryInstalledManifestMap* map = [] {
        // Only "imsmanifest*.xml" files count as records, so the input
        // beside them is never one.
        const std::string records = Folder();
        const std::string record =
            "<manifest><orvelgallery:stringversions><lom:string language=\"en\">1</lom:string>"
            "</orvelgallery:stringversions><metadata><lom:lom><lom:general><lom:identifier><lom:entry>coll-a"
            "</lom:entry></lom:identifier></lom:general><lom:lifeCycle><lom:version><lom:string>2</lom:string>"
            "</lom:version></lom:lifeCycle></lom:lom></metadata></manifest>";
        // The record has to be on disk before Open is called on the folder.
        FuzzSupport::WriteFile(records + "/imsmanifestcoll-a.xml", reinterpret_cast<const uint8_t*>(record.data()),
                               record.size());
        auto* opened = new CGalleryInstalledManifestMap;
        opened->Open(COrvelDirectoryPath(CAtlString(records.c_str())));
        CAtlArray<CAtlString> targets;
        // The target languages are set on the class, not on one item, so this single call serves
        // all runs. The record has strings for "en" but none for "fr-CA", which gives one language
        // of each sort.
        targets.Add(L"en");
        targets.Add(L"fr-CA");
        CGalleryInstallationItem::SetTargetLanguageList(targets);
        return opened;
    }();
    return *map;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    // Fetched before the watch starts, so the first run's set-up of folder and record is not under
    // it.
    const CGalleryInstalledManifestMap& installed = Installed();
    // Every run writes to the same path, so the folder does not grow with the number of runs.
    const std::string path = Folder() + "/gallery_categories.xml";
    FuzzSupport::Check(FuzzSupport::WriteFile(path, data, size), "the input is written");
    FuzzSupport::OutsideAccessWatch watch({Folder()});

    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument);
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromFile(document, COrvelFilePath(CAtlString(path.c_str())))))
        return 0;
    TiXmlElement* root = document->RootElement();
    TiXmlElement* categories = root ? root->FirstChildElement("categories") : nullptr;
    if (!categories)
        return 0;
    // The array holds bare pointers and frees nothing itself; the loop at the end releases each
    // item.
    CAtlArray<CGalleryInstallationItem*> items;
    for (TiXmlElement* entry = categories->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        CGalleryInstallationItem* item = nullptr;
        FuzzSupport::Check(CGalleryInstallationItem::CreateInstance(&item) == S_OK, "an item is made");
        // Added before Load, so an item whose entry fails is still released at the end.
        items.Add(item);
        const HRESULT loaded = item->Load(entry, installed);
        FuzzSupport::Check(loaded == S_OK || loaded == E_INVALIDARG || loaded == E_FAIL,
                           "an entry reads or fails plainly");
        // The first failing entry ends the reading. If the second of three fails, items holds two:
        // the good one and the failed one.
        if (FAILED(loaded))
            break;
        // Each list is asked for with the flag off and on, and the checks must hold either way.
        for (bool only : {false, true}) {
            CAtlArray<const wchar_t*> names;
            item->GetFileNames(names, only);
            // An upper bound rather than equality, since a list may leave files out.
            FuzzSupport::Check(names.GetCount() <= item->GetFileCount(), "no more names than files");
            for (size_t i = 0; i < names.GetCount(); ++i)
                FuzzSupport::Check(names[i] != nullptr, "every name is a text");
            CAtlArray<CAtlString> languages;
            item->GetLanguageList(languages, only);
            CAtlArray<const wchar_t*> packs;
            item->GetLanguagePacks(packs, only);
            for (size_t i = 0; i < packs.GetCount(); ++i)
                FuzzSupport::Check(packs[i] != nullptr, "every pack is a text");
            CAtlArray<CAtlString> updated;
            item->GetUpdatedLanguageList(updated, only);
        }
        CAtlArray<COrvelFilePath> paths;
        item->GetFilePaths(paths);
        FuzzSupport::Check(paths.GetCount() <= item->GetFileCount(), "no more records than files");
        // Holds in both directions: with no record paths the item must say it is not installed,
        // and with one or more it must say it is.
        FuzzSupport::Check(item->GetIsInstalled() == (paths.GetCount() > 0), "installed when a record is known");
        item->GetTitle(nullptr);
    }
    // Also reached with an empty array, and with a last item whose Load failed, so sorting has to
    // cope with both.
    CGalleryInstallationItem::Sort(items);
    for (size_t i = 0; i < items.GetCount(); ++i)
        CGalleryInstallationItem::DeleteInstance(&items[i]);
    return 0;
}
