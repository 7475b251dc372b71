// The file form of one page: what its page file ("page%i.svg") holds, read
// from or written to the page's "svg" element. A page model fills itself
// from a form and fills a form from itself; the same form carries pages
// through the clipboard, gallery items, theme pages and the older formats.
#pragma once

#include "PageShapeCheck.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <functional>
#include <string>

#include "AnnotationArray.h"
#include "AtlContainers.h"
#include "AtlGeometry.h"
#include "ComPtr.h"
#include "DocumentTypes.h"
#include "IAnnotation4Base.h"
#include "MixedRealityHotspot.h"
#include "brushconfig.h"
#include "orvelfileutils.h"
#include "pagesnap.h"

class IAnnotation4List;
class IORVELXMLWriter;
class ITempFileManager;
class TiXmlDocument;
class TiXmlElement;

class SDImage;

// Packages a page as a gallery item: the page text as its page file, the
// preview as its picture, the fill's texture and the objects' files.
class IGalleryItemWriter
{
public:
    virtual ~IGalleryItemWriter() {}
    virtual HRESULT SavePageToGalleryItemFile(const COrvelFilePath& item, const CAtlStringA& pageText,
                                              CAnnotationArray& objects, const boost::shared_ptr<SDImage>& preview,
                                              const SDBrushConfigure& fill, COrvelDirectoryPath* staging) = 0;
    virtual HRESULT SavePageToCompactGalleryItemFile(const COrvelFilePath& item, const CAtlStringA& pageText,
                                                     CAnnotationArray& objects,
                                                     const boost::shared_ptr<SDImage>& preview,
                                                     const SDBrushConfigure& fill, COrvelDirectoryPath* staging) = 0;
};

class CTemplateInfo
{
public:
    // The tallest page a file may give; the page model's own limit.
    static const int kMaxPageHeight = 6000;

    // An empty form bound to the working folder (null for pasted page data).
    explicit CTemplateInfo(ITempFileManager* manager);
    virtual ~CTemplateInfo();

    CTemplateInfo(const CTemplateInfo&) = delete;
    CTemplateInfo& operator=(const CTemplateInfo&) = delete;

    // Reads a page file, plain or zlib-compressed. E_FAIL for a file that
    // cannot be read or holds no element, else the parser's failure or 0.
    HRESULT ReadPageFromSVGFile(const COrvelFilePath& path, bool infoOnly);
    // The limit a page may reach (PageShapeCheck.h) for which the last
    // ReadPageFromSVGFile refused the whole file; None when it was not
    // refused for one (read, damaged or missing).
    PageLimit PassedLimit() const { return m_passedLimit; }
    // The same for a page file that was read and parsed into document
    // already (see CPageFilePrefetch); the parser's error is E_INVALIDARG.
    // strokePoints is what CheckPageShape counted in the file's text.
    HRESULT ReadPageFromParsedSVGFile(const COrvelFilePath& path, TiXmlDocument& document, bool infoOnly,
                                      size_t strokePoints = SIZE_MAX);
    // The most stroke points the objects read from a page file can hold (see
    // CheckPageShape): counted from the text as it was checked, so that the
    // page need not count them again. SIZE_MAX when the form was not read
    // from a file whose text was checked whole.
    size_t StrokePointsRead() const { return m_nStrokePointsRead; }
    // Fills the form from a parsed "svg" element; missing values take
    // their defaults and refused objects are skipped.
    virtual HRESULT ReadPageFromXML(TiXmlElement* element, bool forObjects, bool infoOnly);
    // Writes the page at the writer's position; 0, or the negative result
    // of the object layer (the page's elements are then left open).
    virtual HRESULT WritePageToXML(IORVELXMLWriter* writer, XSAVE mode, long pageNumber);
    // The same, each foreground object written by `each` in place of its
    // own SaveToXML (text of objects made earlier put back in place).
    using ObjectWriter = std::function<HRESULT(IORVELXMLWriter*, IAnnotation4Base*)>;
    HRESULT WritePageToXML(IORVELXMLWriter* writer, XSAVE mode, long pageNumber, const ObjectWriter& each);
    // Folds the repeating pattern, unrolled down the page, and the objects
    // locked in place into the non-repeating pattern; 0.
    virtual HRESULT MoveAnnotationsToProtectedLayer();

    // Saves the page as a gallery item with a 128 by 96 preview of its top
    // 800 by 600. A page that could not be written whole is not packaged.
    HRESULT SavePageToGalleryItemFile(const COrvelFilePath& item, const COrvelDirectoryPath& staging);
    // The same in compact form; without keepClasses the object groups of
    // the layers become plain groups.
    HRESULT SavePageToCompactGalleryItemFile(const COrvelFilePath& item, const bool& keepClasses,
                                             const COrvelDirectoryPath& staging);

