/*
 * Drives the add-on handler from package to page. Packages are written with signed or unsigned
 * manifests, loaded for the open document, and judged by the definitions, the copied files, the
 * URLs and the replies to requests. UseFolders names the places loadAddonsForNewDocument looks in,
 * while Load brings in a single package. Loaded add-ons belong to the current document, so opening
 * or closing one changes the handler's answers, although hasAddon remembers ids. The last test
 * starts the real server and goes through the facades and a socket.
 */
#include "AddonPackageSupport.h"

#include "AddonForDocument.h"
#include "AppPathUtils.h"
#include "FSSDKAddons.h"
#include "FoliosetNotifier.h"
#include "FSSDKServer.h"
#include "RouteTestSupport.h"
#include "TallixTestPeer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace {

class AddonHandlers : public AddonWorld
{
};

} // namespace

TEST_F(AddonHandlers, ASignedPackageIsCopiedWithItsListedFilesAndServed)
{
    const Entries files = {{"index.html", "<p>tool</p>"}, {"js/app.js", "run()"}, {"icon.png", "PNG"}};
    Entries stored = files;
    // The manifest is built from files alone, so this entry is in the zip but not listed. The
    // package still loads; the entry is left out of the copy and answers 404.
    stored.push_back({"unlisted.txt", "not in the manifest"});
    Package("tool.addon", AddonManifest("com.example.tool", "1.0.0", files), stored);
    UseFolders(root);
    ASSERT_TRUE(Handler().loadAddonsForNewDocument());

    const boost::shared_ptr<AddonDefinition> tool = Handler().getAddonDefinition(L"com.example.tool");
    ASSERT_TRUE(tool);
    const std::string copy = Utf8(tool->folder);
    EXPECT_EQ("run()", ReadAll(copy + "/js/app.js"));
    EXPECT_FALSE(Exists(copy + "/unlisted.txt"));
    EXPECT_EQ(copy + "/icon.png", Utf8(tool->icon));
    // No level is passed to AddonManifest, which then writes addon, and that loads as 0x8000. A
    // signed restricted add-on gets 0x8000000, as the server test shows.
    EXPECT_EQ(0x8000u, tool->access);
    EXPECT_TRUE(Handler().hasAddon(L"com.example.tool"));

    // The add-on tab gets the start page with the add-on's host key.
    CAtlString url;
    // The caller gives just the id; the start page and the key are filled in by the handler.
    ASSERT_TRUE(Handler().getAddonUrl(L"com.example.tool", url));
    EXPECT_EQ("http://127.0.0.1:25001/addon/com.example.tool/index.html?hostkey=K-com.example.tool", Utf8(url));

    // The rows take a file at the top, one in a subfolder, one left out of the copy, a directory,
    // an id that is not loaded, and a climb out of the copy in which %2e%2e decodes to two dots.
    const struct {
        const char* path;
        int status;
        const char* body;
    } requests[] = {
        {"/addon/com.example.tool/index.html", 200, "<p>tool</p>"},
        {"/addon/com.example.tool/js/app.js", 200, "run()"},
        {"/addon/com.example.tool/unlisted.txt", 404, ""},
        {"/addon/com.example.tool/js", 404, ""},
        {"/addon/com.example.other/index.html", 404, ""},
        {"/addon/com.example.tool/%2e%2e/%2e%2e/secret", 404, ""},
    };
    for (const auto& r : requests) {
        auto request = MakeRequest(Tallix::Methods::GET, r.path);
        // IsAddonRequest says yes even to the rows that end in 404, so a yes does not mean the
        // file exists. HandleRequest returns true for a served file and sets the status either
        // way.
        ASSERT_TRUE(Handler().IsAddonRequest(request)) << r.path;
        EXPECT_EQ(r.status == 200, Handler().HandleRequest(request)) << r.path;
        EXPECT_EQ(r.status, request->StatusCode) << r.path;
        if (r.status == 200) {
            EXPECT_EQ(r.body, ReplyBody(request)) << r.path;
        }
    }
    // A path outside the copy resolves to an empty path. The first case climbs with two dots; in
    // the second, what follows the id and its slash is itself an absolute path, /etc/passwd.
    EXPECT_TRUE(Handler().ResolveRedirectUrl(L"/addon/com.example.tool/../tool.addon").IsEmptyPath());
    EXPECT_TRUE(Handler().ResolveRedirectUrl(L"/addon/com.example.tool//etc/passwd").IsEmptyPath());
    auto post = MakeRequest(Tallix::Methods::POST, "/addon/com.example.tool/index.html");
    // A page that is served for GET is not claimed for POST, and below, a path with /x in front of
    // /addon is not claimed either.
    EXPECT_FALSE(Handler().IsAddonRequest(post));
    auto widget = MakeRequest(Tallix::Methods::GET, "/x/addon/com.example.tool/index.html");
    EXPECT_FALSE(Handler().IsAddonRequest(widget));

    // The route layer's questions.
    unsigned long level = 0;
    EXPECT_TRUE(Handler().getAccessLevel("com.example.tool", level));
    EXPECT_EQ(0x8000u, level);
    EXPECT_FALSE(Handler().getAccessLevel("com.example.other", level));
    // The flag picks the folder: true gives the working copy, false the data folder, which the
    // data folder test checks.
    EXPECT_EQ(copy, Utf8(Handler().getHostFolder("com.example.tool", true).GetDirectoryPathString()));
}

