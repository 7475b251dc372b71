#include "DragAndDropEvent.h"

#include "GenPtr.h"
#include "IDragAndDropLibComponent.h"
#include "UTFUtils.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"

#include <tinyxml.h>

namespace {

// The library version of movies built before the version was filled in.
const wchar_t* const kPlaceholderVersion = L"@currentversion@";

IDragAndDropLibComponent* DragAndDrop()
{
    return FindComponent<IDragAndDropLibComponent>(DRAG_AND_DROP_LIB_GUID);
}

// Writes a message's "data" and "dataType": the data escaped or, for a drop,
// as the XML fragment it is.
void WriteData(IORVELXMLWriter* writer, const CAtlString& data, const CAtlString& dataType, bool dataIsMarkup)
{
    writer->startElement("data");
    if (dataIsMarkup)
        writer->WriteElementContents(MakeUTF8StringFromUnicodeString(data).GetString());
    else
        writer->WriteElementValue(MakeUTF8StringFromUnicodeString(data).GetString());
    writer->endElement("data");
    writer->startElement("dataType");
    writer->WriteElementValue(MakeUTF8StringFromUnicodeString(dataType).GetString());
    writer->endElement("dataType");
}

// Movies of the placeholder version get the message through the platform's
// multi-byte conversion, asked for Windows-1252; the platform reads the
// program's own UTF-8 whatever the code page. Exactly the converted
// characters: no terminator joins the message. Empty when the text cannot
// be converted.
CAtlString _ORVELFlashSDK_QuickFixForMessage(CAtlStringA const& text)
{
    CAtlString result;
    const int length = text.GetLength();
    if (length == 0)
        return result;
    const int needed = MultiByteToWideChar(1252, 0, text.GetString(), length, nullptr, 0);
    if (needed <= 0)
        return result;
    wchar_t* buffer = result.GetBuffer(needed);
    const int written = MultiByteToWideChar(1252, 0, text.GetString(), length, buffer, needed);
    result.ReleaseBuffer(written > 0 ? written : 0);
    return result;
}

} // namespace

CDragAndDropEvent::CDragAndDropEvent(const int& playerId, const CAtlString& object, const CAtlString& variable,
                                     const CAtlString& version)
{
    Store(playerId, object, variable, version);
    addListeners();
}

void CDragAndDropEvent::init(const int& playerId, const CAtlString& object, const CAtlString& variable,
                             const CAtlString& version)
{
    Store(playerId, object, variable, version);
    addListeners();
}

void CDragAndDropEvent::Store(const int& playerId, const CAtlString& object, const CAtlString& variable,
                              const CAtlString& version)
{
    StoreRegistration(playerId, object, variable, version);
    // Exactly, letter case included.
    m_placeholderVersion = version == CAtlString(kPlaceholderVersion);
}

void CDragAndDropEvent::addListeners()
{
    ListenToCommands(this);
    if (IDragAndDropLibComponent* component = DragAndDrop()) {
        component->addOnSubscribeListener(Guarded(this, &CDragAndDropEvent::onSubscribe));
        component->addOnUnsubscribeListener(Guarded(this, &CDragAndDropEvent::onUnsubscribe));
    }
}

void CDragAndDropEvent::onEvent(const int& playerId, const CAtlString& command, const CAtlString& arguments)
{
    IDragAndDropLibComponent* component = nullptr;
    boost::shared_ptr<TiXmlDocument> document;
    const TiXmlElement* root =
        ReadOwnCommand(playerId, command, arguments, DRAG_AND_DROP_LIB_GUID, component, document);
    if (!root)
        return;
    if (IsNamed(root, SUB_TAG)) {
        component->OnSubscribe(playerId, ElementText(root));
    } else if (IsNamed(root, UNSUB_TAG)) {
        component->OnUnsubscribe(playerId, ElementText(root));
    } else if (IsNamed(root, DND_DOSCREEN)) {
        // Raised even for an empty or missing area.
        component->DoDragScreenSnapper(playerId, CaptureArea(root));
    } else if (IsNamed(root, SUPPORTED_TYPE)) {
        component->SupportedType(playerId, ElementText(root));
    } else if (IsNamed(root, DND_DODND)) {
        const TiXmlElement* data = root->FirstChildElement("data");
        const TiXmlElement* dataType = root->FirstChildElement("dataType");
        if (data && dataType)
            component->DoDragDrop(playerId, ElementText(data), ElementText(dataType));
    }
}

