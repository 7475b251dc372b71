#include "PenXYEvent.h"

#include "GenPtr.h"
#include "IPenLibComponent.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"

#include <tinyxml.h>

namespace {

IPenLibComponent* PenComponent()
{
    return FindComponent<IPenLibComponent>(PEN_LIB_GUID);
}

// "%.5f" whatever the program's numeric locale: the movie reads a point.
CAtlString Coordinate(float value)
{
    CAtlStringA text;
    text.Format("%.5f", static_cast<double>(value));
    text.Replace(',', '.');
    return CAtlString(text);
}

} // namespace

CPenXYEvent::CPenXYEvent(const int& playerId, const CAtlString& object, const CAtlString& variable,
                         const CAtlString& version)
{
    StoreRegistration(playerId, object, variable, version);
    addListeners();
}

void CPenXYEvent::init(const int& playerId, const CAtlString& object, const CAtlString& variable,
                       const CAtlString& version)
{
    StoreRegistration(playerId, object, variable, version);
    addListeners();
}

void CPenXYEvent::addListeners()
{
    if (IPenLibComponent* component = PenComponent()) {
        component->addOnSubscribeListener(Guarded(this, &CPenXYEvent::OnSubscribe));
        component->addOnUnsubscribeListener(Guarded(this, &CPenXYEvent::OnUnsubscribe));
    }
    ListenToCommands(this);
}

void CPenXYEvent::onEvent(const int& playerId, const CAtlString& command, const CAtlString& arguments)
{
    IPenLibComponent* component = nullptr;
    boost::shared_ptr<TiXmlDocument> document;
    const TiXmlElement* root = ReadOwnCommand(playerId, command, arguments, PEN_LIB_GUID, component, document);
    if (!root)
        return;
    bool flag = false;
    if (IsNamed(root, CONSUME_TAG)) {
        if (ElementFlag(root, flag))
            component->EventConsumed(playerId, flag);
    } else if (IsNamed(root, SUB_TAG)) {
        component->OnSubscribe(playerId, ElementText(root));
    } else if (IsNamed(root, UNSUB_TAG)) {
        component->OnUnsubscribe(playerId, ElementText(root));
    } else if (IsNamed(root, SMOOTHINK_TAG)) {
        if (ElementFlag(root, flag))
            component->OnSmoothInk(playerId, flag);
    }
}

void CPenXYEvent::OnSubscribe(const int& playerId, const CAtlString& eventName)
{
    if (playerId != m_playerId)
        return;
    IPenLibComponent* component = PenComponent();
    if (!component)
        return;
    // A repeat adds another listener; only the newest id is kept.
    if (NameIs(eventName, PEN_DOWN_EVENT))
        m_penDownListener = component->addOnPenDownListener(Guarded(this, &CPenXYEvent::OnXYDown));
    else if (NameIs(eventName, PEN_MOVE_EVENT))
        m_penMoveListener = component->addOnPenMoveListener(Guarded(this, &CPenXYEvent::OnXYMove));
    else if (NameIs(eventName, PEN_UP_EVENT))
        m_penUpListener = component->addOnPenUpListener(Guarded(this, &CPenXYEvent::OnXYUp));
}

void CPenXYEvent::OnUnsubscribe(const int& playerId, const CAtlString& eventName)
{
    if (playerId != m_playerId)
        return;
    IPenLibComponent* component = PenComponent();
    if (!component)
        return;
    if (NameIs(eventName, PEN_DOWN_EVENT) && m_penDownListener >= 0) {
        component->removeOnPenDownListener(m_penDownListener);
        m_penDownListener = NO_LISTENER;
    } else if (NameIs(eventName, PEN_MOVE_EVENT) && m_penMoveListener >= 0) {
        component->removeOnPenMoveListener(m_penMoveListener);
        m_penMoveListener = NO_LISTENER;
    } else if (NameIs(eventName, PEN_UP_EVENT) && m_penUpListener >= 0) {
        component->removeOnPenUpListener(m_penUpListener);
        m_penUpListener = NO_LISTENER;
    }
}

void CPenXYEvent::OnXYDown(const int& playerId, const float& x, const float& y, const float& z,
                           const CRGBColour& colour, const int& thickness, const CBoardIDData& ids)
{
    if (playerId != m_playerId)
        return;
    m_fields.RemoveAll();
    IORVELXMLWriter* writer = CreateMessageWriter();
    if (!writer)
        return;
    writer->startElement("color");
    WriteNumberElement(writer, "r", colour.r);
    WriteNumberElement(writer, "g", colour.g);
    WriteNumberElement(writer, "b", colour.b);
    writer->endElement("color");
    WriteNumberElement(writer, "thickness", thickness);
    m_fields.SetAt(CAtlString(L"stroke"), MakeWideStringFromUTF8String(writer->get_output()));
    writer->Release();
    CreateXYEvent(PEN_DOWN_EVENT, x, y, z, ids);
}

void CPenXYEvent::OnXYMove(const int& playerId, const float& x, const float& y, const float& z,
                           const CBoardIDData& ids)
{
    if (playerId != m_playerId)
        return;
    m_fields.RemoveAll();
    CreateXYEvent(PEN_MOVE_EVENT, x, y, z, ids);
}

void CPenXYEvent::OnXYUp(const int& playerId, const float& x, const float& y, const float& z,
                         const CBoardIDData& ids)
{
    if (playerId != m_playerId)
        return;
    m_fields.RemoveAll();
    CreateXYEvent(PEN_UP_EVENT, x, y, z, ids);
}

void CPenXYEvent::CreateXYEvent(const CAtlStringA& eventName, const float& x, const float& y, const float& z,
                                const CBoardIDData& ids)
{
    m_fields.SetAt(CAtlString(L"x"), Coordinate(x));
    m_fields.SetAt(CAtlString(L"y"), Coordinate(y));
    m_fields.SetAt(CAtlString(L"z"), Coordinate(z));
    IORVELXMLWriter* writer = CreateMessageWriter();
    if (!writer)
        return;
    writer->startElement(eventName.GetString());
    WriteBoardIDs(writer, ids);
    toXML(writer);
    writer->endElement(eventName.GetString());
    SendToMovie(writer);
}
