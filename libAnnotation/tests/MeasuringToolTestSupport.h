// Test doubles for the measuring tools: a redraw advisor that records what is
// asked of it, listeners of the tool events, and a driver that calls a tool
// the way the page's layers do (hit tests with their flags, then the tool's
// operations in their order), for several pointers at once.
#pragma once

#include <clocale>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnnotationKinds.h"
#include "AnnotationRuler.h"
#include "IAnnotationResource.h"
#include "SDGraphicsPath.h"
#include "SDImage.h"
#include "EventNotifier.h"
#include "GeometryTestSupport.h"
#include "TextTestSupport.h"
#include "XMLHelper.h"

#include <tinyxml.h>

class CRecordingAdvise : public IRedrawAdvise
{
public:
    void RequestRedraw(unsigned long id) override { ids.push_back(id); }
    void RequestRedraw(tagRECT rect) override { rects.push_back(rect); }
    void Clear()
    {
        ids.clear();
        rects.clear();
    }

    std::vector<unsigned long> ids;
    std::vector<tagRECT> rects;
};

// Records the turn and resize events while it lives.
class ToolEventLog
{
public:
    ToolEventLog()
    {
        boost::shared_ptr<CEventNotifier> notifier = CEventNotifier::Instance();
        m_rotate = notifier->RotateEvent.addEventListener(
            [this](IAnnotation4Base* tool, float angle) { rotations.push_back({tool, angle}); },
            ListenerPriority::Normal);
        m_resize = notifier->ResizeEvent.addEventListener(
            [this](IAnnotation4Base* tool, float width, float height) {
                resizes.push_back({tool, width, height});
            },
            ListenerPriority::Normal);
    }
    ~ToolEventLog()
    {
        boost::shared_ptr<CEventNotifier> notifier = CEventNotifier::Instance();
        notifier->RotateEvent.removeEventListener(m_rotate);
        notifier->ResizeEvent.removeEventListener(m_resize);
    }

    struct Rotation {
        IAnnotation4Base* tool;
        float angle;
    };
    struct Resize {
        IAnnotation4Base* tool;
        float width, height;
    };
    std::vector<Rotation> rotations;
    std::vector<Resize> resizes;

private:
    int m_rotate;
    int m_resize;
};

// What became of a pen press.
enum class PenStart {
    Free,     // an ordinary stroke
    Held,     // a stroke the tool holds on its edge
    NotDrawn, // no stroke; the press went on to the tool
    Made      // the tool made the stroke's object and steers it
};

// Calls one tool as the creation layer and the selected-object layer do.
class CToolDriver
{
public:
    // The hit-test flags of the layers.
    static constexpr unsigned long long PEN_PRESS = 0x600000;
    static constexpr unsigned long long SELECTION_TOOL_PRESS = (2ull << 32) | 0x200000;
    static constexpr unsigned long long OBJECT_PRESS = (0x10ull << 32) | 0x87E4;

    explicit CToolDriver(IAnnotation4Base* tool, float zoom = 1.0f) : m_tool(tool), m_zoom(zoom)
    {
        m_active = CComQIPtr<IAnnotation4ActiveContent, &UUID_IAnnotation4ActiveContent>(tool);
        m_constraining = CComQIPtr<IAnnotation4Constraining, &UUID_IAnnotation4Constraining>(tool);
    }

    unsigned long long HitTest(PointF point, unsigned long long flags)
    {
        CAtlString text;
        return m_tool->HitTestAnnotationAgainstPoint(point, m_zoom, flags, text).Bits();
    }

    // A finger or mouse press: the tool gets it where it answers active
    // content; true when it took it.
    bool Press(int pointer, PointF point)
    {
        Pointer& p = m_pointers[pointer];
        p = Pointer();
        if (HitTest(point, OBJECT_PRESS) != CMeasuringToolBase::HIT_ACTIVE_CONTENT)
            return false;
        CURSORACTION action = 0;
        p.manipulating = m_active->OnLButtonDown(SDGraphicsContextPtr(), point, 0, m_zoom, action, p.type) == S_OK;
        return p.manipulating;
    }

