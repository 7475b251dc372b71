// The link dialog's "Page in this File" tab: the four page commands and
// every page of the document by number and title, with a preview of the
// page the chosen entry refers to.
#pragma once

#include <memory>

#include <boost/shared_ptr.hpp>

#include "Panel.h"

class IFoliosetDocument;
class QShowEvent;
class QTreeWidgetItem;
struct Ui_PageTab;

extern const wchar_t* const PAGE_PREFIX;

class OVPageTab : public Panel
{
    Q_OBJECT

public:
    explicit OVPageTab(QWidget* parent = nullptr);
    ~OVPageTab() override;

    // Stores the document and builds the tree; called once by the dialog.
    void InitWithDocument(const boost::shared_ptr<IFoliosetDocument>& document);

    CAtlString getTextToDisplay() override;
    CAtlString getFinalHREF() override;
    void setInitialHREF(CAtlString href) override;

    // The pages after and before the document's current page.
    CAtlString GetNextPage();
    CAtlString GetPreviousPage();

public slots:
    void onTreeSelectionChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTreeWidgetItem* selectedEntry() const;

    std::unique_ptr<Ui_PageTab> ui;
    boost::shared_ptr<IFoliosetDocument> m_document;
    QTreeWidgetItem* m_firstPage = nullptr;
};
