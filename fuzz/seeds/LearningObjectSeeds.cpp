// Seeds of the learning-object manifest reader: manifests whose default
// organisation names its pages in double, single and mixed quotes, one
// without a closing organisation tag, and one whose reference has no quoted
// value at all.
#include "SeedCorpus.h"

namespace {

using seeds::Write;

const char kLom[] = "<metadata><lom><general><title><langstring xml:lang=\"en\">Volcanoes</langstring></title>"
                    "</general></lom></metadata>";

void WriteLearningObjectSeeds()
{
    const std::string lom(kLom);
    Write("fuzz_learningobject", "double.xml",
          "<manifest>" + lom +
              "<organizations default=\"ORG\"><organization identifier=\"ORG\"><item identifierref=\"R1\"/>"
              "<item identifierref=\"R2\"/></organization></organizations><resources>"
              "<resource identifier=\"R1\" href=\"one.html\"/><resource identifier=\"R2\" href=\"two.html\"/>"
              "</resources></manifest>");
    Write("fuzz_learningobject", "single.xml",
          "<manifest>" + lom +
              "<organizations default='ORG'><organization identifier='ORG'><item identifierref='R1'/>"
              "</organization></organizations><resources><resource identifier='R1' href='one.html'/>"
              "</resources></manifest>");
    Write("fuzz_learningobject", "mixed.xml",
          "<manifest><organizations default=\"O\"><organization identifier=\"O\"><item identifierref= 'R'/>"
          "</organization></organizations><resource identifier=\"R\" href=\"two.html\"/></manifest>");
    Write("fuzz_learningobject", "open.xml",
          "<manifest><organizations default=\"R9\"><organization identifier=\"R9\">"
          "<resource identifier=\"R9\" href=\"one.html\"/>");
    Write("fuzz_learningobject", "unquoted.xml",
          "<manifest><organizations default=\"O\"><organization identifier=\"O\"><item identifierref=R/>"
          "</organization></organizations></manifest>");
}

const seeds::SeedWriter registration(&WriteLearningObjectSeeds);

} // namespace
