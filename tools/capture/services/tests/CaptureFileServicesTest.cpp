// The capture tool's file variants: zlib inflation with its fixtures made
// here, binary preference values in a temporary settings folder, and the
// recognizer that recognises nothing.
#include "CaptureDecompressedFileWrapper.h"
#include "CapturePreferenceBinary.h"
#include "InkServices.h"

#include "DecompressedFileWrapper.h"
#include "SettingsSandbox.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zlib.h>

#include <memory>
#include <vector>

namespace
{

class CaptureInflateTest : public ::testing::Test
{
protected:
    COrvelFilePath File(const char* name) const
    {
        return COrvelFilePath(CAtlString((dir.path() + QLatin1Char('/') + QLatin1String(name)).toUtf8().constData()));
    }
    QString Name(const char* name) const { return dir.path() + QLatin1Char('/') + QLatin1String(name); }
    void Write(const char* name, const QByteArray& bytes)
    {
        QFile file(Name(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(bytes.size(), file.write(bytes));
    }
    QByteArray Read(const QString& name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

// Many times larger inflated than compressed.
QByteArray Repetitive(int size)
{
    QByteArray bytes(size, 'a');
    for (int i = 0; i < size; i += 97)
        bytes[i] = static_cast<char>('a' + (i / 97) % 26);
    return bytes;
}

} // namespace

TEST_F(CaptureInflateTest, InflatesFarBeyondTwiceTheCompressedSize)
{
    const QByteArray plain = Repetitive(3 << 20);
    const QByteArray packed = qCompress(plain).mid(4); // qCompress puts the size first
    ASSERT_LT(packed.size() * 8, plain.size());
    Write("in.z", packed);
    EXPECT_TRUE(capture::decompressFile(File("in.z"), File("out.bin")));
    EXPECT_EQ(plain, Read(Name("out.bin")));
}

TEST_F(CaptureInflateTest, WhatIsNotAZlibStreamGivesFalseAndWritesNothing)
{
    const QByteArray packed = qCompress(Repetitive(10000)).mid(4);
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("plain text, not compressed")},
        {"truncated", packed.left(packed.size() / 2)},
    };
    for (const auto& c : cases)
    {
        Write(c.name, c.bytes);
        EXPECT_FALSE(capture::decompressFile(File(c.name), File("out.bin"))) << c.name;
        EXPECT_FALSE(QFileInfo::exists(Name("out.bin"))) << c.name;
    }
    EXPECT_FALSE(capture::decompressFile(File("missing"), File("out.bin")));
    EXPECT_FALSE(QFileInfo::exists(Name("out.bin")));
}

TEST_F(CaptureInflateTest, ABombStopsAtTheCapWithoutWriting)
{
    // Zeros one byte past the cap, deflated by streaming: about a megabyte.
    z_stream zs{};
    ASSERT_EQ(Z_OK, deflateInit(&zs, 1));
    std::vector<unsigned char> zeros(1 << 20, 0);
    std::vector<unsigned char> out(1 << 16);
    QByteArray packed;
    unsigned long long left = kMaxDecompressedFileSize + 1;
    int rc = Z_OK;
    do
    {
        const size_t take = static_cast<size_t>(std::min<unsigned long long>(left, zeros.size()));
        left -= take;
        zs.next_in = zeros.data();
        zs.avail_in = static_cast<uInt>(take);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do
        {
            zs.next_out = out.data();
            zs.avail_out = static_cast<uInt>(out.size());
            rc = deflate(&zs, flush);
            packed.append(reinterpret_cast<const char*>(out.data()), static_cast<int>(out.size() - zs.avail_out));
        } while (zs.avail_out == 0);
    } while (left > 0);
    deflateEnd(&zs);
    ASSERT_EQ(Z_STREAM_END, rc);
    Write("bomb.z", packed);
    EXPECT_FALSE(capture::decompressFile(File("bomb.z"), File("out.bin")));
    EXPECT_FALSE(QFileInfo::exists(Name("out.bin")));
}

TEST_F(CaptureInflateTest, WrapperNamesTheInflatedCopyOrTheSourceItself)
{
    const QByteArray plain = Repetitive(5000);
    Write("page.z", qCompress(plain).mid(4));
    Write("page.txt", plain);
    QString expanded;
    {
        capture::CDecompressedFileWrapper wrapper(File("page.z"));
        EXPECT_TRUE(wrapper.IsCompressed());
        expanded = QString(wrapper.GetFileName());
        EXPECT_TRUE(QFileInfo(expanded).fileName().startsWith(QLatin1String("FSKTemp")));
        EXPECT_TRUE(expanded.endsWith(QLatin1String(".expand")));
        EXPECT_EQ(plain, Read(expanded));
    }
    // The inflated copy goes with the wrapper.
    EXPECT_FALSE(QFileInfo::exists(expanded));

    capture::CDecompressedFileWrapper plainWrapper(File("page.txt"));
    EXPECT_FALSE(plainWrapper.IsCompressed());
    EXPECT_EQ(Name("page.txt"), QString(plainWrapper.GetFileName()));
}

TEST(CapturePreferenceBinary, WrittenBytesReadBackInEitherScope)
{
    SettingsSandbox sandbox;
    const unsigned char bytes[] = {0, 1, 0xFF, 'x', 0};
    for (int scope : {0, 1})
    {
        ASSERT_EQ(0u, capture::WritePreferenceBinaryData(scope, L"Software\\Orvel\\Capture", L"Blob", sizeof bytes, bytes,
                                                         CAtlString()));
        unsigned long size = 0;
        unsigned char* data = nullptr;
        ASSERT_EQ(0u, capture::GetPreferenceBinaryData(scope, L"Software\\Orvel\\Capture", L"Blob", size, &data,
                                                       CAtlString()));
        std::unique_ptr<unsigned char[]> owner(data);
        ASSERT_EQ(sizeof bytes, size);
        EXPECT_EQ(0, memcmp(bytes, data, size));
    }
    // Stored at the key with '/' and the value name, in the scope's file.
    QSettings user(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                   QCoreApplication::applicationName());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes),
              user.value(QStringLiteral("Software/Orvel/Capture/Blob")).toByteArray());
}

