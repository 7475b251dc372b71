// The labels of a 3D model object: adding, replacing, editing and deleting
// them through the engine, and their "labels" element.
#include "Annotation3D.h"

#include <cctype>
#include <memory>

#include <tinyxml.h>

#include "AnnProp.h"
#include "Annotationcollection.h"
#include "Label.h"
#include "MathUtilities.h"
#include "TextSpans.h"
#include "TextSpansLinux.h"
#include "XMLHelper.h"
#include "createorvelxmlwriter.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

namespace {

// This bit lies above the low 32, so a hit value must not be narrowed to a 32-bit integer.
const unsigned long long kLabelHit = 0x2000000000ULL;

// The engine's answers that count as touching a label. StartEditingLabel accepts only 4 and 16 of
// them, so a hit with code 8 is on a label but does not open its content.
bool IsLabelCode(int code)
{
    return code == 4 || code == 8 || code == 16;
}

} // namespace

CLabel* CoAnnotation3D::LabelAt(int index) const
{
    I3DLabelNode* node = m_object3D ? m_object3D->GetLabel(index) : nullptr;
    return node ? dynamic_cast<CLabel*>(node->GetRenderer()) : nullptr;
}

// The engine is asked in zoomed coordinates: the point (100, 50) at zoom 2 is tested as (200,
// 100). OnHitTestLabel and StartEditingLabel pass their coordinates on unchanged, so their callers
// have to scale beforehand.
HITTEST CoAnnotation3D::HitTestLabels(PointF point, float zoom, unsigned long long)
{
    if (!m_object3D)
        return HITTEST(HITTEST_NOTHING);
    int index = -1;
    return HITTEST(IsLabelCode(m_object3D->HitTestLabel(point.X * zoom, point.Y * zoom, index)) ? kLabelHit
                                                                                                  : HITTEST_NOTHING);
}

int CoAnnotation3D::OnHitTestLabel(float x, float y, int& index)
{
    // Without an engine the answer is 1, which is not one of the label codes.
    return m_object3D ? m_object3D->HitTestLabel(x, y, index) : 1;
}

CComPtr<IAnnotation4Base> CoAnnotation3D::StartEditingLabel(int& index, PointF point)
{
    if (m_object3D) {
        const int code = m_object3D->HitTestLabel(point.X, point.Y, index);
        if (code == 16 || code == 4) {
            if (CLabel* label = LabelAt(index))
                return label->GetContent();
        }
    }
    // The hit test may already have written an index, so it is set back to -1 whenever no editable
    // label was found.
    index = -1;
    return CComPtr<IAnnotation4Base>();
}

int CoAnnotation3D::GetLabelCount() const
{
    return m_object3D ? m_object3D->GetLabelCount() : 0;
}

I3DLabelNode* CoAnnotation3D::GetLabel(int index) const
{
    return m_object3D ? m_object3D->GetLabel(index) : nullptr;
}

std::vector<I3DLabelNode*> CoAnnotation3D::GetLabels()
{
    // GetLabelCount gives 0 without an engine object, so this one test also guards the use of
    // m_object3D below. Several methods here rely on the same thing.
    if (GetLabelCount() <= 0)
        return std::vector<I3DLabelNode*>();
    return m_object3D->GetLabels();
}

void CoAnnotation3D::UnselectLabels()
{
    if (m_object3D)
        m_object3D->UnselectLabels();
}

void CoAnnotation3D::DeleteLabel(int index)
{
    if (m_object3D)
        m_object3D->DeleteLabel(index);
}

void CoAnnotation3D::DeleteSelectedLable()
{
    // A negative index means that no label is selected, and nothing is deleted then.
    if (GetLabelCount() > 0 && m_object3D->GetSelectedLabelIndex() >= 0)
        m_object3D->DeleteLabel(m_object3D->GetSelectedLabelIndex());
}

void CoAnnotation3D::DeleteAllLabels()
{
    if (GetLabelCount() > 0)
        m_object3D->DeleteAllLabels();
}

