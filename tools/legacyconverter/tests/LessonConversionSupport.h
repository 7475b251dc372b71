// Converting small old lessons written by the tests, and reading the page
// files back as trees, so that the tests compare structure and not the
// writer's spelling.
#pragma once

#include "AnnotationKinds.h"
#include "CHighEfficiencyLegacyXMLParser.h"
#include "CMockPlatformSpecificServicesForLibraries.h"
#include "IAnnotationResource.h"
#include "StreamFactory.h"
#include "TinySAXParser.h"

#include "LegacyTestFiles.h"

#include <QBuffer>
#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QString>

#include <tinyxml.h>

#include <functional>
#include <memory>
#include <string>

namespace lessontest {

// Pictures are loaded and drawn, and texts rewrapped in an off-screen
// editor, as the converter does, which needs the application object the
// converter makes (offscreen in the tests).
inline void EnsureGuiApplication()
{
    static int argc = 1;
    static char name[] = "legacyconverter_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

// Objects are made from page XML as the converter's start-up allows: every
// kind known to the factory, and the headless services in place.
inline void EnsureObjectLibrary()
{
    EnsureGuiApplication();
    RegisterBuiltInAnnotationKinds();
    if (!pAnnotationResource_G)
        pAnnotationResource_G.reset(new CMockPlatformSpecificServicesForLibraries());
}

inline COrvelDirectoryPath Sub(const QString& root, const char* name)
{
    return FolderAt(root + "/" + name);
}

struct Conversion
{
    HRESULT result = E_FAIL;
    std::unique_ptr<CHighEfficiencyLegacyXMLParser> parser;
};

// Streams the lesson text into the document folder root, as the converter
// does, and keeps the parser for what it gathered.
inline Conversion ConvertLesson(const QByteArray& lesson, const QString& root,
                                eLegacyFileType kind = eLegacyLesson)
{
    EnsureObjectLibrary();
    WriteTestFile(root + ".qvk", lesson);
    QDir().mkpath(root);
    Conversion out;
    out.parser.reset(new CHighEfficiencyLegacyXMLParser(
        FolderAt(root), Sub(root, "images"), Sub(root, "sounds"), Sub(root, "videos"),
        Sub(root, "attachments"), Sub(root, "annotationmetadata"), kind));
    CComPtr<ICompressedStream> stream =
        CStreamFactory::CreateReadableCompressedStreamOnFile(FileAt(root + ".qvk"));
    if (!stream)
        return out;
    legacysax::CTinySAXParser reader;
    out.result = reader.ParseFile(stream, out.parser.get());
    return out;
}

inline void CanonicalTree(const TiXmlElement* element, std::string& out)
{
    out += element->Value();
    out += "[";
    bool first = true;
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
        out += first ? "" : ",";
        out += std::string(a->Name()) + "=" + a->Value();
        first = false;
    }
    out += "]";
    std::string children;
    for (const TiXmlNode* child = element->FirstChild(); child; child = child->NextSibling()) {
        if (const TiXmlElement* e = child->ToElement()) {
            CanonicalTree(e, children);
        } else if (const TiXmlText* t = child->ToText()) {
            std::string text = t->Value();
            if (text.find_first_not_of(" \t\r\n") != std::string::npos)
                children += (t->CDATA() ? "cdata:" : "text:") + text + ";";
        }
    }
    if (!children.empty())
        out += "(" + children + ")";
}

// The file's root as name[attributes](children), or "unreadable".
inline std::string TreeOf(const QString& file)
{
    TiXmlDocument document;
    document.SetCondenseWhiteSpace(false);
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return "missing";
    const QByteArray bytes = in.readAll();
    document.Parse(bytes.constData());
    if (document.Error() || !document.RootElement())
        return "unreadable";
    std::string out;
    CanonicalTree(document.RootElement(), out);
    return out;
}

// The first element below the page's root that has this name, as a tree.
inline std::string ElementOf(const QString& file, const char* name)
{
    TiXmlDocument document;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return "missing";
    const QByteArray bytes = in.readAll();
    document.Parse(bytes.constData());
    TiXmlHandle root(document.RootElement());
    std::function<const TiXmlElement*(const TiXmlElement*)> find =
        [&](const TiXmlElement* e) -> const TiXmlElement* {
        for (const TiXmlElement* c = e ? e->FirstChildElement() : nullptr; c;
             c = c->NextSiblingElement()) {
            if (std::string(c->Value()) == name)
                return c;
            if (const TiXmlElement* deeper = find(c))
                return deeper;
        }
        return nullptr;
    };
    const TiXmlElement* found = find(document.RootElement());
    if (!found)
        return "none";
    std::string out;
    CanonicalTree(found, out);
    return out;
}

inline QByteArray PngBytes(int width = 4, int height = 3, Qt::GlobalColor colour = Qt::red)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A GIF of 1 x 1 pixels with the given number of frames (Qt writes no GIF).
inline QByteArray GifBytes(int frames)
{
    QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00", 19);
    if (frames > 1)
        gif += QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (int i = 0; i < frames; ++i) {
        gif += QByteArray("\x21\xf9\x04\x00\x0a\x00\x00\x00", 8);
        gif += QByteArray("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
    }
    gif += ";";
    return gif;
}

inline QByteArray Base64(const QByteArray& bytes)
{
    return bytes.toBase64();
}

inline QString Page(const QString& root, int number)
{
    return root + QString("/page%1.svg").arg(number);
}

inline QByteArray ReadAll(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("missing");
}

} // namespace lessontest
