// Seeds of the tool-settings and toolbar-layout harnesses: the toolbox file
// a first start writes, and one holding a pen set of its own; the default
// toolbar layout as the toolbar saves it, and the drag data of each of its
// toolbars and of the buttons on them.
#include "SeedCorpus.h"

#include "DefaultToolSettings.h"
#include "MainToolBar.h"
#include "OvlDocumentModel.h"
#include "SDBitmap.h"
#include "orvelfileutils.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <tinyxml.h>

#include <string>

namespace {

using seeds::Write;

COrvelFilePath PathOf(const std::string& text)
{
    return COrvelFilePath(CAtlString(QString::fromStdString(text).toStdWString().c_str()));
}

void OpenToolbox(const std::string& path)
{
    CDefaultToolSettings::EraserImages erasers;
    for (int i = 0; i < 3; ++i)
        erasers.Add(boost::shared_ptr<SDBitmap>(new SDBitmap(30 + 10 * i, 20)));
    boost::shared_ptr<SDImage> none;
    CDefaultToolSettings tools(PathOf(path), none, none, none, none, none, erasers, none, none);
}

void WriteToolSettingsSeeds(const std::string& work)
{
    const std::string path = work + "/settings.xml";
    OpenToolbox(path);
    const std::string defaults = seeds::ReadFile(path);
    Write("fuzz_toolsettings", "defaults.xml", defaults);
    // A pen set of the user's own: the file's pens menu with one more pen.
    std::string own = defaults;
    const size_t items = own.find("<MenuItems>");
    if (items != std::string::npos) {
        own.insert(items + 11, "<polyline points=\"0,0 1,1 \" stroke=\"#123456\" stroke-width=\"7\" fill=\"none\"/>");
        Write("fuzz_toolsettings", "ownpen.xml", own);
    }
    QFile::remove(QString::fromStdString(path));
}

std::string Printed(const TiXmlElement& element)
{
    TiXmlPrinter printer;
    element.Accept(&printer);
    return printer.CStr();
}

void WriteToolbarSeeds(const std::string& work)
{
    const boost::shared_ptr<OvlDocumentModel> layout = MainToolBar::GenerateDefaultToolbarDocument();
    const std::string path = work + "/toolbar.xml";
    if (!layout || !layout->SaveToFile(PathOf(path)))
        return;
    Write("fuzz_toolbarlayout", "layout.xml", std::string(1, '\0') + seeds::ReadFile(path));
    QFile::remove(QString::fromStdString(path));
    const boost::shared_ptr<TiXmlDocument> document = layout->GetXmlDocument();
    const TiXmlElement* root = document->RootElement();
    int n = 0;
    for (const TiXmlElement* bar = root ? root->FirstChildElement() : nullptr; bar; bar = bar->NextSiblingElement()) {
        Write("fuzz_toolbarlayout", "toolbar" + std::to_string(n++), std::string(1, '\1') + Printed(*bar));
        int k = 0;
        for (const TiXmlElement* button = bar->FirstChildElement(); button && k < 6;
             button = button->NextSiblingElement(), ++k)
            Write("fuzz_toolbarlayout", "widget" + std::to_string(n) + "-" + std::to_string(k),
                  std::string(1, '\1') + Printed(*button));
    }
}

void WriteToolSeeds()
{
    const std::string work = seeds::Root() + "/.tool-work";
    QDir().mkpath(QString::fromStdString(work));
    WriteToolSettingsSeeds(work);
    WriteToolbarSeeds(work);
    QDir(QString::fromStdString(work)).removeRecursively();
}

const seeds::SeedWriter registration(&WriteToolSeeds);

} // namespace
