// Seeds of the 3D model object harness: model groups as 3D model objects
// write them, with and without a turn, a snapshot and labels, and with
// tokens that try to leave the working folder.
#include "SeedCorpus.h"

#include <string>

namespace {

using seeds::Write;

std::string Group(const std::string& collada, const std::string& rest)
{
    return "<g class=\"group\"><object3d><collada xmlns:xlink=\"http://www.w3.org/1999/xlink\" " + collada +
           "/></object3d>" + rest + "</g>";
}

void WriteObject3DSeeds()
{
    const std::string image =
        "<image xml:id=\"ab\" xlink:href=\"images/snap.png\" x=\"10.00\" y=\"20.00\" width=\"300.00\" "
        "height=\"200.00\"/>";
    const std::string labels =
        "<labels><label anchor_x=\"5.00\" anchor_y=\"6.00\" center_x=\"100.00\" center_y=\"110.00\" "
        "node_index=\"1\" ct_index=\"2\" mesh_index=\"3\" mp_index=\"4\" face_index=\"5\" "
        "hit_point=\"1.500000,2.500000,3.500000\" barycentric_coordinates=\"0.250000, 0.500000\" show=\"0\">"
        "<image xlink:href=\"images/l.png\" x=\"0\" y=\"0\" width=\"40\" height=\"30\"/></label></labels>";
    const std::string turn =
        "object_transformation3d=\"rotate(1.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,"
        "0.000000,1.000000)\" ";
    Write("fuzz_object3dxml", "model.xml",
          Group("replaces=\"ab\" " + turn + "xlink:href=\"collada/ab/model.dae\"", image + labels));
    Write("fuzz_object3dxml", "plain.xml", Group("xlink:href=\"collada/ab/model.dae\"", image));
    Write("fuzz_object3dxml", "outside.xml",
          Group("xlink:href=\"collada/../../model.dae\"",
                "<image xlink:href=\"../outside.png\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>"));
}

const seeds::SeedWriter registration(&WriteObject3DSeeds);

} // namespace
