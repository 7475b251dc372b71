// Page content of a kind this program cannot build yet (its kind has no
// maker registered): the element is kept as it was read and written back
// unchanged, and the files it names stay in the lesson, so that opening and
// saving a lesson never drops what another program put on its pages. It
// shows nothing and cannot be edited.
#pragma once

#include <memory>

#include "AnnotationBase.h"

class TiXmlElement;

class CoAnnotationKeptElement : public CAnnotationBase
{
public:
    CoAnnotationKeptElement(ANNOTATION_TYPE kind, ITempFileManager* manager);
    ~CoAnnotationKeptElement() override;

    // Keeps a copy of the element and notes the working-folder files it names.
    HRESULT LoadFromXML(TiXmlElement* element) override;
    // The element as read, whatever the mode.
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF rect, bool flag, float zoom) override;
    using CAnnotationBase::DrawAnnotation;
    // Nothing this program builds: no kind of its own.
    ANNOTATION_TYPE GetAnnotationType() override;

    // The kind the element stands for.
    ANNOTATION_TYPE GetKeptKind() const { return m_kind; }
    // The files it names, relative to the working folder, for saves to keep.
    const CAtlArray<CAtlString>& GetNamedFiles() const { return m_files; }

    // Whether an object is such kept content.
    static bool IsKeptElement(IAnnotation4Base* object);

private:
    void NoteNamedFiles(const TiXmlElement* element);

    ANNOTATION_TYPE m_kind;
    std::unique_ptr<TiXmlElement> m_element;
    CAtlArray<CAtlString> m_files;
};

// While one lives on a thread, elements of kinds without a maker load as
// kept content instead of failing. Page files are read so, and nothing else
// is: the program's own builders still learn that a kind is missing.
class CKeptContentScope
{
public:
    CKeptContentScope();
    ~CKeptContentScope();
    CKeptContentScope(const CKeptContentScope&) = delete;
    CKeptContentScope& operator=(const CKeptContentScope&) = delete;

    static bool IsActive();

private:
    bool m_saved;
};
