// Fakes around the overlay layers: a page host with a zoom, a document that
// notes cancelled commands, a tool manager that answers one colour, a Ruby
// interpreter that keeps the scripts it is given, a context that records its
// pens and brushes, and the recorder's pictures in the program's resources.
#pragma once

#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QBrush>
#include <QSaveFile>

#include "../../Source/Libraries/libFoliosetDocument/tests/NullToolManager.h"
#include "AnnProp.h"
#include "CreationLayerTestSupport.h"
#include "SDBrush.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "Scripting.h"

class COverlayDocument : public CCreationDocument
{
public:
    void CancelCommand(CMD_CANCEL_REASON reason) override
    {
        // The reason goes into the list before the base class acts on it, so a test sees it
        // whatever the base does with the command. It is stored as a plain int, so expected values
        // need the same int(reason) cast.
        cancels.push_back(int(reason));
        CCreationDocument::CancelCommand(reason);
    }
    std::vector<int> cancels;
};

// A test steers the host by writing its public fields. Raw and render zoom share one field, so
// setting zoom to 2 changes both together. The close image is an empty pointer until a test
// assigns one.
class COverlayHost : public CCreationHost
{
public:
    float GetRawZoom() override { return zoom; }
    float GetRenderZoom() override { return zoom; }
    boost::shared_ptr<SDImage> GetCircularCloseButtonImage() override { return closeImage; }
    bool CurrentActivePage() override { return active; }

    float zoom = 1.0f;
    bool active = true;
    boost::shared_ptr<SDImage> closeImage;
};

// Answers the colour for every pointer and notes which pointer was asked.
class CColourToolManager : public CNullToolManager
{
public:
    HRESULT GetCurrentToolProperty(POINTER_ID pointer, CAnnProp* property) override
    {
        // The pointer is noted before the checks below, so a query that ends in E_UNEXPECTED still
        // shows up in the list.
        asked.push_back(pointer);
        // The cast gives null for a null property as well as for one that is not a CColorProp; in
        // both cases the property is left untouched.
        CColorProp* record = dynamic_cast<CColorProp*>(property);
        if (!record || !answers)
            return E_UNEXPECTED;
        record->SetValue(colour);
        return S_OK;
    }
    POINTER_ID GetLastReceivedPointerID() override { return lastPointer; }

    ULONG colour = 0x00332211u;
    bool answers = true;
    POINTER_ID lastPointer = 7;
    std::vector<POINTER_ID> asked;
};

// The object's lifetime is the registration: the constructor installs it as the scripting engine
// and the destructor sets the engine to null instead of putting an earlier one back. Keep one
// alive at a time, and keep it alive while the tested code may run scripts.
class CRecordingRubyEngine : public Scripting::IRubyEngine
{
public:
    CRecordingRubyEngine() { Scripting::SetRubyEngine(this); }
    ~CRecordingRubyEngine() override { Scripting::SetRubyEngine(nullptr); }
    IFoliosetDocument* Start() override { return nullptr; }
    void Stop() override {}
    // The text is copied into a std::string, so the caller's buffer may go afterwards; script must
    // not be null.
    void Run(const char* script) override { scripts.push_back(script); }

    std::vector<std::string> scripts;
};

// One pen or brush operation: its kind, colour, pen width and place.
struct COverlayDrawCall {
    std::string kind;
    // Stays 0 when the pen is null, when the brush is not a solid one, and for images and filled
    // ellipses, which record no colour.
    uint32_t colour = 0;
    float width = 0.0f;
    RectF rect;
    // Filled in for lines, whose rect stays at its default; the other kinds set rect and leave
    // these two alone.
    PointF a, b;
};

// Draws into an image and records what it draws with.
class COverlayRecordingContext : public SDGraphicsContext
{
public:
    explicit COverlayRecordingContext(QImage* image) : SDGraphicsContext(image) {}