    // Replaces the process-wide gallery-item writer; null restores the
    // document library's own item files.
    static void SetGalleryItemWriter(const boost::shared_ptr<IGalleryItemWriter>& writer);

    ITempFileManager* m_pTempFileManager;
    // Set by the working folder for a gallery item of the background kind.
    bool m_bBackgroundItem;
    // The page-file name the page had where it came from; not in the file.
    PAGE_ID m_PageId;
    CRect m_rcScreenCurtain;
    ULONG m_nShadeType;
    int m_nPageHeight;
    CAtlString m_strTitle;
    // Written only under a transparent fill; never read back.
    COLORREF m_crBackgroundColor;
    CPageSnap m_PageSnap;
    CComPtr<IAnnotation4Base> m_pProtectedNonRepeatingPattern;
    CComPtr<IAnnotation4Base> m_pProtectedRepeatingPattern;
    CAtlString m_strPageGuid;
    CAtlString m_strPageScript;
    SDBrushConfigure m_BackgroundBrush;
    bool m_bMixedRealityMode;
    boost::shared_ptr<CMixedRealityHotspot> m_pMixedRealityHotspots;
    // The objects in file order.
    CAnnotationArray m_Annotations;

private:
    PageLimit m_passedLimit = PageLimit::None;
    size_t m_nStrokePointsRead = SIZE_MAX;
    // Notes a metadata file beside the page file with the folder's manager.
    void NoteMetadataBeside(const COrvelFilePath& path);
    // Says why a page file (UTF-8 path) that did not parse is refused.
    static void WarnUnsound(const std::string& name, const TiXmlDocument& document);
    // Reads the page from a parsed file; the parser's error is E_INVALIDARG.
    HRESULT ReadParsedPage(TiXmlDocument& document, bool infoOnly);
    // The same, the form then knowing the stroke points its text was counted to hold.
    HRESULT ReadCountedPage(TiXmlDocument& document, bool infoOnly, size_t strokePoints);
    void ReadScreenShade(TiXmlElement* root);
    void ReadBackground(TiXmlElement* root);
    HRESULT WriteBackground(IORVELXMLWriter* writer);
    // The page text in gallery form, or the failure that kept it from
    // being written whole.
    HRESULT GalleryText(CAtlStringA& text);
    void GalleryParts(CAnnotationArray& objects, boost::shared_ptr<SDImage>& preview);
};

// One rectangle of the protected layer that paints a pattern over the page;
// a width or height of -1 stands for "100%".
class CMyRectFillElement
{
public:
    CMyRectFillElement(const CAtlStringA& fill, int x, int y, int width, int height);
    HRESULT Write(IORVELXMLWriter* writer) const;

    CAtlStringA m_strFill;
    int m_x;
    int m_y;
    int m_nWidth;
    int m_nHeight;
};

// The page size that the all-pages export tiles patterns over.
void _setPageSize(int width, int height);
void _getPageSize(int& width, int& height);

HRESULT WriteProtectedLayerElement(IORVELXMLWriter* writer, CTemplateInfo* form, XSAVE mode);
HRESULT WritePatternElement(IORVELXMLWriter* writer, const char* id, long y, int width, int height,
                            IAnnotation4Base* object, XSAVE mode);
// Every non-null object in order; the last non-zero object result.
HRESULT WritePageAnnotationsToXML(IORVELXMLWriter* writer, XSAVE mode, CAnnotationArray& objects,
                                  long pageNumber);

HRESULT ReadAnnotationsFromPage(ITempFileManager* manager, TiXmlElement* root, CAnnotationArray& objects,
                                IAnnotation4Base** nonRepeating, IAnnotation4Base** repeating,
                                bool forObjects, bool infoOnly);
HRESULT ReadPLAnnotationsFromXML(ITempFileManager* manager, TiXmlElement* defs, IAnnotation4Base** nonRepeating,
                                 IAnnotation4Base** repeating);
HRESULT ReadAnnotationListFromXML(ITempFileManager* manager, CAtlArray<TiXmlElement*>& elements,
                                  CAnnotationArray& objects, bool forObjects, bool infoOnly);
HRESULT ReadIndividualAnnotation(ITempFileManager* manager, TiXmlElement* element, CAnnotationArray& objects,
                                 bool forObjects, bool infoOnly);
HRESULT ReadFillStyle(TiXmlElement* element);
// Gives an old short-answer question of a "foreground" group the answer box
// that current pages store after it.
bool CheckIfOldVersionNumericQuestion(TiXmlElement* group, CAnnotationArray& objects, ITempFileManager* manager);
void FlattenGroupIfNecessaryAndAddToList(IAnnotation4Base* object, CComPtr<IAnnotation4List>& list);
