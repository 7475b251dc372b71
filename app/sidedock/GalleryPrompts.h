// The questions and messages of the gallery's window (confirmations, error
// and notice boxes, file and folder choosers), through one replaceable set so that tests answer
// them without a modal loop. The defaults are Qt's standard boxes and file
// dialogs.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

struct GalleryPrompts
{
    // A warning with Yes and No (Escape is No); true for Yes.
    std::function<bool(QWidget* parent, const QString& title, const QString& question)> askYesNo;
    // A critical box with one OK button.
    std::function<void(QWidget* parent, const QString& title, const QString& text)> showError;
    // An empty answer when cancelled; selectedFilter receives the filter used.
    std::function<QString(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                          QString* selectedFilter)>
        saveFileName;
    std::function<QStringList(QWidget* parent, const QString& caption, const QString& folder,
                              const QString& filter)>
        openFileNames;
    // A folder chooser showing folders only and leaving links unresolved;
    // an empty answer when cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& folder)> existingFolder;
    // A warning and an information box, each with one OK button.
    std::function<void(QWidget* parent, const QString& title, const QString& text)> showWarning;
    std::function<void(QWidget* parent, const QString& title, const QString& text)> showInformation;

    // The set in use; each member is always set.
    static const GalleryPrompts& current();
    // Members left empty keep the standard behaviour.
    static void install(const GalleryPrompts& prompts);
    static void restoreDefaults();
};
