#include "ClickableUrl.h"

#include <QDesktopServices>
#include <QUrl>

QClickableUrl::QClickableUrl(QWidget* parent) : QLabel(parent)
{
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QPalette blue = palette();
    blue.setBrush(QPalette::All, QPalette::WindowText, QBrush(Qt::blue, Qt::SolidPattern));
    setPalette(blue);
}

QString QClickableUrl::WebAddress(const QString& text)
{
    if (text.isEmpty())
        return QString();
    if (text.contains(QStringLiteral("http"), Qt::CaseInsensitive))
        return text;
    return QStringLiteral("http://") + text;
}

QString QClickableUrl::MailAddress(const QString& text)
{
    if (text.isEmpty())
        return QString();
    if (text.contains(QStringLiteral("mailto:"), Qt::CaseInsensitive))
        return text;
    return QStringLiteral("mailto:%1").arg(text);
}

void QClickableUrl::weblinkclicked()
{
    QString address = WebAddress(text());
    if (!address.isEmpty())
        QDesktopServices::openUrl(QUrl(address));
}

void QClickableUrl::emailLinkClicked()
{
    QString address = MailAddress(text());
    if (!address.isEmpty())
        QDesktopServices::openUrl(QUrl(address));
}

void QClickableUrl::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    emit clicked();
}

void QClickableUrl::enterEvent(QEvent* event)
{
    if (isEnabled())
        setCursor(Qt::PointingHandCursor);
    QLabel::enterEvent(event);
}

void QClickableUrl::leaveEvent(QEvent* event)
{
    if (isEnabled())
        setCursor(Qt::ArrowCursor);
    QLabel::leaveEvent(event);
}