TEST_F(AddonHandlers, TheApiScriptComesFromTheInstallFolder)
{
    // The script is looked up under the application directory, so the test has to write there and
    // not in its temporary folder.
    const QString scripts = QString::fromStdString(Utf8(CAppPathUtils::GetAppDirectory())) + "/FSSDK";
    const bool made = QDir().mkpath(scripts);
    ASSERT_TRUE(made);
    WriteFile((scripts + "/fs-7.0.2.js").toStdString(), "installed");
    NewSet();
    // No add-on is loaded at this point, yet the script is served under an add-on's path. It comes
    // from the install folder, so a missing working copy does not matter.
    auto found = MakeRequest(Tallix::Methods::GET, "/addon/com.example.tool/fs-7.0.2.js");
    EXPECT_TRUE(Handler().HandleRequest(found));
    EXPECT_EQ("installed", ReplyBody(found));
    auto missing = MakeRequest(Tallix::Methods::GET, "/addon/com.example.tool/fs-9.0.0.js");
    EXPECT_FALSE(Handler().HandleRequest(missing));
    EXPECT_EQ(404, missing->StatusCode);
    // The folder stays: other tests may be using it at the same time.
    QFile::remove(scripts + "/fs-7.0.2.js");
}

TEST_F(AddonHandlers, PackagesThatFailTheirChecksAreRefusedAndLeaveNoCopy)
{
    const Entries page = {{"index.html", "<p>x</p>"}};
    // A valid manifest and page are the starting point, and each row spoils one thing, so that a
    // refusal points to one check.
    const std::string good = AddonManifest("com.example.bad", "1.0.0", page);
    // Signatures made with this key are well formed and match their manifest, but the handler does
    // not accept the key.
    const TestKey stranger = MakeKey();
    NewSet();
    const struct {
        const char* what;
        // The lambdas in the rows are called on the spot, so path holds a finished file and all
        // packages are on disk before the first Load.
        std::string path;
    } cases[] = {
        {"no signature", Package("a.addon", good, page, false)},
        {"signature of another key", [&] {
             const std::string path = root + "/b.addon";
             // Package signs with the accepted key or not at all, so rows that need a wrong
             // signature write the zip themselves.
             WriteZip(path, {{"index.html", "<p>x</p>"}, {"manifest.xml", good}, {"manifest.sig", Sign(stranger, good)}});
             return path;
         }()},
        {"signature of another manifest", [&] {
             const std::string path = root + "/c.addon";
             // One added space is enough, because the signature is made over the exact manifest
             // text: it was made for good, and the zip holds good plus a space.
             WriteZip(path, {{"index.html", "<p>x</p>"}, {"manifest.xml", good + " "}, {"manifest.sig", Sign(key, good)}});
             return path;
         }()},
        {"garbage signature", [&] {
             const std::string path = root + "/d.addon";
             WriteZip(path, {{"index.html", "<p>x</p>"}, {"manifest.xml", good}, {"manifest.sig", "xyz"}});
             return path;
         }()},
        {"file changed after signing", Package("e.addon", good, {{"index.html", "<p>changed</p>"}})},
        {"listed file missing", Package("f.addon", good, {{"other.html", "<p>x</p>"}})},
        {"no file listed", Package("g.addon", AddonManifest("com.example.bad", "1.0.0", {}), page)},
        {"access level with a capital", Package("h.addon", AddonManifest("com.example.bad", "1.0.0", page, "Addon"), page)},
        {"widget access level", Package("i.addon", AddonManifest("com.example.bad", "1.0.0", page, "widget"), page)},
        {"no access level", Package("j.addon", [&] {
             // The element is cut out before Package signs the text, so the signature is right and
             // the missing level is the reason for the refusal.
             std::string text = good;
             text.erase(text.find("<access-level>"), std::string("<access-level>addon</access-level>").size());
             return text;
         }(), page)},
        {"id with a parent step", Package("k.addon", AddonManifest("../../evil", "1.0.0", page), page)},
        {"id with a slash", Package("l.addon", AddonManifest("com/evil", "1.0.0", page), page)},
        {"id starting with a dot", Package("m.addon", AddonManifest(".hidden", "1.0.0", page), page)},
        {"id with two dots", Package("n.addon", AddonManifest("com..evil", "1.0.0", page), page)},
        {"listed path leaving the copy", Package("o.addon", AddonManifest("com.example.bad", "1.0.0", {{"../up.html", "u"}}),
                                                 {{"../up.html", "u"}})},
        {"no manifest", [&] {
             const std::string path = root + "/p.addon";
             WriteZip(path, page);
             return path;
         }()},
        {"not a zip", [&] {
             const std::string path = root + "/q.addon";
             WriteFile(path, "plain text");
             return path;
         }()},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Load(c.path)) << c.what;
        // An id stays known once it has loaded, so false here also rules out a load that was
        // undone afterwards.
        EXPECT_FALSE(Handler().hasAddon(L"com.example.bad")) << c.what;
    }
    // Some rows use ids other than com.example.bad, which the check in the loop cannot see; the
    // empty list covers those too.
    EXPECT_TRUE(Ids().empty());
    // No working copy of a refused package is left behind.
    boost::shared_ptr<CAddonForDocument> set;
    ASSERT_TRUE(Handler().getAddonForDocument(set));
    COrvelDirectoryPathArray copies;
    // The set's whole folder is listed, so a copy left under another id would be counted as well.
    set->GetFolder().ListSubDirectories(L"*", copies, false);
    EXPECT_EQ(0u, copies.GetCount());
    EXPECT_FALSE(Exists(temp.path().toStdString() + "/up.html"));
}

