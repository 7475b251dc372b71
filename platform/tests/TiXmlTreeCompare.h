// Compares two TinyXML trees node by node (kind, value, CDATA flag,
// attributes in order, declaration fields), without recursion, so that very
// deep trees compare too. Empty when they are the same; otherwise where and
// how they first differ.
#pragma once

#include <tinyxml.h>

#include <string>
#include <utility>
#include <vector>

namespace TiXmlTreeCompare {

// Gives a node's kind and value for a message. A null node, as when one child list ends before the
// other, reads "nothing".
inline std::string Describe(const TiXmlNode* node)
{
    return node ? "kind " + std::to_string(node->Type()) + " \"" + node->ValueStr() + "\"" : "nothing";
}

// Compares two nodes by themselves and leaves their children to Difference. The kind is compared
// first because the later steps cast b by a's kind, and that cast gives null for another kind.
inline std::string SameNode(const TiXmlNode* a, const TiXmlNode* b)
{
    if (a->Type() != b->Type() || a->ValueStr() != b->ValueStr())
        return Describe(a) + " against " + Describe(b);
    if (a->ToText() && a->ToText()->CDATA() != b->ToText()->CDATA())
        return "CDATA flag of " + Describe(a);
    if (const TiXmlDeclaration* d = a->ToDeclaration()) {
        const TiXmlDeclaration* e = b->ToDeclaration();
        // One side is made a std::string because comparing two char pointers would compare
        // addresses.
        if (std::string(d->Version()) != e->Version() || std::string(d->Encoding()) != e->Encoding() ||
            std::string(d->Standalone()) != e->Standalone())
            return "declaration fields";
    }
    if (const TiXmlElement* x = a->ToElement()) {
        const TiXmlAttribute* p = x->FirstAttribute();
        const TiXmlAttribute* q = b->ToElement()->FirstAttribute();
        // Both lists are walked in step, so the same attributes in another order count as a
        // difference.
        for (; p && q; p = p->Next(), q = q->Next()) {
            if (p->NameTStr() != q->NameTStr() || p->ValueStr() != q->ValueStr())
                return "attribute " + p->NameTStr() + "=\"" + p->ValueStr() + "\" against " + q->NameTStr() + "=\"" +
                       q->ValueStr() + "\" of " + Describe(a);
        }
        if (p || q)
            return "attribute count of " + Describe(a);
    }
    return std::string();
}

// Keeps its own stack of pairs. The pair pushed last is compared first, so of two differing
// siblings the later one is reported.
inline std::string Difference(const TiXmlNode& a, const TiXmlNode& b)
{
    std::vector<std::pair<const TiXmlNode*, const TiXmlNode*>> pending{{&a, &b}};
    while (!pending.empty()) {
        const TiXmlNode* x = pending.back().first;
        const TiXmlNode* y = pending.back().second;
        pending.pop_back();
        const std::string why = SameNode(x, y);
        if (!why.empty())
            return why;
        const TiXmlNode* p = x->FirstChild();
        const TiXmlNode* q = y->FirstChild();
        for (; p && q; p = p->NextSibling(), q = q->NextSibling())
            pending.emplace_back(p, q);
        // One list ended before the other: the longer one's next node is described against
        // "nothing".
        if (p || q)
            return "children of " + Describe(x) + ": " + Describe(p) + " against " + Describe(q);
    }
    return std::string();
}

} // namespace TiXmlTreeCompare
