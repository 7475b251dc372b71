#include "QMimeDataUtils.h"

#include "FileManipulator.h"
#include "GalleryItemFileHelper.h"
#include "OVAppInfo.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMimeData>
#include <QObject>
#include <QUrl>

namespace {

const char kAnnotationXml[] = "text/x-orveltech-folioset-anno-xml";
const char kPageModelXml[] = "text/x-orveltech-folioset-pagemodel-xml";
const char kGroupModelXml[] = "text/x-orveltech-folioset-groupmodel-xml";
const char kAttachment[] = "application/x-orveltech-folioset-attachment";
const char kGalleryDisplayWnd[] = "application/x-orveltech-folioset-gallerydisplaywnd";
const char kPageTemplate[] = "image/xml+svg;x-orveltech-folioset-page=no";
const char kPageTemplateBg[] = "image/xml+svg;x-orveltech-folioset-page=no-background";
const char kMozUrl[] = "text/x-moz-url";
const char kPlainText[] = "text/plain";

// Qt 5's hasText() and text() also answer for a bare URL list; the
// classification wants the plain-text entry itself, as Qt 4 gave it.
bool has(const QMimeData* data, const char* format)
{
    return data && data->hasFormat(QLatin1String(format));
}

bool hasPlainText(const QMimeData* data)
{
    return has(data, kPlainText);
}

QString plainText(const QMimeData* data)
{
    return hasPlainText(data) ? data->text() : QString();
}

QString extensionOf(const COrvelFilePath& file)
{
    return QString(file.GetFileExtension());
}

bool isGalleryItemFile(const COrvelFilePath& file)
{
    return extensionOf(file).compare(QLatin1String(".galleryitem"), Qt::CaseInsensitive) == 0;
}

COrvelFilePath getOrvelFilePathFromUrl(const QUrl& url)
{
    const COrvelFilePath path(CAtlString(url.toLocalFile()));
    return path.FileExists() ? path : COrvelFilePath();
}

bool isFileUrlFormat(const QUrl& url)
{
    if (url.scheme() != QLatin1String("file"))
        return false;
    const COrvelFilePath path(CAtlString(url.toLocalFile()));
    if (path.IsDirectory() || !path.IsShortCut())
        return true;
    const COrvelFilePath target = CFileManipulator::ResolveShortcut(path);
    return target.FileExists() && !target.IsDirectory();
}

bool isHttpUrlFormat(const QUrl& url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

bool isHttpTextFormat(const QMimeData* data)
{
    return hasPlainText(data) && has(data, kMozUrl);
}

// Under GNOME a text of file paths, one a line, stands for those files.
void appendFilesNamedByTextLines(const QMimeData* data, CAtlArray<COrvelFilePath>& files)
{
    const QStringList lines = plainText(data).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const COrvelFilePath path{CAtlString(line)};
        if (path.FileExists())
            files.Add(path);
    }
}

bool anyTextLineNamesAFile(const QMimeData* data)
{
    const QStringList lines = plainText(data).split(QLatin1Char('\n'));
    for (const QString& line : lines)
        if (COrvelFilePath(CAtlString(line)).FileExists())
            return true;
    return false;
}

bool urlContains(const QUrl& url, const char* marker)
{
    return url.toString().contains(QLatin1String(marker), Qt::CaseInsensitive);
}

bool hasUrlWith(const QMimeData* data, const char* marker)
{
    if (!data || !data->hasUrls())
        return false;
    for (const QUrl& url : data->urls())
        if (urlContains(url, marker))
            return true;
    return false;
}

void lastUrlWith(const QMimeData* data, const char* marker, CAtlString& out)
{
    if (!data || !data->hasUrls())
        return;
    for (const QUrl& url : data->urls())
        if (urlContains(url, marker))
            out = CAtlString(url.toString());
}

FSK_DRAG_TYPE dragTypeOfGalleryItem(int type)
{
    switch (type) {
    case GALLERY_ITEM_PAGE_TEMPLATE:
    case GALLERY_ITEM_PAGE_BACKGROUND: return FSK_DRAG_PAGES;
    case GALLERY_ITEM_TEXT: return FSK_DRAG_TEXT;
    case GALLERY_ITEM_INK: return FSK_DRAG_ANNOTATIONS;
    case GALLERY_ITEM_SOUND: return FSK_DRAG_SOUND;
    case GALLERY_ITEM_IMAGE: return FSK_DRAG_IMAGE;
    case GALLERY_ITEM_FLASH: return FSK_DRAG_FLASH;
    case GALLERY_ITEM_VIDEO: return FSK_DRAG_VIDEO;
    case GALLERY_ITEM_THEME: return FSK_DRAG_THEME;
    default: return FSK_DRAG_GALLERYITEM;
    }
}

// --- File types -------------------------------------------------------------

struct FileType {
    unsigned bit;
    const char* patterns; // null for the two built from the encoders' abilities
    unsigned members;     // the member bits of a combined type
    const char* description;
};

// In the order in which a set of types lists its members.
const FileType kFileTypes[] = {
    {eFoliosetFile, "*.folioset", 0, QT_TRANSLATE_NOOP("QObject", "Orvel Folioset")},
    {eQvk90File, "*.qvk", 0, QT_TRANSLATE_NOOP("QObject", "Orvel Folioset 9.0/9.1")},
    {eQvk80File, "*.qvk", 0, QT_TRANSLATE_NOOP("QObject", "Orvel Folioset 8.0")},
    {eGalleryFile, "*.gallery", 0, QT_TRANSLATE_NOOP("QObject", "Gallery File")},
    {eCollectionFile, "*.qvc", 0, QT_TRANSLATE_NOOP("QObject", "Collection File")},
    {eGalleryItemFile, "*.galleryitem", 0, QT_TRANSLATE_NOOP("QObject", "Folioset Gallery Item")},
    {eZipFile, "*.zip", 0, QT_TRANSLATE_NOOP("QObject", "Zip File")},
    {eLegacyContentFile, "*.qvi *.qvt", 0, QT_TRANSLATE_NOOP("QObject", "Folioset Legacy Content")},
    {eImageFile, "*.bmp *.jpg *.jpeg *.png *.gif *.xpm *.xbm *.ppm", 0, QT_TRANSLATE_NOOP("QObject", "Image Files")},
    {ePdfFile, "*.pdf", 0, QT_TRANSLATE_NOOP("QObject", "PDF File")},
    {eHtmlFile, "*.html", 0, QT_TRANSLATE_NOOP("QObject", "HTML File")},
    {eFlashFile, "*.swf", 0, QT_TRANSLATE_NOOP("QObject", "Flash File")},
    {eVideoFile, nullptr, 0, QT_TRANSLATE_NOOP("QObject", "Video File")},
    {eSoundFile, nullptr, 0, QT_TRANSLATE_NOOP("QObject", "Sound File")},
    {eIwbFile, "*.iwb", 0, QT_TRANSLATE_NOOP("QObject", "All Common File Format Files")},
    {eAllLegacyFiles, nullptr, eQvk90File | eCollectionFile | eZipFile | eLegacyContentFile,
     QT_TRANSLATE_NOOP("QObject", "Legacy Folioset Files")},
    {eAllFoliosetFiles, nullptr, eFoliosetFile | eQvk90File, QT_TRANSLATE_NOOP("QObject", "All Orvel Folioset Files")},
    {eAllGalleryFiles, nullptr, eGalleryFile | eGalleryItemFile, QT_TRANSLATE_NOOP("QObject", "All Gallery Files")},
    {eAllContentFiles, nullptr, eGalleryItemFile | eLegacyContentFile,
     QT_TRANSLATE_NOOP("QObject", "All Orvel Content Files")},
    {eCollectionsFiles, nullptr, eGalleryFile | eCollectionFile, QT_TRANSLATE_NOOP("QObject", "Folioset Collections")},
};

struct Capability {
    uint32_t bit;
    const char* pattern;
};

const Capability kVideoPatterns[] = {{0x400000, " *.asf"},  {0x800000, " *.avi"},  {0x4000000, " *.mpg"},
                                     {0x1000000, " *.mov"}, {0x8000000, " *.wmv"}, {0x2000000, " *.mp4"}};
const Capability kSoundPatterns[] = {{0x20000, " *.wav"}, {0x40000, " *.wma"}, {0x10000, " *.aif"}};

template <size_t N>
QString patternsFromCapabilities(const char* first, const Capability (&table)[N], uint32_t mask)
{
    QString patterns = QLatin1String(first);
    for (const Capability& capability : table)
        if (mask & capability.bit)
            patterns += QLatin1String(capability.pattern);
    return patterns;
}

QString getFileTypeString(unsigned types, QStringList& descriptions, QStringList& patterns, bool join)
{
    for (const FileType& type : kFileTypes) {
        if (!(types & type.bit))
            continue;
        QString pattern;
        if (type.members) {
            QStringList memberDescriptions, memberPatterns;
            pattern = getFileTypeString(type.members, memberDescriptions, memberPatterns, true);
        } else if (type.bit == eVideoFile) {
            pattern = patternsFromCapabilities("*.flv", kVideoPatterns,
                                               OVAppInfo::applicationInfo()->GetVideoCapabilities());
        } else if (type.bit == eSoundFile) {
            pattern = patternsFromCapabilities("*.mp3", kSoundPatterns,
                                               OVAppInfo::applicationInfo()->GetSoundCapabilities());
        } else {
            pattern = QLatin1String(type.patterns);
        }
        patterns.append(pattern);
        descriptions.append(QObject::tr(type.description));
    }
    return join && !patterns.isEmpty() ? patterns.join(QLatin1Char(' ')) : QString();
}

} // namespace