void CDragAndDropEvent::onSubscribe(const int& playerId, const CAtlString& name)
{
    if (playerId != m_playerId)
        return;
    IDragAndDropLibComponent* component = DragAndDrop();
    if (!component)
        return;
    // A repeat adds another listener; only the newest id is kept.
    if (NameIs(name, DND_OVER))
        m_overListener = component->addDragDropOverListener(Guarded(this, &CDragAndDropEvent::onDNDOver));
    else if (NameIs(name, DND_ENTER))
        m_enterListener = component->addDragDropEnterListener(Guarded(this, &CDragAndDropEvent::onDNDEnter));
    else if (NameIs(name, DND_LEAVE))
        m_leaveListener = component->addDragDropLeaveListener(Guarded(this, &CDragAndDropEvent::onDNDLeave));
    else if (NameIs(name, DND_DROP))
        m_dropListener = component->addDragDropDropListener(Guarded(this, &CDragAndDropEvent::onDNDDrop));
}

void CDragAndDropEvent::onUnsubscribe(const int& playerId, const CAtlString& name)
{
    if (playerId != m_playerId)
        return;
    IDragAndDropLibComponent* component = DragAndDrop();
    if (!component)
        return;
    if (NameIs(name, DND_OVER) && m_overListener >= 0) {
        component->removeDragDropOverListener(m_overListener);
        m_overListener = NO_LISTENER;
    } else if (NameIs(name, DND_ENTER) && m_enterListener >= 0) {
        component->removeDragDropEnterListener(m_enterListener);
        m_enterListener = NO_LISTENER;
    } else if (NameIs(name, DND_LEAVE) && m_leaveListener >= 0) {
        component->removeDragDropLeaveListener(m_leaveListener);
        m_leaveListener = NO_LISTENER;
    } else if (NameIs(name, DND_DROP) && m_dropListener >= 0) {
        component->removeDragDropDropListener(m_dropListener);
        m_dropListener = NO_LISTENER;
    }
}

void CDragAndDropEvent::onDNDEnter(const int& playerId, const CAtlString& data, const CAtlString& dataType)
{
    IORVELXMLWriter* writer = OpenMessage(playerId, DND_ENTER, 25);
    if (!writer)
        return;
    WriteData(writer, data, dataType, false);
    writer->endElement(DND_ENTER);
    SendDataMessage(writer);
}

void CDragAndDropEvent::onDNDDrop(const int& playerId, const CAtlString& data, const CAtlString& dataType)
{
    IORVELXMLWriter* writer = OpenMessage(playerId, DND_DROP, 27);
    if (!writer)
        return;
    WriteData(writer, data, dataType, true);
    writer->endElement(DND_DROP);
    SendDataMessage(writer);
}

void CDragAndDropEvent::onDNDOver(const int& playerId, const int& x, const int& y)
{
    IORVELXMLWriter* writer = OpenMessage(playerId, DND_OVER, 28);
    if (!writer)
        return;
    WriteNumberElement(writer, "x", x);
    WriteNumberElement(writer, "y", y);
    writer->endElement(DND_OVER);
    SendToMovie(writer);
}

void CDragAndDropEvent::onDNDLeave(const int& playerId)
{
    IORVELXMLWriter* writer = OpenMessage(playerId, DND_LEAVE, 26);
    if (!writer)
        return;
    writer->endElement(DND_LEAVE);
    SendToMovie(writer);
}

void CDragAndDropEvent::SendDataMessage(IORVELXMLWriter* writer) const
{
    if (!m_placeholderVersion) {
        SendToMovie(writer);
        return;
    }
    const CAtlString message = _ORVELFlashSDK_QuickFixForMessage(writer->get_output());
    writer->Release();
    SendTextToMovie(message);
}
