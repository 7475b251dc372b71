/*
 * Drives a Message through its states without any network and checks which changes reach listeners
 * of ReadyStateChanged. Most tests start with Open, then act on the message directly or through
 * Loaded, and compare the ReadyState, the body pointers or the answers of Success and Failure. The
 * later tests use threads: one changes the state while BlockUntil waits, and two announce at once.
 * Every explicit announcement goes through UnlockAndNotifyReadyStateChanged, which is handed a
 * lock on the message's own mutex.
 */
#include "message.h"
#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Tallix;
using TallixTest::T;
using TallixTest::Utf8;

namespace {

typedef boost::shared_ptr<Message> MessagePtr;

// A message whose announced states are recorded.
struct Watched {
    // The listener captures this, so a Watched must stay where it was built: a copy would share
    // the message, but its states would still be recorded in the first object.
    Watched()
        : message(new Message)
    {
        message->ReadyStateChanged.connect([this](MessagePtr& m) { states.push_back(m->ReadyState); });
    }
    MessagePtr message;
    std::vector<ReadyStates::Enumeration> states;
};

// Assigns both fields directly instead of announcing through UnlockAndNotifyReadyStateChanged.
// Headers and content of the response stay as the test left them, so calls can be repeated with
// different statuses.
void Loaded(MessagePtr& message, int status)
{
    message->StatusCode = status;
    message->ReadyState = ReadyStates::Loaded;
}

} // namespace

TEST(MessageStates, NewMessagesAreReadyAndFailed)
{
    MessagePtr message(new Message);
    EXPECT_TRUE(message->Ready());
    EXPECT_TRUE(message->Failure());
    EXPECT_FALSE(message->Success(nullptr));
    EXPECT_FALSE(message->Success(Content::Types::TextXml));
    EXPECT_FALSE(message->Success(T(u"text/plain")));
}

TEST(MessageStates, OpenTwiceAnnouncesTwiceWithFreshBodies)
{
    Watched w;
    w.message->Open(Methods::POST, T(u"http://h/a?b=1"));
    // Holding the first bodies keeps them alive. If they were freed, the second Open could get the
    // same addresses again and the pointer comparisons below would mean nothing.
    const boost::shared_ptr<Body> request = w.message->Request;
    const boost::shared_ptr<Body> response = w.message->Response;
    w.message->Open(Methods::PUT, T(u"/c"));
    // The second Open is announced although the state was Open already, so listeners must accept
    // the same state twice in a row.
    EXPECT_EQ((std::vector<ReadyStates::Enumeration>{ReadyStates::Open, ReadyStates::Open}), w.states);
    EXPECT_NE(request, w.message->Request);
    EXPECT_NE(response, w.message->Response);
    EXPECT_EQ(Methods::PUT, w.message->Method);
    EXPECT_EQ("/c", Utf8(w.message->Url->Path));
    EXPECT_FALSE(w.message->Ready());
}

TEST(MessageStates, DropAndReopen)
{
    Watched w;
    w.message->Reopen(); // never opened: nothing
    w.message->Drop();
    EXPECT_TRUE(w.states.empty());

    w.message->Open(Methods::GET, T(u"/x"));
    w.message->Drop();
    EXPECT_EQ((std::vector<ReadyStates::Enumeration>{ReadyStates::Open, ReadyStates::Uninitialized}), w.states);

    for (ReadyStates::Enumeration kept : {ReadyStates::Sent, ReadyStates::Loaded}) {
        w.message->ReadyState = kept;
        // Cleared after the assignment, so that whatever is recorded next can only come from Drop.
        w.states.clear();
        w.message->Drop();
        EXPECT_TRUE(w.states.empty());
        EXPECT_EQ(kept, w.message->ReadyState);
    }
    // From Loaded, Reopen gives fresh bodies and keeps the method and URL.
    const boost::shared_ptr<Body> response = w.message->Response;
    const boost::shared_ptr<Tallix::Url> url = w.message->Url;
    // The loop left the message in Loaded, its last round. The URL is compared by pointer: Reopen
    // keeps the same object, not an equal copy.
    w.message->Reopen();
    EXPECT_EQ(std::vector<ReadyStates::Enumeration>{ReadyStates::Open}, w.states);
    EXPECT_NE(response, w.message->Response);
    EXPECT_EQ(url, w.message->Url);
    EXPECT_EQ(Methods::GET, w.message->Method);
    w.message->Reopen(); // already Open: nothing
    EXPECT_EQ(1u, w.states.size());
}

TEST(MessageStates, ResendReplacesTheResponseQuietly)
{
    Watched w;
    w.message->Open(Methods::GET, T(u"/"));
    // Forgets the announcement made by Open; otherwise the list could not be empty at the end.
    w.states.clear();
    const boost::shared_ptr<Body> response = w.message->Response;
    w.message->Resend();
    EXPECT_NE(response, w.message->Response);
    EXPECT_TRUE(w.states.empty());
}

