// The main window's insert, table, link, recognition, theme and screen
// commands, handed to the view.
#include "WhiteBoardViewCommands.h"

#include "CommandEnabler.h"
#include "IWhiteboardPage3.h"
#include "WhiteBoardView.h"

// The view's method takes a pointer to a list it may modify, while the interface promises the
// caller a constant one, so the two signatures do not match directly.
void CWhiteBoardViewCommands::OnInsertImageFiles(const QStringList& files)
{
    // The copy keeps that promise: whatever the view does to the list stays in this local and is
    // lost on return. QStringList shares its data until it is written to, so the copy costs
    // little.
    QStringList paths = files;
    m_view->OnInsertImageFiles(&paths);
}

// The view's method accepts the constant list as it is, so no copy is needed here, unlike in
// OnInsertImageFiles.
void CWhiteBoardViewCommands::insertFiles(const QStringList& files) { m_view->insertFiles(files); }
void CWhiteBoardViewCommands::insertSound() { m_view->insertSound(); }
void CWhiteBoardViewCommands::SlotSetScreenCurtain(bool on) { m_view->SlotSetScreenCurtain(on); }
void CWhiteBoardViewCommands::SlotLaunchScreenSnapper() { m_view->SlotLaunchScreenSnapper(); }
void CWhiteBoardViewCommands::SlotOnTableRecognition() { m_view->SlotOnTableRecognition(); }
void CWhiteBoardViewCommands::SlotOnShapeRecognition() { m_view->SlotOnShapeRecognition(); }
void CWhiteBoardViewCommands::SlotInsertTable(int rows, int columns) { m_view->SlotInsertTable(rows, columns); }
void CWhiteBoardViewCommands::SlotInsertLink() { m_view->SlotInsertLink(); }
void CWhiteBoardViewCommands::SlotInsertBrowser() { m_view->SlotInsertBrowser(); }
void CWhiteBoardViewCommands::SlotInsertRuler() { m_view->SlotInsertRuler(); }
void CWhiteBoardViewCommands::SlotInsertProtractor() { m_view->SlotInsertProtractor(); }
void CWhiteBoardViewCommands::SlotInsertGeodreieck() { m_view->SlotInsertGeodreieck(); }
void CWhiteBoardViewCommands::SlotInsertCompass() { m_view->SlotInsertCompass(); }
void CWhiteBoardViewCommands::SlotOnCreateNewTheme() { m_view->SlotOnCreateNewTheme(); }
void CWhiteBoardViewCommands::SlotOnUsePagetoCreateTheme() { m_view->SlotOnUsePagetoCreateTheme(); }
void CWhiteBoardViewCommands::SlotRemoveTableShade() { m_view->SlotRemoveTableShade(); }
void CWhiteBoardViewCommands::SlotAddTableShade() { m_view->SlotAddTableShade(); }
void CWhiteBoardViewCommands::SlotSetTableSameHeight() { m_view->SlotSetTableSameHeight(); }
void CWhiteBoardViewCommands::SlotSetTableSameWidth() { m_view->SlotSetTableSameWidth(); }
void CWhiteBoardViewCommands::SlotSetTableSameSize() { m_view->SlotSetTableSameSize(); }
void CWhiteBoardViewCommands::OnShowAllLinks(unsigned long startTick) { m_view->OnShowAllLinks(startTick); }
void CWhiteBoardViewCommands::AnimateLinks() { m_view->AnimateLinks(); }
void CWhiteBoardViewCommands::StopAnimateLinks() { m_view->StopAnimateLinks(); }

// Takes the zoom from the view but delivers it to the enabler, so the enabler's figure changes
// when this is called.
void CWhiteBoardViewCommands::SetZoomForCurrentPage()
{
    // The enabler is optional. The test comes first, so the zoom is not even computed when there
    // is nobody to receive it.
    if (CCommandEnabler* enabler = m_view->getCommandEnabler())
        enabler->SetZoomForCurrentPage(float(m_view->GetRawZoomForCurrentPage()));
}

void CWhiteBoardViewCommands::GetActiveBoardIds(std::set<int>& boards) { m_view->GetActiveBoardIds(boards); }

// The text is converted from QString to CAtlString for the page. With no current page it is
// dropped without a message.
void CWhiteBoardViewCommands::DoRecognize(const QString& text)
{
    // The shared pointer holds the page for the length of the call, so the page cannot be
    // destroyed in the middle of recognition.
    if (boost::shared_ptr<IWhiteboardPage3> page = m_view->currentPage())
        page->DoRecognize(0, CAtlString(text));
}

// Uses the overload without arguments, where no text is supplied by the caller.
void CWhiteBoardViewCommands::RecognizeCurrentPage()
{
    if (boost::shared_ptr<IWhiteboardPage3> page = m_view->currentPage())
        page->DoRecognize();
}
