#include "PenTrayEvent.h"

#include "GenPtr.h"
#include "IPenTrayLibComponent.h"
#include "createorvelxmlwriter.h"

#include <tinyxml.h>

namespace {

IPenTrayLibComponent* PenTrayComponent()
{
    return FindComponent<IPenTrayLibComponent>(PEN_TRAY_LIB_GUID);
}

void WriteColour(IORVELXMLWriter* writer, const CRGBColour& colour)
{
    writer->startElement("color");
    CAtlStringA text;
    const struct {
        const char* name;
        int32_t value;
    } parts[] = {{"r", colour.r}, {"g", colour.g}, {"b", colour.b}};
    for (const auto& part : parts) {
        text.Format("%d", static_cast<int>(part.value));
        writer->WriteSimpleTextElement(part.name, text.GetString());
    }
    writer->endElement("color");
}

} // namespace

CPenTrayEvent::CPenTrayEvent(const int& playerId, const CAtlString& object, const CAtlString& variable,
                             const CAtlString& version)
{
    StoreRegistration(playerId, object, variable, version);
    addListeners();
}

void CPenTrayEvent::init(const int& playerId, const CAtlString& object, const CAtlString& variable,
                         const CAtlString& version)
{
    StoreRegistration(playerId, object, variable, version);
    addListeners();
}

void CPenTrayEvent::addListeners()
{
    if (IPenTrayLibComponent* component = PenTrayComponent()) {
        component->addOnSubscribeListener(Guarded(this, &CPenTrayEvent::OnSubscribe));
        component->addOnUnsubscribeListener(Guarded(this, &CPenTrayEvent::OnUnsubscribe));
    }
    ListenToCommands(this);
}

void CPenTrayEvent::onEvent(const int& playerId, const CAtlString& command, const CAtlString& arguments)
{
    IPenTrayLibComponent* component = nullptr;
    boost::shared_ptr<TiXmlDocument> document;
    const TiXmlElement* root = ReadOwnCommand(playerId, command, arguments, PEN_TRAY_LIB_GUID, component, document);
    if (!root)
        return;
    if (IsNamed(root, SUB_TAG))
        component->OnSubscribe(playerId, ElementText(root));
    else if (IsNamed(root, UNSUB_TAG))
        component->OnUnsubscribe(playerId, ElementText(root));
}

void CPenTrayEvent::OnSubscribe(const int& playerId, const CAtlString& eventName)
{
    if (playerId != m_playerId)
        return;
    IPenTrayLibComponent* component = PenTrayComponent();
    if (!component)
        return;
    // A repeat adds another listener; only the newest id is kept.
    if (NameIs(eventName, PENTRAY_PENSELECT_EVENT))
        m_penSelectListener = component->addOnPenSelectListener(Guarded(this, &CPenTrayEvent::onPenSelect));
    else if (NameIs(eventName, PENTRAY_NOTOOL_EVENT))
        m_noToolListener = component->addOnNoToolListener(Guarded(this, &CPenTrayEvent::onNoTool));
    else if (NameIs(eventName, PENTRAY_ERASER_EVENT))
        m_eraserListener = component->addOnEraserListener(Guarded(this, &CPenTrayEvent::onEraser));
}

void CPenTrayEvent::OnUnsubscribe(const int& playerId, const CAtlString& eventName)
{
    if (playerId != m_playerId)
        return;
    IPenTrayLibComponent* component = PenTrayComponent();
    if (!component)
        return;
    if (NameIs(eventName, PENTRAY_PENSELECT_EVENT) && m_penSelectListener >= 0) {
        component->removeOnPenSelectListener(m_penSelectListener);
        m_penSelectListener = NO_LISTENER;
    } else if (NameIs(eventName, PENTRAY_ERASER_EVENT) && m_eraserListener >= 0) {
        component->removeOnEraserListener(m_eraserListener);
        m_eraserListener = NO_LISTENER;
    } else if (NameIs(eventName, PENTRAY_NOTOOL_EVENT) && m_noToolListener >= 0) {
        component->removeOnNoToolListener(m_noToolListener);
        m_noToolListener = NO_LISTENER;
    }
}

void CPenTrayEvent::onPenSelect(const int& playerId, const CRGBColour& stroke, const int& thickness,
                                const CRGBColour& fill, const int& opacity, const CBoardIDData& ids)
{
    if (playerId != m_playerId)
        return;
    IORVELXMLWriter* writer = CreateMessageWriter();
    if (!writer)
        return;
    writer->startElement(PENTRAY_PENSELECT_EVENT);
    WriteBoardIDs(writer, ids);
    writer->startElement("stroke");
    WriteColour(writer, stroke);
    WriteNumberElement(writer, "thickness", thickness);
    writer->endElement("stroke");
    writer->startElement("fill");
    WriteColour(writer, fill);
    WriteNumberElement(writer, "opacity", opacity);
    writer->endElement("fill");
    writer->endElement(PENTRAY_PENSELECT_EVENT);
    SendToMovie(writer);
}

void CPenTrayEvent::onNoTool(const int& playerId, const CBoardIDData& ids)
{
    if (playerId == m_playerId)
        SendTool(PENTRAY_NOTOOL_EVENT, ids);
}

void CPenTrayEvent::onEraser(const int& playerId, const CBoardIDData& ids)
{
    if (playerId == m_playerId)
        SendTool(PENTRAY_ERASER_EVENT, ids);
}

void CPenTrayEvent::SendTool(const char* message, const CBoardIDData& ids)
{
    IORVELXMLWriter* writer = CreateMessageWriter();
    if (!writer)
        return;
    writer->startElement(message);
    WriteBoardIDs(writer, ids);
    writer->endElement(message);
    SendToMovie(writer);
}
