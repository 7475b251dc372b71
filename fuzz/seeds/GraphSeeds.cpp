// Seeds of the graph harness: graph elements written by a graph over the
// harness's stand-in engine, and connection elements.
#include "SeedCorpus.h"

#include "GraphFuzzEngine.h"

#include "Annotation2DGraph.h"
#include "Annotation2DGraphPrivate.h"
#include "AnnotationKinds.h"
#include "GraphProperties.h"
#include "TextSpansLinux.h"
#include "createorvelxmlwriter.h"

#include <string>

namespace {

using seeds::Write;

// Produces inputs for fuzz_graphxml, some by saving live graph objects and some as literal XML.
// Element saves one object through a string writer. WriteGraphSeeds registers the annotation kinds
// and the engine, then saves an untouched graph and one with a position, values and labels.
std::string Element(IAnnotation4Base* object)
{
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    object->SaveToXML(XSAVE_NORMAL, writer, 0);
    // The returned string is built before the smart pointer releases the writer, so the text is
    // copied in time.
    return writer->get_output().GetString();
}

void WriteGraphSeeds()
{
    // Both registrations come before the first Create, so the graphs are made with the kinds and
    // the engine in place.
    RegisterBuiltInAnnotationKinds();
    graphfuzz::RegisterEngine();

    CComPtr<IAnnotation4Base> plain = CoAnnotation2DGraph::Create(nullptr);
    Write("fuzz_graphxml", "graph-plain.xml", Element(plain));

    CComPtr<IAnnotation4Base> full = CoAnnotation2DGraph::Create(nullptr);
    // The labels and private values are reached through the concrete class. This pointer owns
    // nothing and is valid only as long as full holds the object.
    CoAnnotation2DGraph* graph = dynamic_cast<CoAnnotation2DGraph*>(full.p);
    full->put_RawPosition(RectF(40, 60, 400, 240));
    // Zero height and a negative, fractional slider value are edge cases for the saved numbers.
    graph->Private()->m_drawerHeight = 0;
    graph->Private()->m_sliderValue = -12.5;
    graph->SetLabel(CTextHelper::CreateTextAnnotation(L"Growth", &fiTitle, nullptr, 250, 50, true), LABEL_TITLE);
    graph->SetLabel(CTextHelper::CreateTextAnnotation(L"Time", &fiLabels, nullptr, 250, 50, true), LABEL_XAXIS);
    graph->SetLabel(CTextHelper::CreateTextAnnotation(L"Height", &fiLabels, nullptr, 250, 50, true), LABEL_YAXIS);
    Write("fuzz_graphxml", "graph-labels.xml", Element(full));

    Write("fuzz_graphxml", "connection.xml", "<connection source=\"{11111111-2222-3333-4444-555555555555}\" "
                                              "sink=\"{66666666-7777-8888-9999-000000000000}\"/>");
    // Neither end is named here, unlike in the seed above.
    Write("fuzz_graphxml", "connection-bare.xml", "<connection/>");
    // A width that rounds to "-0.00": its second write says "0.00", the same value.
    Write("fuzz_graphxml", "graph-negative-zero.xml",
          "<image object-type=\"graph2D\" x=\"40.00\" y=\"60.00\" width=\"-.0040\" height=\"24.0\"/>");
}

seeds::SeedWriter writer(WriteGraphSeeds);

} // namespace