TEST(CapturePreferenceBinary, MissingAndEmptyValuesAnswerTwoAndLeaveTheOutputs)
{
    SettingsSandbox sandbox;
    unsigned long size = 77;
    unsigned char marker = 0;
    unsigned char* data = &marker;
    EXPECT_EQ(2u, capture::GetPreferenceBinaryData(1, L"Software\\Orvel\\Capture", L"Never", size, &data, CAtlString()));
    EXPECT_EQ(77u, size);
    EXPECT_EQ(&marker, data);

    // Zero bytes store an empty byte array, which reads as missing.
    ASSERT_EQ(0u, capture::WritePreferenceBinaryData(1, L"Software\\Orvel\\Capture", L"Empty", 0, nullptr, CAtlString()));
    QSettings user(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                   QCoreApplication::applicationName());
    EXPECT_TRUE(user.contains(QStringLiteral("Software/Orvel/Capture/Empty")));
    EXPECT_EQ(2u, capture::GetPreferenceBinaryData(1, L"Software\\Orvel\\Capture", L"Empty", size, &data, CAtlString()));
    EXPECT_EQ(77u, size);
    EXPECT_EQ(&marker, data);
}

TEST(CaptureInkServices, RecognisesNothingAndSaysSo)
{
    std::unique_ptr<IORVELInkRecognizer> first(capture::CreateMultiLanguageInkRecognizer(true));
    std::unique_ptr<IORVELInkRecognizer> second(capture::CreateMultiLanguageInkRecognizer(false));
    ASSERT_NE(nullptr, first);
    EXPECT_NE(first.get(), second.get());

    EXPECT_EQ(static_cast<HRESULT>(0x80004005u), first->OpenSession(true, false));
    CAtlArray<PointF> stroke;
    stroke.Add(PointF(1, 2));
    EXPECT_EQ(static_cast<HRESULT>(0x80004005u), first->AddStroke(stroke));
    CAtlArray<CAtlString> answers;
    answers.Add(L"kept");
    EXPECT_EQ(0, first->GetAnswers(answers));
    ASSERT_EQ(1u, answers.GetCount());
    EXPECT_EQ(CAtlString(L"kept"), answers[0]);
    EXPECT_EQ(0, first->CloseSession());
    EXPECT_FALSE(first->IsInkRecognitionSupported());
    EXPECT_FALSE(first->IsInkRecognitionEnabled());
}
