#include "IFlashEvent.h"

#include "FlashCommunicationComponent.h"
#include "GenPtr.h"
#include "XMLHelper.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"
#include "xmlgetfromnode.h"

#include <tinyxml.h>

const char* const SUB_TAG = "OnSubscribe";
const char* const UNSUB_TAG = "OnUnsubscribe";
const char* const CONSUME_TAG = "EventConsumed";
const char* const SMOOTHINK_TAG = "OnSmoothInk";

IFlashEvent::IFlashEvent() : m_alive(std::make_shared<char>(0)) {}

IFlashEvent::~IFlashEvent() = default;

void IFlashEvent::onEvent(CAtlString) {}

CAtlString IFlashEvent::GetSVCmd() const
{
    // "%s:%s" of the object and the variable.
    CAtlString target(m_object);
    target += L":";
    target += m_variable;
    return target;
}

void IFlashEvent::toXML(IORVELXMLWriter* writer)
{
    if (!writer)
        return;
    POSITION position = m_fields.GetStartPosition();
    while (position) {
        const CAtlMap<CAtlString, CAtlString>::CPair* field = m_fields.GetNext(position);
        const CAtlStringA name = MakeUTF8StringFromUnicodeString(field->m_key);
        writer->startElement(name.GetString());
        // Contents first even when empty, so the element is never self-closed.
        writer->WriteElementContents(MakeUTF8StringFromUnicodeString(field->m_value).GetString());
        writer->endElement(name.GetString());
    }
}

void IFlashEvent::SetBoardIDs(long id, long pid, long bid)
{
    const long values[] = {id, pid, bid};
    const wchar_t* const keys[] = {L"id", L"pid", L"bid"};
    for (int i = 0; i < 3; ++i) {
        CAtlString text;
        text.Format(L"%d", static_cast<int>(values[i]));
        m_fields.SetAt(CAtlString(keys[i]), text);
    }
}

void IFlashEvent::StoreRegistration(const int& playerId, const CAtlString& object, const CAtlString& variable,
                                    const CAtlString& version)
{
    m_playerId = playerId;
    m_object = object;
    m_variable = variable;
    m_version = version;
}

bool IFlashEvent::NameIs(const CAtlString& name, const char* message)
{
    return name.CompareNoCase(CAtlString(CAtlStringA(message))) == 0;
}

bool IFlashEvent::IsOwnCommand(int playerId, const CAtlString& command) const
{
    return playerId == m_playerId && command.CompareNoCase(m_object) == 0;
}

const TiXmlElement* IFlashEvent::ParseCommand(const CAtlString& arguments,
                                              boost::shared_ptr<TiXmlDocument>& document)
{
    document.reset(new TiXmlDocument());
    const CAtlStringA text = MakeUTF8StringFromUnicodeString(arguments);
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, text.GetString())))
        return nullptr;
    return document->RootElement();
}

bool IFlashEvent::IsNamed(const TiXmlElement* element, const char* name)
{
    return element && CAtlStringA(element->Value()).CompareNoCase(name) == 0;
}

CAtlString IFlashEvent::ElementText(const TiXmlElement* element)
{
    CAtlString text;
    CXMLElementReader::GetElementValueW(element, text);
    return text;
}

bool IFlashEvent::ElementFlag(const TiXmlElement* element, bool& flag)
{
    CAtlStringA text;
    if (FAILED(CXMLElementReader::GetElementValue(element, text)))
        return false;
    flag = text.CompareNoCase("true") == 0;
    return true;
}

IORVELXMLWriter* IFlashEvent::CreateMessageWriter()
{
    IORVELXMLWriter* writer = nullptr;
    if (FAILED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer)))
        return nullptr;
    return writer;
}

void IFlashEvent::WriteNumberElement(IORVELXMLWriter* writer, const char* name, long value)
{
    CAtlStringA text;
    text.Format("%d", static_cast<int>(value));
    writer->WriteSimpleTextElement(name, text.GetString());
}

void IFlashEvent::WriteBoardIDs(IORVELXMLWriter* writer, const CBoardIDData& ids)
{
    WriteNumberElement(writer, "id", ids.id);
    WriteNumberElement(writer, "pid", ids.pid);
    WriteNumberElement(writer, "bid", ids.bid);
    WriteNumberElement(writer, "tid", ids.tid);
}

void IFlashEvent::SendToMovie(IORVELXMLWriter* writer) const
{
    CGenPtr<IFlashCommunicationComponent> channel;
    if (channel.QueryInterface(CAtlString(FLASH_COMMUNICATION_GUID))) {
        if (IFlashCommunicationComponent* component = channel.operator->())
            component->SetVariable(m_playerId, GetSVCmd(), MakeWideStringFromUTF8String(writer->get_output()));
    }
    writer->Release();
}

void IFlashEvent::ConnectCommandListener(boost::function<void(int, CAtlString const, CAtlString const)> listener)
{
    CGenPtr<IFlashCommunicationComponent> channel;
    if (!channel.QueryInterface(CAtlString(FLASH_COMMUNICATION_GUID)))
        return;
    if (IFlashCommunicationComponent* component = channel.operator->())
        component->addFSCommandListener(listener);
}
