#include "xpath.h"

#include "format.h"
#include "namespaces.h"
#include "xmlschema.h"
#include "xpathdocumentview.h"

#include <xalanc/Include/XalanMemoryManagement.hpp>
#include <xalanc/PlatformSupport/PrefixResolver.hpp>
#include <xalanc/PlatformSupport/XSLException.hpp>
#include <xalanc/XPath/NodeRefListBase.hpp>
#include <xalanc/XPath/XObject.hpp>
#include <xalanc/XPath/XObjectFactoryDefault.hpp>
#include <xalanc/XPath/XPath.hpp>
#include <xalanc/XPath/XPathConstructionContextDefault.hpp>
#include <xalanc/XPath/XPathEnvSupportDefault.hpp>
#include <xalanc/XPath/XPathExecutionContextDefault.hpp>
#include <xalanc/XPath/XPathFactoryDefault.hpp>
#include <xalanc/XPath/XPathProcessorImpl.hpp>
#include <xalanc/XPath/XalanXPathException.hpp>
#include <xalanc/XalanDOM/XalanDOMException.hpp>
#include <xalanc/XalanDOM/XalanDOMString.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMXPathException.hpp>

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

using xercesc::DOMNode;

// Xalan writes the text of a number (a literal of an expression, or a value
// that string() or concat() turns into text) into a fixed buffer on the
// stack, which a number of more than about eighty digits overruns: the
// process dies on such an expression. This definition takes the place of
// Xalan's own for the process (the library calls it through its symbol
// table): ordinary numbers go on to Xalan's, and large ones, which are all
// whole numbers, are written here in the same form, digits without a point.
#define TALLIX_STRINGIFY(x) #x
#define TALLIX_NAME_OF(ns) TALLIX_STRINGIFY(ns)

namespace XALAN_CPP_NAMESPACE {

XalanDOMString& NumberToDOMString(double value, XalanDOMString& result)
{
    typedef XalanDOMString& (*Formatter)(double, XalanDOMString&);
    // Far below the sizes that overrun, far above those that have a fraction.
    const double kLarge = 1e17;
    if (!std::isfinite(value) || std::fabs(value) < kLarge) {
        static const Formatter xalans = [] {
            const char* ns = TALLIX_NAME_OF(XALAN_CPP_NAMESPACE);
            const std::string symbol = "_ZN" + std::to_string(strlen(ns)) + ns +
                                       "17NumberToDOMStringEdRNS_14XalanDOMStringE";
            return reinterpret_cast<Formatter>(dlsym(RTLD_NEXT, symbol.c_str()));
        }();
        if (xalans)
            return xalans(value, result);
    }
    char digits[400]; // the largest double has 309 digits
    int length = 0;
    if (std::isnan(value)) {
        length = snprintf(digits, sizeof digits, "NaN");
    } else if (std::isinf(value)) {
        length = snprintf(digits, sizeof digits, value < 0 ? "-Infinity" : "Infinity");
    } else {
        // Only when Xalan's own cannot be found: no trailing zeros.
        length = snprintf(digits, sizeof digits, std::fabs(value) < kLarge ? "%.15f" : "%.0f", value);
        if (strchr(digits, '.')) {
            while (length > 0 && digits[length - 1] == '0')
                digits[--length] = '\0';
            if (length > 0 && digits[length - 1] == '.')
                digits[--length] = '\0';
        }
        if (strcmp(digits, "-0") == 0)
            length = snprintf(digits, sizeof digits, "0");
    }
    if (length > 0 && static_cast<size_t>(length) < sizeof digits)
        result.append(digits);
    return result;
}

} // namespace XALAN_CPP_NAMESPACE

