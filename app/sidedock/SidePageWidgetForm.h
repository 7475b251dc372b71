// The designer form of the side dock: the tab widget with its six pages
// (page sorter, gallery, attachments, properties, add-ons, Galix) and every
// widget and layout in them, named so that the dock and the main window can
// find them. It owns nothing; every widget belongs to its Qt parent, and all
// behaviour is the dock's.
#pragma once

class AddonWebView;
class AttachmentsWnd;
class GalleryDisplayWnd;
class OVGalleryTabWidget;
class OVGalleryTreeView;
class OVPageSorterListView;
class PropertiesTabView;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QSplitter;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QWebView;
class QWidget;

class Ui_SidePageWidget
{
public:
    QVBoxLayout* vboxLayout = nullptr;
    OVGalleryTabWidget* GalleryTabWidget = nullptr;
    QWidget* PageSorterTab = nullptr;
    QVBoxLayout* vboxLayout1 = nullptr;
    QVBoxLayout* vboxLayout2 = nullptr;
    QToolButton* GroupsToolBttn = nullptr;
    OVPageSorterListView* PageSorterListView = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QCheckBox* pageSorterCheckBox = nullptr;
    QWidget* GalleryTab = nullptr;
    QVBoxLayout* vboxLayout3 = nullptr;
    QHBoxLayout* hboxLayout1 = nullptr;
    QToolButton* BackToolButton = nullptr;
    QComboBox* SearchComboBox = nullptr;
    QToolButton* RecognitionToolButton = nullptr;
    QToolButton* SearchToolButton = nullptr;
    QToolButton* GalleryOptionsToolButton = nullptr;
    QSplitter* splitter = nullptr;
    QSplitter* splitter_2 = nullptr;
    OVGalleryTreeView* GalleryTreeView = nullptr;
    QStackedWidget* GalleryDisplayStackWidget = nullptr;
    QWidget* page = nullptr;
    QVBoxLayout* vboxLayout4 = nullptr;
    GalleryDisplayWnd* GalleryDisplayView = nullptr;
    QWidget* page_2 = nullptr;
    QHBoxLayout* hboxLayout2 = nullptr;
    QWebView* GalleryWebView = nullptr;
    QHBoxLayout* hboxLayout3 = nullptr;
    QCheckBox* galleryCheckBox = nullptr;
    QWidget* AttachmentsTab = nullptr;
    QVBoxLayout* vboxLayout5 = nullptr;
    AttachmentsWnd* attachmentsWnd = nullptr;
    QWidget* PropertiesTab = nullptr;
    QVBoxLayout* vboxLayout6 = nullptr;
    QHBoxLayout* hboxLayout4 = nullptr;
    PropertiesTabView* propertiesTabView = nullptr;
    QWidget* AddonManagerTab = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    AddonWebView* AddonHeaderView = nullptr;
    QStackedWidget* AddonStackWidget = nullptr;
    QWidget* page1 = nullptr;
    QWidget* page2 = nullptr;
    QWidget* GalixTab = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QStackedWidget* GalixStackedWidget = nullptr;
    QWidget* page_3 = nullptr;
    QWidget* page_4 = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};
