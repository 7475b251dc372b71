// The base of every model of the tool-window framework: one way for the
// whole layout tree to turn itself into the text of the layout document.
#pragma once

#include "AtlString.h"

#include <cstdio>

class TiXmlElement;

class CXMLItemBase
{
public:
    virtual ~CXMLItemBase() {}

    // Writes ConvertToXML as UTF-8.
    virtual void Serialize(FILE* file);
    // "<" name attributes ">" contents "</" name ">" and a line feed;
    // nothing for a null target.
    virtual void ConvertToXML(CAtlString* out);
    virtual void AddPropertiesToXML(CAtlString*) {}
    virtual void GetBlockDesc(CAtlString*) {}
    virtual void AddItemsToXML(CAtlString*) {}
    virtual void Print() {}
    virtual bool BuildItemModelsFromNode(TiXmlElement*, bool) { return false; }

    // Appends the separator and name="value", the value escaped.
    static void AppendAttribute(CAtlString* out, const wchar_t* name, const CAtlString& value,
                                const wchar_t* separator = L" ");
    static void AppendAttribute(CAtlString* out, const wchar_t* name, long value, const wchar_t* separator = L" ");
    // The text with &, <, >, " and ' written as entities.
    static CAtlString EscapeXML(const CAtlString& text);
    // Element content as stored: markup that parses as one element is
    // written as it is, any other text escaped.
    static CAtlString ContentToXML(const CAtlString& content);
};
