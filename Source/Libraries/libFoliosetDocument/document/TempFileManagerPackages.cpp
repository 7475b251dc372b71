// Bringing in packaged content: gallery items of objects or of a page, the
// pages of another lesson document, and the private clipboard format. The
// package's files join the working set through the fix-up machinery.
#include "TempFileManager.h"

#include <tinyxml.h>

#include "AnnProp.h"
#include "AttachmentsController.h"
#include "FileManipulator.h"

#include <algorithm>
#include "GalleryItemFileHelper.h"
#include "TemplateInfo.h"
#include "xmlannotation.h"
#include "stringbuffer.h"
#include "xmlschema.h"

namespace {

const PROPERTYID kGuidProperty = 71;
const PROPERTYID kCustomPropertiesToken = 73;
const PROPERTYID kMetadataToken = 74;

} // namespace

HRESULT CTempFileManager::ProcessGalleryItemFile(const COrvelFilePath& file, CAnnotationArray& objects, bool)
{
    FixupMap fixups;
    UnzipAndMakeFixups(file, fixups);
    const COrvelFilePath page = m_FixupScratchFolder.CreateFilePath(L"page0.svg");
    if (!page.FileExists())
        return E_INVALIDARG;
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    FixupPageInFixupFolder(page, fixups, document);
    CAnnotationArray created;
    HRESULT hr = CXMLAnnotationHelper::LoadSubAnnotationsFromNode(created, document->RootElement(), this);
    if (FAILED(hr))
        return hr;
    for (size_t i = 0; i < created.GetCount(); ++i) {
        CStringProp guid(kGuidProperty);
        if (!created[i] || FAILED(created[i]->GetProperty(&guid)))
            continue;
        CAtlString token;
        if (!fixups.Lookup(CAtlString(L"annotationmetadata/") + guid.GetValue() + L".xml", token))
            continue;
        created[i]->PutProperty(CStringProp(kCustomPropertiesToken, token));
        const CAtlString path = UnManageFile(token);
        if (!path.IsEmpty())
            CFileManipulator::DeleteFile(COrvelFilePath(path));
    }
    objects.RemoveAll();
    for (size_t i = 0; i < created.GetCount(); ++i)
        objects.Add(created[i]);

    CAtlString metadataToken;
    const COrvelFilePath metadata = m_FixupScratchFolder.CreateFilePath(L"metadata.xml");
    if (metadata.FileExists()) {
        hr = MoveStagingAreaFileToWorkingSet(metadata, L"metadata", metadataToken);
        if (FAILED(hr))
            return hr;
    }
    if (!objects.IsEmpty() && objects[0])
        objects[0]->PutProperty(CStringProp(kMetadataToken, metadataToken));
    return S_OK;
}

HRESULT CTempFileManager::LoadPageFromGalleryItemFile(const COrvelFilePath& file,
                                                      boost::shared_ptr<CTemplateInfo>& page, bool keepCopy,
                                                      bool merge)
{
    FixupMap fixups;
    HRESULT hr = UnzipAndMakeFixups(file, fixups);
    if (FAILED(hr))
        return hr;
    const COrvelFilePath pageFile = m_FixupScratchFolder.CreateFilePath(L"page0.svg");
    if (!pageFile.FileExists())
        return E_INVALIDARG;
    const COrvelFilePath rdf = m_FixupScratchFolder.CreateFilePath(L"metadata.rdf");
    if (rdf.FileExists()) {
        m_bHadRdf = true;
        if (keepCopy) {
            if (m_pResponseData)
                m_pResponseData->keepACopyOfThisRdf(rdf, merge);
            m_bFromClone = true;
        } else if (m_pResponseData) {
            m_pResponseData->add(rdf);
        }
    }
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    FixupPageInFixupFolder(pageFile, fixups, document);
    page.reset(new CTemplateInfo(this));
    page->m_bBackgroundItem = CGalleryItemFileHelper::GetGalleryItemType(file) == GALLERY_ITEM_PAGE_BACKGROUND;
    TiXmlElement* root = document->RootElement();
    if (!root)
        return E_FAIL;
    return page->ReadPageFromXML(root, keepCopy, false);
}

