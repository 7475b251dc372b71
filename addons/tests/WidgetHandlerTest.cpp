/*
 * Checks CWidgetHandler from the bottom up: version strings, manifest parsing, choice of start
 * page, signature and hash verification of a widget folder, and the serving of requests from it.
 * Manifests are built as strings, and folders are written to a temporary directory. Two things are
 * shared by the whole process and must be left as found: the settings, which hold the developer
 * mode, and the redirect slot, where a handler registers itself when constructed.
 */
#include "WidgetHandler.h"

#include "AppPathUtils.h"
#include "FSSDKSettings.h"
#include "PackageTestSupport.h"
#include "RouteTestSupport.h"
#include "WidgetRedirectHandler.h"
#include "annotationhelper.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

std::set<CAtlString> Versions()
{
    return {CAtlString(L"1.0.0")};
}

std::string Manifest(const std::string& inner)
{
    return "<?xml version=\"1.0\"?>\n<manifest>" + inner + "</manifest>";
}

// The least a manifest needs to be accepted when files are required. The hash is a dummy, which is
// enough because loading a manifest does not compare hashes with files.
const char kComplete[] = "<version>1.0.0</version><minimum-version>1.0.0</minimum-version>"
                         "<content><file path=\"index.html\" hash=\"x\"/></content>";

} // namespace

