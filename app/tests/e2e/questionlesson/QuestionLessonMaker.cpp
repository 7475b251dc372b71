// Writes a lesson of two question pages for the end-to-end question test:
// a multiple-choice question with three answers (the second correct) and a
// short-answer question, made by the document's own question creation and
// saved by its normal save.
//   question_lesson_maker <target.folioset>
#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

#include "AnnotationKinds.h"
#include "FoliosetDocument.h"
#include "INotePageController.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "IGroupListModel.h"
#include "TextSpans.h"

namespace {

// Here "correct" holds the label of the right choice, so '2' points to The Seine; the short-answer
// question below stores the answer's text itself.
const char* const kChoiceQuestion =
    "<question format='choice' labelstyle='upper-alpha' plaintext='Which river flows through Paris?' correct='2'>"
    "<choice label='1' plaintext='The Thames'/><choice label='2' plaintext='The Seine'/>"
    "<choice label='3' plaintext='The Danube'/></question>";
const char* const kShortQuestion =
    "<question format='short-answer' plaintext='Name the capital of Italy.' correct='Rome'/>";

CAtlString Wide(const QString& text)
{
    // The temporary wide string lives until the end of this statement, so the pointer stays valid
    // while the result is constructed from it.
    return CAtlString(reinterpret_cast<const wchar_t*>(text.toStdWString().c_str()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <target.folioset>\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    // Declared before the document and so destroyed after it: the directory and its contents are
    // removed only once the document is gone.
    QTemporaryDir scratch;
    // The temporary path and the annotation kinds are set up before the document is created, so
    // they are in place for all its work.
    COrvelDirectoryPath::SetTempFileDirectoryPath(COrvelDirectoryPath(Wide(scratch.path())));
    RegisterBuiltInAnnotationKinds();

    boost::shared_ptr<CFoliosetDocument> document = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
    if (!document || document->InitializeNewEmptyFolioset() != S_OK) {
        std::fprintf(stderr, "could not make a new lesson\n");
        return 1;
    }
    // Each question takes a page of its own.
    boost::shared_ptr<IPageListModel> pages = document->GetPageListModel();
    const tagGROUPID group = document->GetGroupListModel()->GetGroupFromIndex(0);
    document->GetPageListController()->AddPageWithGroup(group, 0xFFFFFFFFu, false);
    // The new lesson already has one page and the call above adds one, so anything but two means
    // that the addition failed.
    if (pages->GetNumberOfPages() != 2) {
        std::fprintf(stderr, "could not add the second page\n");
        return 1;
    }
    const char* const questions[] = {kChoiceQuestion, kShortQuestion};
    const CFontInfo font(L"Arial", 1, 28, true, false, false, 0);
    // The index pairs pages with questions: the multiple-choice question goes on the first page,
    // the short answer on the second.
    for (unsigned i = 0; i < 2; ++i) {
        boost::shared_ptr<INotePageController> page = pages->GetPageController(pages->GetIDFromIndex(i));
        // A missing page is turned into E_FAIL and takes the same error path as a refused
        // question. Only S_OK passes, so other success codes count as failures too.
        const HRESULT made = page ? page->CreateQuestion(questions[i], font, false) : E_FAIL;
        if (made != S_OK) {
            std::fprintf(stderr, "question %u not made: 0x%08x\n", i + 1, static_cast<unsigned>(made));
            return 1;
        }
    }
    const QString target = QString::fromLocal8Bit(argv[1]);
    const HRESULT saved = document->SaveToFoliosetFile(COrvelFilePath(Wide(target)), nullptr, true, false);
    if (saved != S_OK) {
        std::fprintf(stderr, "save failed: 0x%08x\n", static_cast<unsigned>(saved));
        return 1;
    }
    return 0;
}