namespace MimeUtils {

bool isAnnotationData(const QMimeData* data)
{
    return has(data, kAnnotationXml);
}

bool isPageModelData(const QMimeData* data)
{
    return has(data, kPageModelXml);
}

bool isGroupModelData(const QMimeData* data)
{
    return has(data, kGroupModelXml);
}

bool isAttachmentsTabFormat(const QMimeData* data)
{
    return has(data, kAttachment);
}

bool isPageTemplateBgData(const QMimeData* data)
{
    return has(data, kPageTemplateBg);
}

bool isPageTemplateData(const QMimeData* data)
{
    return has(data, kPageTemplate) || isPageTemplateBgData(data);
}

QStringList supportedMimeTypes()
{
    return QStringList{"application/x-folioset-xpf",
                       "application/x-folioset-qvc",
                       "application/x-folioset-qvi",
                       "application/x-folioset-qvk",
                       "application/x-orveltech-folioset",
                       "application/x-orveltech-galleryitem",
                       "application/x-orveltech-gallery",
                       "application/x-shockwave-flash",
                       "audio/x-aiff",
                       "audio/x-ms-wma",
                       "audio/x-wav",
                       "audio/mpeg",
                       "video/x-flv",
                       "text/x-orveltech-folioset-anno-xml",
                       "text/x-orveltech-folioset-pagemodel-xml",
                       "image/xml+svg;x-orveltech-folioset-page=no",
                       "image/xml+svg;x-orveltech-folioset-page=background",
                       "image/xml+svg;x-orveltech-folioset-page=template",
                       "image/xml+svg;x-orveltech-folioset-page=theme",
                       "text/uri-list",
                       "application/x-qiconlist",
                       "application/x-kde-cutselection",
                       "text/plain",
                       "text/plain;charset=ISO-8859-1",
                       "text/plain;charset=UTF-8",
                       "x-special/gnome-icon-list",
                       "_NETSCAPE_URL",
                       "COMPOUND_TEXT",
                       "TEXT",
                       "text/plain;charset=utf-8"};
}

QString galleryDisplayWndFormat()
{
    return QLatin1String(kGalleryDisplayWnd);
}

const QMimeData* getMimeDataFromClipboard()
{
    QClipboard* clipboard = QApplication::clipboard();
    if (const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard))
        return data;
    return getMimeDataFromSelectionClipboard();
}

