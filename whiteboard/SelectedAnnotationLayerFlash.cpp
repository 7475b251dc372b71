// Flash playback of the selected objects, and what the object menu asks of a
// selection of one Flash object.
#include "SelectedAnnotationLayer.h"

#include "IFlashAnnotation.h"
#include "NotePageSelection.h"
#include "PageObjectProperties.h"
#include "SelectedAnnotationLayerCommandSupport.h"
#include "WinBase.h"

using namespace SelectedLayerCommands;

namespace {

const PROPERTYID kAboutFile = PROPERTYID(41);
const PROPERTYID kHelpFile = PROPERTYID(42);
const PROPERTYID kPlaying = PROPERTYID(43);
const PROPERTYID kLooping = PROPERTYID(44);

// A movie names its own files by their full paths beside it, in the
// document's working folder. A path that leads out of the folder (through
// ".." or a link) names no file of the movie; the folder itself is none.
bool LiesInsideFolder(const CAtlString& file, const COrvelDirectoryPath& folder)
{
    return !file.IsEmpty() && file[0] == L'/' && folder.HoldsFile(COrvelFilePath(file));
}

} // namespace

void CSelectedAnnotationLayer::IssueFlashCommand(eFlashCmd command)
{
    boost::shared_ptr<INotePageSelection> set = CurrentSelection();
    if (!set)
        return;
    // The count is asked at every step: a movie may change the selection.
    for (unsigned i = 0; i < set->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = set->GetAt(i);
        if (!object)
            continue;
        if (CComPtr<IFlashAnnotation> flash = PageObjects::Query<IFlashAnnotation>(object, UUID_IFlashAnnotation)) {
            flash->IssueFlashCommand(command);
        } else if (CComPtr<IAnnotation4Table> table =
                       PageObjects::Query<IAnnotation4Table>(object, UUID_IAnnotation4Table)) {
            table->IssueFlashCommand(command);
        }
    }
}

void CSelectedAnnotationLayer::DoFlashPlay()
{
    IssueFlashCommand(FLASHCMD_PLAY);
}

void CSelectedAnnotationLayer::DoFlashRewind()
{
    IssueFlashCommand(FLASHCMD_REWIND);
}

void CSelectedAnnotationLayer::DoFlashStepForward()
{
    IssueFlashCommand(FLASHCMD_STEPFORWARD);
}

void CSelectedAnnotationLayer::DoFlashStepBack()
{
    IssueFlashCommand(FLASHCMD_STEPBACK);
}

void CSelectedAnnotationLayer::DoFlashLoop()
{
    IssueFlashCommand(FLASHCMD_LOOP);
}

namespace {

// The one selected object, when the selection is exactly one Flash object.
CComPtr<IAnnotation4Base> SingleFlashObject(const boost::shared_ptr<INotePageSelection>& set)
{
    CNotePageSelection* selection = dynamic_cast<CNotePageSelection*>(set.get());
    if (!selection || selection->GetCount() != 1 || !selection->IsOnlyFlashAnns())
        return CComPtr<IAnnotation4Base>();
    return selection->GetAt(0);
}

} // namespace

bool CSelectedAnnotationLayer::SingleFlashBoolProperty(PROPERTYID property)
{
    CComPtr<IAnnotation4Base> object = SingleFlashObject(CurrentSelection());
    CBoolProp value(property, false);
    return object && SUCCEEDED(object->GetProperty(&value)) && value.m_value;
}

bool CSelectedAnnotationLayer::SingleFlashFileProperty(PROPERTYID property)
{
    CComPtr<IAnnotation4Base> object = SingleFlashObject(CurrentSelection());
    CStringProp value(property);
    if (!object || FAILED(object->GetProperty(&value)))
        return false;
    IFoliosetDocument* document = DocumentOf(m_host);
    if (!document || !LiesInsideFolder(value.m_value, document->GetWorkingDirectory()))
        return false;
    return PathFileExists(value.m_value) != 0;
}

bool CSelectedAnnotationLayer::FlashPlaying()
{
    return SingleFlashBoolProperty(kPlaying);
}

bool CSelectedAnnotationLayer::FlashLooping()
{
    return SingleFlashBoolProperty(kLooping);
}

bool CSelectedAnnotationLayer::FlashHasAbout()
{
    return SingleFlashFileProperty(kAboutFile);
}

bool CSelectedAnnotationLayer::FlashHasHelp()
{
    return SingleFlashFileProperty(kHelpFile);
}

void CSelectedAnnotationLayer::ShowFlashAbout() {}

void CSelectedAnnotationLayer::ShowFlashHelp()
{
    // Movies show no help page of their own here; the selection is only looked up.
    CurrentSelection();
}
