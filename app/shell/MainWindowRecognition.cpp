// The main window's handwriting recognition: the recognition language menu,
// switching the recogniser, and recognising a whole page.
#include "MainWindow.h"

#include "HWRCompatible.h"
#include "HWRManager.h"
#include "IDocumentCommandsView.h"
#include "IFoliosetDocument.h"
#include "IORVELInkRecognizer.h"
#include "LinuxBoardSettingCache.h"
#include "UndoRedoManager.h"
#include "VOInkRecognizer.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <algorithm>

namespace {

const tagUNDOREDOTYPE kRecognizeAllUndo = tagUNDOREDOTYPE(28);

// The function-local static is built on first use, so the maker exists however early it is asked
// for. It starts empty, and one maker is shared by the whole process.
CMainWindow::InkRecognizerMaker& recognizerMaker()
{
    static CMainWindow::InkRecognizerMaker maker;
    return maker;
}

// Returns a recogniser the caller must delete, or null when none could be made. A maker set
// through setInkRecognizerMakerForTesting takes precedence over the real engine.
IORVELInkRecognizer* makeRecognizer(unsigned long language)
{
    if (recognizerMaker())
        return recognizerMaker()(language);
    return CreateMultiLanguageInkRecognizer(false, language);
}

// Gives the menu text for a language id: the native name, or the English one when the native name
// is empty. An id that cannot be looked up gives an empty string.
QString languageDisplayName(DWORD id)
{
    CHWRCompatible* compatible = CHWRManager::GetInstance()->GetCompatible();
    CHWRLanguages::ITEM* item = nullptr;
    if (!compatible || !compatible->FindItem(id, item) || !item)
        return QString();
    return item->NativeName.IsEmpty() ? QString(item->EnglishName) : QString(item->NativeName);
}

} // namespace

CAtlArray<DWORD> CMainWindow::m_recLangList;

void CMainWindow::setInkRecognizerMakerForTesting(InkRecognizerMaker maker)
{
    recognizerMaker() = std::move(maker);
}

// Builds a new menu on each call, but the language list and its actions are kept between calls.
// Slot i of m_recLangActions stands for entry i of m_recLangList, and slotHWRChoose relies on that
// pairing, so the list must not be reordered once the actions exist.
QMenu* CMainWindow::GetHWRChooseMenu(QWidget* parent)
{
    // Zero means no language has been settled yet. The cached choice is passed to the manager,
    // which decides the language to start with.
    if (currentFSRecoLanguageID_G == 0) {
        CORVELLanguageSettingsCache* cache = CORVELLanguageSettingsCache::GetInstance(CAtlString(L"Folioset"));
        const DWORD cached = cache ? cache->GetCurrentRecoLanguageID() : 0;
        currentFSRecoLanguageID_G = CHWRManager::GetInstance()->GetDefaultRecoLanguage(cached);
    }
    if (m_recLangList.IsEmpty())
        CHWRManager::GetInstance()->GetRecoLanguageList(&m_recLangList, true);

    // m_recLangActions has a fixed number of slots, so languages beyond kMostRecognitionLanguages
    // are not offered.
    const int offered = std::min<int>(static_cast<int>(m_recLangList.GetCount()), kMostRecognitionLanguages);
    if (!m_pRecLangGroup) {
        // Made once; the window keeps them for every later menu.
        m_pRecLangGroup = new QActionGroup(this);
        for (int i = 0; i < offered; ++i) {
            QAction* action = new QAction(languageDisplayName(m_recLangList[i]), this);
            action->setCheckable(true);
            connect(action, &QAction::triggered, this, &CMainWindow::slotHWRChoose);
            m_pRecLangGroup->addAction(action);
            m_recLangActions[i] = action;
        }
    }

    QMenu* menu = new QMenu(tr("Recognize Languages"), parent);
    // The first null slot ends the list, as the slots are filled from 0 without gaps.
    for (int i = 0; i < kMostRecognitionLanguages && m_recLangActions[i]; ++i) {
        menu->addAction(m_recLangActions[i]);
        // setChecked does not emit triggered, so refreshing the marks never runs slotHWRChoose.
        m_recLangActions[i]->setChecked(i < static_cast<int>(m_recLangList.GetCount()) &&
                                        m_recLangList[i] == currentFSRecoLanguageID_G);
    }
    return menu;
}

void CMainWindow::slotHWRChoose()
{
    QObject* from = sender();
    int index = -1;
    for (int i = 0; i < kMostRecognitionLanguages; ++i)
        if (from && m_recLangActions[i] == from)
            index = i;
    // The index is still -1 when the sender is none of the language actions, for instance on a
    // direct call.
    if (index < 0 || index >= static_cast<int>(m_recLangList.GetCount()))
        return;
    const DWORD language = m_recLangList[index];
    if (language == currentFSRecoLanguageID_G)
        return;
    // The new recogniser first: when the engine refuses it, the old one and
    // its language stay.
    IORVELInkRecognizer* recognizer = makeRecognizer(language);
    if (!recognizer) {
        // The click has already moved the check mark to the refused language, so the marks are set
        // again from the language still in use.
        for (int i = 0; i < kMostRecognitionLanguages && m_recLangActions[i]; ++i)
            m_recLangActions[i]->setChecked(i < static_cast<int>(m_recLangList.GetCount()) &&
                                            m_recLangList[i] == currentFSRecoLanguageID_G);
        return;
    }
    // The global pointer owns its recogniser. Pointer and language id change together, so that the
    // menu marks match the engine in use.
    delete pInkRecognizer_G;
    pInkRecognizer_G = recognizer;
    currentFSRecoLanguageID_G = language;
}

void CMainWindow::SlotOnRecognizeAll()
{
    if (!m_pCurrentDocument || !m_pCurrentDocument->GetUndoRedoManager())
        return;
    CUndoRedoManager* undo = m_pCurrentDocument->GetUndoRedoManager();
    // The returned number identifies the open command and must be handed back to FinishCommand,
    // which is why exceptions are stopped below.
    const int command = undo->StartCommand(kRecognizeAllUndo, POINTER_ID(-1), 0, CAtlString(L""));
    try {
        if (m_pDocumentCommandsView)
            m_pDocumentCommandsView->RecognizeCurrentPage();
    } catch (...) {
        // The command is closed either way; a failed recognition leaves
        // what it changed as one undo step.
    }
    undo->FinishCommand(command, POINTER_ID(-1));
}