int CoAnnotation3D::GetSelectedLabelType() const
{
    if (GetLabelCount() <= 0)
        return -1;
    I3DLabelNode* node = m_object3D->GetSelectedLabel();
    // Casts to the general scene element and not to CLabel, so any renderer of that kind can
    // report its type. The result is -1 when nothing is selected.
    I3DSceneElement* element = node ? dynamic_cast<I3DSceneElement*>(node->GetRenderer()) : nullptr;
    return element ? element->GetContentType() : -1;
}

bool CoAnnotation3D::IsTextAnnotationLabel(int index)
{
    CLabel* label = LabelAt(index);
    return label && label->IsTextContent();
}

bool CoAnnotation3D::IsTextInShapeAnnotationLabel(int index)
{
    CLabel* label = LabelAt(index);
    return label && label->IsTextInShapeContent();
}

void CoAnnotation3D::AdjustLabelCenter(IAnnotation4Base* content, PointF& centre)
{
    if (content == nullptr)
        return;
    RectF r(0, 0, 0, 0);
    content->get_RawPosition(&r);
    const float w = r.Width, h = r.Height;
    // Keeps 20 units free at the left, right and top of a page 800 wide; the bottom is not
    // limited. For a box 100 wide, a centre at 60 moves to 70 and one at 790 moves to 730. When
    // the box is too wide for both margins the left one wins: at width 780, a centre at 400
    // becomes 410 and the right side is not tested.
    if (centre.X - w / 2 - 20 <= 0)
        centre.X = w / 2 + 20;
    else if (centre.X + w / 2 + 20 >= 800)
        centre.X = 800 - w / 2 - 20;
    if (centre.Y - h / 2 - 20 <= 0)
        centre.Y = h / 2 + 20;
}

void CoAnnotation3D::AddLabel(IAnnotation4Base** content, const PointF& anchor)
{
    if (!m_object3D || content == nullptr || *content == nullptr)
        return;
    // The label box starts 150 above its anchor: an anchor at (400, 300) gives a centre at (400,
    // 150), which is then moved if it comes too near an edge.
    PointF centre(anchor.X, anchor.Y - 150);
    AdjustLabelCenter(*content, centre);
    CLabel* label = new CLabel(content);
    // The engine takes over the new label, so it is not deleted here. The null last argument means
    // that no stored hit on the model is known and the engine has just the position to go by.
    m_object3D->AddLabel(label, anchor.X, anchor.Y, centre.X, centre.Y, nullptr);
}

void CoAnnotation3D::AddLabel(const PointF& anchor)
{
    if (!m_object3D)
        return;
    CFontInfo font(L"Times New Roman", 0, 20.0f, false, false, false, 0);
    font.m_dwValidFields = 0xA8000000;
    CComPtr<IAnnotation4Base> text =
        CTextHelper::CreateTextAnnotation(CAtlString(L"Label"), &font, m_pTempFileManager, 800, 400, true);
    if (text) {
        // A plain pointer is passed because CComPtr's own address operator is meant for filling an
        // empty pointer, not for handing on a held one.
        IAnnotation4Base* raw = text;
        AddLabel(&raw, anchor);
    }
}

// Turns each object into a label at the same point. Missing objects and 3D models are passed over,
// so a model cannot become a label on another one.
long CoAnnotation3D::AddLabels(CAnnotationArray& objects, PointF point)
{
    long added = 0;
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        IAnnotation4Base* object = objects[i];
        if (object == nullptr || object->GetAnnotationType() == ANNOTATION_3D)
            continue;
        // AddLabel returns nothing, so success is read from the label count. Without an engine the
        // count stays 0 and so does the result.
        const int before = GetLabelCount();
        AddLabel(&object, point);
        if (GetLabelCount() > before)
            ++added;
    }
    return added;
}