TEST_F(AddonHandlers, NewerVersionsReplaceLoadedOnesAndOthersAreRefused)
{
    NewSet();
    ASSERT_TRUE(Load(SignedAddon("t1.addon", "com.example.tool", "1.9.5")));
    // The path is kept as text because the definition is about to be replaced, and the old copy's
    // removal is checked by it later.
    const std::string first = Utf8(Handler().getAddonDefinition(L"com.example.tool")->folder);
    ASSERT_TRUE(Handler().setSelectedAddonId(L"com.example.tool"));

    // Versions compare part by part as numbers: 1.10.0 beats 1.9.5 because 10 is more than 9,
    // although it sorts first as text. 0.99.99 loses on its leading 0, and an equal version does
    // not replace.
    const struct {
        const char* version;
        bool replaces;
    } cases[] = {{"1.9.5", false}, {"1.2.0", false}, {"0.99.99", false}, {"1.10.0", true}};
    // The order matters: the refused versions are each held against 1.9.5, and 1.10.0 comes last
    // because it takes that place.
    for (const auto& c : cases) {
        const std::string file = std::string("t-") + c.version + ".addon";
        EXPECT_EQ(c.replaces, Load(SignedAddon(file, "com.example.tool", c.version))) << c.version;
    }
    const boost::shared_ptr<AddonDefinition> now = Handler().getAddonDefinition(L"com.example.tool");
    ASSERT_TRUE(now);
    EXPECT_EQ("1.10.0", Utf8(now->version));
    EXPECT_FALSE(Exists(first));
    EXPECT_TRUE(Exists(Utf8(now->folder) + "/index.html"));
    // The selection follows to the add-on now served.
    EXPECT_EQ("com.example.tool", Utf8(Handler().getSelectedAddonId()));
    boost::shared_ptr<CAddonForDocument> set;
    ASSERT_TRUE(Handler().getAddonForDocument(set));
    // The pointers are compared, not the ids. A selection still holding the 1.9.5 definition would
    // have the same id but name a folder that has been deleted.
    EXPECT_EQ(now, set->selected);
}

