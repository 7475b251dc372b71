// The 2D graph and the data connection as a page file or a paste brings
// them: the bytes are the graph's "image" element or a "connection"
// element, read into a new object (a graph over a small stand-in engine),
// written again and read back. What is written must parse, read back and
// keep its place, drawer, slider and ends.
#include "FuzzSupport.h"
#include "GraphFuzzEngine.h"

#include "Annotation2DGraph.h"
#include "AnnotationConnection.h"
#include "AnnotationKinds.h"
#include "XMLHelper.h"
#include "createorvelxmlwriter.h"

#include <tinyxml.h>

#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace {

std::string temporary;

boost::shared_ptr<TiXmlDocument> Parse(const char* text)
{
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument);
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, text)) || !document->RootElement())
        return boost::shared_ptr<TiXmlDocument>();
    return document;
}

std::string Written(IAnnotation4Base* object)
{
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    object->SaveToXML(XSAVE_NORMAL, writer, 0);
    return writer->get_output().GetString();
}

void Fail(const char* what, const std::string& xml)
{
    fprintf(stderr, "%s\n", xml.c_str());
    FuzzSupport::Check(false, what);
}

// The values that a second read and write must keep. Child and label GUIDs
// are written from the children present, which a bare read does not bring,
// and the rotation point follows the rectangle as the base class places it.
const char* const kKept[] = {"x", "y", "width", "height", "engine", "drawer", "slider", "zoomStep",
                             "source", "sink", "xml:id"};

std::string AttributeOf(const std::string& xml, const char* name)
{
    boost::shared_ptr<TiXmlDocument> document = Parse(xml.c_str());
    const char* value = document ? document->RootElement()->Attribute(name) : nullptr;
    return value != nullptr ? value : "<none>";
}

// Two spellings of one number are one value: a width of -0.004 is written
// "-0.00", which reads back as the corner it names, a width of "0.00".
// Only the float attributes are numbers; the others must keep their text.
bool SameValue(const char* name, const std::string& first, const std::string& second)
{
    if (first == second)
        return true;
    static const char* const floats[] = {"x", "y", "width", "height", "zoomStep"};
    if (std::find_if(std::begin(floats), std::end(floats),
                     [name](const char* each) { return strcmp(each, name) == 0; }) == std::end(floats))
        return false;
    char* firstEnd = nullptr;
    char* secondEnd = nullptr;
    const double a = strtod(first.c_str(), &firstEnd);
    const double b = strtod(second.c_str(), &secondEnd);
    return !first.empty() && !second.empty() && *firstEnd == '\0' && *secondEnd == '\0' && a == b;
}

// Reads the element into a new object, writes it, and reads that back.
template <class Make>
void RoundTrip(TiXmlElement* element, Make make)
{
    CComPtr<IAnnotation4Base> object = make();
    if (!object || FAILED(object->LoadFromXML(element)))
        return;
    const std::string written = Written(object);
    boost::shared_ptr<TiXmlDocument> again = Parse(written.c_str());
    if (!again)
        Fail("the written element does not parse", written);
    CComPtr<IAnnotation4Base> copy = make();
    if (FAILED(copy->LoadFromXML(again->RootElement())))
        Fail("the written element does not read back", written);
    const std::string again2 = Written(copy);
    for (const char* name : kKept)
        if (!SameValue(name, AttributeOf(again2, name), AttributeOf(written, name)))
            Fail(name, written + "\n" + again2);
}

CComPtr<IAnnotation4Base> NewGraph()
{
    return CoAnnotation2DGraph::Create(nullptr);
}

CComPtr<IAnnotation4Base> NewConnection()
{
    CComPtr<IAnnotation4Base> connection;
    connection.Attach(static_cast<IAnnotation4Base*>(new CoAnnotationConnection(nullptr)));
    return connection;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::EnsureApplication();
    RegisterBuiltInAnnotationKinds();
    graphfuzz::RegisterEngine();
    temporary = FuzzSupport::MakeTempFolder("fuzz-graphxml");
    setenv("TMPDIR", temporary.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    FuzzSupport::OutsideAccessWatch watch({temporary + "/"});
    boost::shared_ptr<TiXmlDocument> document = Parse(text.c_str());
    if (!document)
        return 0;
    RoundTrip(document->RootElement(), NewGraph);
    RoundTrip(document->RootElement(), NewConnection);
    return 0;
}
