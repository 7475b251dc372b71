// Manifests as element trees, so that tests compare them whatever their
// spacing, and the opening every manifest of the capture tool shares.
#pragma once

#include <QString>
#include <gtest/gtest.h>
#include <string>
#include <tinyxml.h>

#include "PackageNamespaces.h"

// An element tree as text: names, attributes in order and texts, one node
// a line, so two trees compare whatever their spacing.
inline std::string Tree(const TiXmlElement* element, int depth = 0)
{
    std::string text(depth * 2, ' ');
    text += element->Value();
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
        text += std::string(" ") + a->Name() + "=\"" + a->Value() + "\"";
    if (element->GetText())
        text += std::string(" [") + element->GetText() + "]";
    text += "\n";
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        text += Tree(child, depth + 1);
    return text;
}

inline std::string TreeOfFile(const QString& path)
{
    TiXmlDocument document;
    if (!document.LoadFile(path.toUtf8().constData()) || !document.RootElement())
        return "(unreadable)";
    return Tree(document.RootElement());
}

inline std::string TreeOfText(const std::string& xml)
{
    TiXmlDocument document;
    document.Parse(xml.c_str());
    EXPECT_TRUE(document.RootElement()) << xml;
    return document.RootElement() ? Tree(document.RootElement()) : std::string();
}

inline std::string Header()
{
    return std::string("<manifest identifier=\"id1\" version=\"2006-01\" xmlns=\"") +
           PackageNamespaces::kImsContentPackaging + "\" xmlns:adlcp=\"" + PackageNamespaces::kAdlContentPackaging +
           "\" xmlns:orvelfolioset=\"" + PackageNamespaces::kFoliosetDocument + "\" xmlns:orvelgallery=\"" +
           PackageNamespaces::kFoliosetGallery +
           "\"><metadata><schema>ADL SCORM</schema><schemaversion>CAM 1.3</schemaversion>"
           "<adlcp:location>metadata.xml</adlcp:location></metadata>";
}