HRESULT CTempFileManager::LoadPagesFromFoliosetFile(const COrvelFilePath& file, CTemplateInfoArray& pages,
                                                    CAtlArray<CAtlString>& groupTitles,
                                                    CAtlArray<boost::shared_ptr<CAtlArray<CAtlString>>>& groupPages,
                                                    bool keepCopy)
{
    FixupMap fixups;
    HRESULT hr = UnzipAndMakeFixups(file, fixups);
    if (FAILED(hr))
        return hr;

    CStringList pageList;
    CStringList attachmentRefs;
    CStringList attachmentDescriptions;
    CStringList themes;
    CStringToStringMap pageThemes;
    CAtlString fileSource;
    if (!CGalleryItemFileHelper::ParseManifestXml(m_FixupScratchFolder.CreateFilePath(L"imsmanifest.xml"), pageList,
                                                  attachmentRefs, attachmentDescriptions, groupTitles, groupPages,
                                                  themes, pageThemes, fileSource)) {
        pageList.RemoveAll();
        COrvelFilePathArray found;
        m_FixupScratchFolder.FindFilesInDirectory(L"page*.svg", found);
        for (size_t i = 0; i < found.GetCount(); ++i)
            pageList.Add(found[i].GetFileName());
    }

    const COrvelFilePath rdf = m_FixupScratchFolder.CreateFilePath(L"metadata.rdf");
    if (rdf.FileExists()) {
        m_bHadRdf = true;
        if (keepCopy) {
            if (m_pResponseData)
                m_pResponseData->keepACopyOfThisRdf(rdf, false);
            m_bFromClone = true;
        } else if (m_pResponseData) {
            m_pResponseData->add(rdf);
        }
    }
    const COrvelFilePath assessment = m_FixupScratchFolder.CreateFilePath(L"assessment.xml");
    if (assessment.FileExists() && m_pResponseData) {
        Tallix::XmlDocumentPtr xml =
            Tallix::XmlSchema::DocFromFile(Tallix::StringBuffer(assessment.GetFilePathString()));
        if (xml) {
            if (keepCopy)
                m_pResponseData->keepACopyOfThisAssessment(xml);
            else
                m_pResponseData->appendAssessment(xml);
        }
    }

    if (m_pAttachments) {
        CAtlArray<SaveAttachment> links;
        for (size_t i = 0; i < attachmentRefs.GetCount(); ++i) {
            SaveAttachment link;
            link.href = attachmentRefs[i];
            if (i < attachmentDescriptions.GetCount())
                link.description = attachmentDescriptions[i];
            links.Add(link);
        }
        m_pAttachments->MergeLinksOnlyFromManifest(links);
    }

    CAtlMap<CAtlString, bool> used;
    COrvelFilePathArray ownPages;
    m_WorkingFolder.FindFilesInDirectory(L"page*.svg", ownPages);
    for (size_t i = 0; i < ownPages.GetCount(); ++i) {
        CAtlString name = ownPages[i].GetFileName();
        name.MakeLower();
        used.SetAt(name, true);
    }

    if (!groupTitles.IsEmpty() && !groupPages.IsEmpty()) {
        const size_t groups = std::min(groupTitles.GetCount(), groupPages.GetCount());
        for (size_t g = 0; g < groups; ++g)
            if (groupPages[g])
                for (size_t p = 0; p < groupPages[g]->GetCount(); ++p)
                    checkPageForDuplicate((*groupPages[g])[p], fixups, used);
        for (size_t g = 0; g < groups; ++g)
            if (groupPages[g])
                for (size_t p = 0; p < groupPages[g]->GetCount(); ++p)
                    fixupPageName((*groupPages[g])[p], fixups, pages, keepCopy);
    } else {
        for (size_t i = 0; i < pageList.GetCount(); ++i)
            checkPageForDuplicate(pageList[i], fixups, used);
        for (size_t i = 0; i < pageList.GetCount(); ++i)
            fixupPageName(pageList[i], fixups, pages, keepCopy);
    }
    return S_OK;
}

HRESULT CTempFileManager::LoadPageFromPrivateClipboardFormat(TiXmlElement* element,
                                                             boost::shared_ptr<CTemplateInfo>* page)
{
    if (!element || !page)
        return E_INVALIDARG;
    CreateNewFoldersForFlashFiles(element);
    boost::shared_ptr<CTemplateInfo> info(new CTemplateInfo(this));
    HRESULT hr = info->ReadPageFromXML(element, false, false);
    if (FAILED(hr))
        return hr;
    *page = info;
    return S_OK;
}

HRESULT CTempFileManager::LoadAnnotationsFromPrivateClipboardFormat(TiXmlElement* element, CAnnotationArray& objects)
{
    if (!element)
        return E_INVALIDARG;
    CreateNewFoldersForFlashFiles(element);
    return CXMLAnnotationHelper::LoadSubAnnotationsFromNode(objects, element, this);
}
