// CGalleryItemFileHelper: the package files that documents, gallery items
// and theme items share: the manifest "imsmanifest.xml", the metadata
// "metadata.xml", and gallery item files (".galleryitem") with their format
// strings, classification, savers and readers. Static functions only.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class CAnnotationArray;
class IAnnotation4Base;
class IORVELXMLWriter;
class ITempFileManager;
class SDBrushConfigure;
class SDImage;
class TiXmlDocument;
class TiXmlElement;

enum GalleryItemType {
    GALLERY_ITEM_UNKNOWN = 0,
    GALLERY_ITEM_PAGE_TEMPLATE = 1,
    GALLERY_ITEM_PAGE_BACKGROUND = 2,
    GALLERY_ITEM_TEXT = 3,
    GALLERY_ITEM_INK = 4,
    GALLERY_ITEM_SOUND = 5,
    GALLERY_ITEM_IMAGE = 6,
    GALLERY_ITEM_FLASH = 7,
    GALLERY_ITEM_VIDEO = 8,
    GALLERY_ITEM_TABLE = 9,
    GALLERY_ITEM_THEME = 11,
    GALLERY_ITEM_MATH = 12,
    GALLERY_ITEM_3D = 13
};

typedef CAtlArray<CAtlString> CStringList;
typedef CAtlMap<CAtlString, CAtlString> CStringToStringMap;
typedef CAtlArray<boost::shared_ptr<COrvelFilePathArray>> CFilePathArrayList;
typedef CAtlArray<boost::shared_ptr<CStringList>> CStringListList;

class CGalleryItemFileHelper
{
public:
    CGalleryItemFileHelper() = delete;

    // --- Manifest ----------------------------------------------------------

    // False when the file cannot be created or any part of it failed to
    // reach the disk. Relative references are made against the folder of
    // the first page file.
    static bool WriteManifestXml(const COrvelFilePath& manifest, const COrvelFilePathArray& pages,
                                 const COrvelFilePathArray& images, const COrvelFilePathArray& sounds,
                                 const CStringList& attachmentRefs, const CStringList& attachmentDescriptions,
                                 const COrvelFilePathArray& flashFiles, const COrvelFilePathArray& videoFiles,
                                 const COrvelFilePathArray& metadataFiles, const COrvelFilePathArray& brushFiles,
                                 const COrvelFilePathArray& files3D, const COrvelFilePathArray& htmlFolders,
                                 const CStringToStringMap& groupThemes, const CStringToStringMap& pageThemes,
                                 const CStringList& groupIds, const CStringList& groupTitles,
                                 const CFilePathArrayList& groupPages);
    // Outputs are appended to; false when the file cannot be read or parsed
    // or has no root element (outputs untouched).
    static bool ParseManifestXml(const COrvelFilePath& manifest, CStringList& pages, CStringList& attachmentRefs,
                                 CStringList& attachmentDescriptions, CStringList& groupTitles,
                                 CStringListList& groupPages, CStringList& themes, CStringToStringMap& pageThemes,
                                 CAtlString& fileSource);

    // --- Metadata ----------------------------------------------------------

    static HRESULT WriteMetadataXml(IORVELXMLWriter& writer, const CAtlString& format, const CAtlString& title,
                                    const CAtlString& description, const CAtlString& version,
                                    const CStringList& keywords);
    static HRESULT WriteMetadataXml(const COrvelFilePath& path, const CAtlString& format, const CAtlString& title,
                                    const CAtlString& description, const CAtlString& version,
                                    const CStringList& keywords);
    static HRESULT WriteMetadataXml(const COrvelFilePath& path, const CAtlString& format, const CAtlString& title);
    static boost::shared_ptr<TiXmlDocument> NewFoliosetMetadataXml();
    static void UpdateMetadataRequirements(boost::shared_ptr<TiXmlDocument>& metadata, bool hasQuestions);
    static void SetClientSoftwareVersionInfo(const CAtlStringA& text);
    static CAtlStringA GetClientSoftwareVersionInfo() { return m_csSoftwareVersionInfo; }

    // --- Gallery items: formats and classification --------------------------

