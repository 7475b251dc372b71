// Seeds of the Flash bridge harness: a movie's registrations for the pen
// tray and its subscription commands, one command a line.
#include "SeedCorpus.h"

#include <string>

namespace {

using seeds::Write;

std::string Registration(const std::string& type, const std::string& object)
{
    return "register <registration version=\"1.0.1\"><type>" + type + "</type><object>" + object +
           "</object><variable>events</variable></registration>";
}

void WriteFlashBridgeSeeds()
{
    const std::string tray = Registration("PenTrayListener", "tray");
    Write("fuzz_flashbridge", "subscribe-all.txt",
          tray + "\ntray <OnSubscribe>OnPenSelect</OnSubscribe>\ntray <OnSubscribe>OnNoTool</OnSubscribe>\n"
                 "tray <OnSubscribe>OnEraser</OnSubscribe>\n");
    Write("fuzz_flashbridge", "subscribe-and-leave.txt",
          tray + "\ntray <OnSubscribe>oneraser</OnSubscribe>\ntray <ONUNSUBSCRIBE>OnEraser</ONUNSUBSCRIBE>\n");
    Write("fuzz_flashbridge", "registered-twice.txt",
          tray + "\n" + tray + "\nTRAY <OnSubscribe>OnNoTool</OnSubscribe>\n");
    Write("fuzz_flashbridge", "unknown-family.txt",
          Registration("XYListener", "pen") + "\npen <OnSubscribe>OnPenDown</OnSubscribe>\n");
}

const seeds::SeedWriter registration(&WriteFlashBridgeSeeds);

} // namespace
