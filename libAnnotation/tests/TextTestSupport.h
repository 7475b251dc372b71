// Shared helpers of the text tests: the widget application that text editors
// and font metrics need, and XML round trips through the string writer.
#pragma once

#include <QApplication>
#include <QCoreApplication>

#include <boost/shared_ptr.hpp>
#include <tinyxml.h>

#include "AtlString.h"
#include "ComPtr.h"
#include "XMLHelper.h"
#include "createorvelxmlwriter.h"

inline void EnsureWidgetApplication()
{
    static int argc = 1;
    static char name[] = "annotation_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

// A writer on memory; the caller releases it.
inline IORVELXMLWriter* NewStringWriter()
{
    IORVELXMLWriter* writer = nullptr;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    return writer;
}

inline boost::shared_ptr<TiXmlDocument> ParseXML(const char* text)
{
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument);
    TiXmlHelper::InitializeTiXmlDocumentFromText(document, text);
    return document;
}
