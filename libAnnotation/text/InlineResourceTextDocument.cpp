#include "InlineResourceTextDocument.h"

#include <QImage>
#include <QTextEdit>
#include <QUrl>

namespace {

// The bytes of a data: address ("data:[type][;base64],payload"), or false.
bool DecodeDataUrl(const QUrl& url, QByteArray& payload)
{
    const QByteArray whole = url.toEncoded();
    const int comma = whole.indexOf(',');
    if (comma < 0)
        return false;
    const QByteArray header = whole.mid(5, comma - 5);
    payload = QByteArray::fromPercentEncoding(whole.mid(comma + 1));
    if (header.toLower().endsWith(";base64"))
        payload = QByteArray::fromBase64(payload);
    return true;
}

} // namespace

CInlineResourceTextDocument::CInlineResourceTextDocument(QObject* parent)
    : QTextDocument(parent)
{
}

void CInlineResourceTextDocument::InstallOn(QTextEdit* editor)
{
    editor->setDocument(new CInlineResourceTextDocument(editor));
}

// Never the base class's loader: it reads local files (relative names
// against the current folder) and asks the editor that holds it. An image
// that is not inline gets a blank stand-in, because the layout opens the
// named file itself when a document has no picture to give.
QVariant CInlineResourceTextDocument::loadResource(int type, const QUrl& name)
{
    QByteArray payload;
    const bool inline_ =
        name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0 && DecodeDataUrl(name, payload);
    QVariant resource;
    if (type == ImageResource) {
        QImage image = inline_ ? QImage::fromData(payload) : QImage();
        if (image.isNull()) {
            image = QImage(1, 1, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
        }
        resource = image;
    } else if (inline_) {
        resource = payload;
    } else {
        return QVariant();
    }
    addResource(type, name, resource);
    return resource;
}