TEST_F(AddonHandlers, ANewerPackageThatFailsToCopyLeavesTheLoadedOne)
{
    NewSet();
    ASSERT_TRUE(Load(SignedAddon("t1.addon", "com.example.tool", "1.0.0")));
    const Entries listed = {{"index.html", "<p>2</p>"}};
    // The manifest lists a page reading 2 while the zip holds one with a question mark. The
    // version is newer, so the refusal comes from the file contents, and the loaded add-on must
    // still be there with its files.
    EXPECT_FALSE(Load(Package("t2.addon", AddonManifest("com.example.tool", "2.0.0", listed), {{"index.html", "<p>?</p>"}})));
    const boost::shared_ptr<AddonDefinition> kept = Handler().getAddonDefinition(L"com.example.tool");
    ASSERT_TRUE(kept);
    EXPECT_EQ("1.0.0", Utf8(kept->version));
    EXPECT_EQ("<p>tool</p>", ReadAll(Utf8(kept->folder) + "/index.html"));
}

TEST_F(AddonHandlers, TheFirstFolderWinsBetweenEqualPackages)
{
    const std::string one = temp.path().toStdString() + "/one";
    const std::string two = temp.path().toStdString() + "/two";
    // Id and version are the same in both packages; the page text and the folder tell them apart.
    Package("x.addon", AddonManifest("com.example.tool", "1.0.0", {{"index.html", "1"}}), {{"index.html", "1"}}, true, one);
    Package("x.addon", AddonManifest("com.example.tool", "1.0.0", {{"index.html", "2"}}), {{"index.html", "2"}}, true, two);
    // Folders are separated by semicolons. The first does not exist and the second is empty, so
    // both drop out and 2 remain, with one ahead of two. As an equal version does not replace a
    // loaded one, the package from one stays.
    UseFolders(two + "-missing;;" + one + ";" + two);
    EXPECT_EQ(2u, Handler().GetAddonFolders().GetCount());
    ASSERT_TRUE(Handler().loadAddonsForNewDocument());
    const boost::shared_ptr<AddonDefinition> tool = Handler().getAddonDefinition(L"com.example.tool");
    ASSERT_TRUE(tool);
    EXPECT_EQ(one + "/x.addon", Utf8(tool->packagePath));
    // A second call for the same document changes nothing.
    EXPECT_FALSE(Handler().loadAddonsForNewDocument());
}

