// RDF/XML as response metadata and add-on requests bring it: the bytes go to
// Graph::Add, the graph is searched and written as N-Triples and RDF/XML,
// and the RDF/XML it writes (when it can write the graph whole) must read
// again into a graph of the same size.
// The same bytes are also read as a file through Graph::FromFile. No file
// but that one may be opened and no connection made on the text's behalf.
#include "FuzzSupport.h"

#include "globals.h"
#include "rdfgraph.h"
#include "stringbuffer.h"

#include <cstdio>
#include <memory>
#include <string>

using namespace Tallix;

namespace {

std::unique_ptr<Globals> runtime;
std::string folder;

int CountAll(RDF::Graph& graph)
{
    RDF::Graph::Triples all;
    return graph.FindTriples(all, nullptr, RDF::Node::Types::Uri, nullptr, nullptr, RDF::Node::Types::Literal);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    runtime.reset(new Globals);
    folder = FuzzSupport::MakeTempFolder("fuzz-rdf");
    // The parsers and serialisers the runs use are set up before any watch.
    const char kWarm[] = "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#' "
                         "xmlns:e='http://example.org/'><rdf:Description rdf:about='http://example.org/a'>"
                         "<e:p>v</e:p></rdf:Description></rdf:RDF>";
    RDF::Graph graph;
    graph.Add(ByteBuffer(reinterpret_cast<const unsigned char*>(kWarm), 0, static_cast<int>(sizeof kWarm - 1)));
    graph.Serialize(RDF::Graph::SerializationFormats::NTriples, XPathVariables::Empty);
    graph.Serialize(RDF::Graph::SerializationFormats::RdfXml, XPathVariables::Empty);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const ByteBuffer bytes(data, 0, static_cast<int>(size));
    {
        FuzzSupport::OutsideAccessWatch watch;
        RDF::Graph graph;
        if (graph.Add(bytes)) {
            const int count = CountAll(graph);
            graph.ifContains(bytes);
            graph.FindOneTriple(U16(u"http://example.org/a"), nullptr, RDF::Node::Types::Uri);
            graph.Serialize(RDF::Graph::SerializationFormats::NTriples, XPathVariables::Empty);
            const StringBuffer written = graph.Serialize(RDF::Graph::SerializationFormats::RdfXml, XPathVariables::Empty);
            // A graph that RDF/XML cannot carry whole is refused, not cut short.
            if (written.length() == 0)
                return 0;
            RDF::Graph again;
            const ByteBuffer text = UTF16to8(written);
            const bool read = again.Add(text);
            if (!read || CountAll(again) != count)
                fprintf(stderr, "written (%d triples):\n%.*s\n", count, text.Length, static_cast<const char*>(text));
            FuzzSupport::Check(read, "the RDF/XML a graph writes does not read again");
            FuzzSupport::Check(CountAll(again) == count, "the RDF/XML a graph writes reads back another size");
        }
    }
    const std::string path = folder + "/metadata.rdf";
    FuzzSupport::Check(FuzzSupport::WriteFile(path, data, size), "cannot write the RDF file");
    {
        FuzzSupport::OutsideAccessWatch watch({path});
        const StringBuffer widePath(path.c_str());
        RDF::Graph::FromFile(widePath, RDF::Graph::SerializationFormats::RdfXml);
        RDF::Graph::FromFile(widePath, RDF::Graph::SerializationFormats::NTriples);
    }
    return 0;
}
