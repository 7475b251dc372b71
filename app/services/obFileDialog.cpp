#include "obFileDialog.h"

namespace {

// The board client's mode that sends the board's contacts as mouse events.
const OBSDK_MOUSE_EVENT_FLAG kMouseEventsForDialogs = static_cast<OBSDK_MOUSE_EVENT_FLAG>(3);
const int kAllPointers = -1;

} // namespace

obFileDialog::obFileDialog(QWidget* parent, const QString& caption, const QString& directory,
                           const QString& filter)
    : QFileDialog(parent, caption, directory, filter)
{
    // A notice from the client's thread arrives queued on the dialog's.
    connect(this, &obFileDialog::OBSDKProcessDataSignal, this, &obFileDialog::OBSDKProcessDataSlot);
}

obFileDialog::~obFileDialog()
{
    m_board.OBSDKDetachWnd(m_window);
}

void obFileDialog::showEvent(QShowEvent* event)
{
    m_window.SetWindow(static_cast<unsigned long>(winId()));
    m_board.OBSDKAttach(m_window, false);
    m_board.OBSDKSendMouseEvents(m_window, kMouseEventsForDialogs, kAllPointers);
    QFileDialog::showEvent(event);
}

bool obFileDialog::OnOBSDK2MessageReceived()
{
    emit OBSDKProcessDataSignal();
    return true;
}

bool obFileDialog::OnMessageReceived()
{
    emit OBSDKProcessDataSignal();
    return true;
}

void obFileDialog::OBSDKProcessDataSlot()
{
    m_board.OBSDKProcessData();
}

QString obFileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                      const QString& filter)
{
    obFileDialog* dialog = new obFileDialog(parent, caption, directory, filter);
    dialog->setFileMode(QFileDialog::ExistingFile);
    QString file;
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        file = dialog->selectedFiles().first();
    delete dialog;
    return file;
}
