// What the gallery's tests share: an observer that records what it is told,
// the bytes of a file, the writing of records into a cache image, and a
// manifest's tree built in memory.
#pragma once

#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryFile.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryManifest.h"
#include "GalleryMetadata.h"
#include "GalleryOrganization.h"
#include "GallerySerializationStream.h"
#include "ziphelper.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The application that event loops, fonts and pictures need (the tests run
// on the offscreen platform).
inline void EnsureGuiApplication()
{
    static int argc = 1;
    static char name[] = "gallery_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
}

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
    ~TestTree()
    {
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
