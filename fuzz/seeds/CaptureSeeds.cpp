// Seeds of the capture tool's readers: manifests written by its own writer
// (a captured picture; page groups with themes, attachments and a group
// resource out of turn) and object XML of the kinds its reader makes.
#include "SeedCorpus.h"

#include "CaptureGalleryItemFileHelper.h"
#include "orvelfileutils.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <boost/make_shared.hpp>

#include <string>

namespace {

using seeds::Write;

// Joins the two parts with a slash, so name may itself hold a subfolder, as in
// "images/capture.png". Nothing is created or checked on disk.
COrvelFilePath In(const QString& folder, const char* name)
{
    return COrvelFilePath(CAtlString((folder + "/" + name).toStdWString().c_str()));
}

// Lets the program's own writer put imsmanifest.xml into folder, reads that file back as the seed
// called name, and then deletes it. The folder must exist beforehand. Each call uses the same file
// name, so calls sharing a folder must run one after another.
void WriteManifest(const char* name, const COrvelFilePathArray& pages, const COrvelFilePathArray& images,
                   const CStringList& links, const CStringList& descriptions, const CStringToStringMap& dependencies,
                   const CStringToStringMap& themes, const CStringList& ids, const CStringList& titles,
                   const CFilePathArrayList& groups, const QString& folder)
{
    const COrvelFilePath manifest = In(folder, "imsmanifest.xml");
    // Fills the five array parameters of the writer that these seeds leave empty.
    const COrvelFilePathArray none;
    // If the writer reports failure, no seed is stored and the early return also skips the removal
    // below. The caller's removal of the whole folder clears up what is left.
    if (!capture::CGalleryItemFileHelper::WriteManifestXml(manifest, pages, images, none, links, descriptions, none,
                                                           none, none, none, dependencies, themes, ids, titles,
                                                           groups))
        return;
    // Has to name the same file as manifest above, this time as a narrow string for ReadFile.
    const std::string path = (folder + "/imsmanifest.xml").toStdString();
    Write("fuzz_capturemanifest", name, seeds::ReadFile(path));
    QFile::remove(QString::fromStdString(path));
}

void WriteManifestSeeds()
{
    // A scratch folder below the corpus root. It is removed again at the end, so only the finished
    // seeds stay.
    const QString folder = QString::fromStdString(seeds::Root()) + "/capture-manifests";
    QDir().mkpath(folder);
    COrvelFilePathArray pages, images;
    // The pages and pictures are only named; no such files are made here. Both manifests use these
    // two arrays, so "groups.xml" holds page0.svg and the picture as well.
    pages.Add(In(folder, "page0.svg"));
    images.Add(In(folder, "images/capture.png"));
    WriteManifest("captured.xml", pages, images, CStringList(), CStringList(), CStringToStringMap(),
                  CStringToStringMap(), CStringList(), CStringList(), CFilePathArrayList(), folder);

    // These lists run in parallel: the first link goes with the first description, and id A with
    // the title "First & one". Entries must be added in step. The ampersand makes the writer
    // escape a title.
    CStringList links, descriptions, ids, titles;
    links.Add(L"file://attachments/notes.pdf");
    descriptions.Add(L"Notes");
    ids.Add(L"A");
    ids.Add(L"B");
    titles.Add(L"First & one");
    titles.Add(L"Second");
    CFilePathArrayList groups;
    auto first = boost::make_shared<COrvelFilePathArray>();
    first->Add(In(folder, "page1.svg"));
    groups.Add(first);
    // The second group, B, has an id and a title but no pages, which covers the empty group.
    groups.Add(boost::make_shared<COrvelFilePathArray>());
    CStringToStringMap dependencies, themes;
    // The two values differ only in case, "sky" and "SKY", so the seed holds theme names that
    // match only when case is ignored.
    dependencies.SetAt(L"A", L"sky");
    dependencies.SetAt(L"All Group", L"SKY");
    // Themes are keyed by the page's bare file name, while dependencies are keyed by a group's id
    // or by "All Group".
    themes.SetAt(L"page1.svg", L"sky");
    WriteManifest("groups.xml", pages, images, links, descriptions, dependencies, themes, ids, titles, groups,
                  folder);
    // Runs after both manifests have been read back, since it deletes the folder they are written
    // to.
    QDir(folder).removeRecursively();

    // Group resources out of their items' order.
    Write("fuzz_capturemanifest", "out-of-turn.xml",
          "<?xml version=\"1.0\"?><manifest identifier=\"id1\"><organizations><organization id=\"PageGroups\">"
          "<item identifierref=\"A_pages\"><title>A</title></item><item identifierref=\"B_pages\"><title>B</title>"
          "</item></organization></organizations><resources><resource identifier=\"B_pages\" href=\"b.svg\">"
          "<file href=\"b.svg\" orvelfolioset:theme=\"t\"/><dependency identifierref=\"t\"/></resource>"
          "<resource identifier=\"A_pages\"><file href=\"a.svg\"/></resource><resource identifier=\"pages\">"
          "<file href=\"page0.svg\"/></resource><resource identifier=\"attachments\"><file "
          "href=\"file://attachments/x\"/></resource></resources></manifest>");
}

void WriteObjectXmlSeeds()
{
    // Each row is a seed's file name followed by its content. A new row needs no other change,
    // because the loop below covers the whole array.
    const char* const objects[][2] = {
        {"image.xml", "<image x=\"10\" y=\"10\" width=\"40\" height=\"30\" xlink:href=\"images/capture.png\"/>"},
        {"rect.xml", "<rect x=\"1\" y=\"2\" width=\"30\" height=\"20\" locked=\"1\" cloner=\"1\"/>"},
        {"flashpanel.xml", "<FlashPanel x=\"0\" y=\"0\" width=\"100\" height=\"100\"/>"},
        {"group.xml", "<g class=\"group\"><rect x=\"0\" y=\"0\" width=\"5\" height=\"5\"/><ellipse cx=\"3\" "
                      "cy=\"3\" rx=\"2\" ry=\"2\"/></g>"},
        {"empty-group.xml", "<g class=\"group\"/>"},
        {"question-choice.xml", "<g class=\"questionchoice\"><text x=\"0\" y=\"10\">A</text></g>"},
        {"defs.xml", "<svg><defs><linearGradient id=\"f1\"><stop offset=\"0\" stop-color=\"#fff\"/></linearGradient>"
                     "</defs><rect style=\"fill:url(#f1)\" x=\"0\" y=\"0\" width=\"9\" height=\"9\"/></svg>"},
        {"cachedfile.xml", "<image x=\"0\" y=\"0\" width=\"4\" height=\"4\" cachedfile=\"/etc/passwd\"/>"},
    };
    for (const auto& object : objects)
        Write("fuzz_captureobjectxml", object[0], object[1]);
}

// The two writers share no state, so neither relies on the other having run.
const seeds::SeedWriter manifests(WriteManifestSeeds);
const seeds::SeedWriter objects(WriteObjectXmlSeeds);

} // namespace
