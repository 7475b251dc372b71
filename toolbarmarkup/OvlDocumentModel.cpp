#include "OvlDocumentModel.h"

#include "OvlWidgetModel.h"

#include "XMLHelper.h"
#include "orvelfileutils.h"
#include "utf8utils.h"

#include <tinyxml.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

const CAtlStringA OvlDocumentModel::ELEMENT_NAME("OVLDocument");
const CAtlString OvlDocumentModel::DEFAULT_VERSION(L"2.0");
const char* const OvlDocumentModel::VERSION_ATTR_NAME = "version";
const char* const OvlDocumentModel::LOAD_VERSION_ATTR_NAME = "load_version";
const char* const OvlDocumentModel::INFO_ATTR_NAME = "info";

namespace {

void writeText(const boost::shared_ptr<TiXmlElement>& element, const char* name,
               const CAtlString& value)
{
    element->SetAttribute(name, MakeUTF8StringFromUnicodeString(value).GetString());
}

// A link is replaced by what it points to, as writing through it would.
std::string resolvedTarget(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char real[PATH_MAX];
    return realpath(path.c_str(), real) ? std::string(real) : path;
}

// A new file beside the target, readable as the target would be made.
FILE* openSibling(const std::string& target, std::string& siblingPath)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        siblingPath = target + ".tmp." + std::to_string(getpid()) + "." + std::to_string(attempt);
        int fd = open(siblingPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            FILE* file = fdopen(fd, "w");
            if (!file) {
                close(fd);
                unlink(siblingPath.c_str());
            }
            return file;
        }
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

void syncFolderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

OvlDocumentModel::OvlDocumentModel()
    : m_version(DEFAULT_VERSION), m_info(), m_loadVersion(), m_objects(new OvlObjectList())
{
}

OvlDocumentModel::~OvlDocumentModel() = default;

void OvlDocumentModel::SaveAttributesToXmlElement(
    const boost::shared_ptr<TiXmlElement>& element) const
{
    if (!element)
        return;
    writeText(element, VERSION_ATTR_NAME, GetVersion());
    writeText(element, LOAD_VERSION_ATTR_NAME, GetLoadVersion());
    writeText(element, INFO_ATTR_NAME, GetInfo());
}

void OvlDocumentModel::LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok)
{
    using namespace TiXmlHelper;
    SetVersion(LoadStringAttributeFromXmlElement(element, VERSION_ATTR_NAME, ok));
    SetInfo(LoadStringAttributeFromXmlElementWithDefault(element, INFO_ATTR_NAME, CAtlString()));
    SetLoadVersion(LoadStringAttributeFromXmlElementWithDefault(element, LOAD_VERSION_ATTR_NAME,
                                                                CAtlString()));
}

void OvlDocumentModel::SaveChildrenToXmlElement(
    const boost::shared_ptr<TiXmlElement>& element) const
{
    if (!element)
        return;
    for (const boost::shared_ptr<OvlObjectModel>& object : *m_objects) {
        if (object)
            element->InsertEndChild(*object->GetXmlElement());
    }
}

void OvlDocumentModel::LoadChildrenFromXmlElement(const TiXmlElement* element, bool&)
{
    // The list object stays; holders of Objects() see the new content.
    m_objects->clear();
    if (!element)
        return;
    for (const TiXmlElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        boost::shared_ptr<OvlObjectModel> object = CreateOvlObject(child);
        if (object)
            m_objects->push_back(object);
    }
}

CAtlStringA OvlDocumentModel::GetXmlElementName() const
{
    return ELEMENT_NAME;
}

bool OvlDocumentModel::InitializeFromFile(const COrvelFilePath& path)
{
    TiXmlDocument document;
    if (!document.LoadFile(path.GetFilePathStringA_UTF8().GetString(), TIXML_DEFAULT_ENCODING))
        return false;
    const TiXmlElement* root = document.FirstChildElement();
    if (!root)
        return false;
    // The root's name is not checked: its attributes and children are read
    // as the document's whatever it is called.
    return Initialize(root);
}

bool OvlDocumentModel::SaveToFile(const COrvelFilePath& path) const
{
    // Written beside the target and moved over it only when complete, so a
    // full disk or a crash never leaves a cut file where the old one was.
    const std::string target = resolvedTarget(path.GetFilePathStringA_UTF8().GetString());
    std::string sibling;
    FILE* file = openSibling(target, sibling);
    if (!file)
        return false;
    GetXmlDocument()->Print(file);
    bool written = !ferror(file) && fflush(file) == 0 && fsync(fileno(file)) == 0;
    written = fclose(file) == 0 && written;
    if (!written || rename(sibling.c_str(), target.c_str()) != 0) {
        unlink(sibling.c_str());
        return false;
    }
    syncFolderOf(target);
    return true;
}

boost::shared_ptr<TiXmlDocument> OvlDocumentModel::GetXmlDocument() const
{
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    document->LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    document->InsertEndChild(*GetXmlElement());
    return document;
}

CAtlString OvlDocumentModel::GetInfo() const
{
    return m_info;
}

CAtlString OvlDocumentModel::GetVersion() const
{
    return m_version;
}

CAtlString OvlDocumentModel::GetLoadVersion() const
{
    return m_loadVersion;
}

void OvlDocumentModel::SetInfo(const CAtlString& info)
{
    m_info = info;
}

void OvlDocumentModel::SetVersion(const CAtlString& version)
{
    m_version = version;
}

void OvlDocumentModel::SetLoadVersion(const CAtlString& loadVersion)
{
    m_loadVersion = loadVersion;
}

void OvlDocumentModel::Add(const boost::shared_ptr<OvlObjectModel>& model)
{
    if (model)
        m_objects->push_back(model);
}

void OvlDocumentModel::Remove(const CAtlString& id)
{
    boost::shared_ptr<OvlWidgetModel> widget = GetWidgetWithId(id);
    if (!widget)
        return;
    for (OvlObjectList::iterator it = m_objects->begin(); it != m_objects->end(); ++it) {
        if (it->get() == widget.get()) {
            m_objects->erase(it);
            return;
        }
    }
}

boost::shared_ptr<OvlObjectList> OvlDocumentModel::Objects() const
{
    return m_objects;
}

boost::shared_ptr<OvlWidgetModel> OvlDocumentModel::GetWidgetWithId(const CAtlString& id) const
{
    for (const boost::shared_ptr<OvlObjectModel>& object : *m_objects) {
        boost::shared_ptr<OvlWidgetModel> widget =
            boost::dynamic_pointer_cast<OvlWidgetModel>(object);
        if (widget && widget->IsId(id))
            return widget;
    }
    return boost::shared_ptr<OvlWidgetModel>();
}