// Replaces a label's content and returns the id of the old one. The result is -1 without an
// engine, when the label had no content, or when its id cannot be read. If the index has no label,
// a new one is added at (0, 0) and the result is -1 as well.
ANNOTATION_ID CoAnnotation3D::SetLabelContent(int index, CComPtr<IAnnotation4Base>& content)
{
    ANNOTATION_ID result = -1;
    if (!m_object3D)
        return result;
    I3DLabelNode* node = m_object3D->GetLabel(index);
    CLabel* label = node ? dynamic_cast<CLabel*>(node->GetRenderer()) : nullptr;
    if (label == nullptr) {
        IAnnotation4Base* raw = content;
        AddLabel(&raw, PointF(0, 0));
        return result;
    }
    // The old id has to be read before ClearContent. The smart pointer keeps the old content alive
    // meanwhile.
    if (CComPtr<IAnnotation4Base> old = label->GetContent()) {
        CLongProp id(PROPID_ANNOTATIONID);
        if (SUCCEEDED(old->GetProperty(&id)))
            result = ANNOTATION_ID(id.m_value);
    }
    label->ClearContent();
    label->SetContent(content);
    // The node is told of the change once the new content is in place. It is then shown, even if
    // the label was hidden before.
    node->ContentChanged();
    node->SetShow(true);
    return result;
}

ANNOTATION_ID CoAnnotation3D::SetLabelContent(IAnnotation4Base* content, int index)
{
    CComPtr<IAnnotation4Base> holder(content);
    return SetLabelContent(index, holder);
}

// --- The "labels" element ------------------------------------------------------

void CoAnnotation3D::SaveLabelToXML(XSAVE mode, IORVELXMLWriter* writer)
{
    // Labels that are still text are written back word for word, so saving a model that was never
    // drawn does not lose them.
    if (!m_strLabelText.IsEmpty()) {
        writer->WriteElementContents(m_strLabelText.GetString());
        return;
    }
    if (GetLabelCount() <= 0)
        return;
    writer->startElement("labels");
    const int count = m_object3D->GetLabelCount();
    for (int i = 0; i < count; ++i) {
        I3DLabelNode* node = m_object3D->GetLabel(i);
        CLabel* label = node ? dynamic_cast<CLabel*>(node->GetRenderer()) : nullptr;
        if (label == nullptr)
            continue;
        writer->startElement("label");
        if (!m_strGUID.IsEmpty())
            writer->WriteTextAttributeW("parent", m_strGUID.GetString());
        float ax = 0, ay = 0, cx = 0, cy = 0;
        node->GetAnchor(ax, ay);
        node->GetCenter(cx, cy);
        // Positions are stored relative to the box. An anchor at 250 with the box at 200 is
        // written as 50. If the box has moved on to 230 and the engine has not followed, the
        // pending move of 30 corrects it: 250 - 230 + 30 is still 50.
        writer->WriteFloatAttribute("anchor_x", ax - m_boundingRect.X + m_pendingMoveX);
        writer->WriteFloatAttribute("anchor_y", ay - m_boundingRect.Y + m_pendingMoveY);
        writer->WriteFloatAttribute("center_x", cx - m_boundingRect.X + m_pendingMoveX);
        writer->WriteFloatAttribute("center_y", cy - m_boundingRect.Y + m_pendingMoveY);
        IObject3D::LabelHitInfo hit;
        // The place on the model is written only when the node knows it. Loading takes a missing
        // index as a sign that just the position is stored.
        if (node->GetHitInfo(hit)) {
            writer->WriteLongAttribute("node_index", hit.nodeIndex);
            writer->WriteLongAttribute("ct_index", hit.ctIndex);
            writer->WriteLongAttribute("mesh_index", hit.meshIndex);
            writer->WriteLongAttribute("mp_index", hit.mpIndex);
            writer->WriteLongAttribute("face_index", hit.faceIndex);
            CAtlStringA text;
            text.Format("%f,%f,%f", hit.x, hit.y, hit.z);
            writer->WriteTextAttribute("hit_point", text.GetString());
            text.Format("%f, %f", hit.u, hit.v);
            writer->WriteTextAttribute("barycentric_coordinates", text.GetString());
        }
        writer->WriteBOOLAttribute("show", node->GetShow());
        // The content must stay the first child element of "label", because both readers below
        // take the first child as the content.
        label->SaveToXML(mode, writer);
        writer->endElement("label");
    }
    writer->endElement("labels");
}

