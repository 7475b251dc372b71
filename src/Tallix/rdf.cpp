#include "rdf.h"

#include "bytebuffer.h"
#include "format.h"
#include "globals.h"
#include "ipc.h"
#include "namespaces.h"
#include "qname.h"
#include "rdftext.h"

#include <boost/thread/lock_guard.hpp>

#include <string>

namespace Tallix {

namespace {

using RdfText::Bytes;
using RdfText::Utf8;

typedef boost::lock_guard<boost::recursive_mutex> WorldLock;

StringBuffer FromLibrary(const void* utf8)
{
    return UTF8to16(static_cast<const char*>(utf8), 0, -1);
}

bool StartsWith(const StringBuffer& text, const char16_t* prefix)
{
    return text.startsWith(icu::UnicodeString(prefix));
}

} // namespace

librdf_world* RDF::world = nullptr;
int RDF::initcount = 0;

RDF::RDF()
{
    if (IPC::AtomicIncrement(&initcount) != 1)
        return;
    WorldLock lock(worldMutex);
    world = librdf_new_world();
    if (world)
        librdf_world_open(world);
}

RDF::~RDF()
{
    if (IPC::AtomicDecrement(&initcount) != 0)
        return;
    WorldLock lock(worldMutex);
    if (world)
        librdf_free_world(world);
    world = nullptr;
}

// ---- Node ------------------------------------------------------------------

RDF::Node::Node()
    : owns_(false), node_(nullptr), kind_(Types::Literal), Value(value_), Language(language_),
      Datatype(datatype_), Type(kind_)
{
}

RDF::Node::Node(librdf_node* node, bool owns)
    : Node()
{
    owns_ = owns;
    node_ = node;
    if (!node)
        return;
    WorldLock lock(worldMutex);
    switch (librdf_node_get_type(node)) {
    case LIBRDF_NODE_TYPE_RESOURCE:
        kind_ = Types::Uri;
        value_ = FromLibrary(librdf_uri_as_string(librdf_node_get_uri(node)));
        break;
    case LIBRDF_NODE_TYPE_LITERAL: {
        value_ = FromLibrary(librdf_node_get_literal_value(node));
        language_ = FromLibrary(librdf_node_get_literal_value_language(node));
        librdf_uri* datatype = librdf_node_get_literal_value_datatype_uri(node);
        if (datatype)
            datatype_ = FromLibrary(librdf_uri_as_string(datatype));
        break;
    }
    case LIBRDF_NODE_TYPE_BLANK:
        kind_ = Types::Blank;
        value_ = FromLibrary(librdf_node_get_blank_identifier(node));
        break;
    default:
        break;
    }
}

RDF::Node::Node(const unsigned short* text, Types::Enumeration kind)
    : Node()
{
    kind_ = kind;
    value_ = StringBuffer(text);
    if (kind != Types::Uri)
        return;
    const QName name(text, Namespaces::Defaults);
    if (name.Prefix.length() > 0 && name.NamespaceUri.length() > 0 && name.LocalName.length() > 0)
        value_ = name.NamespaceUri + name.LocalName;
}

RDF::Node::Node(const unsigned short* value, const unsigned short* qualifier)
    : Node()
{
    value_ = StringBuffer(value);
    const StringBuffer text(qualifier);
    if (StartsWith(text, u"xsd:") || StartsWith(text, u"http://") || StartsWith(text, u"urn:"))
        datatype_ = text;
    else
        language_ = text;
}

RDF::Node::~Node()
{
    if (!owns_ || !node_)
        return;
    WorldLock lock(worldMutex);
    librdf_free_node(node_);
}

bool RDF::Node::MakeNode()
{
    if (node_)
        return true;
    if (kind_ != Types::Uri && kind_ != Types::Blank && kind_ != Types::Literal)
        return false;
    Globals guard;
    WorldLock lock(worldMutex);
    if (!world)
        return false;
    const std::string value = Utf8(value_);
    const std::string language = Utf8(language_);
    const char* languageOrNone = language.empty() ? nullptr : language.c_str();
    librdf_node* made = nullptr;
    if (kind_ == Types::Uri) {
        made = librdf_new_node_from_uri_string(world, Bytes(value));
    } else if (kind_ == Types::Blank) {
        made = librdf_new_node_from_blank_identifier(world, Bytes(value));
    } else {
        const std::string datatype = Utf8(datatype_);
        if (datatype.size() < 2) {
            made = librdf_new_node_from_literal(world, Bytes(value), languageOrNone, 0);
        } else {
            librdf_uri* uri = librdf_new_uri(world, Bytes(datatype));
            if (uri) {
                made = librdf_new_node_from_typed_literal(world, Bytes(value), languageOrNone, uri);
                librdf_free_uri(uri);
            }
        }
    }
    if (!made)
        return false;
    node_ = made;
    owns_ = true;
    return true;
}

StringBuffer RDF::Node::FormattedString()
{
    const char16_t* pattern = u"\"{0}\"";
    switch (kind_) {
    case Types::Uri:
        pattern = u"<{0}>";
        break;
    case Types::Blank:
        pattern = u"_:{0}";
        break;
    case Types::Variable:
        pattern = u"?{0}";
        break;
    default:
        if (language_.length() > 0)
            pattern = u"\"{0}\"@{1}";
        else if (datatype_.length() > 0)
            pattern = u"\"{0}\"^^<{2}>";
        break;
    }
    icu::Formattable args[] = {icu::Formattable(value_), icu::Formattable(language_),
                               icu::Formattable(datatype_)};
    return MessageFormat(U16(pattern), args, 3);
}

bool RDF::Node::operator==(const unsigned short* text) const
{
    return value_ == text;
}

RDF::Node::operator const unsigned short*() const
{
    return value_;
}

RDF::Node::operator librdf_node*() const
{
    return node_;
}

// ---- Triple ----------------------------------------------------------------

RDF::Triple::Triple(const NodePtr& subject, const NodePtr& predicate, const NodePtr& object)
    : statement_(nullptr), subject_(subject), predicate_(predicate), object_(object), owns_(false),
      SubjectNode(subject_), PredicateNode(predicate_), ObjectNode(object_)
{
}

RDF::Triple::Triple(librdf_statement* statement, bool owns)
    : statement_(statement), owns_(owns), SubjectNode(subject_), PredicateNode(predicate_), ObjectNode(object_)
{
    if (!statement)
        return;
    WorldLock lock(worldMutex);
    subject_.reset(new Node(librdf_statement_get_subject(statement), false));
    predicate_.reset(new Node(librdf_statement_get_predicate(statement), false));
    object_.reset(new Node(librdf_statement_get_object(statement), false));
}

RDF::Triple::Triple(const unsigned short* subject, const unsigned short* predicate, const unsigned short* object,
                    Node::Types::Enumeration objectKind, const unsigned short* qualifier)
    : Triple(subject, Node::Types::Uri, predicate, object, objectKind, qualifier)
{
}

RDF::Triple::Triple(const unsigned short* subject, Node::Types::Enumeration subjectKind,
                    const unsigned short* predicate, const unsigned short* object,
                    Node::Types::Enumeration objectKind, const unsigned short* qualifier)
    : statement_(nullptr), subject_(new Node(subject, subjectKind)), predicate_(new Node(predicate, Node::Types::Uri)),
      object_(MakeObject(object, objectKind, qualifier)), owns_(false), SubjectNode(subject_),
      PredicateNode(predicate_), ObjectNode(object_)
{
}

RDF::Triple::NodePtr RDF::Triple::MakeObject(const unsigned short* object, Node::Types::Enumeration kind,
                                             const unsigned short* qualifier)
{
    if (IsEmptyString(qualifier) || kind != Node::Types::Literal)
        return NodePtr(new Node(object, kind));
    return NodePtr(new Node(object, qualifier));
}

RDF::Triple::~Triple()
{
    if (!owns_ || !statement_)
        return;
    WorldLock lock(worldMutex);
    librdf_free_statement(statement_);
}

bool RDF::Triple::MakeStatement()
{
    if (statement_)
        return true;
    Globals guard;
    WorldLock lock(worldMutex);
    if (!world)
        return false;
    const NodePtr* parts[] = {&subject_, &predicate_, &object_};
    for (const NodePtr* part : parts) {
        if (*part && !(*part)->MakeNode())
            return false;
    }
    librdf_node* copies[3] = {nullptr, nullptr, nullptr};
    for (int i = 0; i < 3; ++i) {
        if (*parts[i])
            copies[i] = librdf_new_node_from_node(**parts[i]);
    }
    librdf_statement* made = librdf_new_statement_from_nodes(world, copies[0], copies[1], copies[2]);
    if (!made)
        return false;
    statement_ = made;
    owns_ = true;
    return true;
}

RDF::Triple::operator librdf_statement*() const
{
    return statement_;
}

// ---- Predicate -------------------------------------------------------------

RDF::Predicate::Predicate(const unsigned short* text, const XPathVariables& namespaces)
{
    const QName name(text, namespaces);
    uri_ = name.NamespaceUri + name.LocalName;
}

RDF::Predicate::operator const unsigned short*() const
{
    return uri_;
}

} // namespace Tallix
