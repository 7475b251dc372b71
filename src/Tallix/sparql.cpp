/*
 * Runs SPARQL queries through librdf and offers the answers as rows of named nodes. A query is
 * compiled when it is constructed; executing it yields an object that owns the librdf results and
 * reads them out only when first asked. Bindings are written as XML, kept as text and then parsed
 * into rows, while graph answers are only serialized. The librdf calls here run under one
 * recursive world lock, so a method that holds it can call another that takes it.
 */
#include "sparql.h"

#include "globals.h"
#include "namespaces.h"
#include "rdftext.h"
#include "xmlschema.h"

#include <boost/thread/lock_guard.hpp>

#include <iterator>

using xercesc::DOMElement;

namespace Tallix {

namespace {

using RdfText::Bytes;
using RdfText::Utf8;

typedef boost::lock_guard<boost::recursive_mutex> WorldLock;
typedef RDF::Node Node;
typedef RDF::Node::Types Types;

const char16_t kParseErrorTitle[] = u"##parse error ##";
const char16_t kParseErrorMessage[] = u"The query text could not be parsed.";
// This format URI selects librdf's XML writer for results, whose elements ReadRows looks up.
const char kResultsFormat[] = "http://www.w3.org/2005/sparql-results#";

void IgnoreMessage(void*, raptor_log_message*) {}

// librdf hands the text to Rasqal only when the query runs; it is compiled
// here on its own so that a text that is not SPARQL is known at once, and
// quietly: failures are reported through the query's error texts. The
// caller holds the lock.
bool Compiles(const std::string& text)
{
    rasqal_world* rasqal = librdf_world_get_rasqal(RDF::world);
    if (!rasqal)
        return false;
    rasqal_world_set_log_handler(rasqal, nullptr, IgnoreMessage);
    rasqal_query* check = rasqal_new_query(rasqal, "sparql", nullptr);
    if (!check)
        return false;
    // Relative references need some base; the vocabulary's keeps the check
    // independent of the working folder.
    const std::string baseText = Utf8(StringBuffer(Namespaces::Uri::Tallix));
    raptor_uri* base = raptor_new_uri(librdf_world_get_raptor(RDF::world), Bytes(baseText));
    // Preparing parses the text without running it and returns 0 on success; a base that could not
    // be made counts as a failure.
    const bool compiled = base && rasqal_query_prepare(check, Bytes(text), base) == 0;
    if (base)
        raptor_free_uri(base);
    rasqal_free_query(check);
    return compiled;
}

// Goes by the local name, so the prefix used in the XML does not matter; an element that is
// neither uri nor bnode counts as a literal.
Types::Enumeration KindOf(const DOMElement* value)
{
    const StringBuffer name(AsUnits(value->getLocalName()));
    if (name == U16(u"uri"))
        return Types::Uri;
    if (name == U16(u"bnode"))
        return Types::Blank;
    return Types::Literal;
}

// One row per result element, one binding per binding element.
void ReadRows(const std::string& xml, std::vector<RDF::Result>& rows)
{
    const unsigned char* data = Bytes(xml);
    const XmlDocumentPtr doc = XmlSchema::NewDoc(ByteBuffer(data, 0, static_cast<int>(xml.size())));
    DOMElement* root = XmlSchema::DocumentElement(doc);
    if (!root)
        return;
    const XmlElementList results = XmlSchema::GetElementsByTagName(root, U16(u"sparql:result"), Namespaces::Defaults);
    for (int i = 0; i < results.Count; ++i) {
        // A result without bindings still gets its row, so rows and results match one to one. The
        // reference below stays valid because the vector does not grow until the next pass.
        rows.emplace_back();
        RDF::Result& row = rows.back();
        const XmlElementList bindings =
            XmlSchema::GetElementsByTagName(results[i], U16(u"sparql:binding"), Namespaces::Defaults);
        for (int j = 0; j < bindings.Count; ++j) {
            const StringBuffer name(XmlSchema::GetAttribute(bindings[j], U16(u"name"), nullptr, nullptr));
            DOMElement* value = XmlSchema::FirstChildElement(bindings[j]);
            // A binding without a value adds no name to the row. If the first result binds x and y
            // and the second only x, the rows have Count 2 and 1.
            if (!value)
                continue;
            row[name].reset(new Node(XmlSchema::GetTextContent(value, nullptr), KindOf(value)));
        }
    }
}

} // namespace

// ---- Query -----------------------------------------------------------------

RDF::Query::Query(const unsigned short* text, Languages::Enumeration language)
    : query_(nullptr), valid_(0), text_(text), language_(language), Text(text_), Language(language_), Valid(valid_),
      ErrorTitle(errorTitle_), ErrorMessage(errorMessage_)
{
    Globals guard;
    WorldLock lock(worldMutex);
    const std::string utf8 = Utf8(text_);
    // A text that is empty or does not compile leaves query_ null, and Execute then returns an
    // empty pointer.
    if (world && !utf8.empty() && Compiles(utf8))
        query_ = librdf_new_query(world, "sparql", nullptr, Bytes(utf8), nullptr);
    if (query_) {
        valid_ = 1;
        return;
    }
    errorTitle_ = StringBuffer(U16(kParseErrorTitle));
    errorMessage_ = StringBuffer(U16(kParseErrorMessage));
}

RDF::Query::~Query()
{
    WorldLock lock(worldMutex);
    if (query_)
        librdf_free_query(query_);
}

boost::shared_ptr<RDF::Results> RDF::Query::Execute(const boost::shared_ptr<Graph>& graph)
{
    if (!query_ || !graph)
        return boost::shared_ptr<Results>();
    WorldLock lock(worldMutex);
    librdf_model* model = *graph;
    if (!model)
        return boost::shared_ptr<Results>();
    librdf_query_results* results = librdf_query_execute(query_, model);
    if (!results)
        return boost::shared_ptr<Results>();
    // The new object takes over the pointer and frees it in its destructor.
    return boost::shared_ptr<Results>(new Results(results));
}

RDF::Query::operator librdf_query*() const
{
    return query_;
}

// ---- Result ----------------------------------------------------------------

RDF::Result::Result() : count_(0), Count(count_) {}

// Count is a reference and must be bound to this object's own count_. A generated copy would bind
// it to the other row's counter, which dangles once that row is gone.
RDF::Result::Result(const Result& other) : bindings_(other.bindings_), count_(other.count_), Count(count_) {}

// Written out because a class with a reference member gets no generated assignment, and erasing
// from the vector of rows needs one.
RDF::Result& RDF::Result::operator=(const Result& other)
{
    bindings_ = other.bindings_;
    count_ = other.count_;
    return *this;
}

// Looking up an unknown name inserts an empty entry: on a row holding only x, asking for y makes
// Count 2 and Contains true for y. Use Contains to test for a name.
RDF::Result::NodePtr& RDF::Result::operator[](const unsigned short* name)
{
    NodePtr& node = bindings_[StringBuffer(name)];
    count_ = static_cast<int>(bindings_.size());
    return node;
}

StringBuffer RDF::Result::operator()(int i) const
{
    if (i < 0 || i >= count_)
        return EmptyString;
    return std::next(bindings_.begin(), i)->first;
}

bool RDF::Result::Contains(const unsigned short* name) const
{
    return bindings_.count(StringBuffer(name)) > 0;
}

void RDF::Result::Remove(const unsigned short* name)
{
    bindings_.erase(StringBuffer(name));
    count_ = static_cast<int>(bindings_.size());
}

// Later positions move down by one: after RemoveAt(0) the former position 1 is 0, so a loop that
// removes entries should run from the end.
void RDF::Result::RemoveAt(int i)
{
    if (i < 0 || i >= count_)
        return;
    bindings_.erase(std::next(bindings_.begin(), i));
    count_ = static_cast<int>(bindings_.size());
}

void RDF::Result::Clear()
{
    bindings_.clear();
    count_ = 0;
}

RDF::Result::Bindings::const_iterator RDF::Result::begin() const
{
    return bindings_.begin();
}

RDF::Result::Bindings::const_iterator RDF::Result::end() const
{
    return bindings_.end();
}

// ---- Results ---------------------------------------------------------------

RDF::Results::Results(librdf_query_results* results) : results_(results), loaded_(false), written_(false) {}

RDF::Results::~Results()
{
    WorldLock lock(worldMutex);
    if (results_)
        librdf_free_query_results(results_);
    results_ = nullptr;
}

const std::string& RDF::Results::ResultsXml()
{
    static const std::string kNone;
    WorldLock lock(worldMutex);
    // Graph results have no bindings to write and give the empty text, so length finds no rows in
    // them.
    if (!results_ || (!librdf_query_results_is_bindings(results_) && !librdf_query_results_is_boolean(results_)))
        return kNone;
    if (written_)
        return text_;
    // Set before the attempt: writing reads the results through, so a failed attempt is not
    // repeated and the text stays empty.
    written_ = true;
    librdf_uri* format = librdf_new_uri(world, Bytes(kResultsFormat));
    if (!format)
        return text_;
    unsigned char* written = librdf_query_results_to_string2(results_, nullptr, nullptr, format, nullptr);
    if (written) {
        text_ = reinterpret_cast<const char*>(written);
        librdf_free_memory(written);
    }
    librdf_free_uri(format);
    return text_;
}

int RDF::Results::length()
{
    if (!loaded_) {
        // Set first, so loading is tried once; an answer that gives no XML stays at 0 rows.
        loaded_ = true;
        Globals guard;
        const std::string& xml = ResultsXml();
        if (!xml.empty())
            ReadRows(xml, rows_);
    }
    return static_cast<int>(rows_.size());
}

RDF::Result& RDF::Results::operator[](int i)
{
    if (i < 0 || i >= length()) {
        // One spare row serves every bad index, so it is cleared each time to drop what was
        // written through an earlier reference.
        bogus_.Clear();
        return bogus_;
    }
    return rows_[i];
}

int RDF::Results::Add(const Result& row)
{
    // Loads the query's own rows first, so the new one follows them: with two rows loaded, Add
    // returns 2.
    const int index = length();
    rows_.push_back(row);
    return index;
}

void RDF::Results::RemoveAt(int i)
{
    if (i >= 0 && i < length())
        rows_.erase(rows_.begin() + i);
}

void RDF::Results::Clear()
{
    rows_.clear();
}

// The text comes from the librdf results and not from rows_, so Add and RemoveAt do not change it.
StringBuffer RDF::Results::Serialize(Graph::SerializationFormats::Enumeration format)
{
    if (format != Graph::SerializationFormats::RdfXml || !results_)
        return EmptyString;
    Globals guard;
    WorldLock lock(worldMutex);
    if (librdf_query_results_is_graph(results_)) {
        // Both branches can share written_ and text_, since a result either is a graph or is not.
        // The stream is read once into a temporary graph, whose text is kept for later calls.
        if (!written_) {
            written_ = true;
            Graph graph;
            librdf_stream* stream = librdf_query_results_as_stream(results_);
            if (stream) {
                librdf_model_add_statements(static_cast<librdf_model*>(graph), stream);
                librdf_free_stream(stream);
            }
            text_ = Utf8(graph.Serialize(Graph::SerializationFormats::RdfXml, Namespaces::Defaults));
        }
    } else {
        ResultsXml();
    }
    return UTF8to16(text_.c_str(), 0, static_cast<int>(text_.size()));
}

// The pointer stays owned by this object; callers must not free it.
RDF::Results::operator librdf_query_results*() const
{
    return results_;
}

} // namespace Tallix
