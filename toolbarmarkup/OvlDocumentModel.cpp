/*
 * Carries a document between memory and XML. Loading parses a file and hands its root to
 * Initialize; saving builds a new XML tree and prints it through a file replacement. Attributes
 * and children have separate load and save methods, and each pair must agree on names for a
 * document to survive the round trip. The objects live in one shared list, and lookup and removal
 * by id walk only its top level.
 */
#include "OvlDocumentModel.h"

#include "OvlWidgetModel.h"

#include "AtomicFileReplace.h"
#include "XMLHelper.h"
#include "orvelfileutils.h"
#include "utf8utils.h"

#include <tinyxml.h>

#include <cstdio>

const CAtlStringA OvlDocumentModel::ELEMENT_NAME("OVLDocument");
const CAtlString OvlDocumentModel::DEFAULT_VERSION(L"2.0");
const char* const OvlDocumentModel::VERSION_ATTR_NAME = "version";
const char* const OvlDocumentModel::LOAD_VERSION_ATTR_NAME = "load_version";
const char* const OvlDocumentModel::INFO_ATTR_NAME = "info";

namespace {

// Values are written as UTF-8, matching the declaration that GetXmlDocument puts at the top.
// TinyXML copies the text, so the temporary string may go afterwards.
void writeText(const boost::shared_ptr<TiXmlElement>& element, const char* name,
               const CAtlString& value)
{
    element->SetAttribute(name, MakeUTF8StringFromUnicodeString(value).GetString());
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
    // Only the version is read through ok; the other two attributes fall back to empty text when
    // they are absent.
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
        // InsertEndChild clones the node, so the new tree does not share the object's element.
        if (object)
            element->InsertEndChild(*object->GetXmlElement());
    }
}

void OvlDocumentModel::LoadChildrenFromXmlElement(const TiXmlElement* element, bool&)
{
    // The list object stays; holders of Objects() see the new content.
    m_objects->clear();
    // The list is cleared before this test, so an empty element leaves a document without objects,
    // not one with its old ones.
    if (!element)
        return;
    for (const TiXmlElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        boost::shared_ptr<OvlObjectModel> object = CreateOvlObject(child);
        // An element that yields no object is skipped without touching the ok flag, and so is
        // absent when the document is saved again.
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
    // TinyXML returns false both for a file it cannot open and for text it cannot parse.
    if (!document.LoadFile(path.GetFilePathStringA_UTF8().GetString(), TIXML_DEFAULT_ENCODING))
        return false;
    // Steps over the declaration and any comments to the first real element.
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
    const std::string target = AtomicFileReplace::FollowLink(path.GetFilePathStringA_UTF8().GetString());
    const boost::shared_ptr<TiXmlDocument> document = GetXmlDocument();
    // The lambda holds the local document by reference, so it must not be kept beyond this call.
    const auto print = [&document](FILE* file) {
        document->Print(file);
        return true;
    };
    return AtomicFileReplace::ReplaceWith(target, print) == AtomicFileReplace::Result::Done;
}

boost::shared_ptr<TiXmlDocument> OvlDocumentModel::GetXmlDocument() const
{
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    // The declaration must be the first node. LinkEndChild takes ownership of it, so it is not
    // deleted here, whereas InsertEndChild below stores a copy.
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
    // Empty pointers are dropped, which spares callers a check, but an id already in use is
    // accepted.
    if (model)
        m_objects->push_back(model);
}

// Takes out one widget per call. If two share an id, the first goes and the second is what
// GetWidgetWithId finds from then on.
void OvlDocumentModel::Remove(const CAtlString& id)
{
    boost::shared_ptr<OvlWidgetModel> widget = GetWidgetWithId(id);
    if (!widget)
        return;
    for (OvlObjectList::iterator it = m_objects->begin(); it != m_objects->end(); ++it) {
        // Compared by address, so it is exactly the widget found above that goes, not another with
        // the same id.
        if (it->get() == widget.get()) {
            m_objects->erase(it);
            // Erasing makes the iterator invalid, so the loop must not go on.
            return;
        }
    }
}

boost::shared_ptr<OvlObjectList> OvlDocumentModel::Objects() const
{
    // This is the live list, not a copy: what a caller adds or removes changes the document.
    return m_objects;
}

// The first match in list order wins. Objects that are not widgets are passed over, the loop does
// not go down into a widget's children, and no match gives an empty pointer.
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
