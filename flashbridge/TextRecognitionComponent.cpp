#include "TextRecognitionComponent.h"

#include "ServiceBroker.h"

const char* const TR_STATELESSRECOGNIZE = "StatelessRecognize";
const char* const TR_OPENSESSION = "OpenSession";
const char* const TR_ADDSTROKE = "AddStroke";
const char* const TR_GETTEXT = "GetText";
const char* const TR_GETTEXTOPTIONS = "GetTextOptions";
const char* const TR_ONRECOGNIZEDTEXT = "OnRecognizedText";
const char* const TR_ONRECOGNIZEDTEXTOPTIONS = "OnRecognizedTextOptions";

CTextRecognitionComponent::CTextRecognitionComponent()
{
    AddGenericInterface();
    AddSupportedInterface(CAtlString(L"itextrecognitionhostcomponents"), CAtlString(TEXT_RECOGNITION_HOST_GUID));
    AddSupportedInterface(CAtlString(L"itextrecognitionlibcomponents"), CAtlString(TEXT_RECOGNITION_LIB_GUID));
}

CTextRecognitionComponent::~CTextRecognitionComponent()
{
    ServiceBroker::GetInstance()->unregisterComponent(this);
}

void CTextRecognitionComponent::onRecognizedText(int playerId, int messageId, int timestamp, int count,
                                                 CAtlString* texts)
{
    if (m_delegates)
        m_delegates->onRecognizedText(playerId, messageId, timestamp, count, texts);
}

void CTextRecognitionComponent::onRecognizedTextOptions(int playerId, int messageId, int timestamp, int count,
                                                        CAtlString* texts)
{
    if (m_delegates)
        m_delegates->onRecognizedTextOptions(playerId, messageId, timestamp, count, texts);
}

void CTextRecognitionComponent::StatelessRecognize(int playerId)
{
    if (m_delegates)
        m_delegates->statelessRecognize(playerId);
}

void CTextRecognitionComponent::AddStroke(int playerId, int timestamp, int pointCount, CAtlString points)
{
    if (m_delegates)
        m_delegates->addStroke(playerId, timestamp, pointCount, points);
}

void CTextRecognitionComponent::GetText(int playerId, int timestamp)
{
    if (m_delegates)
        m_delegates->getText(playerId, timestamp);
}

void CTextRecognitionComponent::GetTextOptions(int playerId, int timestamp)
{
    if (m_delegates)
        m_delegates->getTextOptions(playerId, timestamp);
}

void CTextRecognitionComponent::OpenSession(int playerId, int timestamp)
{
    if (m_delegates)
        m_delegates->openSession(playerId, timestamp);
}

int CTextRecognitionComponent::addStatelessRecognizeListener(boost::function<void(int)> listener)
{
    return m_delegates ? m_delegates->statelessRecognize.addEventListener(listener) : -1;
}

void CTextRecognitionComponent::removeStatelessRecognizeListener(int id)
{
    if (m_delegates)
        m_delegates->statelessRecognize.removeEventListener(id);
}

void CTextRecognitionComponent::blockStatelessRecognize(int id)
{
    if (m_delegates)
        m_delegates->statelessRecognize.block(id);
}

void CTextRecognitionComponent::unblockStatelessRecognize(int id)
{
    if (m_delegates)
        m_delegates->statelessRecognize.unblock(id);
}

int CTextRecognitionComponent::addAddStrokeListener(boost::function<void(int, int, int, CAtlString)> listener)
{
    return m_delegates ? m_delegates->addStroke.addEventListener(listener) : -1;
}

void CTextRecognitionComponent::removeAddStrokeListener(int id)
{
    if (m_delegates)
        m_delegates->addStroke.removeEventListener(id);
}

void CTextRecognitionComponent::blockAddStroke(int id)
{
    if (m_delegates)
        m_delegates->addStroke.block(id);
}

void CTextRecognitionComponent::unblockAddStroke(int id)
{
    if (m_delegates)
        m_delegates->addStroke.unblock(id);
}

int CTextRecognitionComponent::addGetTextListener(boost::function<void(int, int)> listener)
{
    return m_delegates ? m_delegates->getText.addEventListener(listener) : -1;
}

void CTextRecognitionComponent::removeGetTextListener(int id)
{
    if (m_delegates)
        m_delegates->getText.removeEventListener(id);
}

void CTextRecognitionComponent::blockGetText(int id)
{
    if (m_delegates)
        m_delegates->getText.block(id);
}

void CTextRecognitionComponent::unblockGetText(int id)
{
    if (m_delegates)
        m_delegates->getText.unblock(id);
}

int CTextRecognitionComponent::addGetTextOptionsListener(boost::function<void(int, int)> listener)
{
    return m_delegates ? m_delegates->getTextOptions.addEventListener(listener) : -1;
}

void CTextRecognitionComponent::removeGetTextOptionsListener(int id)
{
    if (m_delegates)
        m_delegates->getTextOptions.removeEventListener(id);
}

void CTextRecognitionComponent::blockGetTextOptions(int id)
{
    if (m_delegates)
        m_delegates->getTextOptions.block(id);
}

void CTextRecognitionComponent::unblockGetTextOptions(int id)
{
    if (m_delegates)
        m_delegates->getTextOptions.unblock(id);
}

int CTextRecognitionComponent::addOpenSessionListener(boost::function<void(int, int)> listener)
{
    return m_delegates ? m_delegates->openSession.addEventListener(listener) : -1;
}

void CTextRecognitionComponent::removeOpenSessionListener(int id)
{
    if (m_delegates)
        m_delegates->openSession.removeEventListener(id);
}

void CTextRecognitionComponent::blockOpenSession(int id)
{
    if (m_delegates)
        m_delegates->openSession.block(id);
}

void CTextRecognitionComponent::unblockOpenSession(int id)
{
    if (m_delegates)
        m_delegates->openSession.unblock(id);
}

int CTextRecognitionComponent::addonRecognizedTextListener(boost::function<void(int, int, int, int, CAtlString*)> listener)
{
    return m_delegates ? m_delegates->onRecognizedText.addEventListener(listener) : -1;
}

void CTextRecognitionComponent::removeonRecognizedTextListener(int id)
{
    if (m_delegates)
        m_delegates->onRecognizedText.removeEventListener(id);
}

void CTextRecognitionComponent::blockonRecognizedText(int id)
{
    if (m_delegates)
        m_delegates->onRecognizedText.block(id);
}

void CTextRecognitionComponent::unblockonRecognizedText(int id)
{
    if (m_delegates)
        m_delegates->onRecognizedText.unblock(id);
}

int CTextRecognitionComponent::addonRecognizedTextOptionsListener(boost::function<void(int, int, int, int, CAtlString*)> listener)
{
    return m_delegates ? m_delegates->onRecognizedTextOptions.addEventListener(listener) : -1;
}

void CTextRecognitionComponent::removeonRecognizedTextOptionsListener(int id)
{
    if (m_delegates)
        m_delegates->onRecognizedTextOptions.removeEventListener(id);
}

void CTextRecognitionComponent::blockonRecognizedTextOptions(int id)
{
    if (m_delegates)
        m_delegates->onRecognizedTextOptions.block(id);
}

void CTextRecognitionComponent::unblockonRecognizedTextOptions(int id)
{
    if (m_delegates)
        m_delegates->onRecognizedTextOptions.unblock(id);
}
