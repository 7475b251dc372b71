/*
 * Turns one lesson document into a zipped interchange package: an XML content file with media
 * folders beside it. The constructor claims a work folder with a "tozip" package folder inside;
 * Process opens the lesson, streams the XML into the package folder, copies the media there and
 * zips it. Writing the pages also fills shared member lists: element, link and group records,
 * exported ids and files to copy. Order therefore matters: the records are written after the last
 * page, and the files are copied once the content file is closed. When there is no package folder
 * the path makers answer empty paths, and Process gives E_FAIL once the lesson is open.
 */
#include "ParseFSFile.h"

#include "CFSDocumentParent.h"
#include "CMockPlatformSpecificServicesForLibraries.h"
#include "AnnProp.h"
#include "AnnotationKinds.h"
#include "DirectoryManipulator.h"
#include "FoliosetDocument.h"
#include "IAnnotation4Base.h"
#include "IAnnotationResource.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "NotePageModel.h"
#include "brushconfig.h"
#include "createorvelxmlwriter.h"
#include "genguid.h"
#include "ziphelper.h"

#include "AnnotationArray.h"
#include "AtlGeometry.h"
#include "DrawPageHelper.h"
#include "SDBackingStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <string>

#include <sys/stat.h>

namespace {

// Far more than concurrent runs could take; the bound only keeps a folder
// that refuses every name from looping for ever.
const int kMaxWorkFolderNumber = 100000;

// Ends the path in exactly one added slash when it has none, so a name can be appended directly.
// An empty path becomes "/", so callers rule out an empty folder first.
std::string WithSlash(const COrvelDirectoryPath& folder)
{
    std::string path(folder.GetDirectoryPathStringA().GetString());
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// Writes one elementName per record, with "ref" first and then the pairs in the order they were
// added. The first failure ends the whole run and leaves the element open. An empty list writes
// nothing and gives S_OK.
HRESULT WriteRecords(IORVELXMLWriter* writer, const char* elementName,
                     const std::vector<AdvancedAttribute>& records)
{
    HRESULT result = S_OK;
    for (const AdvancedAttribute& record : records) {
        if (FAILED(result = writer->startElement(elementName)) ||
            FAILED(result = writer->WriteTextAttribute("ref", record.ref.GetString())))
            return result;
        for (const auto& pair : record.attributes)
            if (FAILED(result = writer->WriteTextAttribute(pair.first.GetString(), pair.second.GetString())))
                return result;
        if (FAILED(result = writer->endElement(elementName)))
            return result;
    }
    return result;
}

// The page width every page shares; only the height varies.
const double kPageWidth = 800.0;
const char* const kPosture = "stretched-to-fill";

// Gives the UTF-8 bytes in a string of their own. A pointer taken from a temporary result is good
// only until the end of the full expression that uses it.
std::string Utf8(const CAtlString& text)
{
    return QString(text).toUtf8().toStdString();
}

// Two decimals whatever the value: 800 becomes "800.00" and 0 becomes "0.00". The size given to
// snprintf keeps an overlong number within the buffer.
std::string Format2(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The root's namespaces and the schemas they are checked against.
const char* const kIwbNamespace = "http://www.imsglobal.org/xsd/iwb_v1p0";
const char* const kSvgNamespace = "http://www.w3.org/2000/svg";
const char* const kXlinkNamespace = "http://www.w3.org/1999/xlink";
const char* const kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
// Pairs of a namespace and its schema, parted by single spaces. The adjacent literals join into
// one string, so the space that ends each of the first two keeps the pairs apart. The namespaces
// repeat the constants above and must change with them.
const char* const kSchemaLocation =
    "http://www.imsglobal.org/xsd/iwb_v1p0 http://www.imsglobal.org/profile/iwb/iwbv1p0_v1p0.xsd "
    "http://www.w3.org/2000/svg http://www.imsglobal.org/profile/iwb/iwbsvgv1p0_v1p0.xsd "
    "http://www.w3.org/1999/xlink http://www.imsglobal.org/xsd/w3/1999/xlink.xsd";

} // namespace

COrvelDirectoryPath ParseFSFile::ClaimWorkFolder(const COrvelDirectoryPath& parent)
{
    // WithSlash would turn an empty parent into "/", and the folder would then be tried at the
    // root of the file system.
    if (parent.IsEmptyPath())
        return COrvelDirectoryPath();
    const std::string base = WithSlash(parent) + "InterchangeconverterTemp";
    for (int number = 0; number <= kMaxWorkFolderNumber; ++number) {
        const std::string name = number == 0 ? base : base + std::to_string(number);
        // The mkdir both tests and takes the name in one step; a separate check for existence
        // would leave a gap in which another run could take it. Mode 0700 keeps the folder to its
        // owner. With "InterchangeconverterTemp" and "InterchangeconverterTemp1" present, the
        // third try makes "InterchangeconverterTemp2".
        if (::mkdir(name.c_str(), 0700) == 0)
            return COrvelDirectoryPath(CAtlString(name.c_str()));
        // Only a name already in use is worth another number. Any other error, such as a parent
        // that is missing or not writable, would meet the next name too.
        if (errno != EEXIST)
            break;
    }
    return COrvelDirectoryPath();
}

// No failure is reported from here. A folder that cannot be made leaves its member empty, and a
// document that cannot be created leaves m_document null; Process and the path makers test for
// both.
ParseFSFile::ParseFSFile() : m_documentParent(new CFSDocumentParent())
{
    // The lesson's pages read no object whose kind the factory does not know.
    RegisterBuiltInAnnotationKinds();
    m_workFolder = ClaimWorkFolder(COrvelDirectoryPath::GetTempDirectoryPath());
    if (!m_workFolder.IsEmptyPath()) {
        const COrvelDirectoryPath package(CAtlString((WithSlash(m_workFolder) + "tozip").c_str()));
        // m_packageFolder is set only once the folder exists, so a path that is not empty stands
        // for a folder that was really made.
        if (CDirectoryManipulator::CreateDirectory(package))
            m_packageFolder = package;
    }
    m_document = CreateFoliosetDocument(CAtlString(L"untitled"), m_documentParent, COrvelDirectoryPath(),
                                        COrvelFilePath(), COrvelFilePath(), -1);
    // Objects that fetch icons or images while they are exported find an
    // answer without a window system.
    pAnnotationResource_G.reset(new CMockPlatformSpecificServicesForLibraries());
}

ParseFSFile::~ParseFSFile()
{
    // This pointer is global, not a member: the constructor of any ParseFSFile replaces what it
    // holds, and the destructor of any of them clears it.
    pAnnotationResource_G.reset();
    // The document is let go before the folder is removed and before the parent it was created
    // with is deleted. The parent is a raw pointer owned here, so it has to go last.
    m_document.reset();
    if (!m_workFolder.IsEmptyPath())
        CDirectoryManipulator::RemoveDirectoryAndContents(m_workFolder);
    delete m_documentParent;
}

// Results come in two styles: 0 and 1 for the run itself, HRESULT failures for the content file.
// Note that 1 is also S_FALSE, which SUCCEEDED accepts, so a caller has to compare with 0.
HRESULT ParseFSFile::Process(const CAtlString& source, const CAtlString& destination)
{
    COrvelFilePath target(destination);
    if (destination.IsEmpty()) {
        target = COrvelFilePath(source);
        target.RenameFileExtension(CAtlString(L".iwb"));
    }
    if (!m_document)
        return 1;
    // Compared with 0 and not tested with FAILED, so a positive answer from the open also ends the
    // run and is passed on as it is.
    const HRESULT opened = m_document->OpenFile(COrvelFilePath(source), nullptr, false);
    if (opened != 0)
        return opened;

    // Made inside the package folder, so the zip takes it in with the media. In a fresh folder the
    // name is plain "content.xml".
    const COrvelFilePath content = CreateTempFilePath(CAtlString(L"content"), CAtlString(L".xml"), true);
    CComPtr<IORVELXMLWriter> writer;
    if (content.IsEmptyPath() || FAILED(IORVELXMLWriter::CreateORVELXMLWriter(&writer, content)) || !writer)
        return E_FAIL;
    const HRESULT written = WriteContent(writer);
    // Close runs even when the writing failed, and its own result counts as well. The writer is
    // then released, so the file is finished with before the folder is zipped.
    const HRESULT closed = writer->Close();
    writer.Release();
    // A content file cut short would make a package that no reader takes.
    if (FAILED(written) || FAILED(closed))
        return E_FAIL;

    CopyAttachments();
    return CZipHelper::ZipFolderToFile(m_packageFolder, target) ? 0 : 1;
}

// Writes the whole tree: "iwb" holds "svg:svg", which holds "svg:pageset" with the pages, followed
// by the records as siblings of "svg:svg". Each step runs only while the result is a success. A
// failure returns with elements still open, as Process then gives up the file.
HRESULT ParseFSFile::WriteContent(IORVELXMLWriter* writer)
{
    HRESULT result = writer->OutputXMLHeader();
    const std::pair<const char*, const char*> root[] = {
        {"version", "1.0"},          {"xmlns", kIwbNamespace},       {"xmlns:svg", kSvgNamespace},
        {"xmlns:xlink", kXlinkNamespace}, {"xmlns:xsi", kXsiNamespace}, {"xsi:schemaLocation", kSchemaLocation}};
    if (SUCCEEDED(result))
        result = writer->startElement("iwb");
    for (const auto& attribute : root)
        if (SUCCEEDED(result))
            result = writer->WriteTextAttribute(attribute.first, attribute.second);
    char viewbox[32];
    // Gives "0 0 800 800". The width agrees with kPageWidth; the height is fixed here, while each
    // page's background carries that page's own height.
    std::snprintf(viewbox, sizeof viewbox, "0 0 %u %u", 800u, 800u);
    if (SUCCEEDED(result) && SUCCEEDED(result = writer->startElement("svg:svg")) &&
        SUCCEEDED(result = writer->WriteTextAttribute("viewbox", viewbox)))
        result = writer->startElement("svg:pageset");
    if (FAILED(result))
        return result;

    CAtlArray<PAGE_ID> pages;
    const boost::shared_ptr<IGroupListModel> groups = m_document->GetGroupListModel();
    // A missing group list or a missing group of all pages leaves the page array empty. The page
    // set is then written without pages, which is not an error.
    const boost::shared_ptr<IGroupModel> all = groups ? groups->GetAllGroups() : boost::shared_ptr<IGroupModel>();
    if (all)
        all->GetPageIDs(pages);
    for (size_t index = 0; index < pages.GetCount(); ++index)
        if (FAILED(result = ProcessPage(static_cast<unsigned>(index), pages[index], writer)))
            return result;

    // The records can be written only now, because ProcessPage and the object writers add to them.
    // Written any earlier, they would lack the entries of later pages.
    if (FAILED(result = writer->endElement("svg:pageset")) || FAILED(result = writer->endElement("svg:svg")) ||
        FAILED(result = WriteAdvancedIWBElements(writer)) || FAILED(result = WriteIWBGroupList(writer)))
        return result;
    return writer->endElement("iwb");
}

// A page without a model still gets its "svg:page" with an id, so the page count and order hold.
// Only failures on the "svg:page" element itself are returned; what the background and the objects
// answer is not looked at.
HRESULT ParseFSFile::ProcessPage(unsigned, const PAGE_ID& page, IORVELXMLWriter* writer)
{
    const boost::shared_ptr<IPageListModel> list = m_document->GetPageListModel();
    const boost::shared_ptr<INotePageModel> model = list ? list->GetPageModel(page) : boost::shared_ptr<INotePageModel>();
    HRESULT result = writer->startElement("svg:page");
    if (SUCCEEDED(result))
        result = writer->WriteTextAttribute("id", Utf8(page).c_str());
    if (FAILED(result))
        return result;
    if (model) {
        // The background comes first because SVG paints in document order: anything written later
        // lies on top of it.
        ProcessBackground(model, page, writer);
        // One object that cannot be written does not end the page.
        const unsigned count = model->GetForegroundAnnotationCount();
        for (unsigned index = 0; index < count; ++index) {
            CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(index);
            if (object)
                ProcessAnnotations(object, writer, page);
        }
    }
    return writer->endElement("svg:page");
}

// Picks one background in a fixed order: the non-repeating pattern, then the repeating one, then
// the brush. A pattern is the final choice, so even when its picture cannot be saved the brush is
// not tried. S_FALSE means that no background was written and still counts as a success.
HRESULT ParseFSFile::ProcessBackground(const boost::shared_ptr<INotePageModel>& model, const PAGE_ID& page,
                                       IORVELXMLWriter* writer)
{
    const double height = model->GetPageHeight();
    const CAtlString imageName = CAtlString(QString("%1_BG_Image.png").arg(QString(page)));
    CComPtr<IAnnotation4Base> layer = model->GetProtectedNonRepeatingPattern();
    if (!layer)
        layer = model->GetProtectedRepeatingPattern();
    if (layer) {
        // The call that saves the layer is made on the concrete class, not the interface, so a
        // model of another class ends here without a background.
        CNotePageModel* concrete = dynamic_cast<CNotePageModel*>(model.get());
        const COrvelFilePath file = ReserveRenderedFile(Images, imageName);
        if (concrete == nullptr || file.IsEmptyPath() ||
            FAILED(concrete->SaveProtectedLayerToImage(file, 800, static_cast<int>(height), false)))
            return S_FALSE;
        return UseImageAsBackground(file, page, height, kPosture, writer);
    }
    SDBrushConfigure& fill = model->GetBackgroundBrush();
    switch (static_cast<int>(fill.GetActiveBrushType())) {
    // These fills are drawn into a picture instead of being described in SVG. The picture has
    // whole pixels while the element keeps the fraction: a height of 600.75 draws 600 rows and
    // writes "600.75", and the recorded posture asks for stretching.
    case SDBrushTypeTextureFill:
    case SDBrushTypeLinearGradient:
    case SDBrushTypeHatchFill: {
        const COrvelFilePath file = ReserveRenderedFile(Images, imageName);
        if (file.IsEmptyPath() || height < 1)
            return S_FALSE;
        SDBackingStore store(static_cast<int>(kPageWidth), static_cast<int>(height), false);
        // An empty array, so the drawing is given none of the page's objects; those are written as
        // elements of their own after the background.
        CAnnotationArray none;
        SDBrushConfigure copy(fill);
        DrawPageHelper2(store.GetGraphics(), CRect(0, 0, static_cast<int>(kPageWidth), static_cast<int>(height)),
                        false, false, none, copy, static_cast<long>(height), nullptr, nullptr, nullptr);
        store.Save(file.GetFilePathString().GetString(), nullptr);
        return UseImageAsBackground(file, page, height, kPosture, writer);
    }
    case SDBrushTypeSolidColor:
    case SDBrushConfigure::BrushTypeTransparent: // its solid colour still stands for the page
        return WritePageColourRect(writer, page, fill.m_SolidBrush.m_Color.GetValue(), height);
    default:
        return S_FALSE;
    }
}

// Writes the picture as an "svg:image" from 0,0 across the page and records it as the background.
// The file name serves as the id, and the record's ref repeats it, which is what ties the two
// together.
HRESULT ParseFSFile::UseImageAsBackground(const COrvelFilePath& file, const PAGE_ID&, double pageHeight,
                                          const char* posture, IORVELXMLWriter* writer)
{
    const QString images = MediaFolderPath(Images);
    QDir().mkpath(images);
    const QFileInfo source(QString(file.GetFilePathString()));
    // A render may have left no file behind. Stopping here avoids an image element whose reference
    // leads nowhere.
    if (!source.isFile())
        return S_FALSE;
    QString name = source.fileName();
    // A picture rendered through ReserveRenderedFile already lies in "images" and keeps its name.
    // One from elsewhere gets its name from CollectMediaFile and is copied at once;
    // CopyAttachments later finds it there and passes over it.
    if (QDir::cleanPath(source.absolutePath()).compare(images, Qt::CaseInsensitive) != 0) {
        const CAtlStringA reference = CollectMediaFile(Images, file);
        // Drops the folder part of the reference: "images/sky.png" gives "sky.png".
        name = QString::fromUtf8(reference.GetString()).section('/', 1);
        if (!QFileInfo::exists(images + "/" + name))
            QFile::copy(source.absoluteFilePath(), images + "/" + name);
    }
    const std::string id = name.toUtf8().toStdString();
    const std::string href = "images/" + id;
    const std::string height = Format2(pageHeight);
    const std::pair<const char*, std::string> attributes[] = {{"id", id},          {"xlink:href", href},
                                                              {"x", Format2(0)},   {"y", Format2(0)},
                                                              {"width", Format2(kPageWidth)}, {"height", height}};
    HRESULT result = writer->startElement("svg:image");
    for (const auto& attribute : attributes)
        if (SUCCEEDED(result))
            result = writer->WriteTextAttribute(attribute.first, attribute.second.c_str());
    if (SUCCEEDED(result))
        result = writer->endElement("svg:image");
    // Recorded only after the element is complete, so no record refers to an image that failed to
    // be written.
    if (SUCCEEDED(result))
        m_elementRecords.push_back(
            {CAtlStringA(id.c_str()), {{"background", "true"}, {"background-posture", CAtlStringA(posture)}}});
    return result;
}

const char* ParseFSFile::MediaFolderName(MediaFolder folder)
{
    // Indexed by the enum, so the order has to match it. A new enumerator without a name here
    // would leave a null pointer in its place, and MediaFolderCount itself is no valid index.
    static const char* const names[MediaFolderCount] = {"images", "videos", "flash", "audio", "additional"};
    return names[folder];
}

COrvelDirectoryPath ParseFSFile::GetResourceDirectory(const CAtlString& folderName) const
{
    if (m_packageFolder.IsEmptyPath())
        return COrvelDirectoryPath();
    return COrvelDirectoryPath(CAtlString(
        QDir(QString(m_packageFolder.GetDirectoryPathString())).filePath(QString(folderName))));
}

QString ParseFSFile::MediaFolderPath(MediaFolder folder) const
{
    // Cleaned so that it can be compared as text with the cleaned folder of a source file; a
    // doubled slash or a ".." would otherwise make one folder look like two.
    return QDir::cleanPath(QString(GetResourceDirectory(CAtlString(MediaFolderName(folder))).GetDirectoryPathString()));
}

// Only chooses the name and notes the file; the copying waits for CopyAttachments, so the source
// must stay in place until then. With /a/cat.png and /b/cat.png the answers are "images/cat.png"
// and "images/cat(1).png", and asking for /a/cat.png again gives "images/cat.png" once more.
CAtlStringA ParseFSFile::CollectMediaFile(MediaFolder folder, const COrvelFilePath& file)
{
    const QFileInfo source(QString(file.GetFilePathString()));
    const QString sourcePath = QDir::cleanPath(source.absoluteFilePath());
    const QString folderPath = MediaFolderPath(folder);
    std::vector<CollectedFile>& collected = m_mediaFiles[folder];

    QString name;
    if (QDir::cleanPath(source.absolutePath()).compare(folderPath, Qt::CaseInsensitive) == 0)
        name = source.fileName();
    // The test for an empty name makes the first match win and also keeps the name of a file
    // already in the package folder.
    for (const CollectedFile& earlier : collected)
        if (name.isEmpty() && earlier.source == sourcePath)
            name = earlier.name;
    if (name.isEmpty())
        name = FreeMediaName(folder, source.fileName());
    collected.push_back({sourcePath, name});
    return CAtlStringA(QString("%1/%2").arg(MediaFolderName(folder), name).toUtf8().constData());
}

// Looks at collected names as well as files on disk, because a collected file is usually not
// copied yet. Nothing is held here: the caller must add the name to the list before the next one
// is chosen.
QString ParseFSFile::FreeMediaName(MediaFolder folder, const QString& fileName) const
{
    const QString folderPath = MediaFolderPath(folder);
    QSet<QString> taken;
    for (const CollectedFile& earlier : m_mediaFiles[folder])
        taken.insert(earlier.name);
    const QFileInfo file(fileName);
    // Only the last suffix counts as the extension, so "a.tar.gz" becomes "a.tar(1).gz", and
    // "notes" becomes "notes(1)" without a dot.
    const QString base = file.completeBaseName();
    const QString extension = file.suffix().isEmpty() ? QString() : "." + file.suffix();
    QString name = fileName;
    for (int number = 1; taken.contains(name) || QFileInfo::exists(folderPath + "/" + name); ++number)
        name = QString("%1(%2)%3").arg(base).arg(number).arg(extension);
    return name;
}

// The folder is made at once, since the caller writes its picture straight to the path given back.
// The file itself does not exist yet.
COrvelFilePath ParseFSFile::ReserveRenderedFile(MediaFolder folder, const CAtlString& preferred)
{
    if (m_packageFolder.IsEmptyPath())
        return COrvelFilePath();
    const QString folderPath = MediaFolderPath(folder);
    if (!QDir().mkpath(folderPath))
        return COrvelFilePath();
    const QString name = FreeMediaName(folder, QString(preferred));
    const QString path = folderPath + "/" + name;
    // Held as collected, so a media file met later takes another name and
    // the copy finds the picture in place.
    m_mediaFiles[folder].push_back({path, name});
    return COrvelFilePath(CAtlString(path));
}

// Runs in two passes, so all five folders exist, even those that stay empty, before the first
// copy.
bool ParseFSFile::CopyAttachments()
{
    if (m_packageFolder.IsEmptyPath())
        return false;
    bool complete = true;
    // The call stands before the "&& complete" so that it still runs after an earlier failure; the
    // other way round, one failure would skip the remaining folders. The copy below is ordered
    // likewise.
    for (int folder = 0; folder < MediaFolderCount; ++folder)
        complete = QDir().mkpath(MediaFolderPath(static_cast<MediaFolder>(folder))) && complete;
    for (int folder = 0; folder < MediaFolderCount; ++folder) {
        const QString folderPath = MediaFolderPath(static_cast<MediaFolder>(folder));
        for (const CollectedFile& file : m_mediaFiles[folder]) {
            const QString target = folderPath + "/" + file.name;
            // Collected again, or rendered in place: the reference already
            // names the file that is there.
            if (QFileInfo::exists(target))
                continue;
            complete = QFile::copy(file.source, target) && complete;
        }
    }
    return complete;
}

// Elements come before links, and a failure among the elements leaves the links unwritten.
HRESULT ParseFSFile::WriteAdvancedIWBElements(IORVELXMLWriter* writer)
{
    const HRESULT result = WriteRecords(writer, "element", m_elementRecords);
    return FAILED(result) ? result : WriteRecords(writer, "link", m_linkRecords);
}

HRESULT ParseFSFile::WriteIWBGroupList(IORVELXMLWriter* writer)
{
    HRESULT result = S_OK;
    for (const GroupElement& group : m_groupRecords) {
        // An empty text beside one other object makes no group of its own.
        if (group.ids.size() == 2 && !m_emptyTextIds.empty() &&
            (m_emptyTextIds.count(group.ids[0].GetString()) || m_emptyTextIds.count(group.ids[1].GetString())))
            continue;
        if (FAILED(result = writer->startElement("group")))
            return result;
        for (const CAtlStringA& id : group.ids)
            if (FAILED(result = writer->startElement("element")) ||
                FAILED(result = writer->WriteTextAttribute("ref", id.GetString())) ||
                FAILED(result = writer->endElement("element")))
                return result;
        if (FAILED(result = writer->endElement("group")))
            return result;
    }
    return result;
}

// The map remembers each id, so a group that names a member before or after that member is written
// gets the same text. A new id is made only for a key not seen before.
CAtlStringA ParseFSFile::GetGuidWithUniqueId(const CAtlStringA& key)
{
    auto found = m_idMap.find(key.GetString());
    if (found == m_idMap.end()) {
        const QString id = QString(GenUUID::NewId(CAtlString(L"annotation.")));
        found = m_idMap.emplace(key.GetString(), CAtlStringA(id.toUtf8().constData())).first;
    }
    return found->second;
}

// Unlike CreateTempFilePath this does not look for a free name: the path is given as asked, even
// when a file is already there.
COrvelFilePath ParseFSFile::CreateResourceFilePath(const CAtlString& folderName, const CAtlString& fileName)
{
    const COrvelDirectoryPath folder = GetResourceDirectory(folderName);
    if (folder.IsEmptyPath())
        return COrvelFilePath();
    const QString path = QDir::cleanPath(QString(folder.GetDirectoryPathString()));
    QDir().mkpath(path);
    return COrvelFilePath(CAtlString(QDir(path).filePath(QString(fileName))));
}

// The extension carries its own dot. No file is created, so the same name comes back until
// something is written under it: with "content.xml" present the next answer is "content(1).xml".
COrvelFilePath ParseFSFile::CreateTempFilePath(const CAtlString& base, const CAtlString& extension,
                                               bool inPackage) const
{
    const COrvelDirectoryPath& folder = inPackage ? m_packageFolder : m_workFolder;
    if (folder.IsEmptyPath())
        return COrvelFilePath();
    const QDir dir(QString(folder.GetDirectoryPathString()));
    QString name = QString(base) + QString(extension);
    for (int number = 1; QFileInfo::exists(dir.filePath(name)); ++number)
        name = QString("%1(%2)%3").arg(QString(base)).arg(number).arg(QString(extension));
    return COrvelFilePath(CAtlString(dir.filePath(name)));
}

HRESULT ParseFSFile::WritePageColourRect(IORVELXMLWriter* writer, const CAtlString& pageId, DWORD argb,
                                         double pageHeight)
{
    const std::string id = QString(pageId).toUtf8().toStdString() + "_BG_Rect";
    // Exactly enough for "#", six hex digits and the closing zero. For 0xFF3366CC the shifts give
    // 33, 66 and cc, so the text is "#3366cc" and the leading FF is dropped.
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", static_cast<unsigned>((argb >> 16) & 0xFF),
                  static_cast<unsigned>((argb >> 8) & 0xFF), static_cast<unsigned>(argb & 0xFF));
    char height[64];
    std::snprintf(height, sizeof height, "%.2f", pageHeight);
    HRESULT result = writer->startElement("svg:rect");
    const std::pair<const char*, const char*> attributes[] = {
        {"id", id.c_str()}, {"fill", colour}, {"x", "0"}, {"y", "0"}, {"width", "800.00"}, {"height", height}};
    for (const auto& attribute : attributes)
        if (SUCCEEDED(result))
            result = writer->WriteTextAttribute(attribute.first, attribute.second);
    if (SUCCEEDED(result))
        result = writer->endElement("svg:rect");
    // The ref must equal the id of the rectangle, as it is the only link between them. Unlike a
    // picture background, this record has no posture.
    if (SUCCEEDED(result))
        m_elementRecords.push_back({CAtlStringA(id.c_str()), {{"background", "true"}}});
    return result;
}
