/*
 * Collects the files an object depends on into three lists: pictures, sounds and attachments. It
 * asks the object for its path properties, then descends into groups and table cells, so nested
 * objects are covered to any depth. The lists are only appended to, never cleared or checked for
 * repeats, so one set can gather several objects and a file used twice appears twice.
 */
#include "CaptureAnnotationManipulator.h"

#include "AnnProp.h"
#include "IAnnotation4Base.h"
#include "IAnnotation4List.h"
#include "annotationhelper.h"

namespace capture {

namespace {

// Property codes of the picture file, the picture fill and a table's cell
// pictures, as the object kinds answer them.
const PROPERTYID kPropImagePath = 38;
const PROPERTYID kPropTexturePath = 82;
const PROPERTYID kPropCellTextures = 86;

// Kinds that do not know the property fail the call and add nothing, which lets the caller ask
// every object the same questions.
void AppendIfSet(IAnnotation4Base* object, PROPERTYID id, COrvelFilePathArray& files)
{
    CStringProp value(id);
    if (SUCCEEDED(object->GetProperty(&value)) && !value.m_value.IsEmpty())
        files.Add(COrvelFilePath(value.m_value));
}

void AddChildren(IAnnotation4List* list, COrvelFilePathArray& images, COrvelFilePathArray& sounds,
                 COrvelFilePathArray& attachments)
{
    const unsigned count = list->GetCount();
    // Calls back into GetDependenciesForAnnotation, which descends further when a child is itself
    // a group or table.
    for (unsigned i = 0; i < count; ++i)
        CAnnotationManipulator::GetDependenciesForAnnotation(list->GetSubAnnotationByIndex(i), images, sounds,
                                                             attachments);
}

} // namespace

void CAnnotationManipulator::GetDependenciesForAnnotation(IAnnotation4Base* object, COrvelFilePathArray& images,
                                                          COrvelFilePathArray& sounds,
                                                          COrvelFilePathArray& attachments)
{
    // Also covers children: a list that yields null for an index is simply passed over.
    if (object == nullptr)
        return;
    AppendIfSet(object, PROPID_SOUNDPATH, sounds);
    AppendIfSet(object, kPropImagePath, images);
    CStringProp link(PROPID_LINK);
    if (SUCCEEDED(object->GetProperty(&link)) && link.m_value.Left(18).CompareNoCase(L"file://attachments") == 0) {
        CStringProp attachment(PROPID_LINKPATH);
        if (SUCCEEDED(object->GetProperty(&attachment)))
            attachments.Add(COrvelFilePath(attachment.m_value));
    }
    AppendIfSet(object, kPropTexturePath, images);

    if (::CAnnotationManipulator::IsCollectionAnnotation(object)) {
        CComQIPtr<IAnnotation4List, &UUID_IAnnotation4List> list(object);
        if (list)
            AddChildren(list, images, sounds, attachments);
    }
    if (::CAnnotationManipulator::IsTableAnnotation(object)) {
        // The property is given the address of this array to fill, so the array has to outlive it
        // and is declared first.
        CAtlArray<CAtlString> own;
        CStringArrayProp pictures(kPropCellTextures, &own);
        if (SUCCEEDED(object->GetProperty(&pictures)) && pictures.m_value) {
            for (size_t i = 0; i < pictures.m_value->GetCount(); ++i)
                images.Add(COrvelFilePath((*pictures.m_value)[i]));
        }
        // The cells' own objects are visited as well, since the texture list above covers only the
        // cell backgrounds.
        CComPtr<IAnnotation4List> cells;
        ::CAnnotationManipulator::GetSubAnnotationInTable(object, cells);
        if (cells)
            AddChildren(cells, images, sounds, attachments);
    }
}

} // namespace capture
