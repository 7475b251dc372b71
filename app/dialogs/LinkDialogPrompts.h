// The message boxes and the file chooser of the link dialog and its tabs,
// behind one replaceable object so that tests answer them. GUI thread only.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

class LinkDialogPrompts
{
public:
    virtual ~LinkDialogPrompts();

    // A modal warning without parent, titled with the application's name.
    virtual void warning(const QString& text);
    // A modal critical message on the widget, titled with the application's name.
    virtual void critical(QWidget* parent, const QString& text);
    // The files chosen in a modal "any file name" dialog; empty when cancelled.
    virtual QStringList chooseFiles(QWidget* parent, const QString& caption, const QString& folder);

    static LinkDialogPrompts& current();
    // Test hook: answers from the given object until it is reset with null.
    static void setForTesting(LinkDialogPrompts* prompts);
};