    HRESULT DrawLine(SDPen const* pen, PointF const& a, PointF const& b) override
    {
        // As in the other overrides, the call is recorded first and then passed on with the same
        // arguments, so it is listed even when the base class returns an error, and the pixels are
        // still drawn.
        COverlayDrawCall call = Pen("line", pen);
        call.a = a;
        call.b = b;
        calls.push_back(call);
        return SDGraphicsContext::DrawLine(pen, a, b);
    }
    HRESULT DrawRectangle(SDPen const* pen, RectF const& rect) override
    {
        COverlayDrawCall call = Pen("rect", pen);
        call.rect = rect;
        calls.push_back(call);
        return SDGraphicsContext::DrawRectangle(pen, rect);
    }
    HRESULT DrawEllipse(SDPen const* pen, RectF const& rect) override
    {
        COverlayDrawCall call = Pen("ellipse", pen);
        call.rect = rect;
        calls.push_back(call);
        return SDGraphicsContext::DrawEllipse(pen, rect);
    }
    HRESULT FillRectangle(SDBrush const* brush, RectF const& rect) override
    {
        COverlayDrawCall call;
        call.kind = "fill";
        if (const SDSolidBrush* solid = dynamic_cast<const SDSolidBrush*>(brush))
            call.colour = solid->GetRawBrush()->color().rgba();
        call.rect = rect;
        calls.push_back(call);
        return SDGraphicsContext::FillRectangle(brush, rect);
    }
    HRESULT FillEllipse(SDBrush const* brush, RectF const& rect) override
    {
        COverlayDrawCall call;
        call.kind = "fill ellipse";
        call.rect = rect;
        calls.push_back(call);
        return SDGraphicsContext::FillEllipse(brush, rect);
    }
    HRESULT DrawString(CAtlString const& text, int length, SDFont const* font, RectF const& rect,
                       SDStringFormat const* format, SDBrush const* brush) override
    {
        COverlayDrawCall call;
        call.kind = "text";
        if (const SDSolidBrush* solid = dynamic_cast<const SDSolidBrush*>(brush))
            call.colour = solid->GetRawBrush()->color().rgba();
        call.rect = rect;
        calls.push_back(call);
        return SDGraphicsContext::DrawString(text, length, font, rect, format, brush);
    }
    HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, RectF const& dst) override
    {
        COverlayDrawCall call;
        call.kind = "image";
        call.rect = dst;
        calls.push_back(call);
        // Both DrawImage overloads append here, so images[i] belongs to the i-th entry of calls
        // whose kind is "image" or "image part". The shared pointer keeps the picture alive as
        // long as this context.
        images.push_back(image);
        return SDGraphicsContext::DrawImage(image, dst);
    }
    HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, RectF dst, int srcX, int srcY, int srcWidth,
                      int srcHeight, eSDUnit unit, SDImageAttributes* attributes) override
    {
        COverlayDrawCall call;
        // A kind of its own keeps partial draws apart from whole ones; the source rectangle and
        // unit are not recorded.
        call.kind = "image part";
        call.rect = dst;
        calls.push_back(call);
        images.push_back(image);
        return SDGraphicsContext::DrawImage(image, dst, srcX, srcY, srcWidth, srcHeight, unit, attributes);
    }

    // Returns copies in drawing order and compares the whole kind: after fill, line, fill ellipse,
    // fill, asking for "fill" gives two entries, without the ellipse.
    std::vector<COverlayDrawCall> Of(const std::string& kind) const
    {
        std::vector<COverlayDrawCall> found;
        for (const COverlayDrawCall& call : calls) {
            if (call.kind == kind)
                found.push_back(call);
        }
        return found;
    }

    std::vector<COverlayDrawCall> calls;
    std::vector<boost::shared_ptr<SDImage>> images;

private:
    // Accepts a null pen, which gives colour 0 and width 0, so recording never dereferences it.
    static COverlayDrawCall Pen(const char* kind, SDPen const* pen)
    {
        COverlayDrawCall call;
        call.kind = kind;
        call.colour = pen ? pen->GetColor().GetValue() : 0;
        call.width = pen ? pen->GetWidth() : 0.0f;
        return call;
    }
};

inline std::string Narrow(const CAtlString& text)
{
    // The narrow temporary lives until the end of this statement, long enough for std::string to
    // copy its characters. The copy ends at the first null character.
    return std::string(CAtlStringA(text.GetString()).GetString());
}

// A picture of one colour.
inline boost::shared_ptr<SDImage> SolidImage(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // A new QImage has undefined pixels until filled. The colour carries its alpha in the top
    // byte, so 0xFFFF0000 is opaque red while 0x00FF0000 would be fully transparent.
    image.fill(colour);
    return boost::shared_ptr<SDImage>(new SDImage(QPixmap::fromImage(image)));
}

// The recorder's pictures where the program looks for them, beside the
// test program. Written whole or not at all, so tests running side by side
// never read half a file.
inline void WriteRecorderPictures()
{
    struct Picture {
        const char* name;
        int width;
        int height;
        QRgb colour;
    };
    // The off pictures are opaque blue, the on pictures opaque green and the animation red, so one
    // pixel tells which state was drawn. The animation also differs in size, 20 by 16 against 40
    // by 30.
    const Picture pictures[] = {
        {"rewind_off.png", 40, 30, 0xFF0000FFu}, {"rewind_on.png", 40, 30, 0xFF00FF00u},
        {"pause_off.png", 40, 30, 0xFF0000FFu},  {"pause_on.png", 40, 30, 0xFF00FF00u},
        {"play_off.png", 40, 30, 0xFF0000FFu},   {"play_on.png", 40, 30, 0xFF00FF00u},
        {"record_off.png", 40, 30, 0xFF0000FFu}, {"record_on.png", 40, 30, 0xFF00FF00u},
        {"animation_recording.png", 20, 16, 0xFFFF0000u},
    };
    // Needs a living QCoreApplication; without one Qt returns an empty path and the folder would
    // become "/resources".
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/resources");
    // Creates missing parents too, and succeeds when the folder already exists, so repeated calls
    // are fine.
    QDir().mkpath(folder);
    for (const Picture& picture : pictures) {
        QImage image(picture.width, picture.height, QImage::Format_ARGB32);
        image.fill(picture.colour);
        QSaveFile file(folder + QLatin1Char('/') + QLatin1String(picture.name));
        // QSaveFile writes to a temporary file that replaces the target on commit. If opening or
        // encoding fails, commit is skipped, the temporary is dropped and an earlier picture
        // stays; the failure is not reported to the caller.
        if (file.open(QIODevice::WriteOnly) && image.save(&file, "PNG"))
            file.commit();
    }
}
