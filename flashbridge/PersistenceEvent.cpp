#include "PersistenceEvent.h"

#include "GenPtr.h"
#include "IPersistenceLibComponent.h"
#include "UnixWinEmul.h"
#include "XMLHelper.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"

#include <tinyxml.h>

namespace {

IPersistenceLibComponent* PersistenceComponent()
{
    return FindComponent<IPersistenceLibComponent>(PERSISTENCE_LIB_GUID);
}

const char* const kXLinkNamespace = "http://www.w3.org/1999/xlink";

// The state is the root's first child when that is text or a CDATA section.
CAtlString StateText(const TiXmlElement* root)
{
    const TiXmlNode* first = root->FirstChild();
    if (!first || !first->ToText())
        return CAtlString();
    return MakeWideStringFromUTF8String(CAtlStringA(first->Value()));
}

const char* AttributeOrEmpty(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value ? value : "";
}

} // namespace

CPersistenceEvent::CPersistenceEvent(const int& playerId, const CAtlString& object, const CAtlString& variable,
                                     const CAtlString& version)
{
    init(playerId, object, variable, version);
}

void CPersistenceEvent::init(const int& playerId, const CAtlString& object, const CAtlString& variable,
                             const CAtlString& version)
{
    Store(playerId, object, variable, version);
    addListeners();
}

void CPersistenceEvent::Store(const int& playerId, const CAtlString& object, const CAtlString& variable,
                              const CAtlString& version)
{
    StoreRegistration(playerId, object, variable, version);
    m_setStateListener = m_restoreInitialListener = m_writeStateListener = 0;
}

void CPersistenceEvent::addListeners()
{
    if (IPersistenceLibComponent* component = PersistenceComponent()) {
        m_setStateListener = component->addSetStateListener(Guarded(this, &CPersistenceEvent::OnSetState));
        m_restoreInitialListener =
            component->addOnRestoreInitialListener(Guarded(this, &CPersistenceEvent::RestoreInitial));
        m_writeStateListener = component->addOnWriteStateListener(Guarded(this, &CPersistenceEvent::OnWriteState));
    }
    ListenToCommands(this);
}

void CPersistenceEvent::onEvent(const int& playerId, const CAtlString& command, const CAtlString& arguments)
{
    IPersistenceLibComponent* component = nullptr;
    boost::shared_ptr<TiXmlDocument> document;
    const TiXmlElement* root = ReadOwnCommand(playerId, command, arguments, PERSISTENCE_LIB_GUID, component, document);
    if (!root || !IsNamed(root, PERSISTENCE_ONSETSTATE))
        return;
    component->OnSetState(playerId, StateText(root), GetResourceXML(arguments));
}

bool CPersistenceEvent::IsSafeResourcePath(const CAtlStringA& href)
{
    if (href.IsEmpty() || href[0] == '/' || href.Find('\\') >= 0)
        return false;
    // A colon before the first slash names a drive or a scheme ("C:",
    // "file:"); further on it is part of a file name the folder holds.
    const int slash = href.Find('/');
    const int colon = href.Find(':');
    if (colon >= 0 && (slash < 0 || colon < slash))
        return false;
    // No segment may climb out of the folder.
    int start = 0;
    while (start <= href.GetLength()) {
        int end = href.Find('/', start);
        if (end < 0)
            end = href.GetLength();
        if (href.Mid(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

CAtlString CPersistenceEvent::GetResourceXML(CAtlString arguments)
{
    boost::shared_ptr<TiXmlDocument> document;
    const TiXmlElement* root = ParseCommand(arguments, document);
    if (!root)
        return CAtlString();
    IORVELXMLWriter* writer = CreateMessageWriter();
    if (!writer)
        return CAtlString();
    for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (!IsNamed(child, "resource") || !IsSafeResourcePath(CAtlStringA(AttributeOrEmpty(child, "xlink:href"))))
            continue;
        writer->startElement("resource");
        writer->WriteTextAttribute("xmlns:xlink", kXLinkNamespace);
        for (const char* name : {"id", "type", "xlink:href"})
            writer->WriteTextAttribute(name, AttributeOrEmpty(child, name));
        writer->endElement("resource");
    }
    const CAtlString resources = MakeWideStringFromUTF8String(writer->get_output());
    writer->Release();
    return resources;
}

void CPersistenceEvent::OnSetState(const int& playerId, const CAtlString& state, const CAtlString& resources)
{
    if (playerId != m_playerId)
        return;
    IORVELXMLWriter* writer = CreateMessageWriter();
    if (!writer)
        return;
    writer->startElement(PERSISTENCE_ONSETSTATE);
    // A state holding "]]>" cannot sit in one section; the writer then sends
    // it as escaped text, which the movie reads back as the same text.
    writer->WriteCDATAElement(MakeUTF8StringFromUnicodeString(state).GetString());
    writer->WriteElementContents(MakeUTF8StringFromUnicodeString(resources).GetString());
    writer->endElement(PERSISTENCE_ONSETSTATE);
    ATLTRACE("Calling SetVariable for OnSetState in libEnhancedFlash\n");
    SendToMovie(writer);
}

void CPersistenceEvent::RestoreInitial(const int& playerId)
{
    SendEmpty(playerId, PERSISTENCE_RESTOREINITIAL);
}

void CPersistenceEvent::OnWriteState(const int& playerId)
{
    SendEmpty(playerId, PERSISTENCE_ONWRITESTATE);
}

void CPersistenceEvent::SendEmpty(const int& playerId, const char* message)
{
    if (playerId != m_playerId)
        return;
    IORVELXMLWriter* writer = CreateMessageWriter();
    if (!writer)
        return;
    writer->startElement(message);
    writer->endElement(message);
    SendToMovie(writer);
}