const QMimeData* getMimeDataFromSelectionClipboard()
{
    QClipboard* clipboard = QApplication::clipboard();
    return clipboard->supportsSelection() ? clipboard->mimeData(QClipboard::Selection) : nullptr;
}

bool isSupportedUrlData(const QMimeData* data)
{
    if (!data)
        return false;
    if (data->hasUrls())
        for (const QUrl& url : data->urls())
            if (isFileUrlFormat(url) || isHttpUrlFormat(url))
                return true;
    if (isHttpTextFormat(data))
        return true;
    return OVAppInfo::isRunningUnderGnome() && hasPlainText(data) && anyTextLineNamesAFile(data);
}

bool isSupportedMimeData(const QMimeData* data)
{
    if (!data)
        return false;
    if (isAnnotationData(data) || isPageModelData(data) || data->hasImage() || isSupportedUrlData(data))
        return true;
    return hasPlainText(data) && !data->hasUrls();
}

void getFilePathsFromMimeData(const QMimeData* data, CAtlArray<COrvelFilePath>& files,
                              CAtlArray<CAtlString>& webAddresses)
{
    if (!data)
        return;
    if (data->hasUrls()) {
        for (const QUrl& url : data->urls()) {
            if (isFileUrlFormat(url)) {
                const COrvelFilePath path = getOrvelFilePathFromUrl(url);
                if (!path.IsEmptyPath())
                    files.Add(path);
            } else if (isHttpUrlFormat(url)) {
                const QString address = url.toString();
                if (!address.isEmpty())
                    webAddresses.Add(CAtlString(address));
            }
        }
    }
    if (files.GetCount() == 0 && OVAppInfo::isRunningUnderGnome() && hasPlainText(data))
        appendFilesNamedByTextLines(data, files);
    if (webAddresses.GetCount() == 0 && isHttpTextFormat(data))
        webAddresses.Add(CAtlString(plainText(data)));
}

bool isSupportedImageType(const COrvelFilePath& file)
{
    static const QStringList extensions{".jpg", ".jpeg", ".gif", ".bmp", ".png", ".ppm", ".xbm", ".xpm"};
    return extensions.contains(extensionOf(file), Qt::CaseInsensitive);
}

