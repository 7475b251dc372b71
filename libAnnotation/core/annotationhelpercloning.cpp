// Copies of objects with new identities, the walk of object trees, the files
// an exported object needs, and turning objects and points.
#include "annotationhelper.h"

#include <cmath>
#include <vector>

#include "AnnProp.h"
#include "DirectoryManipulator.h"
#include "FileManipulator.h"
#include "IAnnotation3D.h"
#include "IAnnotation4Graph2D.h"
#include "IAnnotation4Parent.h"
#include "IFlashAnnotation.h"
#include "SDMatrix.h"
#include "xmlannotation.h"

namespace {

const PROPERTYID kPropImagePath = 38;
const PROPERTYID kPropTexturePath = 82;
const PROPERTYID kPropCellTextures = 86;
const PROPERTYID kPropModelFolder = 160;
const PROPERTYID kPropLabelImages = 161;
const PROPERTYID kPropWidgetPath = 170;

// A text property that was read and is not empty.
bool ReadSetText(IAnnotation4Base* object, PROPERTYID id, CAtlString& text)
{
    CStringProp value(id);
    if (FAILED(object->GetProperty(&value)) || value.m_value.IsEmpty())
        return false;
    text = value.m_value;
    return true;
}

void AppendIfSet(IAnnotation4Base* object, PROPERTYID id, COrvelFilePathArray& files)
{
    CAtlString path;
    if (ReadSetText(object, id, path))
        files.Add(COrvelFilePath(path));
}

// The entries of a string-array property, whether the object fills the
// caller's array or points the record at its own.
bool ReadTextArray(IAnnotation4Base* object, PROPERTYID id, CAtlArray<CAtlString>& entries)
{
    CAtlArray<CAtlString> own;
    CStringArrayProp value(id, &own);
    if (FAILED(object->GetProperty(&value)) || value.m_value == nullptr)
        return false;
    if (value.m_value != &entries)
        entries.Copy(*value.m_value);
    return true;
}

PointF Transformed(SDMatrix& matrix, PointF point)
{
    matrix.TransformPoints(&point, 1);
    return point;
}

// A folder named inside the export folder by text read from a document
// must stay inside it.
bool StaysInside(const COrvelDirectoryPath& folder, const COrvelDirectoryPath& root)
{
    return folder.IsSubdirectoryOf(root);
}

HRESULT CopyFlashOrVideoFolder(IAnnotation4Base* object, const COrvelDirectoryPath& exportFolder,
                               COrvelFilePathArray& target, bool isVideo)
{
    CComQIPtr<IFlashAnnotation, &UUID_IFlashAnnotation> movie(object);
    if (!movie)
        return E_FAIL;
    COrvelDirectoryPath movieFolder = movie->GetTempFilePath().GetDirectoryPath();

    // The movie folder first: the listing sorts the array it fills.
    COrvelDirectoryPathArray folders;
    COrvelDirectoryPathArray subfolders;
    movieFolder.ListSubDirectories(CAtlString(L"*"), subfolders, true);
    folders.Add(movieFolder);
    folders.Append(subfolders);
    for (size_t i = 0; i < folders.GetCount(); ++i)
        folders[i].FindFilesInDirectory(CAtlString(L"*.*"), target);

    COrvelDirectoryPath destination = exportFolder;
    if (!isVideo)
        destination.AddDirectoryToPath(CAtlString(L"flash"));
    destination.AddDirectoryToPath(movieFolder.GetLastDirectoryName());
    CDirectoryManipulator::CreateDirectory(destination);
    CDirectoryManipulator::RecursivelyCopyDirectory(movieFolder, destination, false);
    return S_OK;
}

void CopyModelFiles(IAnnotation4Base* object, IAnnotation3D* model, const COrvelDirectoryPath& exportFolder,
                    COrvelFilePathArray& images, COrvelFilePathArray& resources3D)
{
    model->Query3DResourceFiles(resources3D);
    if (!resources3D.IsEmpty()) {
        std::vector<CAtlString> relativeFolders;
        std::vector<CAtlString> sources;
        CAtlString modelName;
        if (model->GetPathList(relativeFolders, sources) && ReadSetText(object, kPropModelFolder, modelName)) {
            COrvelDirectoryPath modelFolder = exportFolder;
            modelFolder.AddDirectoryToPath(CAtlString(L"collada"));
            modelFolder.AddDirectoryToPath(modelName);
            if (StaysInside(modelFolder, exportFolder)) {
                CDirectoryManipulator::CreateDirectory(modelFolder);
                for (size_t i = 0; i < relativeFolders.size() && i < sources.size(); ++i) {
                    CAtlString relative = relativeFolders[i];
                    if (!relative.IsEmpty() && relative[relative.GetLength() - 1] == L'/')
                        relative = relative.Left(relative.GetLength() - 1);
                    COrvelDirectoryPath folder = modelFolder;
                    if (!relative.IsEmpty())
                        folder.AddDirectoryToPath(relative);
                    if (!StaysInside(folder, modelFolder))
                        continue;
                    if (!folder.DirectoryExists())
                        CDirectoryManipulator::CreateDirectory(folder);
                    COrvelFilePath source(sources[i]);
                    if (!relative.IsEmpty() || !source.GetFileName().IsEmpty())
                        CFileManipulator::CopyFileTo(source, folder, true);
                }
            }
        }
    }
    CAtlArray<CAtlString> labels;
    if (ReadTextArray(object, kPropLabelImages, labels)) {
        for (size_t i = 0; i < labels.GetCount(); ++i)
            images.Add(COrvelFilePath(labels[i]));
    }
}

// True when the object is a group and one of its members, at any depth of
// groups, passes the test.
template <class Test>
bool GroupHas(IAnnotation4Base* object, Test test)
{
    if (!CAnnotationManipulator::IsCollectionAnnotation(object))
        return false;
    CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> list(object);
    if (!list)
        return false;
    const unsigned count = list->GetCount();
    for (unsigned i = 0; i < count; ++i) {
        CComPtr<IAnnotation4Base> child = list->GetSubAnnotationByIndex(i);
        if (child && (test(child.p) || GroupHas(child.p, test)))
            return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// Copies

CComPtr<IAnnotation4Base> CAnnotationManipulator::CloneAnnotation(IAnnotation4Base* object, ITempFileManager* manager)
{
    if (object == nullptr)
        return CComPtr<IAnnotation4Base>();
    CAtlStringA text;
    if (FAILED(CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, text, XSAVE_NORMAL)))
        return CComPtr<IAnnotation4Base>();
    CComPtr<IAnnotation4Base> copy;
    if (FAILED(CXMLAnnotationHelper::CreateAnnotationFromXMLText(text, manager, &copy, false)) || !copy)
        return CComPtr<IAnnotation4Base>();
    GenerateGUIDs(copy);

    if (IsParentAnnotation(object)) {
        CComQIPtr<IAnnotation4Parent, &UUID_IAnnotation4Parent> sourceParent(object);
        CComQIPtr<IAnnotation4Parent, &UUID_IAnnotation4Parent> copyParent(copy.p);
        CComQIPtr<IAnnotation4Graph2D, &UUID_IAnnotation4Graph2D> sourceGraph(object);
        CComQIPtr<IAnnotation4Graph2D, &UUID_IAnnotation4Graph2D> copyGraph(copy.p);
        if (sourceParent && copyParent) {
            if (copyGraph) {
                copyGraph->SetLabel(CComPtr<IAnnotation4Base>(), LABEL_TITLE);
                copyGraph->SetLabel(CComPtr<IAnnotation4Base>(), LABEL_XAXIS);
                copyGraph->SetLabel(CComPtr<IAnnotation4Base>(), LABEL_YAXIS);
            }
            copyParent->RemoveAll();
            const unsigned count = sourceParent->GetCount();
            for (unsigned i = 0; i < count; ++i) {
                CComPtr<IAnnotation4Base> child = sourceParent->GetSubAnnotationByIndex(i);
                if (!child)
                    continue;
                CComPtr<IAnnotation4Base> childCopy = CloneAnnotation(child, manager);
                if (!childCopy)
                    continue;
                int role = (sourceGraph && copyGraph) ? sourceGraph->GetLabelType(child) : -1;
                if (role == -1)
                    copyParent->InsertAnnotation(childCopy, -1);
                else
                    copyGraph->SetLabel(childCopy, LabelType_t(role));
            }
        }
    }
    return copy;
}

void CAnnotationManipulator::GenerateGUIDs(IAnnotation4Base* object)
{
    if (object == nullptr)
        return;
    object->GenerateGUID();
    if (!IsCollectionAnnotation(object) || IsParentAnnotation(object))
        return;
    CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> list(object);
    if (!list)
        return;
    const unsigned count = list->GetCount();
    for (unsigned i = 0; i < count; ++i)
        GenerateGUIDs(list->GetSubAnnotationByIndex(i));
}

// ---------------------------------------------------------------------------
// Files of an exported object

HRESULT CAnnotationManipulator::GetDependenciesForAnnotation(
    IAnnotation4Base* object, const COrvelDirectoryPath& exportFolder, COrvelFilePathArray& images,
    COrvelFilePathArray& sounds, COrvelFilePathArray& flashFiles, COrvelFilePathArray& videoFiles,
    COrvelFilePathArray& attachments, COrvelFilePathArray& resources3D, COrvelFilePathArray& widgets,
    COrvelFilePathArray& metadata)
{
    if (object == nullptr)
        return S_OK;

    auto children = [&](IAnnotation4List* list) -> HRESULT {
        const unsigned count = list->GetCount();
        for (unsigned i = 0; i < count; ++i) {
            HRESULT hr = GetDependenciesForAnnotation(list->GetSubAnnotationByIndex(i), exportFolder, images, sounds,
                                                      flashFiles, videoFiles, attachments, resources3D, widgets,
                                                      metadata);
            if (FAILED(hr))
                return hr;
        }
        return S_OK;
    };

    AppendIfSet(object, PROPID_SOUNDPATH, sounds);
    AppendIfSet(object, kPropImagePath, images);
    CStringProp link(PROPID_LINK);
    if (SUCCEEDED(object->GetProperty(&link)) && link.m_value.Left(18).CompareNoCase(L"file://attachments") == 0) {
        CStringProp attachment(PROPID_LINKPATH);
        if (SUCCEEDED(object->GetProperty(&attachment)))
            attachments.Add(COrvelFilePath(attachment.m_value));
    }
    AppendIfSet(object, PROPID_CUSTOMPROPERTIESFILE, metadata);
    AppendIfSet(object, kPropTexturePath, images);

    if (IsFlashOrVideoAnnotation(object)) {
        const bool isVideo = object->GetAnnotationType() == ANNOTATION_VIDEO;
        HRESULT hr = CopyFlashOrVideoFolder(object, exportFolder, isVideo ? videoFiles : flashFiles, isVideo);
        if (FAILED(hr))
            return hr;
    }

    if (IsCollectionAnnotation(object)) {
        CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> list(object);
        if (list) {
            HRESULT hr = children(list);
            if (FAILED(hr))
                return hr;
        }
    }

    if (IsTableAnnotation(object)) {
        CAtlArray<CAtlString> textures;
        if (ReadTextArray(object, kPropCellTextures, textures)) {
            for (size_t i = 0; i < textures.GetCount(); ++i)
                images.Add(COrvelFilePath(textures[i]));
        }
        CComPtr<IAnnotation4List> cells;
        GetSubAnnotationInTable(object, cells);
        if (cells) {
            HRESULT hr = children(cells);
            if (FAILED(hr))
                return hr;
        }
    }

    if (IsChoiceOrSelectionAnnotation(object)) {
        CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> list(object);
        if (list) {
            HRESULT hr = children(list);
            if (FAILED(hr))
                return hr;
        }
    }

    CComQIPtr<IAnnotation3D, &UUID_IAnnotation3D> model(object);
    if (model)
        CopyModelFiles(object, model, exportFolder, images, resources3D);

    AppendIfSet(object, kPropWidgetPath, widgets);
    return S_OK;
}

// ---------------------------------------------------------------------------
// Object trees

void CAnnotationManipulator::QueryAllSubAnnotations(IAnnotation4Base* object, CComPtr<IAnnotation4List>& list,
                                                    bool skipTop)
{
    if (object == nullptr || !list)
        return;
    CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> children(object);
    if (children) {
        const unsigned count = children->GetCount();
        for (unsigned i = 0; i < count; ++i)
            QueryAllSubAnnotations(children->GetSubAnnotationByIndex(i), list, false);
        return;
    }
    if (!skipTop)
        list->InsertAnnotation(object, -1);
}

bool CAnnotationManipulator::CollectionHasTextAnnotations(IAnnotation4Base* object)
{
    return GroupHas(object, [](IAnnotation4Base* child) { return IsTextAnnotation(child); });
}

bool CAnnotationManipulator::CollectionHasMathToolAnnotations(IAnnotation4Base* object)
{
    return GroupHas(object, [](IAnnotation4Base* child) { return IsMathToolAnnotation(child); });
}

bool CAnnotationManipulator::CollectionHasFlashOrVideoAnnotations(IAnnotation4Base* object)
{
    return GroupHas(object, [](IAnnotation4Base* child) { return IsFlashOrVideoAnnotation(child); });
}

bool CAnnotationManipulator::HasMathToolAnnotation(IAnnotation4Base* object)
{
    return IsMathToolAnnotation(object) || CollectionHasMathToolAnnotations(object);
}

bool CAnnotationManipulator::HasFlashOrVideoAnnotation(IAnnotation4Base* object)
{
    return IsFlashOrVideoAnnotation(object) || CollectionHasFlashOrVideoAnnotations(object);
}

// ---------------------------------------------------------------------------
// Turning

HRESULT CAnnotationManipulator::FixGroupRotations(IAnnotation4List* group, CAnnotationArray& children, float angle)
{
    if (group == nullptr)
        return E_INVALIDARG;
    if (angle == 0.0f || children.IsEmpty())
        return group->RecalculateBoundingRect(true);

    const PointF firstCentre = GetAnnotationCenter(children[0]);
    SDMatrix matrix;
    matrix.RotateAt(-angle, PointF(0.0f, 0.0f));
    for (size_t i = 0; i < children.GetCount(); ++i) {
        IAnnotation4Base* child = children[i];
        if (child == nullptr)
            continue;
        const PointF centre = GetAnnotationCenter(child);
        const PointF turned = Transformed(matrix, centre);
        child->OffsetBoundingRect(turned.X - centre.X, turned.Y - centre.Y);
        child->put_Rotation(child->get_Rotation() - angle, nullptr);
    }
    matrix.Reset();
    group->RecalculateBoundingRect(true);

    CComQIPtr<IAnnotation4Base, &UUID_IAnnotation4Base> whole(group);
    const PointF groupCentre = GetAnnotationCenter(whole);
    const PointF newFirstCentre = GetAnnotationCenter(children[0]);
    matrix.RotateAt(angle, groupCentre);
    const PointF shown = Transformed(matrix, newFirstCentre);
    for (size_t i = 0; i < children.GetCount(); ++i) {
        if (children[i] != nullptr)
            children[i]->OffsetBoundingRect(firstCentre.X - shown.X, firstCentre.Y - shown.Y);
    }
    matrix.Reset();
    return group->RecalculateBoundingRect(true);
}

void TransformAroundPoint(PointF& point, const PointF& centre, float angle)
{
    const float radians = angle * 3.1415927f / 180.0f;
    const float s = std::sin(radians);
    const float k = std::cos(radians);
    const float dx = point.X - centre.X;
    const float dy = point.Y - centre.Y;
    point.X = centre.X + k * dx - s * dy;
    point.Y = centre.Y + s * dx + k * dy;
}
