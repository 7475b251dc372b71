// Seeds of the page-route and animation-script harnesses: page, object,
// selection and undo-manager requests as widgets send them, some naming a
// page that is not there, and animation options with good and hostile
// guids.
#include "SeedCorpus.h"

namespace {

using seeds::Write;

void WritePageRouteSeeds()
{
    const char* h = "fuzz_pageroutes";
    Write(h, "page.txt", "1.0.0/page/current/\n");
    Write(h, "rename.txt", "1.0.0/page/current/\n{\"name\":\"Fractions\",\"fill\":\"#ffcc00\"}");
    Write(h, "unknown-page.txt", "1.0.0/page/page.99/\n{\"name\":\"Lost\"}");
    Write(h, "add-page.txt", "1.0.0/page/add/\n{}");
    Write(h, "picture.txt", "1.0.0/page/current/png\n");
    Write(h, "visible.txt", "1.0.0/page/current/visiblearea/\n");
    Write(h, "status.txt", "1.0.0/page/current/ui/statusmessage/\n\"Saved\"");
    Write(h, "status-clear.txt", "1.0.0/page/current/ui/statusmessage/7/\n");
    Write(h, "objects.txt", "1.0.0/page/current/objects/list/batch/\n");
    Write(h, "objects-type.txt", "1.0.0/page/current/objects/type/shape/\n");
    Write(h, "hit.txt", "1.0.0/page/current/objects/point/10/10/\n");
    Write(h, "add-object.txt",
          "1.0.0/page/current/object/add/\n{\"type\":\"ellipse\",\"cx\":50,\"cy\":40,\"rx\":30,\"ry\":20}");
    Write(h, "order.txt", "1.0.0/page/current/objects/movetofront/\n[\"annotation.A1\",{\"guid\":\"annotation.B2\"}]");
    Write(h, "group.txt", "1.0.0/page/current/objects/group/\n[\"annotation.A1\",\"annotation.B2\"]");
    Write(h, "batch.txt", "1.0.0/page/batch/?ids=%7B%22current%22%3A0%7D\n");
    Write(h, "selection.txt", "1.0.0/objects/selected/\n");
    Write(h, "current-objects.txt", "1.0.0/objects/list/\n");
    Write(h, "delete-page.txt", "1.0.0/page/current/\n");
    Write(h, "start-record.txt", "1.0.0/undomanager/startrecord/\n{\"enum\":25}");
    Write(h, "rename-record.txt", "1.0.0/undomanager/renamerecord/\n{\"string\":\"Tidy up\"}");
    Write(h, "add-action.txt", "1.0.0/undomanager/addaction/\n{\"callbacks\":7}");
    Write(h, "autorecord.txt", "1.0.0/undomanager/autorecord/\n{\"autorecord\":false}");
    Write(h, "undo.txt", "1.0.0/undomanager/undo/\n{}");

    const char* a = "fuzz_animationscript";
    Write(a, "fly-in.txt",
          "annotation.AB12\n{\"type\":\"Fly In\",\"direction\":\"From right\",\"repeats\":\"Forever\",\"speed\":\"Slow\"}");
    Write(a, "spin.txt", "annotation.AB12\n{\"type\":\"Spin\",\"repeats\":\"Once\",\"speed\":\"Fast\"}");
    Write(a, "interpolating-guid.txt",
          "annotation.x#{system('id')}\n{\"type\":\"Spin\",\"repeats\":\"Once\",\"speed\":\"Fast\"}");
    Write(a, "quoting-guid.txt",
          "annotation.a\";system('id');\"\n{\"type\":\"Fade In\",\"repeats\":\"Twice\",\"speed\":\"Normal\"}");
    Write(a, "unknown-kind.txt", "annotation.AB12\n{\"type\":\"Wobble\",\"repeats\":\"Once\",\"speed\":\"Fast\"}");
}

const seeds::SeedWriter registration(&WritePageRouteSeeds);

} // namespace
