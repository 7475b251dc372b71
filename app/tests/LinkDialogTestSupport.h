// The link dialog over a real document of some pages, its message boxes and
// file chooser answered by a recording stand-in.
#pragma once

#include "AppTestEnvironment.h"
#include "WhiteBoardViewDocument.h"

#include "AnnotationKinds.h"
#include "IPageListModel.h"
#include "LinkDialogPrompts.h"
#include "OVLinkDialog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>

#include <memory>
#include <vector>

class CRecordingLinkPrompts : public LinkDialogPrompts
{
public:
    void warning(const QString& text) override { warnings << text; }
    void critical(QWidget*, const QString& text) override { criticals << text; }
    QStringList chooseFiles(QWidget*, const QString& caption, const QString& folder) override
    {
        captions << caption;
        folders << folder;
        return answers.isEmpty() ? QStringList() : QStringList() << answers.takeFirst();
    }

    QStringList warnings, criticals, captions, folders;
    // The file each browse answers, in order; cancelled once they run out.
    QStringList answers;
};

class LinkDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::clearSettings();
        RegisterBuiltInAnnotationKinds();
        LinkDialogPrompts::setForTesting(&prompts);
        open(3);
    }
    void TearDown() override
    {
        dialog.reset();
        LinkDialogPrompts::setForTesting(nullptr);
    }

    void open(int pages)
    {
        document = NewDocument(pages);
        ASSERT_TRUE(document);
    }

    std::vector<PAGE_ID> pages()
    {
        CAtlArray<PAGE_ID> ids;
        document->GetPageListModel()->GetPageIDs(ids);
        return std::vector<PAGE_ID>(ids.GetData(), ids.GetData() + ids.GetCount());
    }

    // The dialog on the link, shown as exec() would show it.
    OVLinkDialog& make(const CAtlString& link, int launch = 0)
    {
        CAtlString existing = link;
        dialog.reset(new OVLinkDialog(existing, document, launch, false));
        dialog->show();
        QCoreApplication::processEvents();
        return *dialog;
    }

    QPushButton* button(const char* name) { return dialog->findChild<QPushButton*>(QString::fromLatin1(name)); }
    bool okEnabled() { return button("pushButton_OK")->isEnabled(); }
    void ok() { button("pushButton_OK")->click(); }

    CRecordingLinkPrompts prompts;
    IFoliosetDocumentPtr document;
    std::unique_ptr<OVLinkDialog> dialog;
};
