// The fixture of the printing, export and timed-save tests: the main
// window of the current-document tests with a document of named pages, and
// readers of the PDF files it writes (pdfinfo and pdftotext).
#pragma once

#include "CurrentDocumentTestSupport.h"

#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListController.h"

#include <QProcess>
#include <QRegularExpression>

class DocumentOutputTest : public CurrentDocumentTest
{
protected:
    // Gives the document pages named by the list, in document order; a
    // document with more pages is first replaced by a new one.
    void makePages(const QStringList& names)
    {
        if (pages() > unsigned(names.size())) {
            const size_t boxes = shown.size();
            answers = {"No"};
            window->SlotNewDocument();
            shown.resize(boxes);
        }
        while (pages() < unsigned(names.size()))
            change();
        const CAtlArray<PAGE_ID> order = pageOrder();
        for (int i = 0; i < names.size(); ++i)
            EXPECT_EQ(document().GetPageListController()->GetPageController(order[i])->SetPageName(CAtlString(names[i])), S_OK);
    }

    CAtlArray<PAGE_ID> pageOrder()
    {
        CAtlArray<PAGE_ID> order;
        document().GetGroupListModel()->GetAllGroups()->GetPageIDs(order);
        return order;
    }

    static QString run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(60000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The number of pages of a PDF file, -1 when it cannot be read.
    static int pdfPages(const QString& file)
    {
        const QRegularExpressionMatch match =
            QRegularExpression("^Pages:\\s+(\\d+)", QRegularExpression::MultilineOption).match(run("pdfinfo", {file}));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }

    // The page size line of pdfinfo, such as "841.89 x 595.276 pts (A4)".
    static QString pdfPageSize(const QString& file)
    {
        const QRegularExpressionMatch match =
            QRegularExpression("^Page size:\\s+(.*)$", QRegularExpression::MultilineOption).match(run("pdfinfo", {file}));
        return match.captured(1).trimmed();
    }

    // The words of one page (counted from 1) of a PDF file.
    static QStringList pdfWords(const QString& file, int page)
    {
        const QString text =
            run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), file, "-"});
        return text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    }

    static QString pdfText(const QString& file)
    {
        return run("pdftotext", {file, "-"});
    }
};
