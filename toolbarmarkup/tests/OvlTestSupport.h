// Shared helpers of the toolbar markup tests: models from XML text, compact
// element text, and a scratch folder for document files.
#pragma once

#include "OvlObjectModel.h"

#include "AtlString.h"

#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <clocale>
#include <dirent.h>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace ovl_test {

// Floats are written with "%f", which follows the numeric locale.
struct CNumericLocale {
    CNumericLocale() { setlocale(LC_NUMERIC, "C"); }
};

inline std::string narrow(const CAtlString& text)
{
    return QString(text).toStdString();
}

inline std::string narrow(const CAtlStringA& text)
{
    return std::string(text.GetString());
}

// The first element of the text; the document is kept alive with it.
struct ParsedElement {
    explicit ParsedElement(const char* text)
    {
        document.Parse(text, nullptr, TIXML_ENCODING_UTF8);
        EXPECT_FALSE(document.Error()) << text;
    }
    const TiXmlElement* get() const { return document.FirstChildElement(); }
    TiXmlDocument document;
};

template <class Model>
boost::shared_ptr<Model> modelFrom(const char* text)
{
    return boost::dynamic_pointer_cast<Model>(OvlObjectModel::CreateOvlObject(CAtlStringA(text)));
}

// Loads the model through its own Initialize, so the ok flag is seen.
template <class Model>
bool initialize(Model& model, const char* text)
{
    ParsedElement element(text);
    return model.Initialize(element.get());
}

// The element as one line of XML, as TinyXML prints it.
inline std::string compact(const TiXmlElement& element)
{
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    element.Accept(&printer);
    return printer.CStr();
}

inline std::string compact(const OvlObjectModel& model)
{
    return compact(*model.GetXmlElement());
}

// Saved, then read back through the element factory.
template <class Model>
boost::shared_ptr<Model> roundTrip(const OvlObjectModel& model)
{
    boost::shared_ptr<OvlObjectModel> copy = OvlObjectModel::CreateOvlObject(model.GetXmlElement().get());
    return boost::dynamic_pointer_cast<Model>(copy);
}

inline std::string attribute(const TiXmlElement& element, const char* name)
{
    const char* value = element.Attribute(name);
    return value ? value : "<missing>";
}

class ScratchFolder
{
public:
    ScratchFolder()
    {
        char pattern[] = "/tmp/folioset-ovl-XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_TRUE(made != nullptr);
        m_path = made ? made : "/tmp";
    }
    ~ScratchFolder() { nftw(m_path.c_str(), &removeEntry, 16, FTW_DEPTH | FTW_PHYS); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string file(const char* name) const { return m_path + "/" + name; }
    const std::string& path() const { return m_path; }
    int entries() const
    {
        int count = 0;
        if (DIR* folder = opendir(m_path.c_str())) {
            while (const dirent* entry = readdir(folder))
                count += entry->d_name[0] != '.';
            closedir(folder);
        }
        return count;
    }

private:
    static int removeEntry(const char* path, const struct stat*, int, struct FTW*)
    {
        remove(path);
        return 0;
    }

    std::string m_path;
};

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

inline void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path.c_str(), std::ios::binary);
    out << text;
}

} // namespace ovl_test
