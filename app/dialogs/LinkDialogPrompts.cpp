/*
 * Shows the standard Qt message boxes and file dialog, and lets another object take their place.
 * Callers go through current(), which picks the replacement if one is set.
 */
#include "LinkDialogPrompts.h"

#include <QFileDialog>
#include <QMessageBox>

#include "OVAppInfo.h"

namespace {
// Not owned: whoever sets it must keep it alive until it is reset.
LinkDialogPrompts* g_replacement = nullptr;
}

LinkDialogPrompts::~LinkDialogPrompts() = default;

void LinkDialogPrompts::warning(const QString& text)
{
    QMessageBox::warning(nullptr, OVAppInfo::applicationName(), text, QMessageBox::Ok);
}

void LinkDialogPrompts::critical(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, OVAppInfo::applicationName(), text, QMessageBox::Ok);
}

QStringList LinkDialogPrompts::chooseFiles(QWidget* parent, const QString& caption, const QString& folder)
{
    QFileDialog dialog(parent, caption, folder);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted)
        return QStringList();
    return dialog.selectedFiles();
}

LinkDialogPrompts& LinkDialogPrompts::current()
{
    // Created on the first call and kept until the program ends.
    static LinkDialogPrompts standard;
    return g_replacement ? *g_replacement : standard;
}

void LinkDialogPrompts::setForTesting(LinkDialogPrompts* prompts)
{
    g_replacement = prompts;
}
