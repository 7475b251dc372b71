// The download placeholder object (type 16, element "downloadimage"): it
// stands on a page for gallery content that is still being downloaded and
// shows the download's progress as a bar. The media object kinds give it its
// picture, drawing and XML; the object toolbox sets its progress.
#pragma once

#include "AnnotationBase.h"

class CAnnotationManipulator;

class CoAnnotationDownloadImage : public CAnnotationBase
{
public:
    explicit CoAnnotationDownloadImage(ITempFileManager* manager);

    ANNOTATION_TYPE GetAnnotationType() override;

    // Percentage of the download done, 0 to 100.
    LONG GetDownloadProgress() const { return m_progress; }

protected:
    // Written directly by CAnnotationManipulator::SetDownloadProgress.
    friend class CAnnotationManipulator;
    LONG m_progress;
};