void CoAnnotation3D::LoadLabelFromXML(TiXmlElement* element)
{
    TiXmlElement* labels = element ? element->FirstChildElement("labels") : nullptr;
    if (labels == nullptr)
        return;
    // Kept as text until the model is drawn, and also while no engine holds
    // the model, so that saving writes the labels back.
    if (m_bLoadPending || !m_object3D) {
        // Emptied first, so that text from an earlier read cannot remain if the element gives
        // none.
        m_strLabelText.Empty();
        CXMLElementReader::GetNodeXML(labels, m_strLabelText);
        return;
    }
    ProcessLabelXMLLoading(labels);
}

// Adds every stored label to those the engine already holds. It does not clear them first, so
// calling it twice with the same element would double the labels.
void CoAnnotation3D::ProcessLabelXMLLoading(TiXmlElement* labels)
{
    if (!m_object3D || labels == nullptr)
        return;
    for (TiXmlElement* item = labels->FirstChildElement("label"); item; item = item->NextSiblingElement("label")) {
        // A missing position attribute leaves its value at 0, which puts the point at the corner
        // of the box.
        float ax = 0, ay = 0, cx = 0, cy = 0;
        CXMLElementReader::GetFloatAttributeFromNode(item, "anchor_x", &ax);
        CXMLElementReader::GetFloatAttributeFromNode(item, "anchor_y", &ay);
        CXMLElementReader::GetFloatAttributeFromNode(item, "center_x", &cx);
        CXMLElementReader::GetFloatAttributeFromNode(item, "center_y", &cy);
        // Undoes the subtraction made when saving: a stored 50 with the box at 200 becomes 250.
        // The box must therefore be final before this runs.
        ax += m_boundingRect.X;
        cx += m_boundingRect.X;
        ay += m_boundingRect.Y;
        cy += m_boundingRect.Y;
        IObject3D::LabelHitInfo hit;
        LONG* indices[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
        LONG values[5] = {0, 0, 0, 0, 0};
        const char* names[5] = {"node_index", "ct_index", "mesh_index", "mp_index", "face_index"};
        bool valid = true;
        // All five indexes are needed to name a place on the model. The loop stops at the first
        // one that cannot be read, and the label is then added by position alone.
        for (int i = 0; i < 5 && valid; ++i) {
            indices[i] = &values[i];
            valid = SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(item, names[i], indices[i]));
        }
        if (valid) {
            hit.nodeIndex = int(values[0]);
            hit.ctIndex = int(values[1]);
            hit.meshIndex = int(values[2]);
            hit.mpIndex = int(values[3]);
            hit.faceIndex = int(values[4]);
            // A label without this attribute keeps its hit, but one whose text does not give three
            // numbers loses it. The same holds for the pair of coordinates below.
            if (const char* point = item->Attribute("hit_point")) {
                float xyz[3];
                valid = CMathUtilities::StringToFloats(point, xyz, 3);
                if (valid) {
                    hit.x = xyz[0];
                    hit.y = xyz[1];
                    hit.z = xyz[2];
                }
            }
            const char* uv = valid ? item->Attribute("barycentric_coordinates") : nullptr;
            if (uv != nullptr) {
                float pair[2];
                valid = CMathUtilities::StringToFloats(uv, pair, 2);
                if (valid) {
                    hit.u = pair[0];
                    hit.v = pair[1];
                }
            }
        }
        // A label without a content element is left out entirely.
        TiXmlElement* contentElement = item->FirstChildElement();
        if (contentElement == nullptr)
            continue;
        // Owned here until it is handed to the engine, so it is freed if reading its content
        // throws.
        std::unique_ptr<CLabel> label(new CLabel());
        label->LoadFromXML(contentElement, m_pTempFileManager);
        PointF centre(cx, cy);
        // The stored centre is also kept inside the margins, using the size of the content just
        // read, so a label can come back at a slightly different place than it was saved.
        AdjustLabelCenter(label->GetContent(), centre);
        const int index = m_object3D->AddLabel(label.release(), ax, ay, centre.X, centre.Y, valid ? &hit : nullptr);
        if (I3DLabelNode* node = m_object3D->GetLabel(index)) {
            // A label without the attribute is shown.
            LONG show = 1;
            CXMLElementReader::GetLongAttributeFromNode(item, "show", &show);
            node->SetShow(show != 0);
        }
    }
}

