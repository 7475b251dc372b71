// A Flash container without Flash: it passes its movie's FSCommands to the
// bridge under its player id and records what the bridge sets into its
// player, as (target, XML) pairs in order.
#pragma once

#include "GenPtr.h"
#include "IFlashCommunicationComponent.h"
#include "utf8utils.h"

#include <string>
#include <utility>
#include <vector>

class CFakeFlashContainer {
public:
    explicit CFakeFlashContainer(int playerId) : m_playerId(playerId)
    {
        if (IFlashCommunicationComponent* bridge = Bridge())
            m_listener = bridge->addSetVariableListener(
                [this](int player, CAtlString const target, CAtlString const value) {
                    if (player == m_playerId)
                        set.emplace_back(Narrow(target), Narrow(value));
                });
    }

    ~CFakeFlashContainer()
    {
        if (IFlashCommunicationComponent* bridge = Bridge())
            bridge->removeSetVariableListener(m_listener);
    }

    void FSCommand(const wchar_t* command, const std::string& arguments)
    {
        if (IFlashCommunicationComponent* bridge = Bridge())
            bridge->FSCommand(m_playerId, CAtlString(command), Wide(arguments));
    }

    // Registers the movie for a family with the object "obj" unless told.
    void Register(const char* type, const std::string& object = "obj", const std::string& variable = "var")
    {
        FSCommand(L"register", std::string("<reg version=\"2\"><type>") + type + "</type><object>" + object +
                                   "</object><variable>" + variable + "</variable></reg>");
    }

    // The movie's side speaks UTF-8, as the container decodes and encodes.
    static std::string Narrow(const CAtlString& text) { return MakeUTF8StringFromUnicodeString(text).GetString(); }
    static CAtlString Wide(const std::string& text) { return MakeWideStringFromUTF8String(CAtlStringA(text.c_str())); }

    std::vector<std::pair<std::string, std::string>> set;

private:
    static IFlashCommunicationComponent* Bridge()
    {
        CGenPtr<IFlashCommunicationComponent> bridge;
        if (!bridge.QueryInterface(CAtlString(FLASH_COMMUNICATION_GUID)))
            return nullptr;
        return bridge.operator->();
    }

    int m_playerId;
    int m_listener = -1;
};
