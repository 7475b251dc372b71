// The base of the bridge's event objects: one per registration of a movie,
// its proxy inside the program. It holds what the registration named (the
// object the movie sends its commands as, the variable its messages are set
// into, its library version and its player id) and the paths every domain
// shares: reading a command's XML and sending a message to the movie.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "BoardIDData.h"
#include "GenPtr.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <memory>

class IORVELXMLWriter;
class TiXmlDocument;
class TiXmlElement;

// Root elements of the commands by which a movie subscribes to a message of
// its domain and gives it up, and of the pen domain's answers.
extern const char* const SUB_TAG;
extern const char* const UNSUB_TAG;
extern const char* const CONSUME_TAG;
extern const char* const SMOOTHINK_TAG;

// The value of a message listener that an event does not hold.
const int NO_LISTENER = -99;

class IFlashEvent {
public:
    IFlashEvent();
    virtual ~IFlashEvent();
    // Unused; each event's working entry is its own onEvent(player, command,
    // arguments).
    virtual void onEvent(CAtlString);

    // The variable of the movie that messages are set into: "object:variable".
    CAtlString GetSVCmd() const;
    // Writes the field map into the element open in the writer, in the map's
    // own order, each value unescaped.
    void toXML(IORVELXMLWriter* writer);
    void SetBoardIDs(long id, long pid, long bid);

protected:
    // Keeps what the registration named.
    void StoreRegistration(const int& playerId, const CAtlString& object, const CAtlString& variable,
                           const CAtlString& version);
    // Whether a message or event name is the given one, in any letter case.
    static bool NameIs(const CAtlString& name, const char* message);

    // Whether a command is addressed to this registration: the object name in
    // any letter case, from this event's own player.
    bool IsOwnCommand(int playerId, const CAtlString& command) const;
    // The root element of the command's XML, null when it does not parse or
    // has none; the document keeps it alive.
    static const TiXmlElement* ParseCommand(const CAtlString& arguments, boost::shared_ptr<TiXmlDocument>& document);
    static bool IsNamed(const TiXmlElement* element, const char* name);
    // The root of a command addressed to this registration, with the
    // domain's library face found under guid; null (and nothing to do) when
    // the command is another's, the face is missing or the XML has no root.
    template <class Library>
    const TiXmlElement* ReadOwnCommand(int playerId, const CAtlString& command, const CAtlString& arguments,
                                       const wchar_t* guid, Library*& component,
                                       boost::shared_ptr<TiXmlDocument>& document) const
    {
        if (!IsOwnCommand(playerId, command))
            return nullptr;
        component = FindComponent<Library>(guid);
        return component ? ParseCommand(arguments, document) : nullptr;
    }
    // The element's text decoded from UTF-8; empty when it has none.
    static CAtlString ElementText(const TiXmlElement* element);
    // A flag of the element's text: true only for "true" in any letter case.
    // False when the element has no text, and flag is then left alone.
    static bool ElementFlag(const TiXmlElement* element, bool& flag);

    // A writer for an outbound message, null when none can be made.
    static IORVELXMLWriter* CreateMessageWriter();
    static void WriteNumberElement(IORVELXMLWriter* writer, const char* name, long value);
    // The board ids that head the pen and pen-tray messages.
    static void WriteBoardIDs(IORVELXMLWriter* writer, const CBoardIDData& ids);
    // Sets the writer's text into this registration's variable of its movie,
    // when the communication channel is there, and releases the writer.
    void SendToMovie(IORVELXMLWriter* writer) const;

    // A listener for a delegate that calls the handler only while this
    // event exists: a listener left connected after the event is gone (an
    // older subscription whose id was replaced) is then harmless.
    template <class Event, class Handler>
    auto Guarded(Event* self, Handler handler) const
    {
        std::weak_ptr<char> alive = m_alive;
        return [alive, self, handler](auto&&... args) {
            if (!alive.expired())
                (self->*handler)(args...);
        };
    }

    // Connects the event's FSCommand listener; the id is not needed.
    template <class Event>
    void ListenToCommands(Event* self)
    {
        typedef void (Event::*CommandHandler)(const int&, const CAtlString&, const CAtlString&);
        ConnectCommandListener(Guarded(self, static_cast<CommandHandler>(&Event::onEvent)));
    }

    CAtlMap<CAtlString, CAtlString> m_fields;
    CAtlString m_object;
    CAtlString m_variable;
    CAtlString m_version;
    int32_t m_playerId = 0;

private:
    static void ConnectCommandListener(boost::function<void(int, CAtlString const, CAtlString const)> listener);

    std::shared_ptr<char> m_alive;
};
