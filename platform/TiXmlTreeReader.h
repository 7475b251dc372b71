// Reads XML text into a TinyXML document in one pass, without recursion.
// TinyXML's own parser has every new node look for its document by walking
// up all its ancestors, which makes a deeply nested file quadratic to read;
// this reader links a node into its parent only once the node is whole, so
// no walk is longer than one step. It reads the plain forms of XML the suite
// writes (a declaration, elements, attributes, text, character references,
// CDATA and comments) into exactly the nodes TinyXML makes of them with
// white space kept, and declines anything else (the caller then parses with
// TinyXML, which also gives the error of a text that is not sound XML).
#pragma once

class TiXmlDocument;

class CTiXmlTreeReader
{
public:
    // True when the text (up to its terminator) was read and its nodes
    // appended to the document, as TinyXML's Parse appends them. False,
    // with the document untouched, when the text needs TinyXML's parser;
    // also while TinyXML's white-space condensing is on.
    static bool Read(const char* text, TiXmlDocument& document);
};