TEST(MessageStates, SuccessByStatusAndType)
{
    MessagePtr message(new Message);
    message->Open(Methods::GET, T(u"/"));
    Loaded(message, 204);
    // A null type asks about the status alone: 204 succeeds without any content, while 304 counts
    // as a failure although the message is Ready.
    EXPECT_TRUE(message->Success(nullptr));
    EXPECT_FALSE(message->Failure());
    EXPECT_TRUE(message->Ready());
    Loaded(message, 304);
    EXPECT_FALSE(message->Success(nullptr));
    EXPECT_TRUE(message->Failure());

    Loaded(message, 200);
    EXPECT_FALSE(message->Success(T(u"text/plain")));
    // Asking added an empty Content-Type to a response without one.
    EXPECT_TRUE(message->Response->Headers.Contains(Header::ContentType));
    EXPECT_EQ("", Utf8(message->Response->Headers[Header::ContentType]));

    message->Response->Headers[Header::ContentType] = StringBuffer("text/plain");
    EXPECT_FALSE(message->Success(T(u"text/plain"))); // no content yet
    message->Response->Content.reset(new Content(T(u"ok")));
    EXPECT_TRUE(message->Success(T(u"text/plain")));
    // The type must match as a whole and in case: neither a text one letter short nor one with
    // other capitals is accepted.
    EXPECT_FALSE(message->Success(T(u"text/plai")));
    EXPECT_FALSE(message->Success(T(u"Text/Plain")));

    // The constant itself asks for a parsed document; an equal text does not.
    EXPECT_FALSE(message->Success(Content::Types::TextXml));
    message->Response->Content.reset(new Content(T(u"<?xml version=\"1.0\"?><r/>")));
    message->Response->Content->Sealed(Content::Types::TextXml);
    message->Response->Headers[Header::ContentType] = StringBuffer("application/xml");
    // The header says application/xml, yet the constant succeeds because the content is a parsed
    // document. The equal text is compared with the header and fails.
    EXPECT_TRUE(message->Success(Content::Types::TextXml));
    EXPECT_FALSE(message->Success(T(u"text/xml")));
}

TEST(MessageStates, WaitsEndOnTheStateOnDropOrOnTime)
{
    MessagePtr message(new Message);
    message->Open(Methods::GET, T(u"/"));
    // A time-out of 0 still waits the shortest time and gives the state.
    EXPECT_EQ(ReadyStates::Open, message->BlockUntil(ReadyStates::Loaded, 0));

    std::thread dropper([message] {
        // The pause gives the main thread time to enter BlockUntil, so that the change normally
        // arrives during the wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        message->Drop();
    });
    // The wait for Loaded ends early with another state. Callers must therefore compare the result
    // with the state they wanted.
    EXPECT_EQ(ReadyStates::Uninitialized, message->BlockUntil(ReadyStates::Loaded, 30));
    dropper.join();

    message->Open(Methods::GET, T(u"/"));
    std::thread loader([message] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Message::Lock lock(message->Mutex());
        // Captures are const in a lambda that is not mutable; the local copy gives a modifiable
        // pointer to the same message.
        MessagePtr m = message;
        Message::UnlockAndNotifyReadyStateChanged(nullptr, m, ReadyStates::Loaded, lock);
    });
    EXPECT_EQ(ReadyStates::Loaded, message->BlockUntil(ReadyStates::Loaded, 30));
    loader.join();
}

TEST(MessageStates, ListenersNeverRunConcurrently)
{
    MessagePtr message(new Message);
    std::atomic<int> inside(0);
    std::atomic<bool> overlapped(false);
    // A plain vector without a lock of its own: it relies on the very rule under test, that one
    // listener call ends before the next begins.
    std::vector<ReadyStates::Enumeration> seen;
    message->ReadyStateChanged.connect([&](MessagePtr& m) {
        // fetch_add returns the count before the addition, so anything but 0 means another call is
        // still inside. The sleep below widens the window in which an overlap would show.
        if (inside.fetch_add(1) != 0)
            overlapped = true;
        seen.push_back(m->ReadyState);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        inside.fetch_sub(1);
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([message, t] {
            MessagePtr m = message;
            for (int i = 0; i < 20; ++i) {
                Message::Lock lock(m->Mutex());
                Message::UnlockAndNotifyReadyStateChanged(nullptr, m, t ? ReadyStates::Sent : ReadyStates::Open,
                                                          lock);
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_FALSE(overlapped);
    // Two threads with 20 announcements each give 40 calls: repeated states are neither merged nor
    // dropped.
    EXPECT_EQ(40u, seen.size());
}

TEST(MessageStates, AnnouncingWithoutTheLockIsMisuse)
{
    MessagePtr message(new Message);
    // defer_lock ties the lock to the mutex without taking it, which is the misuse that must end
    // in lock_error.
    Message::Lock lock(message->Mutex(), boost::defer_lock);
    EXPECT_THROW(Message::UnlockAndNotifyReadyStateChanged(nullptr, message, ReadyStates::Open, lock),
                 boost::lock_error);
}
