// A label showing a rich-text link that opens with the desktop's default
// application when clicked with the left button; the link then shows in
// the visited colour.
#pragma once

#include <QLabel>

class OVClickableLink : public QLabel
{
    Q_OBJECT
public:
    explicit OVClickableLink(QWidget* parent);

    // The address a click opens: the last href of the text, with "mailto:"
    // in front when it holds an at sign.
    static QString linkOf(const QString& richText);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