TEST_F(AddonHandlers, DeveloperModeLoadsUnsignedPackagesAndFoldersAtTheAddonLevel)
{
    // The manifest lists no files, which gets a signed package refused. In developer mode the
    // unsigned package is copied as it stands, with sub/extra.js. It also claims restricted, to
    // show that the claim is not granted.
    const std::string unsignedManifest = AddonManifest("com.example.dev", "1.0.0", {}, "restricted");
    Package("dev.addon", unsignedManifest, {{"index.html", "d"}, {"sub/extra.js", "e"}}, false);
    const std::string folder = root + "/folder-tool";
    // The .git folder is put there to be skipped: the copy must have main.html but no .git.
    QDir().mkpath(QString::fromStdString(folder + "/.git"));
    WriteFile(folder + "/manifest.xml", AddonManifest("com.example.folder", "1.0.0", {}, "restricted"));
    WriteFile(folder + "/main.html", "m");
    WriteFile(folder + "/.git/config", "c");
    UseFolders(root);

    // Outside developer mode neither loads.
    ASSERT_TRUE(Handler().loadAddonsForNewDocument());
    EXPECT_FALSE(Handler().hasAddon(L"com.example.dev"));
    EXPECT_FALSE(Handler().hasAddon(L"com.example.folder"));

    DeveloperMode();
    // Loading happens once per document, so a second call for the first one would change nothing.
    // A new document is needed for the same folders to be read again in developer mode.
    app.OpenDocument();
    ASSERT_TRUE(Handler().loadAddonsForNewDocument());
    const boost::shared_ptr<AddonDefinition> dev = Handler().getAddonDefinition(L"com.example.dev");
    ASSERT_TRUE(dev);
    EXPECT_EQ("e", ReadAll(Utf8(dev->folder) + "/sub/extra.js"));
    const boost::shared_ptr<AddonDefinition> fromFolder = Handler().getAddonDefinition(L"com.example.folder");
    ASSERT_TRUE(fromFolder);
    EXPECT_EQ("m", ReadAll(Utf8(fromFolder->folder) + "/main.html"));
    EXPECT_FALSE(Exists(Utf8(fromFolder->folder) + "/.git"));
    // What an unsigned add-on claims never reaches past the add-on level.
    EXPECT_EQ(0x8000u, dev->access);
    EXPECT_EQ(0x8000u, fromFolder->access);
    // A wrong signature is refused in developer mode too.
    const std::string manifest = AddonManifest("com.example.forged", "1.0.0", {{"index.html", "f"}});
    const std::string forged = root + "/forged.addon";
    WriteZip(forged, {{"index.html", "f"}, {"manifest.xml", manifest}, {"manifest.sig", Sign(MakeKey(), manifest)}});
    EXPECT_FALSE(Load(forged));
}

// An unsigned package of which an entry does not unzip (unsafe, or damaged)
// would install incomplete: it is refused and leaves no copy.
TEST_F(AddonHandlers, AnUnsignedPackageThatUnzipsInPartIsRefused)
{
    DeveloperMode();
    NewSet();
    const std::string manifest = AddonManifest("com.example.part", "1.0.0", {}, "restricted");
    // The entry ../outside.js would land outside the copy and is not unzipped. index.html is fine
    // by itself, as the last package here shows with the same manifest, so the refusal is down to
    // the other entry.
    EXPECT_FALSE(Load(Package("part.addon", manifest, {{"index.html", "d"}, {"../outside.js", "e"}}, false)));
    EXPECT_FALSE(Handler().hasAddon(L"com.example.part"));
    boost::shared_ptr<CAddonForDocument> set;
    ASSERT_TRUE(Handler().getAddonForDocument(set));
    COrvelDirectoryPathArray copies;
    set->GetFolder().ListSubDirectories(L"*", copies, false);
    EXPECT_EQ(0u, copies.GetCount());
    // The whole package installs as ever.
    EXPECT_TRUE(Load(Package("whole.addon", manifest, {{"index.html", "d"}}, false)));
}

