/*
 * Builds the side dock's whole widget tree in code and fills in its texts. setupUi creates the
 * form's layout and tab widget, then each tab page with its contents, and leaves the pointers in
 * public members. The helpers at the top set palettes, size policies, spacing and object names.
 * Once the tree stands, setupUi calls retranslateUi for the texts, picks the pages shown first and
 * connects slots by object name. The order of the addTab calls matters, because the texts and the
 * start page address tabs by number.
 */
#include "SidePageWidgetForm.h"

#include "AddonWebView.h"
#include "AttachmentsWnd.h"
#include "GalleryDisplayWnd.h"
#include "OVGalleryTabWidget.h"
#include "OVGalleryTreeView.h"
#include "OVPageSorterListView.h"
#include "PropertiesTabView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebView>

namespace {

// The form class is no QObject and so has no tr() of its own. The context string must stay equal
// to the one in the translation files, or every text falls back to its source wording.
QString tr(const char* text)
{
    return QCoreApplication::translate("SidePageWidget", text);
}

// The three palettes differ only in the base colour: the form's is grey,
// the search box's and the tree's white while enabled.
QPalette formPalette(const QColor& activeBase)
{
    // One row per colour role: the first colour serves the active and inactive groups, the second
    // the disabled one.
    struct Role {
        QPalette::ColorRole role;
        QColor normal;
        QColor disabled;
    };
    const Role roles[] = {
        {QPalette::WindowText, QColor(0, 0, 0), QColor(128, 128, 128)},
        {QPalette::Button, QColor(221, 223, 228), QColor(221, 223, 228)},
        {QPalette::Light, QColor(255, 255, 255), QColor(255, 255, 255)},
        {QPalette::Midlight, QColor(255, 255, 255), QColor(255, 255, 255)},
        {QPalette::Dark, QColor(85, 85, 85), QColor(85, 85, 85)},
        {QPalette::Mid, QColor(199, 199, 199), QColor(199, 199, 199)},
        {QPalette::Text, QColor(0, 0, 0), QColor(199, 199, 199)},
        {QPalette::BrightText, QColor(255, 255, 255), QColor(255, 255, 255)},
        {QPalette::ButtonText, QColor(0, 0, 0), QColor(128, 128, 128)},
        {QPalette::Base, activeBase, QColor(239, 239, 239)},
        {QPalette::Window, QColor(239, 239, 239), QColor(239, 239, 239)},
        {QPalette::Shadow, QColor(0, 0, 0), QColor(0, 0, 0)},
        {QPalette::Highlight, QColor(103, 141, 178), QColor(86, 117, 148)},
        {QPalette::HighlightedText, QColor(255, 255, 255), QColor(255, 255, 255)},
        {QPalette::Link, QColor(0, 0, 238), QColor(0, 0, 238)},
        {QPalette::LinkVisited, QColor(82, 24, 139), QColor(82, 24, 139)},
        {QPalette::AlternateBase, QColor(232, 232, 232), QColor(232, 232, 232)},
    };
    QPalette palette;
    // Active and inactive get the same brush, so the colours do not change when the window loses
    // focus. The disabled base is fixed at 239 grey, so a white search box or tree turns grey when
    // it is disabled.
    for (const Role& r : roles) {
        palette.setBrush(QPalette::Active, r.role, QBrush(r.normal, Qt::SolidPattern));
        palette.setBrush(QPalette::Inactive, r.role, QBrush(r.normal, Qt::SolidPattern));
        palette.setBrush(QPalette::Disabled, r.role, QBrush(r.disabled, Qt::SolidPattern));
    }
    return palette;
}

// Replaces the widget's whole size policy. The height-for-width flag is read back from the old
// policy first, because a freshly made policy has it off and would take it from a widget that
// relies on it.
void setPolicy(QWidget* widget, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
{
    QSizePolicy policy(horizontal, vertical);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
}

// Names the layout and sets its measures. A negative spacing or margin keeps the style's own
// default, while 0 really means none: "6, 0" gives gaps of 6 pixels and no border, "-1, -1" leaves
// both to the style. The template hands back the concrete layout type, so the result fits the
// typed member without a cast.
template <class Layout>
Layout* makeLayout(Layout* layout, const char* name, int spacing, int margin)
{
    layout->setObjectName(QLatin1String(name));
    if (spacing >= 0)
        layout->setSpacing(spacing);
    if (margin >= 0)
        layout->setContentsMargins(margin, margin, margin, margin);
    return layout;
}

// Gives the widget its object name and returns the same pointer, so that making, naming and
// storing fit in one statement. connectSlotsByName and findChild look widgets up by this name, so
// changing one can silently cut a connection.
template <class Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

// Expects to run once on a form without a layout, before any member is used. Everything made here
// ends up under the form through Qt parents, so the form's destruction takes it all along and
// leaves these members dangling.
void Ui_SidePageWidget::setupUi(QWidget* form)
{
    // A name the caller has already given is kept.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("SidePageWidget"));
    form->resize(463, 460);
    setPolicy(form, QSizePolicy::Expanding, QSizePolicy::Preferred);
    form->setMinimumSize(QSize(0, 0));
    // Child widgets inherit this palette. Only the search box and the tree are given the white one
    // of their own further down.
    form->setPalette(formPalette(QColor(239, 239, 239)));
    const QPalette whiteBase = formPalette(QColor(255, 255, 255));

    vboxLayout = makeLayout(new QVBoxLayout(form), "vboxLayout", 6, 9);
    GalleryTabWidget = named(new OVGalleryTabWidget(form), "GalleryTabWidget");
    GalleryTabWidget->setEnabled(true);
    setPolicy(GalleryTabWidget, QSizePolicy::Preferred, QSizePolicy::Preferred);
    GalleryTabWidget->setAcceptDrops(true);
    GalleryTabWidget->setTabPosition(QTabWidget::East);
    GalleryTabWidget->setTabShape(QTabWidget::Rounded);
    GalleryTabWidget->setIconSize(QSize(32, 32));

    // Tab 0: the page sorter.
    PageSorterTab = named(new QWidget(), "PageSorterTab");
    // The outer layout belongs to the tab page and supplies its border of 9. The inner one is made
    // without a parent and gets it when addLayout nests it below.
    vboxLayout1 = makeLayout(new QVBoxLayout(PageSorterTab), "vboxLayout1", 6, 9);
    vboxLayout2 = makeLayout(new QVBoxLayout(), "vboxLayout2", 6, 0);
    GroupsToolBttn = named(new QToolButton(PageSorterTab), "GroupsToolBttn");
    setPolicy(GroupsToolBttn, QSizePolicy::Preferred, QSizePolicy::Fixed);
    GroupsToolBttn->setPopupMode(QToolButton::InstantPopup);
    GroupsToolBttn->setToolButtonStyle(Qt::ToolButtonTextOnly);
    vboxLayout2->addWidget(GroupsToolBttn);
    PageSorterListView = named(new OVPageSorterListView(PageSorterTab), "PageSorterListView");
    PageSorterListView->setAcceptDrops(true);
    PageSorterListView->setFrameShape(QFrame::NoFrame);
    PageSorterListView->setFrameShadow(QFrame::Plain);
    // showDropIndicator and isWrapping are Qt properties set by name; a misspelt name would
    // compile and merely create an unused dynamic property.
    PageSorterListView->setProperty("showDropIndicator", QVariant(false));
    PageSorterListView->setDragEnabled(true);
    PageSorterListView->setIconSize(QSize(80, 64));
    PageSorterListView->setMovement(QListView::Snap);
    PageSorterListView->setFlow(QListView::TopToBottom);
    PageSorterListView->setProperty("isWrapping", QVariant(true));
    PageSorterListView->setResizeMode(QListView::Fixed);
    PageSorterListView->setSpacing(5);
    // Icon mode would by itself choose free movement and left-to-right flow. Qt leaves values
    // alone that were set explicitly, so the snapping and the top-to-bottom flow set above stay in
    // force.
    PageSorterListView->setViewMode(QListView::IconMode);
    vboxLayout2->addWidget(PageSorterListView);
    hboxLayout = makeLayout(new QHBoxLayout(), "hboxLayout", 6, 0);
    pageSorterCheckBox = named(new QCheckBox(PageSorterTab), "pageSorterCheckBox");
    hboxLayout->addWidget(pageSorterCheckBox);
    vboxLayout2->addLayout(hboxLayout);
    vboxLayout1->addLayout(vboxLayout2);
    GalleryTabWidget->addTab(PageSorterTab, QString());

    // Tab 1: the gallery, its search row above the tree and the content.
    GalleryTab = named(new QWidget(), "GalleryTab");
    vboxLayout3 = makeLayout(new QVBoxLayout(GalleryTab), "vboxLayout3", -1, -1);
    hboxLayout1 = makeLayout(new QHBoxLayout(), "hboxLayout1", 6, 0);
    BackToolButton = named(new QToolButton(GalleryTab), "BackToolButton");
    BackToolButton->setAutoRaise(true);
    hboxLayout1->addWidget(BackToolButton);
    SearchComboBox = named(new QComboBox(GalleryTab), "SearchComboBox");
    SearchComboBox->setEnabled(true);
    SearchComboBox->setPalette(whiteBase);
    SearchComboBox->setEditable(true);
    // The width is worked out from the contents once, at the first show, so long search terms
    // added later do not widen the row.
    SearchComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    SearchComboBox->setModelColumn(0);
    hboxLayout1->addWidget(SearchComboBox);
    RecognitionToolButton = named(new QToolButton(GalleryTab), "RecognitionToolButton");
    RecognitionToolButton->setEnabled(false);
    RecognitionToolButton->setAutoRaise(true);
    hboxLayout1->addWidget(RecognitionToolButton);
    SearchToolButton = named(new QToolButton(GalleryTab), "SearchToolButton");
    SearchToolButton->setAutoRaise(true);
    hboxLayout1->addWidget(SearchToolButton);
    GalleryOptionsToolButton = named(new QToolButton(GalleryTab), "GalleryOptionsToolButton");
    GalleryOptionsToolButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    GalleryOptionsToolButton->setAutoRaise(true);
    GalleryOptionsToolButton->setArrowType(Qt::NoArrow);
    hboxLayout1->addWidget(GalleryOptionsToolButton);
    vboxLayout3->addLayout(hboxLayout1);
    splitter = named(new QSplitter(GalleryTab), "splitter");
    splitter->setOrientation(Qt::Vertical);
    vboxLayout3->addWidget(splitter);
    splitter_2 = named(new QSplitter(GalleryTab), "splitter_2");
    splitter_2->setOrientation(Qt::Vertical);
    // A child made with a splitter as its parent is already placed in it. The addWidget call then
    // moves it to the end, so the order of these calls puts the tree above the content stack.
    GalleryTreeView = named(new OVGalleryTreeView(splitter_2), "GalleryTreeView");
    GalleryTreeView->setPalette(whiteBase);
    GalleryTreeView->setAcceptDrops(true);
    GalleryTreeView->setProperty("showDropIndicator", QVariant(true));
    GalleryTreeView->setDragEnabled(true);
    GalleryTreeView->setAlternatingRowColors(true);
    splitter_2->addWidget(GalleryTreeView);
    GalleryDisplayStackWidget = named(new QStackedWidget(splitter_2), "GalleryDisplayStackWidget");
    page = named(new QWidget(), "page");
    vboxLayout4 = makeLayout(new QVBoxLayout(page), "vboxLayout4", -1, -1);
    GalleryDisplayView = named(new GalleryDisplayWnd(page), "GalleryDisplayView");
    GalleryDisplayView->setFrameShape(QFrame::NoFrame);
    GalleryDisplayView->setFrameShadow(QFrame::Plain);
    vboxLayout4->addWidget(GalleryDisplayView);
    // Becomes index 0 of the stack, the program's own gallery display. The web view's page follows
    // as index 1, and code that switches the stack by number depends on this order.
    GalleryDisplayStackWidget->addWidget(page);
    page_2 = named(new QWidget(), "page_2");
    hboxLayout2 = makeLayout(new QHBoxLayout(page_2), "hboxLayout2", -1, -1);
    GalleryWebView = named(new QWebView(page_2), "GalleryWebView");
    hboxLayout2->addWidget(GalleryWebView);
    GalleryDisplayStackWidget->addWidget(page_2);
    splitter_2->addWidget(GalleryDisplayStackWidget);
    vboxLayout3->addWidget(splitter_2);
    hboxLayout3 = makeLayout(new QHBoxLayout(), "hboxLayout3", 6, 0);
    galleryCheckBox = named(new QCheckBox(GalleryTab), "galleryCheckBox");
    hboxLayout3->addWidget(galleryCheckBox);
    vboxLayout3->addLayout(hboxLayout3);
    GalleryTabWidget->addTab(GalleryTab, QString());

    // Tab 2: the attachments.
    AttachmentsTab = named(new QWidget(), "AttachmentsTab");
    vboxLayout5 = makeLayout(new QVBoxLayout(AttachmentsTab), "vboxLayout5", 6, 9);
    attachmentsWnd = named(new AttachmentsWnd(AttachmentsTab), "attachmentsWnd");
    vboxLayout5->addWidget(attachmentsWnd);
    GalleryTabWidget->addTab(AttachmentsTab, QString());

    // Tab 3: the properties.
    PropertiesTab = named(new QWidget(), "PropertiesTab");
    vboxLayout6 = makeLayout(new QVBoxLayout(PropertiesTab), "vboxLayout6", 6, 9);
    hboxLayout4 = makeLayout(new QHBoxLayout(), "hboxLayout4", 6, 0);
    propertiesTabView = named(new PropertiesTabView(PropertiesTab), "propertiesTabView");
    setPolicy(propertiesTabView, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding);
    hboxLayout4->addWidget(propertiesTabView);
    vboxLayout6->addLayout(hboxLayout4);
    GalleryTabWidget->addTab(PropertiesTab, QString());

    // Tab 4: the add-ons, their header strip above one page per add-on.
    AddonManagerTab = named(new QWidget(), "AddonManagerTab");
    verticalLayout = makeLayout(new QVBoxLayout(AddonManagerTab), "verticalLayout", -1, -1);
    AddonHeaderView = named(new AddonWebView(AddonManagerTab), "AddonHeaderView");
    AddonHeaderView->setMinimumSize(QSize(0, 30));
    verticalLayout->addWidget(AddonHeaderView);
    AddonStackWidget = named(new QStackedWidget(AddonManagerTab), "AddonStackWidget");
    // Both add-on pages are left empty here; they only give the stack its indexes 0 and 1.
    page1 = named(new QWidget(), "page1");
    AddonStackWidget->addWidget(page1);
    page2 = named(new QWidget(), "page2");
    AddonStackWidget->addWidget(page2);
    verticalLayout->addWidget(AddonStackWidget);
    GalleryTabWidget->addTab(AddonManagerTab, QString());

    // Tab 5: the Galix add-on.
    GalixTab = named(new QWidget(), "GalixTab");
    GalixTab->setEnabled(true);
    verticalLayout_2 = makeLayout(new QVBoxLayout(GalixTab), "verticalLayout_2", -1, -1);
    GalixStackedWidget = named(new QStackedWidget(GalixTab), "GalixStackedWidget");
    GalixStackedWidget->setEnabled(true);
    page_3 = named(new QWidget(), "page_3");
    GalixStackedWidget->addWidget(page_3);
    page_4 = named(new QWidget(), "page_4");
    GalixStackedWidget->addWidget(page_4);
    verticalLayout_2->addWidget(GalixStackedWidget);
    GalleryTabWidget->addTab(GalixTab, QString());

    vboxLayout->addWidget(GalleryTabWidget);

    // The texts can be set only now: setTabText works by index and ignores a tab that has not been
    // added yet.
    retranslateUi(form);
    // Start with the Galix tab, the last of the six, and with the web page of the gallery stack.
    // Both indexes need their pages to exist already.
    GalleryTabWidget->setCurrentIndex(5);
    GalleryDisplayStackWidget->setCurrentIndex(1);
    // Comes last because it searches the form's finished children for names matching slots of the
    // form called on_name_signal. The index changes above therefore happen before any such slot is
    // connected.
    QMetaObject::connectSlotsByName(form);
}

// Sets only texts, so it can run again after a language change once setupUi has made the widgets.
void Ui_SidePageWidget::retranslateUi(QWidget* form)
{
    form->setWindowTitle(QString());
    GroupsToolBttn->setText(tr("Groups"));
    pageSorterCheckBox->setText(tr("Auto-hide"));
    galleryCheckBox->setText(tr("Auto-hide"));
    // Without the clear, each further call would add another hint line. It also drops search terms
    // collected in the box so far. The hint, as the first entry of an empty editable box, becomes
    // the text shown in it.
    SearchComboBox->clear();
    SearchComboBox->insertItems(0, QStringList() << tr("Enter search terms here"));
    BackToolButton->setText(QString());
    RecognitionToolButton->setText(QString());
    SearchToolButton->setText(QString());
    GalleryOptionsToolButton->setText(QString());
    // Tabs 0 to 3 carry no text; only the last two are labelled. A tab inserted in setupUi before
    // them would shift these numbers.
    for (int tab = 0; tab < 4; ++tab)
        GalleryTabWidget->setTabText(tab, QString());
    GalleryTabWidget->setTabText(4, tr("Page"));
    GalleryTabWidget->setTabText(5, tr("Galix"));
}
