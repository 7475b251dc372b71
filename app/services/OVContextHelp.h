// Context help: maps a help topic to the page of the online help that fits
// where the user is, and opens it.
#pragma once

#include "AtlString.h"

#include <QMap>
#include <QObject>

class OVContextHelp : public QObject
{
public:
    enum HelpTopic
    {
        FoliosetSoftware = 0,
        ObjectProperties = 1,
        NoPage = 2,
        LinkObject = 3,
        AttachingSounds = 4,
        PropertiesTab = 5,
        WhiteboardView = 6,
        SavingFile = 7,
        ExportingFiles = 8,
        Gallery = 9,
        GalleryTab = 10,
        AttachingCopyFile = 11,
        EditingText = 12,
        ScreenSnapperToolbar = 13
    };

    // The one instance, made on the first call and never destroyed.
    static OVContextHelp* instance();
    static void displayHelpTopic(HelpTopic topic);

    // The page name of a topic as the map holds it now; for tests.
    CAtlString pageName(HelpTopic topic) const { return m_pages.value(topic); }
    int topicCount() const { return m_pages.size(); }

private:
    OVContextHelp();

    QMap<HelpTopic, CAtlString> m_pages;
    static OVContextHelp* m_HelpInstance;
};