bool HasFoliosetFileInMimeType(const QMimeData* data)
{
    static const QStringList extensions{".folioset", ".qvk", ".fsk"};
    CAtlArray<COrvelFilePath> files;
    CAtlArray<CAtlString> addresses;
    getFilePathsFromMimeData(data, files, addresses);
    for (size_t i = 0; i < files.GetCount(); ++i)
        if (extensions.contains(extensionOf(files[i]), Qt::CaseInsensitive))
            return true;
    return false;
}

COrvelFilePath GetFirstThemeGalleryItemFromMimeType(const QMimeData* data)
{
    CAtlArray<COrvelFilePath> files;
    CAtlArray<CAtlString> addresses;
    getFilePathsFromMimeData(data, files, addresses);
    for (size_t i = 0; i < files.GetCount(); ++i)
        if (isGalleryItemFile(files[i]) &&
            CGalleryItemFileHelper::GetGalleryItemType(files[i]) == GALLERY_ITEM_THEME)
            return files[i];
    return COrvelFilePath();
}

bool HasThemeGalleryItemInMimeType(const QMimeData* data)
{
    return !GetFirstThemeGalleryItemFromMimeType(data).IsEmptyPath();
}

FSK_DRAG_TYPE mimeDataToDragType(const QMimeData* data)
{
    if (!data || isAnnotationData(data) || data->hasImage())
        return FSK_DRAG_ANNOTATIONS;
    if (isPageModelData(data))
        return FSK_DRAG_PAGES;
    if (hasPlainText(data))
        return FSK_DRAG_TEXT;

    CAtlArray<COrvelFilePath> files;
    CAtlArray<CAtlString> addresses;
    getFilePathsFromMimeData(data, files, addresses);
    if (addresses.GetCount() > 0)
        return FSK_DRAG_URL;
    if (files.GetCount() == 1 && isGalleryItemFile(files[0]))
        return dragTypeOfGalleryItem(CGalleryItemFileHelper::GetGalleryItemType(files[0]));
    for (size_t i = 0; i < files.GetCount(); ++i) {
        if (isGalleryItemFile(files[i])) {
            const int type = CGalleryItemFileHelper::GetGalleryItemType(files[i]);
            if (type == GALLERY_ITEM_PAGE_TEMPLATE || type == GALLERY_ITEM_PAGE_BACKGROUND)
                return FSK_DRAG_PAGES;
        } else if (extensionOf(files[i]).compare(QLatin1String(".qvt"), Qt::CaseInsensitive) == 0) {
            return FSK_DRAG_PAGES;
        }
    }
    return FSK_DRAG_ANNOTATIONS;
}

bool isFSSDKUrl(const QMimeData* data)
{
    return hasUrlWith(data, "fssdk://");
}

void getFSSDKUrl(const QMimeData* data, CAtlString& out)
{
    lastUrlWith(data, "fssdk://", out);
}

bool isDownloadUrl(const QMimeData* data)
{
    return hasUrlWith(data, "insertinfolioset");
}

void getDownloadUrl(const QMimeData* data, CAtlString& out)
{
    lastUrlWith(data, "insertinfolioset", out);
}

bool isQVKFile(const QString& path)
{
    return QFileInfo(path.toLower()).suffix() == QLatin1String("qvk");
}

bool isGalleryCollection(const QString& path)
{
    const QString suffix = QFileInfo(path.toLower()).suffix();
    return suffix == QLatin1String("xpf") || suffix == QLatin1String("zip") || suffix == QLatin1String("qvc");
}

bool fileHasExtension(const COrvelFilePath& file, unsigned types)
{
    QStringList descriptions, patterns;
    getFileTypeString(types, descriptions, patterns, false);
    return patterns.join(QLatin1Char(' ')).contains(extensionOf(file), Qt::CaseInsensitive);
}

QString getFileFilterString(QList<eFoliosetFileType> types, bool allFiles)
{
    QStringList descriptions, patterns;
    for (eFoliosetFileType type : types)
        getFileTypeString(type, descriptions, patterns, false);
    QString filter;
    for (int i = 0; i < patterns.size(); ++i) {
        filter += descriptions.at(i) + QLatin1String(" (") + patterns.at(i) + QLatin1String(")");
        if (i + 1 < patterns.size() || allFiles)
            filter += QLatin1String(";;");
    }
    if (allFiles)
        filter += getAllFilesFilterString();
    return filter;
}

QString getAllFilesFilterString()
{
    return QObject::tr("All Files (*)");
}

QString getExtFromFileFilter(const QString& filter)
{
    const int start = filter.indexOf(QLatin1String("(*."));
    const int end = filter.indexOf(QLatin1Char(')'));
    // An entry without a pattern names no extension.
    if (start < 0 || end < start + 3)
        return QString();
    return filter.mid(start + 3, end - start - 3);
}

} // namespace MimeUtils
