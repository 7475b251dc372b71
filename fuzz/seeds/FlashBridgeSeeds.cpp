// Seeds of the Flash bridge harness: a movie's registrations for each
// domain and its commands there, one command a line.
#include "SeedCorpus.h"

#include <string>

namespace {

using seeds::Write;

// Builds the text inputs of fuzz_flashbridge, in which a line that registers an object under a
// type comes before command lines that start with the object's name. Registration makes the first
// line. WriteFlashBridgeSeeds appends the commands and hands each finished text to Write under its
// own file name. Its address goes to the SeedWriter object at the end.
std::string Registration(const std::string& type, const std::string& object)
{
    // Type and object go into the markup unescaped, so callers must pass names without < or &.
    return "register <registration version=\"1.0.1\"><type>" + type + "</type><object>" + object +
           "</object><variable>events</variable></registration>";
}

void WriteFlashBridgeSeeds()
{
    const std::string tray = Registration("PenTrayListener", "tray");
    Write("fuzz_flashbridge", "subscribe-all.txt",
          tray + "\ntray <OnSubscribe>OnPenSelect</OnSubscribe>\ntray <OnSubscribe>OnNoTool</OnSubscribe>\n"
                 "tray <OnSubscribe>OnEraser</OnSubscribe>\n");
    // Event and element names change case here: the subscription says oneraser and the withdrawal
    // OnEraser, so they match only if case is ignored.
    Write("fuzz_flashbridge", "subscribe-and-leave.txt",
          tray + "\ntray <OnSubscribe>oneraser</OnSubscribe>\ntray <ONUNSUBSCRIBE>OnEraser</ONUNSUBSCRIBE>\n");
    // The same registration comes twice, and the command then addresses the object in capitals.
    Write("fuzz_flashbridge", "registered-twice.txt",
          tray + "\n" + tray + "\nTRAY <OnSubscribe>OnNoTool</OnSubscribe>\n");
    Write("fuzz_flashbridge", "unknown-family.txt",
          Registration("NoSuchListener", "none") + "\nnone <OnSubscribe>OnPenDown</OnSubscribe>\n");
    Write("fuzz_flashbridge", "pen.txt",
          Registration("XYListener", "pen") + "\npen <OnSubscribe>OnPenDown</OnSubscribe>\n"
              "pen <OnSubscribe>onpenmove</OnSubscribe>\npen <EventConsumed>true</EventConsumed>\n"
              "pen <OnSmoothInk>TRUE</OnSmoothInk>\npen <OnUnsubscribe>OnPenDown</OnUnsubscribe>\n");
    // The y of -4 puts a negative coordinate in the input.
    Write("fuzz_flashbridge", "window.txt",
          Registration("WindowListener", "win") + "\nwin <OnSubscribe>onEnter</OnSubscribe>\n"
              "win <OnSubscribe>onSelected</OnSubscribe>\nwin <onMove><x>3</x><y>-4</y></onMove>\n"
              "win <setTitle>Title</setTitle>\nwin <onProtected><x>1</x><y>2</y><width>3</width>"
              "<height>4</height><protected>true</protected></onProtected>\nwin <setNoScale>true</setNoScale>\n");
    // The count of 2 points goes with four numbers, two for each point.
    Write("fuzz_flashbridge", "recognition.txt",
          Registration("RecognitionListener", "ink") + "\nink <OpenSession><timestamp>1</timestamp></OpenSession>\n"
              "ink <AddStroke><timestamp>2</timestamp><stroke><numberofpoints>2</numberofpoints>"
              "<points>1,2,3,4</points></stroke></AddStroke>\nink <GetText><timestamp>3</timestamp></GetText>\n");
    // The second command spells ]]> with &gt;, since XML forbids the bare sequence in character
    // data.
    Write("fuzz_flashbridge", "persistence.txt",
          Registration("PersistenceListener", "PersistenceDispatch") +
              "\nPersistenceDispatch <OnSetState><![CDATA[level=3]]><resource id=\"r1\" type=\"image\" "
              "xlink:href=\"res/a.png\"/><resource id=\"r2\" type=\"image\" xlink:href=\"../b.png\"/>"
              "</OnSetState>\nPersistenceDispatch <OnSetState>a]]&gt;b</OnSetState>\n");
}

const seeds::SeedWriter registration(&WriteFlashBridgeSeeds);

} // namespace
