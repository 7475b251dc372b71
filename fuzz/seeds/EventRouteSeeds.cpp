// Seeds of the event-route harness: polls, suspend answers and event posts
// as widgets send them, and some that name another client or a reserved
// event.
#include "SeedCorpus.h"

namespace {

using seeds::Write;

void WriteEventRouteSeeds()
{
    Write("fuzz_eventroutes", "poll.txt", "1.0.0/events/annotation.fuzz1/\n");
    Write("fuzz_eventroutes", "poll-other.txt", "1.0.0/events/annotation.other/\n");
    Write("fuzz_eventroutes", "two-segments.txt", "1.0.0/x/annotation.A1/events/annotation.B2/\n");
    Write("fuzz_eventroutes", "answer.txt", "1.0.0/events/annotation.fuzz1/finishedSuspending\n");
    Write("fuzz_eventroutes", "post.txt", "1.0.0/events/postevent\n{\"eventName\":\"mine\",\"eventData\":{}}");
    Write("fuzz_eventroutes", "post-reserved.txt",
          "1.0.0/events/postevent\n{\"eventName\":\"__FS_Internal_widgetsWillSuspend\",\"eventData\":\"\"}");
    Write("fuzz_eventroutes", "post-gallery.txt", "1.0.0/events/postevent\n{\"eventName\":\"Galix.GalleryNotification\"}");
}

const seeds::SeedWriter registration(&WriteEventRouteSeeds);

} // namespace