    static GalleryItemType GetGalleryItemType(const wchar_t* format);
    static GalleryItemType GetGalleryItemType(const COrvelFilePath& item);
    static bool HasLinkInAnnotation(CAtlString format);
    static bool HasSoundInAnnotation(CAtlString format);
    static CAtlString GetAnnotationFormat(IAnnotation4Base* object);

    // --- Gallery items: saving -------------------------------------------

    static HRESULT SavePageToGalleryItemFile(const COrvelFilePath& item, const CAtlStringA& pageSvg,
                                             CAnnotationArray& objects, const boost::shared_ptr<SDImage>& preview,
                                             const SDBrushConfigure& background,
                                             const COrvelDirectoryPath& folder = COrvelDirectoryPath());
    static HRESULT SavePageToCompactGalleryItemFile(const COrvelFilePath& item, const CAtlStringA& pageSvg,
                                                    CAnnotationArray& objects,
                                                    const boost::shared_ptr<SDImage>& preview,
                                                    const SDBrushConfigure& background,
                                                    const COrvelDirectoryPath& folder = COrvelDirectoryPath());
    static HRESULT SaveAnnotationToGalleryItemFile(IAnnotation4Base* object, const COrvelFilePath& item);
    static HRESULT ExtractDependentFilesToFolder(IAnnotation4Base* object, const COrvelDirectoryPath& folder,
                                                 COrvelFilePathArray& images, COrvelFilePathArray& sounds,
                                                 COrvelFilePathArray& flashFiles, COrvelFilePathArray& videoFiles,
                                                 COrvelFilePathArray& attachments, COrvelFilePathArray& files3D,
                                                 COrvelFilePathArray& htmlFolders,
                                                 COrvelFilePathArray& metadataFiles);

    // --- Gallery items: reading ------------------------------------------

    static HRESULT ExtractSoundFromFile(const COrvelFilePath& item, CAtlString& token, ITempFileManager* manager);
    static HRESULT ExtractSWFFromFile(const COrvelFilePath& item, COrvelFilePath& path, ITempFileManager* manager);
    static HRESULT ExtractImageFromFile(const COrvelFilePath& item, COrvelFilePath& path,
                                        ITempFileManager* manager);
    static HRESULT ExtractFLVFromFile(const COrvelFilePath& item, COrvelFilePath& path, ITempFileManager* manager);
    static HRESULT ExtractFontFromFile(const COrvelFilePath& item, CAtlString& html);
    static HRESULT ExtractTextFromFile(const COrvelFilePath& item, CAtlString& text);
    static HRESULT ExtractInkFromFile(const COrvelFilePath& item, CAnnotationArray& objects);
    static HRESULT GetDocumentForInternalXMLFile(const COrvelFilePath& item, const CAtlString& entry,
                                                 const boost::shared_ptr<TiXmlDocument>& document);
    static COrvelFilePath GetPreviewFileFromGalleryItemFile(const COrvelFilePath& item);
    static boost::shared_ptr<SDImage> GetPreviewImageFromGalleryItemFile(const COrvelFilePath& item,
                                                                         bool scaleToDisplaySize, float factor);

private:
    static CAtlStringA m_csSoftwareVersionInfo;
};

// --- Helpers of the units above, open for their tests ----------------------

// UTF-8 of the text, or of U+FEFF when it is empty.
CAtlStringA FormatUnicodeStrMetadataXml(const CAtlString& text);

// Paths through TinyXML elements, ended by a null name.
TiXmlElement* GetTiXmlChildElementCreate(TiXmlElement* element, ...);
TiXmlElement* GetTiXmlChildElement(TiXmlElement* element, ...);
void SetTiXmlElementText(TiXmlElement* element, const char* text);
TiXmlElement* GetOrComposite(TiXmlElement* requirement, const char* type, const char* name, bool create);

// Finds needle in [position, end); on a match position moves just past it.
bool _IsPageStringSearchHelper(const char* buffer, size_t& position, size_t end, const char* needle);
// Offset just after the opening quote of the name's value, or 0.
size_t FindToken(const char* buffer, size_t start, const char* name);
// Width and height of the root "svg" of the item's "page0.svg".
bool GetDisplaySizeOfPreviewImage(const COrvelFilePath& item, long& width, long& height);