void CoAnnotation3D::LoadLabelFromProxyXML()
{
    if (m_strLabelText.IsEmpty())
        return;
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    if (SUCCEEDED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, m_strLabelText.GetString()))) {
        TiXmlElement* root = document->RootElement();
        // Text whose root is not "labels" adds nothing.
        if (root != nullptr && root->ValueStr() == "labels")
            ProcessLabelXMLLoading(root);
    }
    // Emptied whatever the outcome, so that later draws do not read it again and saving goes by
    // the engine's labels from now on.
    m_strLabelText.Empty();
}

// True when the element or one below it carries data of its own (a "data:"
// reference); reading such content, even for its metadata only, writes the
// data into the working folder, and it names no file of that folder.
static bool CarriesEmbeddedData(const TiXmlElement* element)
{
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
        const std::string value = a->ValueStr();
        // Leading blanks are skipped and case is ignored, so " DATA:image" counts as embedded
        // data. The length test keeps values of fewer than five characters from matching.
        size_t start = value.find_first_not_of(" \t\r\n");
        if (start != std::string::npos && value.size() - start >= 5) {
            std::string head = value.substr(start, 5);
            // The cast is needed because tolower is undefined for negative values, which a plain
            // char can hold for bytes outside ASCII.
            for (char& c : head)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            if (head == "data:")
                return true;
        }
    }
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        if (CarriesEmbeddedData(child))
            return true;
    return false;
}

// Collects the file names used by labels that are still text, without creating the labels or
// emptying the text. Names are added to what the list already holds. The result is true only if at
// least one was found.
bool CoAnnotation3D::LoadLabelResourceFromProxyXML(CAtlArray<CAtlString>& paths)
{
    if (m_strLabelText.IsEmpty())
        return false;
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, m_strLabelText.GetString())))
        return false;
    TiXmlElement* root = document->RootElement();
    if (root == nullptr || root->ValueStr() != "labels")
        return false;
    bool found = false;
    for (TiXmlElement* item = root->FirstChildElement("label"); item; item = item->NextSiblingElement("label")) {
        TiXmlElement* contentElement = item->FirstChildElement();
        if (contentElement == nullptr || CarriesEmbeddedData(contentElement))
            continue;
        // Only the names are wanted: the content is read for its metadata,
        // nothing is brought into the working folder.
        IAnnotation4Base* made = nullptr;
        CXMLAnnotationHelper::CreateAnnotationFromXMLNode(contentElement, m_pTempFileManager, &made, false, true);
        CComPtr<IAnnotation4Base> content;
        // Attach takes over the reference that came with the new object without counting it again,
        // so the object is released at the end of each round.
        content.Attach(made);
        if (!content)
            continue;
        CStringProp path(PROPERTYID(38));
        // Content that does not have this property, or has it empty, uses no file to report and is
        // passed over.
        if (SUCCEEDED(content->GetProperty(&path)) && !path.m_value.IsEmpty()) {
            paths.Add(path.m_value);
            found = true;
        }
    }
    return found;
}

// Does for labels held by the engine what LoadLabelResourceFromProxyXML does for those still in
// text, with the property chosen by the caller. Names are appended as they come, so a file shared
// by two labels appears twice.
void CoAnnotation3D::AppendLabelFiles(PROPERTYID id, CAtlArray<CAtlString>& out)
{
    if (GetLabelCount() <= 0)
        return;
    for (I3DLabelNode* node : m_object3D->GetLabels()) {
        CLabel* label = node ? dynamic_cast<CLabel*>(node->GetRenderer()) : nullptr;
        if (label == nullptr)
            continue;
        CStringProp value(id);
        if (SUCCEEDED(label->GetProperty(&value)) && !value.m_value.IsEmpty())
            out.Add(value.m_value);
    }
}