TEST(WidgetVersions, ThreeNumbersSummingToAtLeastOne)
{
    const struct {
        const wchar_t* text;
        bool valid;
    } cases[] = {
        {L"1.0.0", true}, {L"2.1.3b", true}, {L"0.0.1", true}, {L"1.0.0.0", true},
        {L"0.0.0", false}, {L"1.0", false}, {L"", false},   {L"a.b.c", false}, {L"-1.0.1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.valid, CWidgetHandler::IsValidVersion(c.text)) << CAtlStringA(CAtlString(c.text)).GetString();
}

TEST(WidgetManifests, ReadEveryFieldInDocumentOrder)
{
    CWidgetHandler handler(8, Versions());
    boost::shared_ptr<WidgetDefinition> d(new WidgetDefinition());
    // The input mixes in tabs, line breaks, unknown elements, a repeated name and a backslash
    // path, so that each expectation below pins one reading rule.
    const std::string text = Manifest(
        "<id>\tw1\n</id><version>1.2.3</version><name>Clock</name><description>Line one\n\tline two</description>"
        "<company>Folio\r\n</company><contact><phone>1\t2</phone><email>a@b</email><address>Street\n1</address>"
        "<fax>9</fax></contact><authors><author>Ann</author><editor>X</editor><author>Bob\n</author></authors>"
        "<minimum-version>1.0.0</minimum-version><access-level>widget</access-level><copyright>(c)</copyright>"
        "<unknown>skipped</unknown><name>Clock 2</name>"
        "<content><file path=\"js\\app.js\" hash=\"ab\"/><folder/><file path=\"index.html\"/></content>");
    ASSERT_TRUE(handler.loadManifest(text, d, L"t", true));
    // Tabs and line breaks are dropped from single-line fields such as the id, the company and the
    // phone, even in the middle of the text: 1, tab, 2 becomes 12. The description and the address
    // keep theirs.
    EXPECT_EQ(CAtlString(L"w1"), d->id);
    EXPECT_EQ(CAtlString(L"1.2.3"), d->version);
    // A repeated element overwrites the earlier value, so the last name wins.
    EXPECT_EQ(CAtlString(L"Clock 2"), d->name);
    EXPECT_EQ(CAtlString(L"Line one\n\tline two"), d->description);
    EXPECT_EQ(CAtlString(L"Folio"), d->company);
    EXPECT_EQ(CAtlString(L"12"), d->phone);
    EXPECT_EQ(CAtlString(L"a@b"), d->email);
    EXPECT_EQ(CAtlString(L"Street\n1"), d->address);
    // Only author elements count; the editor between the two is passed over.
    ASSERT_EQ(2u, d->authors.GetCount());
    EXPECT_EQ(CAtlString(L"Bob"), d->authors[1]);
    EXPECT_EQ(CAtlString(L"(c)"), d->copyright);
    // The access level widget is stored as 0.
    EXPECT_EQ(0u, d->access);
    // The folder element inside content is skipped, which leaves two entries.
    ASSERT_EQ(2u, d->files.GetCount());
    // Backslashes become forward slashes, so that the stored path can be compared with paths on
    // disk.
    EXPECT_STREQ("js/app.js", d->files[0].path.GetString());
    EXPECT_STREQ("ab", d->files[0].hash.GetString());
    // A file without a hash is still read and gets an empty one. Loading does not refuse it.
    EXPECT_STREQ("", d->files[1].hash.GetString());
}

TEST(WidgetManifests, RefusalsAndMissingValues)
{
    CWidgetHandler handler(8, Versions());
    // The needFiles flag decides whether a manifest without a content list is refused: the same
    // text fails with true and passes with false. The access level is matched by case, so Widget
    // is refused where widget is not.
    const struct {
        const char* what;
        std::string text;
        bool needFiles;
        bool accepted;
    } cases[] = {
        {"complete", Manifest(kComplete), true, true},
        {"no access level stays a widget", Manifest(kComplete), true, true},
        {"access level addon", Manifest(std::string(kComplete) + "<access-level>addon</access-level>"), true, false},
        {"access level Widget", Manifest(std::string(kComplete) + "<access-level>Widget</access-level>"), true, false},
        {"version 1.0", Manifest("<version>1.0</version><minimum-version>1.0.0</minimum-version>"), false, false},
        {"minimum 1.0.0.0 not supported", Manifest("<version>1.0.0</version><minimum-version>1.0.0.0</minimum-version>"),
         false, false},
        {"minimum 2.0.0 not supported", Manifest("<version>1.0.0</version><minimum-version>2.0.0</minimum-version>"),
         false, false},
        {"no version", Manifest("<minimum-version>1.0.0</minimum-version>"), false, false},
        {"no minimum version", Manifest("<version>1.0.0</version>"), false, false},
        {"no files but files needed", Manifest("<version>1.0.0</version><minimum-version>1.0.0</minimum-version>"), true,
         false},
        {"no files, none needed", Manifest("<version>1.0.0</version><minimum-version>1.0.0</minimum-version>"), false,
         true},
        {"other root", "<widget><version>1.0.0</version></widget>", false, false},
        {"not XML", "<manifest><version>", false, false},
        {"empty", "", false, false},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh definition, because a refused manifest may already have filled in
        // some fields.
        boost::shared_ptr<WidgetDefinition> d(new WidgetDefinition());
        EXPECT_EQ(c.accepted, handler.loadManifest(c.text, d, L"t", c.needFiles)) << c.what;
    }
    // A null definition is answered with false even though the manifest itself is complete.
    boost::shared_ptr<WidgetDefinition> none;
    EXPECT_FALSE(handler.loadManifest(Manifest(kComplete), none, L"t", true));
}

TEST(WidgetManifests, AFailingElementStopsTheReading)
{
    CWidgetHandler handler(8, Versions());
    boost::shared_ptr<WidgetDefinition> d(new WidgetDefinition());
    // Reading goes in document order: the first name is stored, version 0.0.0 fails, and the
    // second name is never reached. After a refusal the definition is therefore partly filled and
    // must not be used.
    EXPECT_FALSE(handler.loadManifest(Manifest("<name>a</name><version>0.0.0</version><name>b</name>"), d, L"t", false));
    EXPECT_EQ(CAtlString(L"a"), d->name);
}

class WidgetFolders : public ::testing::Test
{
protected:
    // Settings are static, so they are cleared before and after each test. A developer mode left
    // on would make every folder check succeed.
    void SetUp() override { FSSDK::Settings::ClearForTesting(); }
    void TearDown() override { FSSDK::Settings::ClearForTesting(); }
    std::string Root() const { return folder.path().toStdString(); }
    COrvelFilePath File(const std::string& name) const
    {
        return COrvelFilePath(CAtlString((Root() + "/" + name).c_str()));
    }
    void Put(const std::string& name, const std::string& bytes = "x")
    {
        const QString path = QString::fromStdString(Root() + "/" + name);
        // Parent folders are created first, so names such as w/js/app.js can be written directly.
        QDir().mkpath(QFileInfo(path).path());
        WriteFile(path.toStdString(), bytes);
    }
    bool Exists(const std::string& name) const { return QFile::exists(QString::fromStdString(Root() + "/" + name)); }
    // Deletes the directory and its contents when the fixture is destroyed.
    QTemporaryDir folder;
};

TEST_F(WidgetFolders, TheStartFileIsTheOnlyPageOrADefaultName)
{
    CWidgetHandler handler(8, Versions());
    // A single page is the start file whatever its name. With several, only an exact default name
    // is taken: default.htm comes before index.html, and index.html before index.htm. Index.html
    // beside a.html matches none because of its capital, so the answer is empty. Hidden files do
    // not count as pages.
    const struct {
        std::vector<std::string> files;
        const char* start;
    } cases[] = {
        {{"start.html", "a.js"}, "start.html"},
        {{"a.html", "b.htm"}, ""},
        {{"a.html", "index.htm", "index.html"}, "index.html"},
        {{"default.htm", "index.html"}, "default.htm"},
        {{"Index.html", "a.html"}, ""},
        {{".hidden.html"}, ""},
        {{"style.css"}, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Every case has its own subfolder, since a page left over from another case would change
        // the number of pages.
        const std::string sub = "case" + std::to_string(n++);
        QDir(folder.path()).mkdir(QString::fromStdString(sub));
        for (const std::string& f : c.files)
            Put(sub + "/" + f);
        // Starts with the opposite of the expected value, so the check below proves that the call
        // sets it.
        bool isFolder = false;
        EXPECT_STREQ(c.start, CAtlStringA(handler.GetFileToServe(File(sub), isFolder)).GetString()) << sub;
        EXPECT_TRUE(isFolder);
    }
    bool isFolder = true;
    // A path to a file answers with the file's own name. It need not exist: case0 holds only
    // start.html and a.js.
    EXPECT_STREQ("x.html", CAtlStringA(handler.GetFileToServe(File("case0/x.html"), isFolder)).GetString());
    EXPECT_FALSE(isFolder);
}

TEST_F(WidgetFolders, OnlyGetsUnderTheWidgetPrefixAreWidgetRequests)
{
    CWidgetHandler handler(8, Versions());
    auto get = MakeRequest(Tallix::Methods::GET, "/widget/annotation.x/index.html");
    auto post = MakeRequest(Tallix::Methods::POST, "/widget/annotation.x/index.html");
    // The prefix must stand at the very start of the path; finding it after a version segment is
    // not enough.
    auto other = MakeRequest(Tallix::Methods::GET, "/1.0.0/widget/annotation.x/");
    EXPECT_TRUE(handler.IsWidgetRequest(get));
    EXPECT_FALSE(handler.IsWidgetRequest(post));
    EXPECT_FALSE(handler.IsWidgetRequest(other));
}

TEST_F(WidgetFolders, TheDeveloperModeSkipsTheCheckAndRemovesNothing)
{
    CWidgetHandler handler(8, Versions());
    // The folder has no manifest or signature, so the ordinary check has to fail.
    Put("w/notes.txt");
    const COrvelDirectoryPath widget(CAtlString((Root() + "/w").c_str()));
    EXPECT_FALSE(handler.verifyWidget(widget));
    FSSDK::Settings::SetSetting(L"ExtensionDeveloperMode", L"true");
    EXPECT_TRUE(handler.verifyWidget(widget));
    // Neither the failed check nor the skipped one deleted the unlisted file.
    EXPECT_TRUE(Exists("w/notes.txt"));
}

TEST_F(WidgetFolders, ASignedFolderVerifiesAndLosesItsUnlistedFiles)
{
    const TestKey key = MakeKey();
    CWidgetHandler handler(8, Versions());
    // The handler accepts signatures from these keys, so the key made for this test has to be
    // given before verifying.
    handler.UseVerificationKeys({key.publicText});
    Put("w/index.html", "<p>hi</p>");
    Put("w/js/app.js", "var a;");
    Put("w/Index2.html", "second");
    Put("w/notes.txt", "extra");
    // Not in the manifest, yet it must survive the clean-up, as must the manifest itself.
    Put("w/_fs/persist.json", "{}");
    // The entry js\app.js has to match js/app.js on disk. The entry missing.html has no file at
    // all, and that does not fail the check.
    const std::string manifest = Manifest(
        "<version>1.0.0</version><minimum-version>1.0.0</minimum-version><content>"
        "<file path=\"index.html\" hash=\"" + Sha1Hex("<p>hi</p>") + "\"/>"
        "<file path=\"js\\app.js\" hash=\"" + Sha1Hex("var a;") + "\"/>"
        "<file path=\"index2.html\" hash=\"" + Sha1Hex("second") + "\"/>"
        "<file path=\"missing.html\" hash=\"" + Sha1Hex("") + "\"/></content>");
    Put("w/manifest.xml", manifest);
    // The signature covers the exact manifest text, so the string signed must be the same one that
    // was written.
    Put("w/manifest.sig", Sign(key, manifest));
    const COrvelDirectoryPath widget(CAtlString((Root() + "/w").c_str()));
    EXPECT_TRUE(handler.verifyWidget(widget));
    EXPECT_TRUE(Exists("w/index.html"));
    EXPECT_TRUE(Exists("w/js/app.js"));
    EXPECT_TRUE(Exists("w/_fs/persist.json"));
    EXPECT_TRUE(Exists("w/manifest.xml"));
    EXPECT_FALSE(Exists("w/notes.txt"));
    // Paths match case exactly: the entry index2.html does not cover it.
    EXPECT_FALSE(Exists("w/Index2.html"));
}

TEST_F(WidgetFolders, AChangedFileOrManifestFailsTheCheck)
{
    const TestKey key = MakeKey();
    CWidgetHandler handler(8, Versions());
    handler.UseVerificationKeys({key.publicText});
    const std::string manifest = Manifest("<version>1.0.0</version><minimum-version>1.0.0</minimum-version><content>"
                                          "<file path=\"index.html\" hash=\"" + Sha1Hex("<p>hi</p>") + "\"/></content>");
    const COrvelDirectoryPath widget(CAtlString((Root() + "/w").c_str()));
    // Signature and manifest are right here, so only the hash of the changed page can cause the
    // failure.
    Put("w/index.html", "<p>changed</p>");
    Put("w/manifest.xml", manifest);
    Put("w/manifest.sig", Sign(key, manifest));
    EXPECT_FALSE(handler.verifyWidget(widget));
    // Putting the listed content back makes the folder verify again, so the failed check did no
    // lasting damage. It also proves that the failures below come from the signature alone.
    Put("w/index.html", "<p>hi</p>");
    EXPECT_TRUE(handler.verifyWidget(widget));
    // A well-formed signature, but from a key the handler was not given. The steps after it try an
    // empty signature and then none at all.
    Put("w/manifest.sig", Sign(MakeKey(), manifest));
    EXPECT_FALSE(handler.verifyWidget(widget));
    Put("w/manifest.sig", "");
    EXPECT_FALSE(handler.verifyWidget(widget));
    QFile::remove(QString::fromStdString(Root() + "/w/manifest.sig"));
    EXPECT_FALSE(handler.verifyWidget(widget));
}

TEST(WidgetRegistration, ANewHandlerReplacesTheOldAndOnlyTheRegisteredOneWithdraws)
{
    // The slot is shared by the process and holds one handler at a time. Constructing a handler
    // puts it there, and destroying it empties the slot only if it is still the one registered.
    CWidgetRedirectHandler* slot = CAnnotationManipulator::GetWidgetRedirectHandler();
    {
        // Held by pointer so that it can be destroyed while the second is still alive.
        std::unique_ptr<CWidgetHandler> first(new CWidgetHandler(8, Versions()));
        EXPECT_EQ(first.get(), slot->GetRedirectHandler());
        CWidgetHandler second(9, Versions());
        EXPECT_EQ(&second, slot->GetRedirectHandler());
        first.reset();
        // Had the first handler cleared the slot regardless, the second would be cut off from
        // requests here.
        EXPECT_EQ(&second, slot->GetRedirectHandler());
    }
    EXPECT_EQ(nullptr, slot->GetRedirectHandler());
}

TEST_F(WidgetFolders, RequestsAreServedFromTheRecordedFolderOnly)
{
    CWidgetHandler handler(8, Versions());
    Put("w/index.html", "<p>hi</p>");
    Put("w/js/app.js", "var a;");
    // Sits beside the widget folder, so that the paths with parent segments point at a file that
    // really exists.
    Put("secret.txt", "outside");
    // Ties the host id to its folder. Without such an entry, as for annotation.other, every
    // request is answered 404.
    handler.RememberWidgetFolder(L"annotation.abc", CAtlString((Root() + "/w").c_str()));
    // Only files are served: a folder such as js, or the bare widget path, gives 404 and not the
    // start page.
    const struct {
        const char* path;
        int status;
        const char* body;
    } cases[] = {
        {"/widget/annotation.abc/index.html", 200, "<p>hi</p>"},
        {"/widget/annotation.abc/js/app.js", 200, "var a;"},
        {"/widget/annotation.abc/", 404, ""},
        {"/widget/annotation.abc", 404, ""},
        {"/widget/annotation.abc/missing.html", 404, ""},
        {"/widget/annotation.abc/js", 404, ""},
        {"/widget/annotation.abc/../secret.txt", 404, ""},
        {"/widget/annotation.abc/js/../../secret.txt", 404, ""},
        {"/widget/annotation.abc/..", 404, ""},
        {"/widget/annotation.other/index.html", 404, ""},
    };
    for (const auto& c : cases) {
        auto request = MakeRequest(Tallix::Methods::GET, c.path);
        const bool served = handler.HandleRequest(request);
        EXPECT_EQ(c.status, request->StatusCode) << c.path;
        // The return value has to agree with the status: true with 200, false with 404.
        EXPECT_EQ(c.status == 200, served) << c.path;
        if (c.status == 200) {
            EXPECT_EQ(c.body, ReplyBody(request)) << c.path;
        }
    }
    // A direct call with a parent segment is refused too, whatever the URL
    // layer made of the path.
    EXPECT_TRUE(handler.ResolveRedirectUrl(L"/widget/annotation.abc/js/../../secret.txt").IsEmptyPath());
    // After the host id and its slash the rest is /etc/passwd, an absolute path that must not
    // replace the widget folder.
    EXPECT_TRUE(handler.ResolveRedirectUrl(L"/widget/annotation.abc//etc/passwd").IsEmptyPath());
    // Two dots inside a name are not a parent segment. No such file was written, so resolving
    // alone does not look for the file.
    EXPECT_FALSE(handler.ResolveRedirectUrl(L"/widget/annotation.abc/a..b.html").IsEmptyPath());
}

TEST_F(WidgetFolders, TheApiScriptComesFromTheInstallFolderNotTheWidget)
{
    CWidgetHandler handler(8, Versions());
    // A file in the widget folder with the name of an API script, which must never be the one
    // served.
    Put("w/fs-1.0.0.js", "widget copy");
    handler.RememberWidgetFolder(L"annotation.abc", CAtlString((Root() + "/w").c_str()));
    const QString scripts = QString::fromStdString(std::string(CAtlStringA(CAppPathUtils::GetAppDirectory()).GetString())) + "/FSSDK";
    const bool made = QDir().mkpath(scripts);
    ASSERT_TRUE(made);
    WriteFile((scripts + "/fs-7.0.1.js").toStdString(), "installed");
    auto found = MakeRequest(Tallix::Methods::GET, "/widget/annotation.abc/fs-7.0.1.js");
    EXPECT_TRUE(handler.HandleRequest(found));
    EXPECT_EQ("installed", ReplyBody(found));
    EXPECT_EQ(handler.GetJSFile(L"7.0.1").GetFilePathString(), CAtlString(scripts.toStdString().c_str()) + L"/fs-7.0.1.js");
    // The widget folder has this very name, but the install folder is the only place searched, so
    // the answer is 404 with no fallback to the widget's copy.
    auto missing = MakeRequest(Tallix::Methods::GET, "/widget/annotation.abc/fs-1.0.0.js");
    EXPECT_FALSE(handler.HandleRequest(missing));
    EXPECT_EQ(404, missing->StatusCode);
    // The folder stays: other tests may be using it at the same time.
    QFile::remove(scripts + "/fs-7.0.1.js");
}