TEST_F(AddonHandlers, StartPagesAreEscapedInTheUrl)
{
    DeveloperMode();
    NewSet();
    // The manifest is given no files, so the start page has to be found in the package. Its name
    // has a space and a # on purpose.
    ASSERT_TRUE(Load(Package("odd.addon", AddonManifest("com.example.odd", "1.0.0", {}), {{"my page#1.html", "p"}}, false)));
    CAtlString url;
    ASSERT_TRUE(Handler().getAddonUrl(L"com.example.odd", url));
    // The space becomes %20 and the # becomes %23. A bare # would begin the URL's fragment, and
    // the rest, host key included, would not be sent to the server.
    EXPECT_EQ("http://127.0.0.1:25001/addon/com.example.odd/my%20page%231.html?hostkey=K-com.example.odd", Utf8(url));
}

TEST_F(AddonHandlers, EachDocumentHasItsOwnSetAndNoDocumentHasNone)
{
    SignedAddon("tool.addon", "com.example.tool", "1.0.0");
    UseFolders(root);
    ASSERT_TRUE(Handler().loadAddonsForNewDocument());
    ASSERT_TRUE(Handler().getAddonDefinition(L"com.example.tool"));
    const std::string firstCopy = Utf8(Handler().getAddonDefinition(L"com.example.tool")->folder);

    // The new document becomes the current one and starts without add-ons, so the tool is gone
    // until the load is repeated.
    app.OpenDocument();
    EXPECT_FALSE(Handler().getAddonDefinition(L"com.example.tool"));
    // The entry put in beforehand shows that a failed call does not clear the caller's set.
    std::set<CAtlString> ids = {CAtlString(L"left alone")};
    EXPECT_FALSE(Handler().getAddonsList(ids));
    EXPECT_EQ(1u, ids.count(CAtlString(L"left alone")));
    ASSERT_TRUE(Handler().loadAddonsForNewDocument());
    const boost::shared_ptr<AddonDefinition> second = Handler().getAddonDefinition(L"com.example.tool");
    ASSERT_TRUE(second);
    // Both documents load the same package, but each has a working copy of its own.
    EXPECT_NE(firstCopy, Utf8(second->folder));

    app.CloseDocument();
    // Without a document there is no set to load into or to look in, so loading, definitions and
    // requests all fail from here on.
    EXPECT_FALSE(Handler().loadAddonsForNewDocument());
    EXPECT_FALSE(Handler().getAddonDefinition(L"com.example.tool"));
    auto request = MakeRequest(Tallix::Methods::GET, "/addon/com.example.tool/index.html");
    EXPECT_FALSE(Handler().HandleRequest(request));
    EXPECT_EQ(404, request->StatusCode);
    // Ever loaded stays known.
    EXPECT_TRUE(Handler().hasAddon(L"com.example.tool"));
    COrvelFilePath icon;
    EXPECT_FALSE(Handler().getAddonIcon(L"com.example.tool", icon));
}

TEST_F(AddonHandlers, SelectingFiresTheDocumentEventExceptForTheContentAddon)
{
    CAtlString galix;
    FSSDK::Addons::GetGalixAddonId(galix);
    NewSet();
    ASSERT_TRUE(Load(SignedAddon("t.addon", "com.example.tool", "1.0.0")));
    ASSERT_TRUE(Load(SignedAddon("g.addon", Utf8(galix), "1.0.0")));
    std::vector<std::string> events;
    // Listening starts after both loads, so the list holds what the selectAddon calls raise and
    // nothing from loading.
    app.document->GetNotifier()->AddonSelectionChanged += [&events](CAtlString id) { events.push_back(Utf8(id)); };

    EXPECT_FALSE(Handler().selectAddon(L"com.example.unknown"));
    EXPECT_TRUE(Handler().selectAddon(galix));
    EXPECT_EQ(Utf8(galix), Utf8(Handler().getSelectedAddonId()));
    EXPECT_TRUE(Handler().selectAddon(L"com.example.tool"));
    // Three calls leave one entry: the unknown id is refused, the content add-on is selected
    // silently, and com.example.tool is announced.
    EXPECT_EQ(std::vector<std::string>{"com.example.tool"}, events);
    EXPECT_EQ("com.example.tool", Utf8(Handler().getSelectedAddonId()));
}

