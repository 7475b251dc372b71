#include "ParseFSFile.h"

#include "CFSDocumentParent.h"
#include "CMockPlatformSpecificServicesForLibraries.h"
#include "DirectoryManipulator.h"
#include "FoliosetDocument.h"
#include "IAnnotationResource.h"
#include "createorvelxmlwriter.h"
#include "genguid.h"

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

std::string WithSlash(const COrvelDirectoryPath& folder)
{
    std::string path(folder.GetDirectoryPathStringA().GetString());
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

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

} // namespace

COrvelDirectoryPath ParseFSFile::ClaimWorkFolder(const COrvelDirectoryPath& parent)
{
    if (parent.IsEmptyPath())
        return COrvelDirectoryPath();
    const std::string base = WithSlash(parent) + "InterchangeconverterTemp";
    for (int number = 0; number <= kMaxWorkFolderNumber; ++number) {
        const std::string name = number == 0 ? base : base + std::to_string(number);
        if (::mkdir(name.c_str(), 0700) == 0)
            return COrvelDirectoryPath(CAtlString(name.c_str()));
        if (errno != EEXIST)
            break;
    }
    return COrvelDirectoryPath();
}

ParseFSFile::ParseFSFile() : m_documentParent(new CFSDocumentParent())
{
    m_workFolder = ClaimWorkFolder(COrvelDirectoryPath::GetTempDirectoryPath());
    if (!m_workFolder.IsEmptyPath()) {
        const COrvelDirectoryPath package(CAtlString((WithSlash(m_workFolder) + "tozip").c_str()));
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
    pAnnotationResource_G.reset();
    m_document.reset();
    if (!m_workFolder.IsEmptyPath())
        CDirectoryManipulator::RemoveDirectoryAndContents(m_workFolder);
    delete m_documentParent;
}

HRESULT ParseFSFile::Process(const CAtlString& source, const CAtlString&)
{
    if (!m_document)
        return 1;
    const HRESULT opened = m_document->OpenFile(COrvelFilePath(source), nullptr, false);
    if (opened != 0)
        return opened;
    return E_NOTIMPL;
}

const char* ParseFSFile::MediaFolderName(MediaFolder folder)
{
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
    return QDir::cleanPath(QString(GetResourceDirectory(CAtlString(MediaFolderName(folder))).GetDirectoryPathString()));
}

CAtlStringA ParseFSFile::CollectMediaFile(MediaFolder folder, const COrvelFilePath& file)
{
    const QFileInfo source(QString(file.GetFilePathString()));
    const QString sourcePath = QDir::cleanPath(source.absoluteFilePath());
    const QString folderPath = MediaFolderPath(folder);
    std::vector<CollectedFile>& collected = m_mediaFiles[folder];

    QString name;
    if (QDir::cleanPath(source.absolutePath()).compare(folderPath, Qt::CaseInsensitive) == 0)
        name = source.fileName();
    for (const CollectedFile& earlier : collected)
        if (name.isEmpty() && earlier.source == sourcePath)
            name = earlier.name;
    if (name.isEmpty()) {
        QSet<QString> taken;
        for (const CollectedFile& earlier : collected)
            taken.insert(earlier.name);
        const QString base = source.completeBaseName();
        const QString extension = source.suffix().isEmpty() ? QString() : "." + source.suffix();
        name = source.fileName();
        for (int number = 1; taken.contains(name) || QFileInfo::exists(folderPath + "/" + name); ++number)
            name = QString("%1(%2)%3").arg(base).arg(number).arg(extension);
    }
    collected.push_back({sourcePath, name});
    return CAtlStringA(QString("%1/%2").arg(MediaFolderName(folder), name).toUtf8().constData());
}

bool ParseFSFile::CopyAttachments()
{
    if (m_packageFolder.IsEmptyPath())
        return false;
    bool complete = true;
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

CAtlStringA ParseFSFile::GetGuidWithUniqueId(const CAtlStringA& key)
{
    auto found = m_idMap.find(key.GetString());
    if (found == m_idMap.end()) {
        const QString id = QString(GenUUID::NewId(CAtlString(L"annotation.")));
        found = m_idMap.emplace(key.GetString(), CAtlStringA(id.toUtf8().constData())).first;
    }
    return found->second;
}

COrvelFilePath ParseFSFile::CreateResourceFilePath(const CAtlString& folderName, const CAtlString& fileName)
{
    const COrvelDirectoryPath folder = GetResourceDirectory(folderName);
    if (folder.IsEmptyPath())
        return COrvelFilePath();
    const QString path = QDir::cleanPath(QString(folder.GetDirectoryPathString()));
    QDir().mkpath(path);
    return COrvelFilePath(CAtlString(QDir(path).filePath(QString(fileName))));
}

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
    if (SUCCEEDED(result))
        m_elementRecords.push_back({CAtlStringA(id.c_str()), {{"background", "true"}}});
    return result;
}
