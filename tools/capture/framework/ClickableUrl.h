// A label that acts as a link: underlined, blue, a pointing hand over it,
// and opened as a web or mail address when asked.
#pragma once

#include <QLabel>

class QClickableUrl : public QLabel
{
    Q_OBJECT
public:
    explicit QClickableUrl(QWidget* parent = nullptr);

    // The address a web or mail link opens for the label's text.
    static QString WebAddress(const QString& text);
    static QString MailAddress(const QString& text);

signals:
    void clicked();

public slots:
    void weblinkclicked();
    void emailLinkClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
