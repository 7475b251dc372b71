// The link dialog's "File on this Computer" tab: a path, typed or browsed,
// linked where it is ("Shortcut to file") or as a copy that the insert-link
// command stores among the document's attachments ("Copy of file").
#pragma once

#include <memory>

#include "Panel.h"

class QShowEvent;
struct Ui_FileBrowseTab;

class OVFileBrowseTab : public Panel
{
    Q_OBJECT

public:
    explicit OVFileBrowseTab(QWidget* parent);
    ~OVFileBrowseTab() override;

    CAtlString getTextToDisplay() override;
    CAtlString getFinalHREF() override;
    void setInitialHREF(CAtlString href) override;

    // Whether "Copy of file" is chosen.
    bool IsAttachment() const { return m_copy; }
    // The path the insert-link command copies into the attachments.
    CAtlString GetPathToAttachmentWeMustAdd() const;
    // Remembers the folder as the last browsed one, in front of the recent list.
    static void UpdateLastBrowsedDirectory(const QString& folder);

public slots:
    void onBrowseClicked();
    void onCopyToggled(bool on);
    void onTextChanged(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui_FileBrowseTab> ui;
    bool m_copy = true;
};
