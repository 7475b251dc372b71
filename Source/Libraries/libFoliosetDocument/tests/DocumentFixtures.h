// Fixtures of the whole-document tests: a private temporary folder and a
// page list controller that adds real pages.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "DocumentTestSupport.h"
#include "FoliosetDocument.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "ILoadSaveProgressNotify.h"
#include "PageListController.h"
#include "PageListModel.h"

// Records the pages a conversion reports, in order.
class CConvertedPagesProgress : public ILoadSaveProgressNotify
{
public:
    int OnPageFinished(unsigned) override { return 0; }
    int OnPageConverted(unsigned index) override
    {
        converted.push_back(index);
        return 0;
    }
    std::vector<unsigned> converted;
};

inline CAtlString W(const QString& text)
{
    return CAtlString(reinterpret_cast<const wchar_t*>(text.toStdWString().c_str()));
}

inline void PutFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Points the program's temporary folder at a folder of the test's own.
class TempRootFixture : public ::testing::Test
{
protected:
    TempRootFixture()
    {
        EnsureDocumentTestEnvironment();
        previous = COrvelDirectoryPath::GetTempFileDirectoryPath();
        COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(W(root.path())));
    }
    ~TempRootFixture() override { COrvelDirectoryPath::SetTempFileDirectoryPath(previous); }

    QString Base() const { return root.path() + "/FoliosetCrashRecovery"; }

    QTemporaryDir root;
    COrvelDirectoryPath previous;
};

// A new empty document of one group and one page, with its page list
// controller and model and that group at hand.
class NewDocumentFixture : public TempRootFixture
{
protected:
    NewDocumentFixture() : document(new CFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1))
    {
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        pages = boost::dynamic_pointer_cast<CPageListController>(document->GetPageListController());
        model = boost::dynamic_pointer_cast<CPageListModel>(document->GetPageListModel());
        group = document->GetGroupListModel()->GetGroupFromIndex(0);
    }

    boost::shared_ptr<CFoliosetDocument> document;
    boost::shared_ptr<CPageListController> pages;
    boost::shared_ptr<CPageListModel> model;
    tagGROUPID group;
};

// Adds real pages to the document's own page list and groups.
class CPageAdder : public CFakePageListController
{
public:
    CPageAdder(CFoliosetDocument* document, const boost::shared_ptr<CPageListModel>& model)
    {
        onAddPage = [document, model](const tagGROUPID& group, unsigned position) {
            const PAGE_ID page = model->AddPage(0xFFFFFFFFu);
            boost::shared_ptr<IGroupModel> target = document->GetGroupListModel()->GetGroup(group);
            if (!page.IsEmpty() && target)
                target->AddPage(page, position);
            return page;
        };
    }
};

inline boost::shared_ptr<IPageListController> MakePageAdder(CFoliosetDocument* document,
                                                     const boost::shared_ptr<CPageListModel>& model)
{
    return boost::shared_ptr<IPageListController>(new CPageAdder(document, model));
}

