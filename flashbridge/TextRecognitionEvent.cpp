#include "TextRecognitionEvent.h"

#include "GenPtr.h"
#include "ITextRecognitionLibComponent.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"
#include "xmlgetfromnode.h"

#include <tinyxml.h>

#include <cstdlib>

namespace {

ITextRecognitionLibComponent* TextRecognition()
{
    return FindComponent<ITextRecognitionLibComponent>(TEXT_RECOGNITION_LIB_GUID);
}

// A number child read the way atoi reads it; 0 when it or its text is missing.
int Number(const TiXmlElement* parent, const char* name)
{
    CAtlStringA text;
    if (!parent || FAILED(CXMLElementReader::GetElementValue(parent->FirstChildElement(name), text)))
        return 0;
    return std::atoi(text.GetString());
}

CAtlString Text(const TiXmlElement* parent, const char* name)
{
    CAtlString text;
    if (parent)
        CXMLElementReader::GetElementValueW(parent->FirstChildElement(name), text);
    return text;
}

} // namespace

CTextRecognitionEvent::CTextRecognitionEvent(const int& playerId, const CAtlString& object,
                                             const CAtlString& variable, const CAtlString& version)
{
    init(playerId, object, variable, version);
}

void CTextRecognitionEvent::init(const int& playerId, const CAtlString& object, const CAtlString& variable,
                                 const CAtlString& version)
{
    StoreRegistration(playerId, object, variable, version);
    addListeners();
}

void CTextRecognitionEvent::addListeners()
{
    if (ITextRecognitionLibComponent* component = TextRecognition()) {
        component->addonRecognizedTextListener(Guarded(this, &CTextRecognitionEvent::OnRecognizedText));
        component->addonRecognizedTextOptionsListener(
            Guarded(this, &CTextRecognitionEvent::OnRecognizedTextOptions));
    }
    ListenToCommands(this);
}

void CTextRecognitionEvent::onEvent(const int& playerId, const CAtlString& command, const CAtlString& arguments)
{
    ITextRecognitionLibComponent* component = nullptr;
    boost::shared_ptr<TiXmlDocument> document;
    const TiXmlElement* root = ReadOwnCommand(playerId, command, arguments, TEXT_RECOGNITION_LIB_GUID, component, document);
    if (!root)
        return;
    if (IsNamed(root, TR_OPENSESSION)) {
        component->OpenSession(playerId, Number(root, "timestamp"));
    } else if (IsNamed(root, TR_ADDSTROKE)) {
        const TiXmlElement* stroke = root->FirstChildElement("stroke");
        component->AddStroke(playerId, Number(root, "timestamp"), Number(stroke, "numberofpoints"),
                             Text(stroke, "points"));
    } else if (IsNamed(root, TR_GETTEXT)) {
        component->GetText(playerId, Number(root, "timestamp"));
    } else if (IsNamed(root, TR_GETTEXTOPTIONS)) {
        component->GetTextOptions(playerId, Number(root, "timestamp"));
    } else if (IsNamed(root, TR_STATELESSRECOGNIZE)) {
        component->StatelessRecognize(playerId);
    }
}

void CTextRecognitionEvent::OnRecognizedText(const int& playerId, const int& messageId, const int& timestamp,
                                             const int& count, CAtlString* strings)
{
    // One result whatever the count; with no text at all it is empty, and
    // nothing is read that is not there.
    CAtlString none;
    CAtlString* first = count > 0 && strings ? strings : &none;
    SendResults(playerId, TR_ONRECOGNIZEDTEXT, messageId, timestamp, 1, first);
}

void CTextRecognitionEvent::OnRecognizedTextOptions(const int& playerId, const int& messageId,
                                                    const int& timestamp, const int& count, CAtlString* strings)
{
    // A count below one (or no texts) is an empty list, of length 0.
    SendResults(playerId, TR_ONRECOGNIZEDTEXTOPTIONS, messageId, timestamp, strings && count > 0 ? count : 0,
                strings);
}

void CTextRecognitionEvent::SendResults(const int& playerId, const char* message, const int& messageId,
                                        const int& timestamp, int count, CAtlString* strings)
{
    if (playerId != m_playerId)
        return;
    IORVELXMLWriter* writer = CreateMessageWriter();
    if (!writer)
        return;
    writer->startElement(message);
    WriteNumberElement(writer, "id", messageId);
    WriteNumberElement(writer, "timestamp", timestamp);
    writeRecogResultsXML(writer, count, strings);
    writer->endElement(message);
    SendToMovie(writer);
}

void CTextRecognitionEvent::writeRecogResultsXML(IORVELXMLWriter* writer, int count, CAtlString* strings)
{
    writer->startElement("results");
    WriteNumberElement(writer, "length", count);
    for (int i = 0; i < count && strings; ++i)
        writer->WriteEscapedSimpleTextElement("result", MakeUTF8StringFromUnicodeString(strings[i]).GetString());
    writer->endElement("results");
}