    // A pen press with a stroke object of the pen.
    PenStart PenDown(int pointer, PointF point, IAnnotation4Base* model)
    {
        Pointer& p = m_pointers[pointer];
        p = Pointer();
        const unsigned long long hit = HitTest(point, PEN_PRESS);
        if (hit == CMeasuringToolBase::HIT_TOOL_BODY) {
            Press(pointer, point);
            return PenStart::NotDrawn;
        }
        if (hit == CMeasuringToolBase::HIT_CONSTRAINABLE) {
            CURSORACTION action = 1;
            CComPtr<IAnnotation4Base> made = m_constraining->CreateAnnotation(point, model, p.type, action);
            if (made) {
                RectF raw;
                made->get_RawPosition(&raw);
                if (raw.Width != 0.0f) {
                    // The tool's object takes the stroke's place.
                    p.made = made;
                    p.held = p.drawing = true;
                    p.stroke.push_back(point);
                    return PenStart::Made;
                }
                Press(pointer, point);
                return PenStart::NotDrawn;
            }
            p.held = m_constraining->StartConstrainPoint(point);
        }
        p.drawing = true;
        p.stroke.push_back(point);
        return p.held ? PenStart::Held : PenStart::Free;
    }

    // A press of the selection tool in the tool's constrainable area: what
    // CreateAnnotation gives, or nothing when the area is not hit.
    CComPtr<IAnnotation4Base> SelectionToolDown(PointF point)
    {
        if (HitTest(point, SELECTION_TOOL_PRESS) != CMeasuringToolBase::HIT_CONSTRAINABLE)
            return CComPtr<IAnnotation4Base>();
        tagINTERACTION_TYPE type = INTERACTION_TYPE_NONE;
        CURSORACTION action = 0;
        return m_constraining->CreateAnnotation(point, nullptr, type, action);
    }

    void Move(int pointer, PointF point)
    {
        Pointer& p = m_pointers[pointer];
        if (p.drawing) {
            if (p.held && !m_constraining->ConstrainPoint(point))
                p.held = false;
            p.stroke.push_back(point);
        } else if (p.manipulating) {
            m_active->OnMouseMove(0, point, m_zoom);
        }
    }

    void Release(int pointer, PointF point)
    {
        Pointer& p = m_pointers[pointer];
        if (p.drawing) {
            if (p.held)
                m_constraining->ConstrainPointEnd(point);
            p.stroke.push_back(point);
        } else if (p.manipulating) {
            m_tool->OnLButtonUp(0, point, m_zoom);
            m_active->OnLButtonUp(0, point, m_zoom);
        }
        p.drawing = p.manipulating = p.held = false;
    }

    const std::vector<PointF>& Stroke(int pointer) { return m_pointers[pointer].stroke; }
    CComPtr<IAnnotation4Base> Made(int pointer) { return m_pointers[pointer].made; }
    tagINTERACTION_TYPE Interaction(int pointer) { return m_pointers[pointer].type; }
    bool Manipulating(int pointer) { return m_pointers[pointer].manipulating; }

private:
    struct Pointer {
        bool manipulating = false;
        bool drawing = false;
        bool held = false;
        tagINTERACTION_TYPE type = INTERACTION_TYPE_NONE;
        std::vector<PointF> stroke;
        CComPtr<IAnnotation4Base> made;
    };

    IAnnotation4Base* m_tool;
    float m_zoom;
    CComPtr<IAnnotation4ActiveContent> m_active;
    CComPtr<IAnnotation4Constraining> m_constraining;
    std::map<int, Pointer> m_pointers;
};

// Records the cursors asked for.
class CCursorResource : public IAnnotationResource
{
public:
    HRESULT SetCursor(PFCURSOR cursor) override
    {
        cursors.push_back(cursor);
        return S_OK;
    }
    std::vector<PFCURSOR> cursors;
};

// What a tool draws, recorded on an image-backed context: texts with where
// they land, filled paths with their colour, and pictures.
struct Text {
    std::string text;
    PointF at;  // the origin on the page
    QTransform transform;
};

struct FilledPath {
    uint32_t color;
};

// Records texts, filled paths and pictures besides what the base records.
class CToolCanvasContext : public CRecordingContext
{
public:
    CToolCanvasContext(QImage* image, bool pdf) : CRecordingContext(image), m_pdf(pdf) {}

