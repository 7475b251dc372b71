// Copy, paste and drop of page content: the writers that put objects, pages,
// page groups and attachments onto the clipboard or into a drag, the readers
// that take objects, text and page templates back out, and the page
// commands. The rendering and the conversion belong to the document
// services' data provider and converter.
#include "QMimeDataUtils.h"

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "AutoUndoCommand.h"
#include "DocumentUtils.h"
#include "ExternalDataConverter.h"
#include "ExternalDataProvider.h"
#include "GalleryItemFileHelper.h"
#include "IAnnotation4Base.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "ITempFileManager.h"
#include "OVAppInfo.h"
#include "OVFileConvertor.h"
#include "QMimeDataAdaptor.h"
#include "RegularFile.h"
#include "SDImage.h"
#include "TemplateInfo.h"
#include "TextSpansLinux.h"
#include "XMLHelper.h"
#include "annotationhelper.h"
#include "utf8utils.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QTextEdit>
#include <QUrl>

#include <tinyxml.h>

#include <functional>
#include <memory>

namespace {

// These names are the contract between the writers and the readers below: both sides use the same
// constant, so a changed string also stops data copied by a running program with the old name from
// being recognised.
const char kAnnotationXml[] = "text/x-orveltech-folioset-anno-xml";
const char kPageModelXml[] = "text/x-orveltech-folioset-pagemodel-xml";
const char kGroupModelXml[] = "text/x-orveltech-folioset-groupmodel-xml";
const char kGalleryItem[] = "application/x-orveltech-galleryitem";
const char kAttachment[] = "application/x-orveltech-folioset-attachment";
const char kPageTemplate[] = "image/xml+svg;x-orveltech-folioset-page=no";
const char kPageTemplateBackground[] = "image/xml+svg;x-orveltech-folioset-page=background";
const char kBrowserHtml[] = "text/_moz_htmlinfo";
const char kPlainText[] = "text/plain";

// Cloning opens its own record around the whole job, the converter gets the pages-added type for
// clone and paste alike, and the last type covers a page or background made from a template.
const tagUNDOREDOTYPE kClonePageRecord = tagUNDOREDOTYPE(22);
const tagUNDOREDOTYPE kPagesAddedRecord = tagUNDOREDOTYPE(49);
const tagUNDOREDOTYPE kPageFromTemplateRecord = tagUNDOREDOTYPE(54);
const POINTER_ID kAllPointers = POINTER_ID(-1);

// The provider of the latest copy or drag. Its files are what the clipboard
// names, so it lives until the next writer replaces it.
std::unique_ptr<CExternalDataProvider>& currentProvider()
{
    // One slot serves the whole process, made on first use. Only that first construction is
    // guarded by the language, so the writers and the preview code have to share one thread.
    static std::unique_ptr<CExternalDataProvider> provider;
    return provider;
}

// The old provider (and its files) goes before the new one is made.
CExternalDataProvider* replaceProvider(const std::function<CExternalDataProvider*()>& make)
{
    // The separate reset matters: in reset(make()) alone, the argument is evaluated first, so the
    // new provider would be built while the old one still existed. If make returns null, the slot
    // stays empty.
    currentProvider().reset();
    currentProvider().reset(make());
    return currentProvider().get();
}

// The objects count only when a provider is made. With renew false an existing provider is
// returned whatever it was built from, which spares a repeated preview the cost of rendering
// again. The pointer is borrowed and ends with the next replacement.
CExternalDataProvider* getCurrentExternalDataProvider(CAnnotationArray& objects, bool renew)
{
    if (currentProvider() && !renew)
        return currentProvider().get();
    // Capturing by reference is enough, because replaceProvider calls the function before it
    // returns.
    return replaceProvider([&objects] { return CExternalDataProvider::Create(objects, kAllPointers); });
}

bool has(const QMimeData* data, const char* format)
{
    return data && data->hasFormat(QLatin1String(format));
}

// An entry's bytes up to the first zero byte.
QByteArray entryText(const QMimeData* data, const char* format)
{
    // For the bytes "<a/>", zero, "xy" the search gives 4 and the result is "<a/>"; without a zero
    // byte it gives -1 and the entry is returned whole.
    const QByteArray bytes = data->data(QLatin1String(format));
    const int end = bytes.indexOf('\0');
    return end < 0 ? bytes : bytes.left(end);
}

// The length is passed explicitly, so the copy does not depend on a terminating zero and stays
// valid after the string is gone.
QByteArray bytesOf(const CAtlStringA& text)
{
    return QByteArray(text.GetString(), text.GetLength());
}

// Paths become file URLs through Qt, which takes care of the characters that a URL must escape. An
// empty list is set as well, not skipped.
void setFileUrls(QMimeData* data, const CAtlArray<COrvelFilePath>& files)
{
    QList<QUrl> urls;
    for (size_t i = 0; i < files.GetCount(); ++i)
        urls.append(QUrl::fromLocalFile(QString(files[i].GetFilePathString())));
    data->setUrls(urls);
}

// A null provider gives an empty list, so the writers can call this without a check of their own.
void setGalleryItemUrls(QMimeData* data, CExternalDataProvider* provider)
{
    COrvelFilePathArray items;
    if (provider)
        provider->GetGalleryItemFiles(items);
    setFileUrls(data, items);
}

// QPixmap reports a file it cannot load as a null pixmap; turning that into an empty pointer lets
// callers test the pointer alone.
boost::shared_ptr<SDImage> imageOf(const QPixmap& pixmap)
{
    return pixmap.isNull() ? boost::shared_ptr<SDImage>() : boost::shared_ptr<SDImage>(new SDImage(pixmap));
}

// The provider hands over its preview as a file, which is loaded here at once. A missing provider,
// an empty path and an unreadable file all end as an empty pointer.
boost::shared_ptr<SDImage> previewOf(CExternalDataProvider* provider)
{
    if (!provider)
        return boost::shared_ptr<SDImage>();
    const COrvelFilePath preview = provider->GetPreviewPNG();
    if (preview.IsEmptyPath())
        return boost::shared_ptr<SDImage>();
    return imageOf(QPixmap(QString(preview.GetFilePathString())));
}

// The table's clipboard text leads with the byte-offset header of the
// Windows HTML format; an X11 "text/html" entry carries the document alone.
QString tableHtmlDocument(const CAtlStringA& clipboardText)
{
    // The cut is made on the bytes, before decoding: "Version:1.0...<html><body>" becomes
    // "<html><body>...". The match is exact, and text without that tag gives an empty string,
    // which makes the caller leave the HTML entry out.
    const QByteArray text(clipboardText.GetString(), int(clipboardText.GetLength()));
    const int start = text.indexOf("<html>");
    return start < 0 ? QString() : QString::fromUtf8(text.mid(start));
}

// The parser gets a zero-terminated string, so it sees nothing after a first zero byte. The caller
// supplies the document that is filled.
HRESULT parse(const QByteArray& text, const boost::shared_ptr<TiXmlDocument>& document)
{
    return TiXmlHelper::InitializeTiXmlDocumentFromText(document, text.constData());
}

// The UI state knows which page is current and the page list model holds the pages, so both are
// needed. The document must not be null.
boost::shared_ptr<INotePageModel> currentPageOf(const IFoliosetDocumentPtr& document)
{
    return document->GetPageListModel()->GetPageModel(document->GetDocUIState()->GetCurrentPage());
}

// The converter's part of clone page and paste page: the data's pages go
// into the page list at the index under the converter's own record.
HRESULT addPagesThroughConverter(const IFoliosetDocumentPtr& document, const QMimeData* data, int index)
{
    // E_FAIL from here means that no converter could be made; the page list has not been touched
    // by then.
    std::unique_ptr<CExternalDataConverter> converter(CExternalDataConverter::Create(false, 0, 0));
    if (!converter)
        return E_FAIL;
    OVFileConvertor runner;
    // Whatever owns the clipboard, its object XML is read as outside input:
    // the working folder resolves only its own tokens and makes folders
    // only inside itself.
    QMimeDataAdaptor adaptor(data, true);
    CAnnotationArray objects;
    // The converter has to be initialised first: this call gives it the data, the runner and the
    // temporary files that the next call works with. The adaptor and the runner are locals
    // declared after the converter, so they are destroyed before it.
    converter->InitializeToTempFileManager(document->GetTempFileManager(), &adaptor, &runner, nullptr, objects,
                                           false);
    converter->AddExternalDataToSidePageSorter(kPagesAddedRecord, PointF(0.0f, 0.0f), document, tagGROUPID(),
                                               index, false, false);
    return S_OK;
}

} // namespace

