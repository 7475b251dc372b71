// The progress window of a document load or save: turns the document
// library's page and attachment reports into a bar and a label, keeps the
// window responsive at every report, and turns Cancel into a failure that
// stops the library.
#pragma once

#include "ILoadSaveProgressNotify.h"

#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

class OVProgressDialog : public ILoadSaveProgressNotify
{
public:
    // Loading: a busy indicator.
    explicit OVProgressDialog(QWidget* parent);
    // Saving: a bar from 0 to 100 over the pages, then the attachments.
    OVProgressDialog(QWidget* parent, const QString& title, unsigned int pages, unsigned int attachments);
    ~OVProgressDialog() override;

    // 0 go on, 0x80004005 stop (the user cancelled).
    int OnPageFinished(unsigned int index) override;
    int OnPageConverted(unsigned int) override;
    int SetPos(long position) override;
    int OnAttachmentFinished(unsigned int index) override;
    void SetCaptionWhenConvertingPages() override;

    // Stops the library at its next report, as Cancel does.
    void cancel();
    // Closes the window once the library has returned.
    void destroyWnd();
    QProgressDialog* progressWindow() const { return m_pDialog; }
    // Whether the user's Cancel has stopped the library: its failure then
    // needs no message.
    bool wasCancelled() const { return m_bCancelled; }

private:
    int pagesDonePosition() const;

    QPointer<QProgressDialog> m_pDialog;
    bool m_bLoading;
    unsigned int m_nPages;
    unsigned int m_nAttachments;
    bool m_bCancelled = false;
};