TEST_F(AddonHandlers, DropStatesAreKeptAndAnnouncedForLoadedAddonsOnly)
{
    NewSet();
    ASSERT_TRUE(Load(SignedAddon("t.addon", "com.example.tool", "1.0.0")));
    std::vector<std::string> changed;
    boost::signals2::connection listening =
        Handler().ListenOnDropStateChanged([&changed](const CAtlString& id) { changed.push_back(Utf8(id)); });
    // Starting from -1 shows that the 0 read for a fresh add-on was written by the call.
    int state = -1;
    EXPECT_TRUE(Handler().GetDropState(L"com.example.tool", state));
    EXPECT_EQ(0, state);
    // For an id that is not loaded the state is dropped without an error, so reading it back and
    // the empty list are how the test sees it.
    Handler().SetDropState(L"com.example.other", 3);
    EXPECT_FALSE(Handler().GetDropState(L"com.example.other", state));
    EXPECT_TRUE(changed.empty());
    Handler().SetDropState(L"com.example.tool", 3);
    EXPECT_TRUE(Handler().GetDropState(L"com.example.tool", state));
    EXPECT_EQ(3, state);
    EXPECT_EQ(std::vector<std::string>{"com.example.tool"}, changed);
    // The slot writes to a local vector, so the connection is cut before that vector goes out of
    // scope.
    listening.disconnect();
}

TEST_F(AddonHandlers, DataFoldersAreMadeOnceAndOutliveDocuments)
{
    NewSet();
    // An add-on that is not loaded has no data folder, and the answer is an empty path.
    EXPECT_TRUE(Handler().GetAddonDataFolder(L"com.example.tool").IsEmptyPath());
    ASSERT_TRUE(Load(SignedAddon("t.addon", "com.example.tool", "1.0.0")));
    const COrvelDirectoryPath data = Handler().GetAddonDataFolder(L"com.example.tool");
    // Asking for the folder creates it; the test makes no directory itself.
    ASSERT_TRUE(data.DirectoryExists());
    EXPECT_EQ("com.example.tool", Utf8(data.GetLastDirectoryName()));
    const std::string path = Utf8(data.GetDirectoryPathString());
    // What comes before this tail depends on the machine, so just the end of the path is compared.
    EXPECT_EQ("/Folioset Software/Addon Data/com.example.tool",
              path.substr(path.size() - std::string("/Folioset Software/Addon Data/com.example.tool").size()));
    WriteFile(Utf8(data.GetDirectoryPathString()) + "/saved.json", "{}");
    EXPECT_TRUE(Handler().getHostFolder("com.example.tool", false).IsEqualPath(data));

    // The second document gets a fresh set and loads the package again. If the data folder were
    // tied to the document or to the working copy, saved.json would not be found below.
    app.OpenDocument();
    NewSet();
    ASSERT_TRUE(Load(SignedAddon("t.addon", "com.example.tool", "1.0.0")));
    EXPECT_TRUE(Handler().GetAddonDataFolder(L"com.example.tool").IsEqualPath(data));
    EXPECT_EQ("{}", ReadAll(Utf8(data.GetDirectoryPathString()) + "/saved.json"));
}