    using CRecordingContext::DrawImage;
    using CRecordingContext::DrawString;
    using CRecordingContext::FillPath;

    bool IsPDF() const override { return m_pdf; }
    HRESULT DrawString(CAtlString const& text, int length, SDFont const* font, PointF const& origin,
                       SDStringFormat const* format, SDBrush const* brush) override
    {
        const QTransform now = Transform();
        const QPointF at = now.map(QPointF(origin.X, origin.Y));
        texts.push_back(Text{QString(text).toStdString(), PointF(float(at.x()), float(at.y())), now});
        return CRecordingContext::DrawString(text, length, font, origin, format, brush);
    }
    HRESULT FillPath(SDBrush const* brush, SDGraphicsPath const* path) override
    {
        paths.push_back(FilledPath{brush ? brush->GetRawBrush()->color().rgba() : 0u});
        return CRecordingContext::FillPath(brush, path);
    }
    HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, RectF const& dst) override
    {
        ++pictures;
        return CRecordingContext::DrawImage(image, dst);
    }

    std::vector<Text> texts;
    std::vector<FilledPath> paths;
    int pictures = 0;

private:
    bool m_pdf;
};

class CFlipImageResource : public IAnnotationResource
{
public:
    boost::shared_ptr<SDImage> GetFlipImage() override
    {
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        return boost::shared_ptr<SDImage>(new SDImage(QPixmap::fromImage(picture)));
    }
};

// A ruler on a page: factory kinds registered, the "C" numeric locale of
// the program's start-up, and helpers that place points by ruler units.
class RulerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureWidgetApplication();
        setlocale(LC_NUMERIC, "C");
        RegisterBuiltInAnnotationKinds();
        ruler = MakeRuler(RectF(100.0f, 200.0f, 465.0f, 60.0f));
    }

    static CComPtr<CoAnnotationRuler> MakeRuler(RectF at, float rotation = 0.0f, bool metric = true)
    {
        CComPtr<CoAnnotationRuler> made;
        made.Attach(new CoAnnotationRuler(nullptr, metric));
        made->put_RawPosition(at.X, at.Y, at.X + at.Width, at.Y + at.Height, false);
        made->put_Rotation(rotation, nullptr);
        return made;
    }

    // The point of the unrotated frame at ruler units (x, y).
    PointF Frame(float x, float y)
    {
        RectF raw;
        ruler->get_RawPosition(&raw);
        const float length = ruler->GetLogicalLength();
        return PointF(raw.X + x * raw.Width / (length + 20.0f), raw.Y + y * raw.Height / 80.0f);
    }

    // The page point at ruler units (x, y), through the ruler's rotation.
    PointF Page(float x, float y)
    {
        PointF point = Frame(x, y);
        ruler->TransformAroundPoint(point, ruler->GetCenterPoint());
        return point;
    }

    // The same point seen back in ruler units.
    PointF Units(PointF page)
    {
        ruler->UntransformAroundPoint(page, ruler->GetCenterPoint());
        ruler->SwitchToInternalUnits(page);
        return page;
    }

    void SetMode(int mode)
    {
        const unsigned keys[] = {0, CoAnnotationRuler::KEY_F6, CoAnnotationRuler::KEY_F2, CoAnnotationRuler::KEY_F3,
                                 CoAnnotationRuler::KEY_F5};
        ruler->OnKeyUp(keys[mode], 0);
        ASSERT_EQ(mode, ruler->GetInteractionMode());
    }

    void SetLock(LONG bits) { ASSERT_EQ(S_OK, ruler->PutProperty(CLongProp(PROPID_LOCKFLAGS, bits))); }

    RectF Raw()
    {
        RectF raw;
        ruler->get_RawPosition(&raw);
        return raw;
    }

    // Loads one element into the ruler.
    HRESULT Load(const char* text)
    {
        boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
        EXPECT_EQ(S_OK, TiXmlHelper::InitializeTiXmlDocumentFromText(document, text));
        return ruler->LoadFromXML(document->RootElement());
    }

    CComPtr<IAnnotation4Base> PenModel()
    {
        return CreateAnnotationObject(ANNOTATION_PEN, nullptr);
    }

    CComPtr<CoAnnotationRuler> ruler;
};
