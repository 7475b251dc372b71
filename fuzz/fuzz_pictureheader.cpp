// Picture files of an opened lesson, measured from their header before they
// are ever decoded: the bytes are the file, named ".png" or ".jpg" by the
// first byte's lowest bit. A header that is read gives a positive size; a
// thumbnail decoded straight at its size is 80 x 60 or nothing.
#include "FuzzSupport.h"

#include "OrvelDrawImageHelper.h"
#include "SDBitmap.h"

#include <QImageReader>

#include <cstdint>
#include <string>

namespace {

const std::string& Folder()
{
    static std::string* folder = nullptr;
    if (!folder) {
        FuzzSupport::EnsureApplication();
        // Qt looks for its picture readers once, before the first input.
        QImageReader::supportedImageFormats();
        folder = new std::string(FuzzSupport::MakeTempFolder("fuzz_pictureheader"));
    }
    return *folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = Folder() + ((size > 0 && (data[0] & 1)) ? "/picture.jpg" : "/picture.png");
    if (!FuzzSupport::WriteFile(path, data, size))
        return 0;
    const COrvelFilePath file(CAtlString(QString::fromStdString(path).toStdWString().c_str()));
    CSize measured(0, 0);
    if (OrvelDrawImageHelper::ReadStillPictureHeader(file, measured))
        FuzzSupport::Check(measured.cx > 0 && measured.cy > 0, "a header read gives a positive size");
    const boost::shared_ptr<SDBitmap> thumbnail = OrvelDrawImageHelper::LoadScaledFromFile(file, 80, 60);
    FuzzSupport::Check(!thumbnail || (thumbnail->GetWidth() == 80u && thumbnail->GetHeight() == 60u),
                       "a thumbnail is 80 x 60");
    return 0;
}
