// The bytes of the last small image written to a file, kept beside the image
// they encode: the same pixels saved again in the same format (a lesson's
// page preview is drawn again at every save) are copied from them instead of
// encoded anew, which is most of the cost of writing a small image.
#pragma once

class QImage;
class QString;

class SDLastEncodedImage
{
public:
    // Writes the image to the file as QImage::save(file, format, quality)
    // does, with the same bytes; a file is only opened once the image is
    // encoded. Images of other formats than PNG, or large ones, are saved by
    // QImage::save itself and not kept.
    static bool Save(const QImage& image, const QString& file, const char* format, int quality);

    // Forgets the kept image, so that a test starts from none.
    static void Forget();
};