namespace Tallix {

namespace {

const char16_t kMissingContextCode[] = u"##unknown error##";
const char16_t kMissingContextMessage[] = u"Context node provided is null or not owned by a document.";
const char16_t kXPathExceptionSuffix[] = u" (DOMXPathException)";
const char16_t kDomExceptionSuffix[] = u" (DOMException)";

StringBuffer Text(const char16_t* text)
{
    return StringBuffer(U16(text));
}

StringBuffer Text(const xalanc::XalanDOMString& text)
{
    return StringBuffer(AsUnits(text.c_str()));
}

StringBuffer ErrorCodeText(int code, const char16_t* suffix)
{
    return FormatInteger(code, FormattingStyles::Digits) + Text(suffix);
}

// ---- Variables -------------------------------------------------------------

bool IsNameStart(UChar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

bool IsNameChar(UChar c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// The end of the XPath QName that starts at `at` (a name, or prefix:name).
int NameEnd(const StringBuffer& text, int at)
{
    const int length = text.length();
    if (at >= length || !IsNameStart(text[at]))
        return at;
    int end = at + 1;
    while (end < length && IsNameChar(text[end]))
        ++end;
    if (end + 1 < length && text[end] == ':' && IsNameStart(text[end + 1])) {
        end += 2;
        while (end < length && IsNameChar(text[end]))
            ++end;
    }
    return end;
}

StringBuffer Quoted(const StringBuffer& value, UChar quote)
{
    icu::UnicodeString literal;
    literal.append(quote).append(value).append(quote);
    return StringBuffer(literal);
}

// XPath 1.0 has no escape inside a literal: a value with both quote kinds is
// joined with concat() from apostrophe-quoted runs and "'" for each
// apostrophe, so that the expression still compares with the exact value.
StringBuffer Concatenation(const StringBuffer& value)
{
    icu::UnicodeString out(u"concat(");
    bool first = true;
    auto argument = [&](const StringBuffer& part) {
        if (!first)
            out.append(Text(u", "));
        out.append(part);
        first = false;
    };
    int start = 0;
    const int length = value.length();
    for (int i = 0; i <= length; ++i) {
        if (i < length && value[i] != '\'')
            continue;
        if (i > start)
            argument(Quoted(StringBuffer(icu::UnicodeString(value, start, i - start)), '\''));
        if (i < length)
            argument(Text(u"\"'\""));
        start = i + 1;
    }
    out.append(u')');
    return StringBuffer(out);
}

StringBuffer StringLiteral(const StringBuffer& value)
{
    if (value.length() == 0)
        return Text(u"''");
    const bool apostrophe = value.indexOf(u'\'') >= 0;
    if (!apostrophe)
        return Quoted(value, '\'');
    if (value.indexOf(u'"') < 0)
        return Quoted(value, '"');
    return Concatenation(value);
}

// One pass over the caller's text: every whole `$name` that the table holds
// becomes its literal. Inserted text is never scanned again, and string
// literals of the expression are copied untouched, so a value can never
// change what the rest of the expression says.
// `unbound` receives the first variable that the table lacks.
StringBuffer SubstituteVariables(const unsigned short* expression, const XPathVariables& variables,
                                 StringBuffer& unbound)
{
    const StringBuffer text(expression);
    // Most expressions name no variable: nothing to copy.
    if (text.indexOf(u'$') < 0)
        return text;
    const int length = text.length();
    icu::UnicodeString out;
    int i = 0;
    while (i < length) {
        const UChar c = text[i];
        if (c == '\'' || c == '"') {
            int end = text.indexOf(c, i + 1);
            end = end < 0 ? length : end + 1;
            out.append(text, i, end - i);
            i = end;
            continue;
        }
        if (c != '$') {
            out.append(c);
            ++i;
            continue;
        }
        const int end = NameEnd(text, i + 1);
        const StringBuffer name(icu::UnicodeString(text, i + 1, end - i - 1));
        if (end > i + 1 && variables.Contains(name))
            out.append(StringLiteral(StringBuffer(variables[static_cast<const unsigned short*>(name)])));
        else
            out.append(text, i, end - i);
        if (end > i + 1 && !variables.Contains(name) && unbound.length() == 0)
            unbound = name;
        i = end;
    }
    return StringBuffer(out);
}

// ---- Prefixes --------------------------------------------------------------

// The table's bindings first, then the prefixes declared in scope at the
// context node. Answers are kept, since Xalan holds on to the pointers.
class ScopePrefixResolver : public xalanc::PrefixResolver
{
public:
    ScopePrefixResolver(const DOMNode* scope, const XPathVariables& table) : scope_(scope), table_(table) {}

    const xalanc::XalanDOMString* getNamespaceForPrefix(const xalanc::XalanDOMString& prefix) const override
    {
        asked_ = true;
        const StringBuffer key(AsUnits(prefix.c_str()));
        auto known = answers_.find(key);
        if (known != answers_.end())
            return known->second.empty() ? nullptr : &known->second;
        xalanc::XalanDOMString& answer = answers_[key];
        if (table_.Contains(key)) {
            answer = xalanc::XalanDOMString(AsUChar(table_[static_cast<const unsigned short*>(key)]));
        } else if (scope_) {
            const XMLCh* uri = scope_->lookupNamespaceURI(key.length() > 0 ? AsUChar(key) : nullptr);
            if (uri)
                answer = xalanc::XalanDOMString(uri);
        }
        // The xml prefix is bound by definition, declared or not.
        if (answer.empty() && key == StringBuffer(Namespaces::Prefix::Xml))
            answer = xalanc::XalanDOMString(AsUChar(Namespaces::Uri::Xml));
        return answer.empty() ? nullptr : &answer;
    }

    const xalanc::XalanDOMString& getURI() const override { return base_; }

    // Whether any prefix has been looked up; an expression compiled without
    // one holds nothing of this resolver.
    bool Asked() const { return asked_; }

private:
    const DOMNode* scope_;
    const XPathVariables& table_;
    xalanc::XalanDOMString base_;
    mutable std::map<StringBuffer, xalanc::XalanDOMString> answers_;
    mutable bool asked_ = false;
};

// A document answers for its root element's scope.
const DOMNode* ScopeOf(DOMNode* node)
{
    if (node->getNodeType() == DOMNode::DOCUMENT_NODE)
        return XmlSchema::NodeAsElement(node);
    if (node->getNodeType() == DOMNode::ATTRIBUTE_NODE)
        return static_cast<xercesc::DOMAttr*>(node)->getOwnerElement();
    return node;
}

// Xalan's default contexts print every problem to the standard error before
// they throw; these throw the same errors quietly and drop the warnings.
template <class Default>
class Quiet : public Default
{
public:
    typedef typename Default::eSource eSource;
    typedef typename Default::eClassification eClassification;

    void problem(eSource, eClassification classification, const xalanc::XalanDOMString& message,
                 const xalanc::Locator* locator, const xalanc::XalanNode*) override
    {
        if (classification == Default::eError)
            throw xalanc::XalanXPathException(message, this->getMemoryManager(), locator);
    }
    void problem(eSource, eClassification classification, const xalanc::XalanDOMString& message,
                 const xalanc::XalanNode*) override
    {
        if (classification == Default::eError)
            throw xalanc::XalanXPathException(message, this->getMemoryManager());
    }
};

typedef Quiet<xalanc::XPathConstructionContextDefault> QuietConstruction;
typedef Quiet<xalanc::XPathEnvSupportDefault> QuietEnvironment;

// Expressions compiled on this thread, by their text: many queries repeat
// one text, and compiling costs more than running a small query. Only an
// expression whose compiling looked up no prefix is kept, since the compiled
// form holds the answers of the resolver it was compiled with.
class CompiledExpressions
{
public:
    static CompiledExpressions& OfThisThread()
    {
        static thread_local CompiledExpressions kept;
        return kept;
    }

    // The compiled expression, which stays valid until Release; throws what
    // compiling throws.
    const xalanc::XPath& Get(const StringBuffer& text, const ScopePrefixResolver& resolver)
    {
        const std::u16string key(reinterpret_cast<const char16_t*>(text.getBuffer()), size_t(text.length()));
        auto found = kept_.find(key);
        if (found != kept_.end())
            return *found->second;
        if (kept_.size() >= kLimit)
            Clear();
        xalanc::XPath* xpath = factory_.create();
        try {
            processor_.initXPath(*xpath, construction_, xalanc::XalanDOMString(AsUChar(text)), resolver);
        } catch (...) {
            factory_.returnObject(xpath);
            throw;
        }
        if (resolver.Asked())
            unkept_ = xpath;
        else
            kept_.emplace(key, xpath);
        return *xpath;
    }

    // Frees the last expression if it was not kept.
    void Release()
    {
        if (unkept_)
            factory_.returnObject(unkept_);
        unkept_ = nullptr;
    }

private:
    static constexpr size_t kLimit = 256;

    void Clear()
    {
        kept_.clear();
        factory_.reset();
        construction_.reset();
    }

    xalanc::XPathFactoryDefault factory_;
    QuietConstruction construction_;
    xalanc::XPathProcessorImpl processor_;
    std::unordered_map<std::u16string, xalanc::XPath*> kept_;
    xalanc::XPath* unkept_ = nullptr;
};

// What running an expression needs besides the expression, kept per thread
// and made ready again for each run; a run inside a run (which nothing does
// today) gets its own.
class Execution
{
public:
    static Execution* Claim()
    {
        static thread_local Execution kept;
        if (kept.claimed_)
            return nullptr;
        kept.claimed_ = true;
        return &kept;
    }

    xalanc::XPathExecutionContextDefault& Context(xalanc::DOMSupport& support, xalanc::XalanNode* context,
                                                  const xalanc::PrefixResolver& resolver)
    {
        execution_.setDOMSupport(&support);
        execution_.pushCurrentNode(context);
        execution_.setPrefixResolver(&resolver);
        return execution_;
    }

    // After the run's results are gone.
    void Unclaim()
    {
        execution_.popCurrentNode();
        execution_.reset();
        objects_.reset();
        // The run's DOM support and resolver are gone with it: the context
        // must not reach them again, least of all when it is destroyed at
        // thread exit.
        execution_.setDOMSupport(nullptr);
        execution_.setPrefixResolver(nullptr);
        claimed_ = false;
    }

private:
    Execution() : execution_(xalanc::XalanMemMgrs::getDefaultXercesMemMgr())
    {
        execution_.setXPathEnvSupport(&environment_);
        execution_.setXObjectFactory(&objects_);
    }

    QuietEnvironment environment_;
    xalanc::XObjectFactoryDefault objects_;
    xalanc::XPathExecutionContextDefault execution_;
    bool claimed_ = false;
};

bool IsNameUnit(char16_t c)
{
    return c == '_' || c == '-' || c == '.' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z') || c >= 0x80;
}

int32_t SkipBlanks(const StringBuffer& text, int32_t at)
{
    while (at < text.length() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
        ++at;
    return at;
}

// Xalan's evaluator follows a null pointer when the namespace axis is tested
// with "prefix:*" (or "prefix: *"). Namespace nodes have no namespace URI,
// so no node passes such a test: the engine gets one that no node passes
// instead. Empty when the text holds no such test (the usual case: nothing
// is copied).
StringBuffer WithoutPrefixedNamespaceWildcards(const StringBuffer& text)
{
    StringBuffer out;
    const StringBuffer* in = &text;
    for (int32_t i = 0; i < in->length(); ++i) {
        const char16_t c = (*in)[i];
        if (c == '"' || c == '\'') {
            const int32_t end = in->indexOf(c, i + 1);
            if (end < 0)
                break;
            i = end;
            continue;
        }
        if (c != 'n' || (i > 0 && IsNameUnit((*in)[i - 1])) || in->compare(i, 9, u"namespace") != 0)
            continue;
        int32_t at = SkipBlanks(*in, i + 9);
        if (in->compare(at, 2, u"::") != 0)
            continue;
        const int32_t name = SkipBlanks(*in, at + 2);
        at = name;
        while (at < in->length() && IsNameUnit((*in)[at]))
            ++at;
        if (at == name || at >= in->length() || (*in)[at] != ':')
            continue;
        // The engine's reader lets blanks stand between the colon and the star.
        const int32_t star = SkipBlanks(*in, at + 1);
        if (star >= in->length() || (*in)[star] != '*')
            continue;
        if (in == &text) {
            out = text;
            in = &out;
        }
        out.replaceBetween(name, star + 1, icu::UnicodeString(u"*[false()]"));
        i = name + 9;
    }
    return out;
}

// Runs one expression; its results live as long as it does.
class Evaluation
{
public:
    Evaluation(xalanc::DOMSupport& support, xalanc::XalanNode* context, const ScopePrefixResolver& resolver)
        : context_(context), resolver_(resolver), kept_(Execution::Claim())
    {
        if (kept_)
            execution_ = &kept_->Context(support, context, resolver);
        else
            own_.reset(new Own(support, context, resolver));
    }
    ~Evaluation()
    {
        CompiledExpressions::OfThisThread().Release();
        if (kept_)
            kept_->Unclaim();
    }

    xalanc::XObjectPtr Run(const StringBuffer& text)
    {
        const StringBuffer safe = WithoutPrefixedNamespaceWildcards(text);
        const xalanc::XPath& xpath = CompiledExpressions::OfThisThread().Get(safe.isEmpty() ? text : safe, resolver_);
        return xpath.execute(context_, resolver_, own_ ? own_->execution : *execution_);
    }

private:
    struct Own {
        Own(xalanc::DOMSupport& support, xalanc::XalanNode* context, const xalanc::PrefixResolver& resolver)
            : execution(environment, support, objects, context, nullptr, &resolver)
        {
        }
        QuietEnvironment environment;
        xalanc::XObjectFactoryDefault objects;
        xalanc::XPathExecutionContextDefault execution;
    };

    xalanc::XalanNode* context_;
    const ScopePrefixResolver& resolver_;
    Execution* kept_;
    xalanc::XPathExecutionContextDefault* execution_ = nullptr;
    std::unique_ptr<Own> own_;
};

// Maps the result nodes back to the DOM; false, with the DOM's error, when
// that fails part of the way through.
bool Gather(const XPathDocumentView::Lease& view, const xalanc::NodeRefListBase& found,
            std::vector<DOMNode*>& nodes, StringBuffer& code, StringBuffer& message)
{
    try {
        for (xalanc::NodeRefListBase::size_type i = 0; i < found.getLength(); ++i) {
            xalanc::XalanNode* item = found.item(i);
            const DOMNode* mapped = view.Unmap(item);
            if (mapped)
                nodes.push_back(const_cast<DOMNode*>(mapped));
        }
    } catch (const xalanc::XalanDOMException& error) {
        code = ErrorCodeText(error.getExceptionCode(), kDomExceptionSuffix);
        message.remove();
        return false;
    } catch (const xercesc::DOMException& error) {
        code = ErrorCodeText(error.code, kDomExceptionSuffix);
        message = StringBuffer(AsUnits(error.getMessage()));
        return false;
    }
    // A walk cut short is no answer, though the nodes found so far stay.
    return true;
}

} // namespace

XPathExpression::XPathExpression(DOMNode* node, const unsigned short* expression, const XPathVariables& variables,
                                 const XPathVariables& namespaces)
    : Succeeded(succeeded_), Expression(expression_), ErrorCode(errorCode_), ErrorMessage(errorMessage_), Count(count_),
      succeeded_(false), count_(0)
{
    Initialize(node, expression, variables, namespaces);
}

XPathExpression::XPathExpression(const XmlDocumentPtr& doc, const unsigned short* expression,
                                 const XPathVariables& variables, const XPathVariables& namespaces)
    : Succeeded(succeeded_), Expression(expression_), ErrorCode(errorCode_), ErrorMessage(errorMessage_), Count(count_),
      succeeded_(false), count_(0)
{
    Initialize(XmlSchema::DocumentElement(doc), expression, variables, namespaces);
}

XPathExpression::XPathExpression(const XPathExpression& other)
    : Succeeded(succeeded_), Expression(expression_), ErrorCode(errorCode_), ErrorMessage(errorMessage_), Count(count_),
      succeeded_(other.succeeded_), count_(other.count_), expression_(other.expression_), errorCode_(other.errorCode_),
      errorMessage_(other.errorMessage_), nodes_(other.nodes_)
{
}

XPathExpression& XPathExpression::operator=(const XPathExpression& other)
{
    succeeded_ = other.succeeded_;
    count_ = other.count_;
    expression_ = other.expression_;
    errorCode_ = other.errorCode_;
    errorMessage_ = other.errorMessage_;
    nodes_ = other.nodes_;
    return *this;
}

DOMNode* XPathExpression::operator[](int index) const
{
    return index >= 0 && index < count_ ? nodes_[index] : nullptr;
}

XPathExpression::operator xercesc::DOMElement*() const
{
    return XmlSchema::NodeAsElement((*this)[0]);
}

void XPathExpression::Initialize(DOMNode* node, const unsigned short* expression, const XPathVariables& variables,
                                 const XPathVariables& namespaces)
{
    succeeded_ = false;
    expression_ = StringBuffer(expression);
    nodes_.clear();
    xercesc::DOMDocument* document = XmlSchema::OwnerDocument(node);
    // Xalan cannot walk a document without a root element; no node of such
    // a document is in a tree to search.
    if (!document || !document->getDocumentElement()) {
        errorCode_ = Text(kMissingContextCode);
        errorMessage_ = Text(kMissingContextMessage);
        count_ = 0;
        return;
    }
    StringBuffer unbound;
    const StringBuffer text = SubstituteVariables(expression, variables, unbound);
    if (unbound.length() > 0) {
        Fail(ErrorCodeText(xercesc::DOMXPathException::INVALID_EXPRESSION_ERR, kXPathExceptionSuffix),
             Text(u"Variable $") + unbound + Text(u" is not declared."));
        return;
    }

    // Xalan reads a wrapped copy of the tree's shape; the document keeps it
    // between evaluations and it is rebuilt after the tree has changed.
    XPathDocumentView::Lease view(document);
    xalanc::XalanNode* context = view.Map(node);
    if (!context) {
        // Only the document's tree is wrapped; a detached node is not in it.
        Fail(Text(kMissingContextCode), Text(u"Context node provided is not part of its document's tree."));
        return;
    }
    const ScopePrefixResolver resolver(ScopeOf(node), namespaces);
    Evaluation evaluation(view.Support(), context, resolver);
    try {
        const xalanc::XObjectPtr result = evaluation.Run(text);
        if (result.null() || result->getType() != xalanc::XObject::eTypeNodeSet) {
            Fail(ErrorCodeText(xercesc::DOMXPathException::TYPE_ERR, kXPathExceptionSuffix),
                 Text(u"The expression does not select nodes."));
            return;
        }
        succeeded_ = Gather(view, result->nodeset(), nodes_, errorCode_, errorMessage_);
    } catch (const xalanc::XSLException& error) {
        Fail(ErrorCodeText(xercesc::DOMXPathException::INVALID_EXPRESSION_ERR, kXPathExceptionSuffix),
             Text(error.getMessage()));
        return;
    }
    count_ = static_cast<int>(nodes_.size());
}

void XPathExpression::Fail(const StringBuffer& code, const StringBuffer& message)
{
    errorCode_ = code;
    errorMessage_ = message;
    nodes_.clear();
    count_ = 0;
}

} // namespace Tallix
