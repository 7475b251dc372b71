// The renderer's synchronous questions: a drop-down list of the page opened
// at the object's place on the screen, the page's script dialogs, and texts
// in the program's language. Each runs on top of the connection's read loop
// while the renderer waits for the answer.
#include "QtWebkitViewDelegate.h"

#include "IAppWindowInformation.h"
#include "WebPageProxy.h"
#include "WebkitViewDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QUrl>

#include <memory>

namespace {

// Page texts are shown as they are: a page cannot lay out the program's
// own dialog with markup.
void showAsPlainText(QWidget* dialog)
{
    for (QLabel* label : dialog->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
}

// Whether the list's pop-up is over: by the old rule (the list kept the
// focus but its window is no longer active), or because it is no longer
// shown at all, which is how a list dismissed elsewhere ends once the
// focus has gone back to the program's window.
bool popupIsOver(QComboBox* list)
{
    QAbstractItemView* view = list->view();
    if (!view->isVisible())
        return true;
    return view->hasFocus() && view->isEnabled() && !view->isActiveWindow();
}

} // namespace

QString CQtWebkitViewDelegate::dialogTitle() const
{
    return m_page ? QUrl(QString::fromStdString(m_page->currentUrl())).host() : QString();
}

bool CQtWebkitViewDelegate::handleRequestComboBoxPosition(const Message::RequestComboBoxPosition& request,
                                                          Message::ComboBoxPosition& reply)
{
    float originX = 0;
    float originY = 0;
    float zoom = 1;
    if (m_windowInformation) {
        const PointF origin =
            m_windowInformation->ConvertFromDocumentToScreenCoordinates(PointF(m_position.X, m_position.Y));
        originX = origin.X;
        originY = origin.Y;
        zoom = m_windowInformation->GetRenderZoom();
    }

    std::unique_ptr<QComboBox> list(new QComboBox(nullptr));
    m_dropDown = list.get();
    const int left = int(float(request.x) * zoom + originX);
    const int top = int(float(int(originY)) + float(request.y) * zoom);
    list->setGeometry(left, top, request.width, request.height);
    for (const QString& item : request.items)
        list->insertItem(list->count(), QIcon(), item, QVariant());
    list->setCurrentIndex(request.currentIndex);
    if (m_slots)
        QObject::connect(list.get(), qOverload<int>(&QComboBox::activated), m_slots,
                         &WebkitViewDelegate::comboSelectionActivated);

    // Opens the list as a click on it would.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(QCursor::pos()), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(list.get(), &press);

    m_dropDownOpen = true;
    while (m_dropDownOpen) {
        if (popupIsOver(list.get())) {
            list->hidePopup();
            m_dropDownOpen = false;
            break;
        }
        // Sleeps until something happens instead of spinning.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    reply.selectedIndex = list->currentIndex();
    m_dropDown = nullptr;
    return true;
}

void CQtWebkitViewDelegate::setComboSelection(int)
{
    // The reply reads the list's own current index.
    m_dropDownOpen = false;
}

bool CQtWebkitViewDelegate::handleJavaScriptAlertMessage(const Message::JavaScriptAlert& request,
                                                         Message::JavaScriptAlertResponse& reply)
{
    QMessageBox box(QMessageBox::Information, dialogTitle(), request.message, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    reply.accepted = box.exec() == QMessageBox::Ok;
    return true;
}

bool CQtWebkitViewDelegate::handleJavaScriptConfirmMessage(const Message::JavaScriptConfirm& request,
                                                           Message::JavaScriptConfirmResponse& reply)
{
    QMessageBox box(QMessageBox::Information, dialogTitle(), request.message, QMessageBox::Yes | QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    reply.yes = box.exec() == QMessageBox::Yes;
    return true;
}

bool CQtWebkitViewDelegate::handleJavaScriptPromptMessage(const Message::JavaScriptPrompt& request,
                                                          Message::JavaScriptPromptResponse& reply)
{
    QInputDialog dialog(nullptr, Qt::WindowFlags());
    dialog.setWindowTitle(dialogTitle());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(request.message);
    dialog.setTextEchoMode(QLineEdit::Normal);
    dialog.setTextValue(request.defaultValue);
    showAsPlainText(&dialog);
    reply.ok = dialog.exec() == QDialog::Accepted;
    reply.text = reply.ok ? dialog.textValue() : QString();
    return true;
}

bool CQtWebkitViewDelegate::handleTranslateStringMessage(const Message::TranslateString& request,
                                                         Message::TranslateStringResponse& reply)
{
    if (!m_windowInformation) {
        reply.translatedText = request.text;
        return true;
    }
    // The program's strings are UTF-8.
    reply.translatedText =
        QString::fromStdString(m_windowInformation->GetTranslatedString(request.text.toUtf8().toStdString()));
    return true;
}
