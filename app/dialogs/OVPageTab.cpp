#include "OVPageTab.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QTreeWidget>

#include <vector>

#include "AnnotationFactory.h"
#include "FormLayouts.h"
#include "GroupHelper.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "IGroupListModel.h"
#include "IPageListModel.h"
#include "NotePageModel.h"
#include "SDBitmap.h"

const wchar_t* const PAGE_PREFIX = L"page://";

struct Ui_PageTab {
    QGridLayout* gridLayout;
    QLabel* label;
    QLabel* label_2;
    QTreeWidget* treeWidget;
    QLabel* label_3;

    void setupUi(QWidget* tab)
    {
        tab->setObjectName(QStringLiteral("PageTab"));
        tab->resize(414, 308);
        tab->setMinimumSize(400, 16);
        gridLayout = NamedLayout<QGridLayout>("gridLayout", 6, 9, tab);
        label = new QLabel(tab);
        label->setObjectName(QStringLiteral("label"));
        gridLayout->addWidget(label, 0, 0);
        label_2 = new QLabel(tab);
        label_2->setObjectName(QStringLiteral("label_2"));
        gridLayout->addWidget(label_2, 0, 1);
        treeWidget = new QTreeWidget(tab);
        treeWidget->setObjectName(QStringLiteral("treeWidget"));
        treeWidget->setMinimumWidth(175);
        treeWidget->setTabKeyNavigation(true);
        gridLayout->addWidget(treeWidget, 1, 0);
        label_3 = new QLabel(tab);
        label_3->setObjectName(QStringLiteral("label_3"));
        label_3->setMinimumWidth(175);
        gridLayout->addWidget(label_3, 1, 1);
        retranslateUi(tab);
    }

    void retranslateUi(QWidget* tab)
    {
        tab->setWindowTitle(QString());
        label->setText(QCoreApplication::translate("PageTab", "Select a page:"));
        label_2->setText(QCoreApplication::translate("PageTab", "Page Preview:"));
        label_3->setText(QString());
    }
};

namespace {

// The special entries by position; their links do not depend on the labels'
// language.
enum { kFirstEntry = 0, kLastEntry, kNextEntry, kPreviousEntry, kTitlesEntry };
const wchar_t* const kCommands[] = {L"firstPage();", L"lastPage();", L"nextPage();", L"previousPage();"};

QString pageOf(const QTreeWidgetItem* entry)
{
    return entry->data(0, Qt::UserRole).toString();
}

// Every page, group by group.
std::vector<PAGE_ID> documentPages(IFoliosetDocument* document)
{
    std::vector<PAGE_ID> pages;
    boost::shared_ptr<IGroupListModel> groups = document->GetGroupListModel();
    if (!groups)
        return pages;
    CAtlArray<tagGROUPID> ids;
    groups->GetGroupIDs(ids);
    for (size_t g = 0; g < ids.GetCount(); ++g) {
        CAtlArray<PAGE_ID> inGroup;
        CGroupHelper::GetPageIDs(document, ids[g], inGroup);
        for (size_t p = 0; p < inGroup.GetCount(); ++p)
            pages.push_back(inGroup[p]);
    }
    return pages;
}

} // namespace

OVPageTab::OVPageTab(QWidget* parent) : Panel(parent), ui(new Ui_PageTab)
{
    ui->setupUi(this);
    ui->gridLayout->setAlignment(ui->treeWidget, Qt::AlignLeft);
    ui->treeWidget->setColumnCount(1);
    ui->treeWidget->setHeaderLabels(QStringList() << tr("Pages"));
    ui->treeWidget->header()->hide();
    ui->treeWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->gridLayout->setColumnStretch(0, 50);
    ui->gridLayout->setColumnStretch(1, 50);
    ui->label_3->setBackgroundRole(QPalette::Mid);
    ui->label_3->setAutoFillBackground(true);
    ui->label_3->setAlignment(Qt::AlignCenter);
    connect(ui->treeWidget, &QTreeWidget::itemSelectionChanged, this, &OVPageTab::onTreeSelectionChanged);
}

OVPageTab::~OVPageTab() = default;

void OVPageTab::InitWithDocument(const boost::shared_ptr<IFoliosetDocument>& document)
{
    m_document = document;
    ui->treeWidget->clear();
    m_firstPage = nullptr;
    if (!document)
        return;
    const std::vector<PAGE_ID> pages = documentPages(document.get());
    // The first, last and titles entries need a first page: without pages
    // the tree stays empty and nothing can be chosen.
    if (pages.empty())
        return;
    const struct {
        QString label;
        QString page;
    } specials[] = {{tr("First Page"), pages.front()},
                    {tr("Last Page"), pages.back()},
                    {tr("Next Page"), GetNextPage()},
                    {tr("Previous Page"), GetPreviousPage()},
                    {tr("Page Titles"), pages.front()}};
    QTreeWidgetItem* titles = nullptr;
    for (const auto& special : specials) {
        auto* entry = new QTreeWidgetItem(ui->treeWidget, QStringList() << special.label);
        entry->setData(0, Qt::UserRole, special.page);
        titles = entry;
    }
    m_firstPage = ui->treeWidget->topLevelItem(kFirstEntry);
    boost::shared_ptr<IPageListModel> list = document->GetPageListModel();
    for (size_t i = 0; i < pages.size(); ++i) {
        boost::shared_ptr<INotePageModel> model = list ? list->GetPageModel(pages[i]) : nullptr;
        const QString name = model ? QString(model->GetPageName()) : QString();
        auto* entry = new QTreeWidgetItem(titles, QStringList() << QString::asprintf("%d", int(i + 1)) + ": " + name);
        entry->setData(0, Qt::UserRole, QString(pages[i]));
    }
    titles->setExpanded(true);
}