namespace MimeUtils {

// Offers the same objects in several forms, so that the receiving program can pick the richest one
// it understands: text or HTML, a picture, the private XML and gallery item files. A new copy
// always renews the provider, since the old one describes other objects.
void fillMimeDataWithAnnotationData(QMimeData* data, CAnnotationArray& objects)
{
    CExternalDataProvider* provider = getCurrentExternalDataProvider(objects, true);
    // Text wins over a table: the table branch is tried only when the provider has no text. The
    // plain and HTML forms are both taken from the first object.
    if (provider && provider->HasText()) {
        data->setText(QString::fromUtf8(bytesOf(createPlainTextFromTextAnnotation(objects))));
        data->setHtml(createHtmlFromTextAnnotation(objects));
    } else if (provider && provider->HasTableHTML()) {
        // A copied table pastes into word processors and browsers as a real table.
        const QString html = tableHtmlDocument(provider->GetHTML());
        if (!html.isEmpty())
            data->setHtml(html);
    }
    if (provider) {
        // An empty or unreadable preview path gives a null image, and then no picture entry is
        // offered.
        const QImage preview(QString(provider->GetPreviewPNG().GetFilePathString()));
        if (!preview.isNull())
            data->setImageData(preview);
        // This entry lets getAnnotationsFromMimeData restore the objects themselves and not just
        // their look.
        if (provider->HasAnnotationXMLFromMyself())
            data->setData(QLatin1String(kAnnotationXml), bytesOf(provider->GetAnnotationXMLFromMyself()));
    }
    setGalleryItemUrls(data, provider);
}

// The page travels as private XML plus gallery item files made by the provider. The files have to
// outlast this call, because the data holds only their addresses; the shared provider slot sees to
// that.
void fillMimeDataWithPageModelData(QMimeData* data, const boost::shared_ptr<INotePageModel>& page)
{
    CExternalDataProvider* provider = replaceProvider([&page] { return CExternalDataProvider::Create(page); });
    if (provider)
        data->setData(QLatin1String(kPageModelXml), bytesOf(provider->GetPageXMLFromMyself()));
    setGalleryItemUrls(data, provider);
    // The entry has no bytes; its name alone marks the data as a gallery item.
    data->setData(QLatin1String(kGalleryItem), QByteArray());
}

// Several pages use the same format name as a single page, so a reader cannot tell from the name
// how many pages the XML holds.
void fillMimeDataWithPageModelsData(QMimeData* data,
                                    const boost::shared_ptr<CAtlArray<boost::shared_ptr<INotePageModel>>>& pages)
{
    CExternalDataProvider* provider = replaceProvider([&pages] { return CExternalDataProvider::Create(pages); });
    if (provider)
        data->setData(QLatin1String(kPageModelXml), bytesOf(provider->GetPageXMLFromMyself()));
    setGalleryItemUrls(data, provider);
    data->setData(QLatin1String(kGalleryItem), QByteArray());
}

// A group has a format name of its own, so getTemplateFromMimeData, which looks for page XML, does
// not take it for a page.
void fillMimeDataWithGroupModelData(QMimeData* data, const boost::shared_ptr<IGroupModel>& group)
{
    CExternalDataProvider* provider = replaceProvider([&group] { return CExternalDataProvider::Create(group); });
    if (provider)
        data->setData(QLatin1String(kGroupModelXml), bytesOf(provider->GetGroupXMLFromMyself()));
    setGalleryItemUrls(data, provider);
    data->setData(QLatin1String(kGalleryItem), QByteArray());
}

// The files belong to the caller and no provider is made, so the provider of an earlier copy or
// drag stays in place.
void fillMimeDataWithAttachmentData(QMimeData* data, CAtlArray<COrvelFilePath>& files)
{
    setFileUrls(data, files);
    data->setData(QLatin1String(kAttachment), QByteArray());
}

void addAnnotationDataToClipboard(CAnnotationArray& objects)
{
    // The clipboard takes ownership in setMimeData, so the data must be on the heap and must not
    // be deleted here.
    QMimeData* data = new QMimeData;
    fillMimeDataWithAnnotationData(data, objects);
    QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

CAtlStringA createPlainTextFromTextAnnotation(CAnnotationArray& objects)
{
    // The property starts out empty, so an empty array or a null first object gives an empty
    // string. Further objects are not read.
    CStringProp text(27, CAtlString());
    if (objects.GetCount() > 0 && objects[0])
        objects[0]->GetProperty(&text);
    return MakeUTF8StringFromUnicodeString(text.m_value);
}

QString createHtmlFromTextAnnotation(CAnnotationArray& objects)
{
    CTextPropertiesPtr model(25, nullptr);
    if (objects.GetCount() > 0 && objects[0])
        objects[0]->GetProperty(&model);
    // The text object hands out a copy of its model, which is ours to free.
    std::unique_ptr<CTextProperties> owned(model.m_value);
    // The editor is never shown: it serves to turn the text model into HTML, with lines wrapped at
    // 800 pixels. As a widget it needs the GUI thread. Without a model the result is the HTML of
    // an empty document, not an empty string.
    QTextEdit editor;
    editor.setLineWrapMode(QTextEdit::FixedPixelWidth);
    editor.setLineWrapColumnOrWidth(800);
    if (owned)
        owned->SendToRichEditControl(HandleFromEditor(&editor), nullptr, 1.0f, 0);
    return editor.document()->toHtml();
}

// The private object XML is tried before the attachment format, and data with neither gives
// E_FAIL. Once a format has matched, a failure is returned and the other one is not tried.
HRESULT getAnnotationsFromMimeData(const QMimeData* data, CAnnotationArray& objects)
{
    if (isAnnotationData(data)) {
        boost::shared_ptr<TiXmlDocument> xml(new TiXmlDocument);
        const HRESULT hr = parse(entryText(data, kAnnotationXml), xml);
        if (FAILED(hr))
            return hr;
        // The current document's temporary file manager does the loading, so objects cannot be
        // read while no document is open.
        const IFoliosetDocumentPtr document = DocumentUtils::getCurrentFoliosetDocument();
        if (!document || !document->GetTempFileManager())
            return E_FAIL;
        return document->GetTempFileManager()->LoadAnnotationsFromPrivateClipboardFormat(xml->FirstChildElement(),
                                                                                      objects);
    }
    if (isAttachmentsTabFormat(data)) {
        const IFoliosetDocumentPtr document = DocumentUtils::getCurrentFoliosetDocument();
        if (!document)
            return E_FAIL;
        const QByteArray text = data->data(QLatin1String(kAttachment));
        CComPtr<IAnnotation4Base> object;
        if (FAILED(CXMLAnnotationHelper::CreateAnnotationFromXMLText(text.constData(), document->GetTempFileManager(),
                                                                    &object, false)) ||
            !object)
            return E_FAIL;
        // An attachment entry yields a single object, added after whatever the array already
        // holds.
        objects.Add(object);
        return S_OK;
    }
    return E_FAIL;
}

// Web addresses come first and text is the fallback: one link made is enough for S_OK, and the
// text is then ignored. An address that cannot be turned into a link is skipped without ending the
// loop.
HRESULT createTextAnnotationsFromMimeData(const QMimeData* data, const CAtlArray<CAtlString>& webAddresses,
                                          CAnnotationArray& objects)
{
    const IFoliosetDocumentPtr document = DocumentUtils::getCurrentFoliosetDocument();
    if (!document || !data)
        return E_FAIL;
    ITempFileManager* files = document->GetTempFileManager();

    // The array may arrive filled, so success is measured by growth: with 2 objects before and 3
    // addresses of which one fails, 4 is more than 2 and the links are the result.
    const size_t before = objects.GetCount();
    for (size_t i = 0; i < webAddresses.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> link;
        if (SUCCEEDED(CAnnotationManipulator::CreateTextAnnotationForLink(webAddresses[i], webAddresses[i], files,
                                                                          &link, 20)) &&
            link)
            objects.Add(link);
    }
    if (objects.GetCount() > before)
        return S_OK;

    // Plain text is required even when HTML will be used, so an entry with HTML alone is refused.
    if (!has(data, kPlainText))
        return E_FAIL;
    CComPtr<IAnnotation4Base> text;
    // A browser's HTML carries its page's layout, not the selection's.
    if (data->hasHtml() && !has(data, kBrowserHtml))
        text = CTextHelper::CreateTextAnnotationFromRTF(CAtlString(data->html()), 0, files);
    // Reached when there is no HTML, when it came from a browser, or when no object could be made
    // of it. The plain text then takes the application's font.
    if (!text) {
        const QFont font = QApplication::font();
        const CFontInfo info(CAtlString(font.family()), 0, static_cast<float>(font.pointSizeF()), false, false,
                             false, 0);
        text = CTextHelper::CreateTextAnnotation(CAtlString(data->text()), &info, files, 800, 400, true);
    }
    if (!text)
        return E_FAIL;
    objects.Add(text);
    return S_OK;
}

// Reads the page XML written by the page writers above. The result is null on every failure, and
// on success the caller owns the object and must delete it.
HRESULT getTemplateFromMimeData(const QMimeData* data, CTemplateInfo** page)
{
    if (!page)
        return E_POINTER;
    *page = nullptr;
    // Null data is treated like a missing entry, and both end in E_FAIL.
    const QByteArray text = data ? entryText(data, kPageModelXml) : QByteArray();
    if (text.isEmpty())
        return E_FAIL;
    boost::shared_ptr<TiXmlDocument> xml(new TiXmlDocument);
    HRESULT hr = parse(text, xml);
    if (FAILED(hr))
        return hr;
    // A text can parse without holding an element, and the page reader needs one to start from.
    if (!xml->FirstChildElement())
        return E_FAIL;
    // The smart pointer frees the half-read page on a failed read; ownership passes to the caller
    // only at the release below.
    std::unique_ptr<CTemplateInfo> read(new CTemplateInfo(nullptr));
    hr = read->ReadPageFromXML(xml->FirstChildElement(), false, false);
    if (FAILED(hr))
        return hr;
    *page = read.release();
    return S_OK;
}

// Tries the sources from the most exact to the least: private objects, a single file, links or
// text, then a bare picture. With renew false an existing provider is reused, so the preview shown
// is the one that provider already holds.
boost::shared_ptr<SDImage> getPreviewImage(const QMimeData* data, bool renew)
{
    if (!data)
        return boost::shared_ptr<SDImage>();
    // Objects that load settle the answer, even if their preview is empty; when loading fails, the
    // other forms get their chance.
    if (isAnnotationData(data)) {
        CAnnotationArray objects;
        if (SUCCEEDED(getAnnotationsFromMimeData(data, objects)))
            return previewOf(getCurrentExternalDataProvider(objects, renew));
    }

    CAtlArray<COrvelFilePath> files;
    CAtlArray<CAtlString> webAddresses;
    getFilePathsFromMimeData(data, files, webAddresses);
    // A pipe named as the file would hold the drag in its read.
    if (files.GetCount() == 1 && RegularFile::Is(files[0].GetFilePathStringA_UTF8().GetString())) {
        // An image file is its own preview and needs no provider.
        if (isSupportedImageType(files[0]))
            return imageOf(QPixmap(QString(files[0].GetFilePathString())));
        if (QString(files[0].GetFileExtension()).compare(QLatin1String(".galleryitem"), Qt::CaseInsensitive) == 0)
            return CGalleryItemFileHelper::GetPreviewImageFromGalleryItemFile(files[0], true, 1.0f);
    }
    // Files without a preview, or more than one file, end the search here, so the text that often
    // accompanies a file list is not drawn as if it were the content.
    if (!files.IsEmpty())
        return boost::shared_ptr<SDImage>();

    CAnnotationArray texts;
    // The text objects are made just for their preview and are released with the local array.
    if (SUCCEEDED(createTextAnnotationsFromMimeData(data, webAddresses, texts)))
        return previewOf(getCurrentExternalDataProvider(texts, renew));
    if (data->hasImage())
        return imageOf(QPixmap::fromImage(qvariant_cast<QImage>(data->imageData())));
    return boost::shared_ptr<SDImage>();
}

HRESULT copyCurrentPage(int)
{
    const IFoliosetDocumentPtr document = DocumentUtils::getCurrentFoliosetDocument();
    if (!document)
        return E_FAIL;
    // The data goes to the clipboard, which then owns it. The provider behind it stays in the
    // shared slot, as the clipboard names its files.
    QMimeData* data = new QMimeData;
    fillMimeDataWithPageModelData(data, currentPageOf(document));
    QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    return S_OK;
}

HRESULT cloneCurrentPage(int index)
{
    const IFoliosetDocumentPtr document = DocumentUtils::getCurrentFoliosetDocument();
    if (!document)
        return E_FAIL;
    // The command is opened before the converter runs and lasts until the return, so the whole
    // clone happens inside it.
    CAutoUndoCommand command(document.get(), kClonePageRecord, kAllPointers, 0);
    // Clone is a copy and a paste that bypass the clipboard: the data lives on the stack, and the
    // clipboard's own entries are not replaced. The shared provider is replaced, just as by a
    // copy.
    QMimeData data;
    fillMimeDataWithPageModelData(&data, currentPageOf(document));
    return addPagesThroughConverter(document, &data, index);
}

// The clipboard keeps ownership of the data. No command is opened here; the undo record is the one
// that the converter makes with the type passed to it.
HRESULT pastePage(int index)
{
    const QMimeData* data = getMimeDataFromClipboard();
    if (!data)
        return E_FAIL;
    const IFoliosetDocumentPtr document = DocumentUtils::getCurrentFoliosetDocument();
    if (!document)
        return E_FAIL;
    return addPagesThroughConverter(document, data, index);
}

// Content refused in theme mode returns S_OK with newIds untouched, so a caller that needs to know
// whether something was added has to look at the ids.
HRESULT addMimeDataToCurrentPage(const QMimeData* data, const QPoint& point, bool centre, bool keepInView,
                                 tagUNDOREDOTYPE undoType, CAtlArray<ANNOTATION_ID>& newIds)
{
    // A theme or a whole document cannot go onto a theme's page.
    if (OVAppInfo::applicationInfo()->inThemeMode &&
        (mimeDataToDragType(data) == FSK_DRAG_THEME || HasFoliosetFileInMimeType(data)))
        return S_OK;
    const IFoliosetDocumentPtr document = DocumentUtils::getCurrentFoliosetDocument();
    if (!document)
        return E_FAIL;

    // The converter is made before the commands, so a failure here returns without opening an undo
    // record.
    std::unique_ptr<CExternalDataConverter> converter(CExternalDataConverter::Create(false, 0, 0));
    if (!converter)
        return E_FAIL;
    QMimeDataAdaptor adaptor(data, true);
    OVFileConvertor runner;
    CAnnotationArray objects;
    converter->InitializeToTempFileManager(document->GetTempFileManager(), &adaptor, &runner, nullptr, objects,
                                           false);

    // The outer command opens the record; the inner one finds it open, so
    // everything the converter does lands in one record of the type.
    CAutoUndoCommand outer(document.get(), undoType, kAllPointers, 0);
    // Locals are destroyed in reverse order, so the inner command ends before the outer one that
    // holds the record; keep this order of declaration.
    CAutoUndoCommand inner(document.get(), undoType, kAllPointers, 0);
    // The integer point is passed on as floats, and the target is whichever page is current at
    // this moment.
    converter->AddExternalDataToPage(PointF(static_cast<float>(point.x()), static_cast<float>(point.y())), document,
                                     document->GetDocUIState()->GetCurrentPageIndex(), centre, keepInView, newIds,
                                     CAtlString(), false, false, true, false);
    return S_OK;
}

HRESULT addClipBoardDataToCurrentPage(const QPoint& point, bool centre, bool keepInView, tagUNDOREDOTYPE undoType,
                                      CAtlArray<ANNOTATION_ID>& newIds)
{
    // The clipboard route shares all rules with a drop, including the refusal in theme mode.
    const QMimeData* data = getMimeDataFromClipboard();
    if (!data)
        return E_FAIL;
    return addMimeDataToCurrentPage(data, point, centre, keepInView, undoType, newIds);
}

// Puts a page template into the document, either as a new page at the index or as the background
// of the current page. The format found decides which, and for a background the index is not used.
HRESULT addMimeDataToPageList(const boost::shared_ptr<IFoliosetDocument>& document, const QMimeData* data,
                              unsigned index)
{
    if (!document || !data)
        return E_FAIL;
    const bool background = isPageTemplateBgData(data);
    boost::shared_ptr<TiXmlDocument> xml(new TiXmlDocument);
    // Parsing comes before the undo command, so text that is not XML is turned down without
    // opening a record.
    HRESULT hr = parse(entryText(data, background ? kPageTemplateBackground : kPageTemplate), xml);
    if (FAILED(hr))
        return hr;

    CAutoUndoCommand command(document.get(), kPageFromTemplateRecord, kAllPointers, 0);
    // The page is read from an svg node looked up below the root element, not from the root
    // itself.
    TiXmlElement* svg = CXMLElementReader::GetNamedChildNode(xml->RootElement(), "svg");
    if (!svg)
        return E_FAIL;
    boost::shared_ptr<CTemplateInfo> page(new CTemplateInfo(nullptr));
    hr = page->ReadPageFromXML(svg, false, false);
    if (FAILED(hr))
        return hr;

    const boost::shared_ptr<IPageListController> pages = document->GetPageListController();
    const boost::shared_ptr<IDocumentUIState> state = document->GetDocUIState();
    if (background) {
        // A background changes the page that is already current: no page is added and the
        // selection stays.
        const boost::shared_ptr<INotePageController> current = pages->GetPageController(state->GetCurrentPage());
        if (current)
            current->PutPageFormOnPage(page);
        return S_OK;
    }
    // The new page joins the group of the current page, so the group has to be asked for before
    // the page is added.
    tagGROUPID group;
    state->GetCurrentPage(group);
    const PAGE_ID added = pages->AddPageWithGroup(group, index, false);
    const boost::shared_ptr<INotePageController> controller = pages->GetPageController(added);
    if (!controller)
        return E_FAIL;
    // The view moves to the new page only after the template is on it, so a failed template does
    // not change the current page.
    hr = controller->PutPageFormOnPage(page);
    if (SUCCEEDED(hr))
        state->SetCurrentPage(added, true, false);
    return hr;
}

// The pointer is borrowed from the shared slot: null before the first copy, and invalid once
// another writer replaces the provider. Fetch it anew, do not store it.
CExternalDataProvider* currentExternalDataProvider()
{
    return currentProvider().get();
}

} // namespace MimeUtils