TEST_F(AddonHandlers, TheRunningServerServesItsAddonsAndAnswersTheFacades)
{
    const Entries files = {{"index.html", "<p>served</p>"}};
    Package("tool.addon", AddonManifest("com.example.tool", "1.0.0", files, "restricted"), files);
    UseFolders(root);
    // This has to come before Start, which takes the port. No port number is assumed here: the one
    // in use is read back with GetPort and built into the expected URL.
    FSSDK::Server::SetFirstPortForTesting(0);
    ASSERT_TRUE(FSSDK::Server::Start());
    // The shared pointer keeps the server object alive, so it can still be questioned after Stop.
    const boost::shared_ptr<CAPIServer> server = FSSDK::Server::Current();
    const boost::shared_ptr<CAddonHandler> addons = server->GetAddonHandler();
    ASSERT_TRUE(addons);
    // The server has a handler of its own, so the test's public key must be given to it before
    // loading; otherwise the signed package would be refused.
    addons->UseVerificationKeys({key.publicText});

    ASSERT_TRUE(FSSDK::Addons::LoadAddonsForNewDocument());
    EXPECT_TRUE(FSSDK::Addons::HasAddon(L"com.example.tool"));
    std::set<CAtlString> ids;
    ASSERT_TRUE(FSSDK::Addons::GetAddonsList(ids));
    EXPECT_EQ(std::set<CAtlString>{CAtlString(L"com.example.tool")}, ids);
    // Nothing was selected by hand: loading leaves the one add-on selected.
    EXPECT_EQ("com.example.tool", Utf8(FSSDK::Addons::getSelectedAddonId()));
    unsigned long level = 0;
    ASSERT_TRUE(server->GetAddonAccessLevel("com.example.tool", level));
    // A signed manifest gets the restricted level it asks for, whereas unsigned add-ons in
    // developer mode were held to 0x8000.
    EXPECT_EQ(0x8000000u, level);

    // The start page the add-on tab opens, with the key the routes accept.
    CAtlString url;
    ASSERT_TRUE(FSSDK::Addons::GetAddonUrl(L"com.example.tool", url));
    const std::string port = std::to_string(server->GetPort());
    // From here key is the host key and hides the signing key used above. It is asked for after
    // the URL was made and must equal the key in it, so an add-on keeps its key between calls.
    const std::string key = server->IssueHostKey("com.example.tool");
    EXPECT_EQ("http://127.0.0.1:" + port + "/addon/com.example.tool/index.html?hostkey=" + key, Utf8(url));
    EXPECT_EQ("com.example.tool", server->HostForKey(key));
    // A plain socket is used so that the request and the reply pass through the running server,
    // not through a direct call to the handler.
    const int peer = TallixTest::RawConnect(server->GetPort());
    ASSERT_GE(peer, 0);
    TallixTest::SendText(peer, "GET /addon/com.example.tool/index.html?hostkey=" + key + " HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                       "\r\nContent-Length: 0\r\n\r\n");
    // Both reads are given body, since part of the page may arrive along with the headers. The
    // wanted length is that of the page, 13 characters, so the test need not wait for the
    // connection to close.
    std::string body;
    const std::string head = TallixTest::ReadUntil(peer, "\r\n\r\n", 10, &body);
    TallixTest::ReadBytes(peer, body, std::string("<p>served</p>").size());
    close(peer);
    EXPECT_EQ(0u, head.find("HTTP/1.1 200")) << head;
    EXPECT_EQ("<p>served</p>", body);

    FSSDK::Server::Stop();
    // The server object outlives Stop but no longer has a handler, and the access level question
    // returns false instead of failing on that.
    EXPECT_FALSE(server->GetAddonHandler());
    EXPECT_FALSE(server->GetAddonAccessLevel("com.example.tool", level));
    // The facades work on state shared by the whole process, so it is reset at the end. HasAddon
    // is then false, although a handler by itself remembers ids after its document has closed.
    FSSDK::Server::ResetForTesting();
    EXPECT_FALSE(FSSDK::Addons::HasAddon(L"com.example.tool"));
}