CAtlString OVPageTab::GetNextPage()
{
    if (!m_document || !m_document->GetDocUIState() || !m_document->GetPageListModel())
        return CAtlString();
    boost::shared_ptr<IPageListModel> list = m_document->GetPageListModel();
    const PAGE_ID current = m_document->GetDocUIState()->GetCurrentPage();
    const int index = int(list->GetPageDisplayIndex(current));
    if (index + 1 == int(list->GetNumberOfPages()))
        return current;
    return list->GetIDFromIndex(unsigned(index + 1));
}

CAtlString OVPageTab::GetPreviousPage()
{
    if (!m_document || !m_document->GetDocUIState() || !m_document->GetPageListModel())
        return CAtlString();
    boost::shared_ptr<IPageListModel> list = m_document->GetPageListModel();
    const PAGE_ID current = m_document->GetDocUIState()->GetCurrentPage();
    const int index = int(list->GetPageDisplayIndex(current));
    if (index < 1)
        return current;
    return list->GetIDFromIndex(unsigned(index - 1));
}

QTreeWidgetItem* OVPageTab::selectedEntry() const
{
    const QList<QTreeWidgetItem*> selected = ui->treeWidget->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void OVPageTab::onTreeSelectionChanged()
{
    QTreeWidgetItem* entry = selectedEntry();
    if (!entry) {
        emit enableOK(false);
        return;
    }
    emit enableOK(true);
    boost::shared_ptr<IPageListModel> list = m_document ? m_document->GetPageListModel() : nullptr;
    boost::shared_ptr<CNotePageModel> model =
        boost::dynamic_pointer_cast<CNotePageModel>(list ? list->GetPageModel(PAGE_ID(pageOf(entry))) : nullptr);
    if (!model)
        return;
    const QRect area = ui->label_3->frameRect().adjusted(4, 4, -4, -4);
    model->SynchronizeMultiSizeThumbnail(area.width(), area.height(), true);
    boost::shared_ptr<SDBitmap> thumbnail = model->GetMultiSizeThumbnail();
    boost::shared_ptr<QPixmap> image = thumbnail ? thumbnail->GetRawImage() : nullptr;
    if (image)
        ui->label_3->setPixmap(*image);
}

void OVPageTab::showEvent(QShowEvent* event)
{
    Panel::showEvent(event);
    if (!ui->treeWidget->currentItem() && m_firstPage) {
        ui->treeWidget->setCurrentItem(m_firstPage);
        onTreeSelectionChanged();
    }
    emit enableOK(selectedEntry() != nullptr);
}

void OVPageTab::setInitialHREF(CAtlString href)
{
    tagLINK_TYPE kind = LINK_TYPE_URL;
    if (FindFSLinkType(href, kind) != S_OK || kind == LINK_TYPE_URL || kind == LINK_TYPE_FILE)
        return;
    int position = -1;
    switch (kind) {
    case LINK_TYPE_FIRSTPAGE: position = kFirstEntry; break;
    case LINK_TYPE_LASTPAGE: position = kLastEntry; break;
    case LINK_TYPE_NEXTPAGE: position = kNextEntry; break;
    case LINK_TYPE_PREVIOUSPAGE: position = kPreviousEntry; break;
    default: break;
    }
    if (position >= 0) {
        if (QTreeWidgetItem* entry = ui->treeWidget->topLevelItem(position))
            ui->treeWidget->setCurrentItem(entry);
        return;
    }
    // The last matching entry stays current: a listed page's own entry comes
    // after the special entries that refer to the same page.
    const QString page = href.Mid(7);
    for (QTreeWidgetItemIterator it(ui->treeWidget); *it; ++it) {
        if (pageOf(*it) == page)
            ui->treeWidget->setCurrentItem(*it);
    }
}

CAtlString OVPageTab::getFinalHREF()
{
    QTreeWidgetItem* entry = selectedEntry();
    if (!entry)
        return CAtlString();
    const int position = entry->parent() ? -1 : ui->treeWidget->indexOfTopLevelItem(entry);
    if (position >= kFirstEntry && position <= kPreviousEntry)
        return CAtlString(kCommands[position]);
    return CAtlString(PAGE_PREFIX) + CAtlString(pageOf(entry));
}

CAtlString OVPageTab::getTextToDisplay()
{
    QTreeWidgetItem* entry = selectedEntry();
    if (!entry)
        return CAtlString();
    const QString label = entry->text(0);
    const int colon = label.indexOf(QStringLiteral(": "));
    if (colon >= 0 && colon + 2 < label.size())
        return CAtlString(label.mid(colon + 2));
    return CAtlString(label);
}
