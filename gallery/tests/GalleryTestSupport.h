// What the gallery's tests share: an observer that records what it is told,
// the bytes of a file, the writing of records into a cache image, and a
// manifest's tree built in memory.
#pragma once

#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryFile.h"
#include "GalleryKeyedStringCollection.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryManifest.h"
#include "GalleryMetadata.h"
#include "GalleryOrganization.h"
#include "GalleryRepository.h"
#include "GallerySerializationStream.h"
#include "GalleryState.h"
#include "ziphelper.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utime.h>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The application that event loops, fonts, pictures and message boxes need
// (the tests run on the offscreen platform).
inline void EnsureGuiApplication()
{
    static int argc = 1;
    static char name[] = "gallery_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

// HOME pointed at a folder of the test's own for as long as it lives (the
// gallery's caches and settings live below it).
class ScopedHome
{
public:
    explicit ScopedHome(const QString& home)
    {
        const char* old = std::getenv("HOME");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        ::setenv("HOME", home.toUtf8().constData(), 1);
    }
    ~ScopedHome()
    {
        if (m_had)
            ::setenv("HOME", m_old.c_str(), 1);
        else
            ::unsetenv("HOME");
    }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

private:
    bool m_had = false;
    std::string m_old;
};

// A new manifest, disposed and deleted with its holder (or by Release).
struct Manifest {
    Manifest() { EXPECT_EQ(S_OK, CGalleryManifest::CreateInstance(&p)); }
    ~Manifest() { Release(); }
    Manifest(const Manifest&) = delete;
    Manifest& operator=(const Manifest&) = delete;
    void Release()
    {
        if (p)
            p->Dispose();
        CGalleryManifest::DeleteInstance(&p);
    }
    CGalleryManifest* operator->() const { return p; }
    CGalleryManifest* p = nullptr;
};

struct RecordingObserver : IGalleryObserver
{
    void GalleryNotify(eGalleryNotificationType type, CAtlArray<CGalleryObject*>& objects) override
    {
        std::vector<CGalleryObject*> list;
        for (size_t i = 0; i < objects.GetCount(); ++i)
            list.push_back(objects[i]);
        calls.emplace_back(type, list);
        if (onNotify)
            onNotify();
    }
    std::vector<std::pair<eGalleryNotificationType, std::vector<CGalleryObject*>>> calls;
    std::function<void()> onNotify;
};

inline std::string ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

inline COrvelFilePath PathOf(const QString& path)
{
    return COrvelFilePath(CAtlString(path));
}

// Writes whatever `write` puts into a new stream, after `lead` zero bytes
// (so that no record sits at offset 0), and answers the file's bytes.
inline std::string WriteImage(const QTemporaryDir& folder, const std::function<HRESULT(CGallerySerializationStream*)>& write,
                              uint32_t lead = 8)
{
    const QString path = folder.path() + QStringLiteral("/image.cache");
    CGallerySerializationStream* stream = nullptr;
    EXPECT_EQ(S_OK, CGallerySerializationStream::CreateInstance(&stream));
    EXPECT_EQ(S_OK, stream->Open(PathOf(path), true));
    const std::vector<unsigned char> zeros(lead, 0);
    EXPECT_EQ(S_OK, stream->Write(zeros.data(), lead));
    EXPECT_EQ(S_OK, write(stream));
    CGallerySerializationStream::DeleteInstance(&stream);
    return ReadBytes(path);
}

inline const unsigned char* Bytes(const std::string& image)
{
    return reinterpret_cast<const unsigned char*>(image.data());
}

inline uint32_t WordAt(const std::string& image, size_t at)
{
    uint32_t value = 0;
    if (at + 4 <= image.size())
        std::memcpy(&value, image.data() + at, 4);
    return value;
}

inline void SetWordAt(std::string& image, size_t at, uint32_t value)
{
    std::memcpy(&image[at], &value, 4);
}

// A metadata record for the length of a scope.
struct Metadata {
    Metadata() { EXPECT_EQ(S_OK, CGalleryMetadata::CreateInstance(&p)); }
    ~Metadata() { CGalleryMetadata::DeleteInstance(&p); }
    CGalleryMetadata* operator->() const { return p; }
    CGalleryMetadata* p = nullptr;
};

inline std::wstring WideOf(const wchar_t* text)
{
    return std::wstring(text ? text : L"");
}

// Gives the node its identifier and, when there is one, an English title.
inline void Describe(CGalleryObject* node, const wchar_t* identifier, const wchar_t* title)
{
    EXPECT_EQ(S_OK, node->GetMetadata()->SetIdentifier(identifier));
    if (title) {
        EXPECT_EQ(S_OK, node->GetMetadata()->GetTitle()->Add(L"en", title));
    }
}

// A manifest with its organizations, folders and files, made through the
// records' own calls and released whole with the manifest.
struct TestTree
{
    explicit TestTree(const wchar_t* xmlPath = L"/x/Science/imsmanifest.xml")
    {
        EXPECT_EQ(S_OK, CGalleryManifest::CreateInstance(&manifest));
        EXPECT_EQ(S_OK, manifest->SetXmlPath(xmlPath));
    }
    // An installed collection is consumed and leaves a null manifest.
    ~TestTree()
    {
        if (!manifest)
            return;
        manifest->Dispose();
        CGalleryManifest::DeleteInstance(&manifest);
    }
    TestTree(const TestTree&) = delete;
    TestTree& operator=(const TestTree&) = delete;

    CGalleryOrganization* AddOrganization(const wchar_t* identifier, const wchar_t* title = nullptr)
    {
        CGalleryOrganization* organization = nullptr;
        EXPECT_EQ(S_OK, CGalleryOrganization::CreateInstance(&organization));
        Describe(organization, identifier, title);
        organization->SetManifest(manifest);
        EXPECT_EQ(S_OK, manifest->GetOrganizations()->Add(organization));
        return organization;
    }
    // A top-level folder of the organization when parent is null.
    CGalleryActivity* AddFolder(CGalleryOrganization* organization, CGalleryActivity* parent,
                                const wchar_t* identifier, const wchar_t* title = nullptr)
    {
        CGalleryActivity* folder = nullptr;
        EXPECT_EQ(S_OK, CGalleryActivity::CreateInstance(&folder));
        Describe(folder, identifier, title);
        folder->SetParent(parent);
        folder->SetOrganization(organization);
        EXPECT_EQ(S_OK, (parent ? parent->GetActivities() : organization->GetActivities())->Add(folder));
        return folder;
    }
    CGalleryFile* AddFile(CGalleryActivity* folder, const wchar_t* identifier, const wchar_t* title = nullptr,
                          const wchar_t* href = L"item.galleryitem")
    {
        CGalleryFile* file = nullptr;
        EXPECT_EQ(S_OK, CGalleryFile::CreateInstance(&file));
        Describe(file, identifier, title);
        file->SetParent(folder);
        EXPECT_EQ(S_OK, file->SetHref(href));
        EXPECT_EQ(S_OK, folder->GetFiles()->Add(file));
        return file;
    }

    CGalleryManifest* manifest = nullptr;
};

// Seconds since 1970 of a local date and time.
inline uint32_t LocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    struct tm local = {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return static_cast<uint32_t>(std::mktime(&local));
}

inline void PutFile(const QString& path, const char* bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The gallery item file "item.galleryitem" in the folder, made anew: a page
// and, when given, this metadata.xml.
inline COrvelFilePath MakeItemFile(const QTemporaryDir& place, const char* metadataXml)
{
    const QString content = place.path() + QStringLiteral("/content");
    QDir(content).removeRecursively();
    EXPECT_TRUE(QDir().mkpath(content));
    PutFile(content + "/page0.svg", "<svg/>");
    if (metadataXml)
        PutFile(content + "/metadata.xml", metadataXml);
    const COrvelFilePath item = PathOf(place.path() + QStringLiteral("/item.galleryitem"));
    QFile::remove(QString(item.GetFilePathString()));
    EXPECT_TRUE(CZipHelper::ZipFolderToFile(COrvelDirectoryPath(CAtlString(content)), item));
    return item;
}

// A repository built over a folder of its own (an empty one unless the
// test fills it first), released with the scope.
struct TestRepository
{
    TestRepository() { Build(folder.path()); }
    explicit TestRepository(const QString& path) { Build(path); }
    ~TestRepository()
    {
        if (p)
            p->Dispose();
        CGalleryRepository::DeleteInstance(&p);
    }
    TestRepository(const TestRepository&) = delete;
    TestRepository& operator=(const TestRepository&) = delete;

    void Build(const QString& path)
    {
        EXPECT_EQ(S_OK, CGalleryRepository::CreateInstance(COrvelDirectoryPath(CAtlString(path)), &p));
    }
    CGalleryRepository* operator->() const { return p; }

    QTemporaryDir folder;
    CGalleryRepository* p = nullptr;
};

// Everything a manifest holds that its stored forms keep, as text (links
// checked on the way): equal texts mean equal trees.
// Empty texts alike, whether stored as nothing or as the empty marker.
inline std::wstring Shown(const wchar_t* text)
{
    return CGallery::IsEmptyString(text) ? std::wstring() : std::wstring(text);
}

inline void DescribeMetadata(const CGalleryMetadata* m, std::wstring& out)
{
    if (!m) {
        out += L"(no metadata)";
        return;
    }
    out += L"id=" + Shown(m->GetIdentifier()) + L" version=" + Shown(m->GetVersion()) + L" sort=" +
           Shown(m->GetSortOverride()) + L" format=" + Shown(m->GetFormat()) + L" original=" +
           Shown(m->GetOriginalId()) + L" created=" + std::to_wstring(m->GetCreationDateTime());
    for (uint32_t i = 0; m->GetTitle() && i < m->GetTitle()->GetCount(); ++i)
        out += L" title[" + Shown(m->GetTitle()->GetLanguageAt(i)) + L"]=" + Shown(m->GetTitle()->GetStringAt(i));
    // An empty keyword is no keyword (the writer puts one where there is none).
    for (uint32_t i = 0; m->GetKeywords() && i < m->GetKeywords()->GetCount(); ++i)
        if (!CGallery::IsEmptyString(m->GetKeywords()->GetStringAt(i)))
            out += L" keyword[" + Shown(m->GetKeywords()->GetLanguageAt(i)) + L"]=" +
               Shown(m->GetKeywords()->GetStringAt(i));
}

inline void DescribeFolders(const CGalleryActivityCollection* folders, const CGalleryActivity* parent,
                            const CGalleryOrganization* organization, int depth, std::wstring& out)
{
    for (uint32_t i = 0; folders && i < folders->GetCount(); ++i) {
        const CGalleryActivity* folder = folders->GetAt(i);
        EXPECT_EQ(parent, folder->GetParent());
        EXPECT_EQ(organization, folder->GetOrganization());
        out += L"\n" + std::wstring(2 * depth, L' ') + L"folder ";
        DescribeMetadata(folder->GetMetadata(), out);
        DescribeFolders(folder->GetActivities(), folder, organization, depth + 1, out);
        for (uint32_t k = 0; folder->GetFiles() && k < folder->GetFiles()->GetCount(); ++k) {
            const CGalleryFile* file = folder->GetFiles()->GetAt(k);
            EXPECT_EQ(folder, file->GetParent());
            out += L"\n" + std::wstring(2 * depth + 2, L' ') + L"file href=" + WideOf(file->GetHref()) + L" ";
            DescribeMetadata(file->GetMetadata(), out);
        }
    }
}

inline std::wstring DescribeTree(const CGalleryManifest* manifest)
{
    std::wstring out = L"manifest ";
    DescribeMetadata(manifest->GetMetadata(), out);
    const CGalleryLanguageStringCollection* versions = manifest->GetStringVersions();
    for (uint32_t i = 0; versions && i < versions->GetCount(); ++i)
        out += L" v[" + WideOf(versions->GetLanguageAt(i)) + L"]=" + WideOf(versions->GetStringAt(i));
    const CGalleryOrganizationCollection* organizations = manifest->GetOrganizations();
    for (uint32_t i = 0; organizations && i < organizations->GetCount(); ++i) {
        const CGalleryOrganization* organization = organizations->GetAt(i);
        EXPECT_EQ(manifest, organization->GetManifest());
        out += L"\norganization readonly=" + std::to_wstring(organization->GetReadOnly()) + L" ";
        DescribeMetadata(organization->GetMetadata(), out);
        DescribeFolders(organization->GetActivities(), nullptr, organization, 1, out);
    }
    return out;
}

// Two organizations, nested folders, files with formats and keywords,
// version strings and the package's own metadata.
inline void FillSampleTree(TestTree& tree)
{
    CGalleryManifest* m = tree.manifest;
    Describe(m, L"http://example.org/package", L"Science & <Nature>");
    m->GetMetadata()->SetVersion(L"3.1");
    m->GetMetadata()->SetCreationDateTime(LocalTime(2011, 3, 5, 12, 30, 0));
    EXPECT_EQ(S_OK, m->GetStringVersions()->Add(L"en", L"1.0"));
    EXPECT_EQ(S_OK, m->GetStringVersions()->Add(L"fr-CA", L"1.0 \u00e9t\u00e9"));
    CGalleryOrganization* life = tree.AddOrganization(L"org-life", L"Life");
    CGalleryOrganization* locked = tree.AddOrganization(L"org-locked", L"Locked");
    locked->SetReadOnly(true);
    CGalleryActivity* plants = tree.AddFolder(life, nullptr, L"folder-plants", L"Plants");
    plants->GetMetadata()->SetSortOverride(L"0001");
    CGalleryActivity* trees = tree.AddFolder(life, plants, L"folder-trees", L"Trees");
    tree.AddFolder(life, trees, L"folder-empty", L"Empty \"quoted\"");
    CGalleryFile* rose = tree.AddFile(plants, L"file-rose", L"Rose", L"plants/rose.galleryitem");
    rose->GetMetadata()->SetFormat(L"application/x-orveltech-galleryitem;x-original-type=image/png");
    EXPECT_EQ(S_OK, rose->GetMetadata()->GetKeywords()->Add(L"en", L"flower"));
    EXPECT_EQ(S_OK, rose->GetMetadata()->GetTitle()->Add(L"de", L"Rose (de)"));
    rose->GetMetadata()->SetOriginalId(L"file-original");
    tree.AddFile(trees, L"file-oak", L"Oak", L"oak.galleryitem");
    tree.AddFile(plants, L"file-tulip", L"Tulip", L"tulip.galleryitem");
    CGalleryActivity* archive = tree.AddFolder(locked, nullptr, L"folder-archive", L"Archive");
    tree.AddFile(archive, L"file-old", L"Old", L"old.galleryitem");
}

// The program-version table for one test.
struct ProgramVersions {
    explicit ProgramVersions(const wchar_t* version)
    {
        EXPECT_EQ(S_OK, CGalleryKeyedStringCollection::CreateInstance(&g_pProgramVersions));
        g_pProgramVersions->Add(L"x-orveltech-folioset", version);
    }
    ~ProgramVersions() { CGalleryKeyedStringCollection::DeleteInstance(&g_pProgramVersions); }
};

// A saved package in a folder of its own, with one organization and the
// folders the test adds.
struct SavedPackage {
    SavedPackage(const QString& folder, const wchar_t* name) : folder(folder)
    {
        QDir().mkpath(folder);
        const QString xml = folder + "/imsmanifest.xml";
        PutFile(xml, "<manifest/>");
        // The manifest made below takes the time it is made for its stamp,
        // from a clock that may stand a tick behind the time the file system
        // gives the file: the file is dated a little before, as a collection
        // found on disk was written before it was read, else the manifest
        // may find its own file changed since.
        struct utimbuf earlier;
        earlier.actime = earlier.modtime = std::time(nullptr) - 2;
        utime(xml.toLocal8Bit().constData(), &earlier);
        tree.reset(new TestTree(xml.toStdWString().c_str()));
        Describe(tree->manifest, (std::wstring(L"http://example.org/") + name).c_str(), name);
        organization = tree->AddOrganization((std::wstring(L"org-") + name).c_str(), name);
        top = tree->AddFolder(organization, nullptr, (std::wstring(L"folder-") + name).c_str(), name);
    }
    void Save() { ASSERT_EQ(S_OK, tree->manifest->SaveChanges()); }
    QString Content(const wchar_t* href) const { return folder + "/" + QString::fromWCharArray(href); }
    CGalleryFile* AddItem(CGalleryActivity* in, const wchar_t* id, const wchar_t* title, const wchar_t* href)
    {
        // A real item file, so that its description can be written.
        const COrvelFilePath made = MakeItemFile(scratch, "<lom:lom/>");
        QFile::remove(Content(href));
        EXPECT_TRUE(QFile::copy(QString(made.GetFilePathString()), Content(href)));
        return tree->AddFile(in, id, title, href);
    }
    CGalleryManifest* manifest() const { return tree->manifest; }

    QString folder;
    QTemporaryDir scratch;
    std::unique_ptr<TestTree> tree;
    CGalleryOrganization* organization = nullptr;
    CGalleryActivity* top = nullptr;
};
