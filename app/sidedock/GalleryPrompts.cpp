/*
 * Supplies the standard Qt boxes and dialogs as a set of callables and keeps the one set that
 * questions go through. Installing or restoring assigns new contents to that same object, so a
 * reference got earlier from current() sees the change too.
 */
#include "GalleryPrompts.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

GalleryPrompts standardPrompts()
{
    GalleryPrompts prompts;
    prompts.askYesNo = [](QWidget* parent, const QString& title, const QString& question) {
        // No is the default button, so pressing Enter straight away declines.
        return QMessageBox::warning(parent, title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
               QMessageBox::Yes;
    };
    prompts.showError = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox::critical(parent, title, text, QMessageBox::Ok);
    };
    prompts.saveFileName = [](QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                              QString* selectedFilter) {
        return QFileDialog::getSaveFileName(parent, caption, folder, filter, selectedFilter);
    };
    prompts.openFileNames = [](QWidget* parent, const QString& caption, const QString& folder,
                               const QString& filter) {
        return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
    };
    prompts.existingFolder = [](QWidget* parent, const QString& caption, const QString& folder) {
        return QFileDialog::getExistingDirectory(parent, caption, folder,
                                                 QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    };
    prompts.showWarning = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox::warning(parent, title, text, QMessageBox::Ok);
    };
    prompts.showInformation = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox::information(parent, title, text, QMessageBox::Ok);
    };
    return prompts;
}

// Built at the first call, so the set is ready even for code that runs during static
// initialization.
GalleryPrompts& inUse()
{
    static GalleryPrompts prompts = standardPrompts();
    return prompts;
}

} // namespace

const GalleryPrompts& GalleryPrompts::current()
{
    return inUse();
}

void GalleryPrompts::install(const GalleryPrompts& prompts)
{
    // Merging starts from the standard set, not from the one in use: installing only askYesNo and
    // later only showError leaves askYesNo standard again.
    GalleryPrompts merged = standardPrompts();
    if (prompts.askYesNo)
        merged.askYesNo = prompts.askYesNo;
    if (prompts.showError)
        merged.showError = prompts.showError;
    if (prompts.saveFileName)
        merged.saveFileName = prompts.saveFileName;
    if (prompts.openFileNames)
        merged.openFileNames = prompts.openFileNames;
    if (prompts.existingFolder)
        merged.existingFolder = prompts.existingFolder;
    if (prompts.showWarning)
        merged.showWarning = prompts.showWarning;
    if (prompts.showInformation)
        merged.showInformation = prompts.showInformation;
    // Assigned only once merged, so callers of current() need not test a member before calling it.
    inUse() = merged;
}

void GalleryPrompts::restoreDefaults()
{
    inUse() = standardPrompts();
}
