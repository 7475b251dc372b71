// Seeds of the gallery-folder drop: a gallery item and a few other files as
// dropped files (first byte 0, second the kind), text, HTML, an image, rows
// of another view and the content pane's mark (see the harness).
#include "SeedCorpus.h"

#include "orvelfileutils.h"
#include "ziphelper.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <string>

namespace {

using seeds::Write;

// Builds binary inputs for fuzz_gallerydrop, each made of two leading bytes and a payload.
// ItemBytes zips a small page folder into a gallery item and PngBytes encodes a picture in memory.
// WriteGalleryDropSeeds puts these or literal text behind the bytes that Form adds.
std::string Form(char form, char kind, const std::string& content)
{
    // Counted strings keep a zero byte, so Form(0, 0, x) gives two zero bytes and then x.
    return std::string(1, form) + std::string(1, kind) + content;
}

std::string ItemBytes()
{
    // The folder is deleted when place goes out of scope, after ReadFile has returned the bytes.
    QTemporaryDir place;
    const QString content = place.path() + QStringLiteral("/content");
    QDir().mkpath(content);
    QFile page(content + QStringLiteral("/page0.svg"));
    page.open(QIODevice::WriteOnly);
    page.write("<svg width=\"100\" height=\"80\"/>");
    // Closing writes out buffered data, which must be on disk before the folder is zipped.
    page.close();
    QFile metadata(content + QStringLiteral("/metadata.xml"));
    metadata.open(QIODevice::WriteOnly);
    metadata.write("<lom:lom xmlns:lom=\"http://ltsc.ieee.org/xsd/LOM\"/>");
    metadata.close();
    const QString item = place.path() + QStringLiteral("/item.galleryitem");
    CZipHelper::ZipFolderToFile(COrvelDirectoryPath(CAtlString(content)), COrvelFilePath(CAtlString(item)));
    return seeds::ReadFile(item.toStdString());
}

std::string PngBytes()
{
    QImage image(5, 3, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so the fill keeps the seed the same on each run.
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return seeds::Bytes(bytes);
}

void WriteGalleryDropSeeds()
{
    const std::string item = ItemBytes();
    Write("fuzz_gallerydrop", "item.bin", Form(0, 0, item));
    Write("fuzz_gallerydrop", "picture-file.bin", Form(0, 1, PngBytes()));
    Write("fuzz_gallerydrop", "unknown-file.bin", Form(0, 8, "plain words"));
    Write("fuzz_gallerydrop", "text.bin", Form(1, 0, "a few words"));
    Write("fuzz_gallerydrop", "html.bin", Form(2, 0, "<p><a href=\"http://example.org/\">link</a></p>"));
    Write("fuzz_gallerydrop", "image.bin", Form(3, 0, PngBytes()));
    // The length of 8 is needed, because a plain literal would end at its first zero.
    Write("fuzz_gallerydrop", "foreign-rows.bin", Form(4, 0, std::string("\0\0\0\0\0\0\0\0", 8)));
    Write("fuzz_gallerydrop", "pane-item.bin", Form(5, 0, item));
}

const seeds::SeedWriter writer(WriteGalleryDropSeeds);

} // namespace
