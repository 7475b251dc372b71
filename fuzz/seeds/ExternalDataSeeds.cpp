// Seeds of the converter of outside data: the program's own object XML and
// positioned gallery-item list as the clipboard provider writes them, and
// small files of the kinds that become gallery items. The first byte picks
// the form, the second the placing or the file's kind (see the harness).
#include "SeedCorpus.h"

#include "AnnotationArray.h"
#include "AnnotationKinds.h"
#include "ComPtr.h"
#include "ExternalDataProvider.h"
#include "IAnnotation4Base.h"
#include "orvelfileutils.h"
#include "xmlannotation.h"

#include <QBuffer>
#include <QImage>

#include <string>

namespace {

using seeds::Write;

std::string Form(char form, char second, const std::string& content)
{
    return std::string(1, form) + std::string(1, second) + content;
}

std::string ImageBytes(const char* format)
{
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return seeds::Bytes(bytes);
}

void WriteExternalDataSeeds()
{
    RegisterBuiltInAnnotationKinds();
    const COrvelDirectoryPath previous = COrvelDirectoryPath::GetTempFileDirectoryPath();
    COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(CAtlString(seeds::Root().c_str())));
    CAnnotationArray objects;
    for (const char* xml : {"<rect x=\"300\" y=\"200\" width=\"40\" height=\"30\" stroke-width=\"1\"/>",
                            "<line x1=\"500\" y1=\"250\" x2=\"560\" y2=\"270\" stroke-width=\"2\"/>"}) {
        CComPtr<IAnnotation4Base> object;
        CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml, nullptr, &object, false);
        if (object)
            objects.Add(object);
    }
    {
        CExternalDataProvider provider(objects, POINTER_ID(-1));
        const std::string own(provider.GetAnnotationXMLFromMyself().GetString());
        Write("fuzz_externaldata", "own.bin", Form(0, 0, own));
        Write("fuzz_externaldata", "own-centred-in-view.bin", Form(0, 3, own));
        Write("fuzz_externaldata", "compass.bin", Form(0, 4, "<svg><compass/></svg>"));
        // The provider's list names its own files; the harness puts a file
        // of its run where "@ITEM@" stands.
        std::string list(provider.GetPositionedGalleryItems().GetString());
        COrvelFilePathArray files;
        provider.GetGalleryItemFiles(files);
        for (size_t i = 0; i < files.GetCount(); ++i) {
            const std::string path(files[i].GetFilePathStringA_UTF8().GetString());
            for (size_t at = list.find(path); at != std::string::npos; at = list.find(path))
                list.replace(at, path.size(), "@ITEM@");
        }
        Write("fuzz_externaldata", "positioned.bin", Form(1, 0, list));
    }
    COrvelDirectoryPath::SetTempFileDirectoryPath(previous);

    Write("fuzz_externaldata", "file.png", Form(2, 0, ImageBytes("PNG")));
    Write("fuzz_externaldata", "file.bmp", Form(2, 5, ImageBytes("BMP")));
    Write("fuzz_externaldata", "file.gif",
          Form(2, 1, std::string("GIF89a\x02\x00\x02\x00\x80\x00\x00\xFF\x00\x00\x00\x00\xFF"
                                 "\x2C\x00\x00\x00\x00\x02\x00\x02\x00\x00\x02\x02\x44\x01\x00\x3B",
                                 33)));
    Write("fuzz_externaldata", "file.swf",
          Form(2, 2, std::string("FWS\x09\x16\x00\x00\x00\x78\x00\x05\x5F\x00\x00\x0F\xA0\x00\x00\x18\x01\x00", 21)));
    Write("fuzz_externaldata", "file.url", Form(2, 4, "[InternetShortcut]\nURL=https://example.org/a\n"));
    Write("fuzz_externaldata", "file.pdf", Form(2, 7, "%PDF-1.4\n"));
}

const seeds::SeedWriter registration(&WriteExternalDataSeeds);

} // namespace
