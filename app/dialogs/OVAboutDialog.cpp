/*
 * Builds the About dialog with its four tabs: description, license, intellectual property and
 * technical support. The form struct creates the widgets and gives them their fixed texts, some of
 * them blank. The dialog's constructor then writes the version, icons, license files, product
 * texts and support link over them, so the form must be set up first. The static helpers work out
 * the version markup and the file paths from their arguments and, for the paths, from which files
 * exist. A trigger word is handed to an EasterEgg object together with the slot that shows the
 * credits.
 */
#include "OVAboutDialog.h"

#include "EasterEgg.h"
#include "FormLayouts.h"
#include "OVAppInfo.h"
#include "OVClickableLink.h"
#include "ResourceManagerFactory.h"
#include "StarWarsCreditDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const char* const LicenseFile = "License.txt";
const char* const IntellectualFile = "IntellectualProperty.txt";
const char* const GlobalDocumentationDir = "documentation";
// The fallback locales differ by file: the license falls back to the Canadian folder, the notices
// to the US one.
const char* const DefaultCanadianLocale = "en_CA";
const char* const DefaultUSLocale = "en_US";

const char* const kTriggerWord = "QUILTMOVE";
const char* const kMakerName = "Orvel Technologies";
const char* const kSupportPage = "http://support.orveltech.com/folioset";
const char* const kSupportPageShort = "support.orveltech.com";
const int kCopyrightYear = 2012;

// Looks texts up in the "AboutDialog" translation context. The tr() calls of the dialog class use
// the context of that class instead, so moving a text between the two loses its translation.
QString tx(const char* text)
{
    return QCoreApplication::translate("AboutDialog", text);
}

QFont formFont(int points, int weight = QFont::Normal)
{
    QFont font(QStringLiteral("Sans Serif"), points);
    font.setWeight(weight);
    return font;
}

QString joined(const QStringList& parts)
{
    return parts.join(QDir::separator());
}

// Product texts come from the resource manager, not from Qt's translator. The English text is what
// the lookup is given, so editing it can part it from its translations.
QString product(const char* text)
{
    return QString(CResourceManagerFactory::GetResourceManager()->GetTranslatedString(text, nullptr));
}

// Empty when the file is missing or unreadable.
QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    // The bytes are decoded with the system's local encoding; text mode has already turned Windows
    // line ends into plain newlines.
    return QString::fromLocal8Bit(file.readAll());
}

} // namespace

// The members are plain pointers because Qt's parent and layout ownership deletes the widgets; the
// struct itself frees nothing.
struct Ui_AboutDialog {
    QVBoxLayout* vboxLayout;
    QTabWidget* tabWidget;
    QWidget* DescriptionTab;
    QLabel* DescriptionIconLabel;
    QLabel* DescriptionLabel_AboutNB;
    QLabel* Descriptionlabel;
    QGroupBox* groupBox;
    QLabel* label_3;
    QWidget* LicenseTab;
    QTextEdit* LicenseTextEdit;
    QWidget* IntellectualPropertyTab;
    QLabel* IntellectualIconLabel;
    QLabel* IntellectualLabel_AboutNB;
    QLabel* IntellectualLabel_copyright;
    QTextEdit* IntellectualTextEdit;
    QGroupBox* IntellectualGroupBox;
    QGridLayout* intellectualGrid;
    QLabel* label_intellect;
    QWidget* TechnicalSupportTab;
    QLabel* TechnicalIconLabel;
    QLabel* TechSupportLabel_AboutNB;
    QLabel* BuildVersionLabel;
    QLabel* label_5;
    QGridLayout* gridLayout2;
    QLabel* label_8;
    QLabel* label_13;
    QLabel* label_12;
    OVClickableLink* webpageLink;
    QLabel* label_9;
    QGroupBox* techGroupBox;
    QLabel* techlabel_3;
    QHBoxLayout* buttonRow;
    QPushButton* okButton;

    static QLabel* label(QWidget* parent, const char* name)
    {
        auto* label = new QLabel(parent);
        label->setObjectName(QString::fromLatin1(name));
        return label;
    }

    static QLabel* iconLabel(QWidget* parent, const char* name)
    {
        QLabel* icon = label(parent, name);
        // Only an upper limit: a larger pixmap is not scaled down to it by the label.
        icon->setMaximumSize(64, 64);
        return icon;
    }

    static QLabel* titleLabel(QWidget* parent, const char* name)
    {
        QLabel* title = label(parent, name);
        title->setFont(formFont(14, 75));
        return title;
    }

    static QLabel* warningLabel(QWidget* parent, const char* name)
    {
        QLabel* warning = label(parent, name);
        warning->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
        warning->setWordWrap(true);
        return warning;
    }

    // Makes a group box around one warning label and hands the label back through the reference.
    // With a grid pointer the layout also gets a name, spacing 10 and margins 5 and is handed
    // back; without one it keeps the style's default spacing.
    static QGroupBox* warningBox(QWidget* parent, const char* name, QLabel*& warning, const char* labelName,
                                 QGridLayout** grid = nullptr)
    {
        auto* box = new QGroupBox(parent);
        box->setObjectName(QString::fromLatin1(name));
        auto* layout = grid ? NamedLayout<QGridLayout>("gridLayout", 10, 5, box) : new QGridLayout(box);
        if (grid)
            *grid = layout;
        warning = warningLabel(box, labelName);
        layout->addWidget(warning, 0, 0);
        return box;
    }

    static QWidget* page(const char* name)
    {
        // Created without a parent: the page belongs to the tab widget once addTab takes it, so
        // each setup function must end with that call.
        auto* page = new QWidget();
        page->setObjectName(QString::fromLatin1(name));
        return page;
    }

    // The icon on the left, the texts beside it.
    static QVBoxLayout* iconAndTexts(QLabel* icon, QVBoxLayout* outer)
    {
        auto* row = new QHBoxLayout();
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout();
        // The stretch of 1 gives the spare width to the texts, while the icon keeps its own width.
        row->addLayout(texts, 1);
        outer->addLayout(row);
        return texts;
    }

    void setupDescription()
    {
        DescriptionTab = page("DescriptionTab");
        auto* outer = new QVBoxLayout(DescriptionTab);
        DescriptionIconLabel = iconLabel(DescriptionTab, "DescriptionIconLabel");
        QVBoxLayout* texts = iconAndTexts(DescriptionIconLabel, outer);
        DescriptionLabel_AboutNB = titleLabel(DescriptionTab, "DescriptionLabel_AboutNB");
        texts->addWidget(DescriptionLabel_AboutNB);
        Descriptionlabel = label(DescriptionTab, "Descriptionlabel");
        Descriptionlabel->setFont(formFont(10));
        Descriptionlabel->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
        Descriptionlabel->setWordWrap(true);
        texts->addWidget(Descriptionlabel, 1);
        groupBox = warningBox(DescriptionTab, "groupBox", label_3, "label_3");
        outer->addWidget(groupBox);
        // The tab title stays blank here; retranslateUi sets it by tab index.
        tabWidget->addTab(DescriptionTab, QString());
    }

    void setupLicense()
    {
        LicenseTab = page("LicenseTab");
        auto* outer = new QVBoxLayout(LicenseTab);
        LicenseTextEdit = new QTextEdit(LicenseTab);
        LicenseTextEdit->setObjectName(QStringLiteral("LicenseTextEdit"));
        LicenseTextEdit->setReadOnly(true);
        outer->addWidget(LicenseTextEdit);
        tabWidget->addTab(LicenseTab, QString());
    }

    void setupIntellectual()
    {
        IntellectualPropertyTab = page("IntellectualPropertyTab");
        auto* outer = new QVBoxLayout(IntellectualPropertyTab);
        IntellectualIconLabel = iconLabel(IntellectualPropertyTab, "IntellectualIconLabel");
        QVBoxLayout* texts = iconAndTexts(IntellectualIconLabel, outer);
        IntellectualLabel_AboutNB = titleLabel(IntellectualPropertyTab, "IntellectualLabel_AboutNB");
        texts->addWidget(IntellectualLabel_AboutNB);
        IntellectualLabel_copyright = label(IntellectualPropertyTab, "IntellectualLabel_copyright");
        IntellectualLabel_copyright->setFont(formFont(10));
        texts->addWidget(IntellectualLabel_copyright);
        IntellectualTextEdit = new QTextEdit(IntellectualPropertyTab);
        IntellectualTextEdit->setObjectName(QStringLiteral("IntellectualTextEdit"));
        IntellectualTextEdit->setReadOnly(true);
        // The stretch lets the notices take the spare height, so the box below stays at the
        // bottom.
        outer->addWidget(IntellectualTextEdit, 1);
        IntellectualGroupBox = warningBox(IntellectualPropertyTab, "IntellectualGroupBox", label_intellect,
                                          "label_intellect", &intellectualGrid);
        outer->addWidget(IntellectualGroupBox);
        tabWidget->addTab(IntellectualPropertyTab, QString());
    }

    void setupSupport()
    {
        TechnicalSupportTab = page("TechnicalSupportTab");
        auto* outer = new QVBoxLayout(TechnicalSupportTab);
        TechnicalIconLabel = iconLabel(TechnicalSupportTab, "TechnicalIconLabel");
        QVBoxLayout* texts = iconAndTexts(TechnicalIconLabel, outer);
        TechSupportLabel_AboutNB = titleLabel(TechnicalSupportTab, "TechSupportLabel_AboutNB");
        TechSupportLabel_AboutNB->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
        TechSupportLabel_AboutNB->setWordWrap(true);
        texts->addWidget(TechSupportLabel_AboutNB);
        BuildVersionLabel = label(TechnicalSupportTab, "BuildVersionLabel");
        BuildVersionLabel->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
        texts->addWidget(BuildVersionLabel);
        label_5 = label(TechnicalSupportTab, "label_5");
        label_5->setFont(formFont(10));
        label_5->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
        label_5->setWordWrap(true);
        texts->addWidget(label_5);

        gridLayout2 = new QGridLayout();
        gridLayout2->setObjectName(QStringLiteral("gridLayout2"));
        label_8 = label(TechnicalSupportTab, "label_8");
        label_13 = label(TechnicalSupportTab, "label_13");
        label_12 = label(TechnicalSupportTab, "label_12");
        webpageLink = new OVClickableLink(TechnicalSupportTab);
        webpageLink->setObjectName(QStringLiteral("webpageLink"));
        // The cast gives the braced list a single element type, which the loop needs to deduce it.
        for (QLabel* cell : {label_8, label_13, label_12, static_cast<QLabel*>(webpageLink)})
            cell->setFont(formFont(10));
        gridLayout2->addWidget(label_8, 0, 0, Qt::AlignTop);
        gridLayout2->addWidget(label_13, 0, 1);
        gridLayout2->addWidget(label_12, 1, 0);
        gridLayout2->addWidget(webpageLink, 1, 1);
        // The spare width goes to the values, so the captions in column 0 stay narrow.
        gridLayout2->setColumnStretch(1, 1);
        texts->addLayout(gridLayout2);
        label_9 = label(TechnicalSupportTab, "label_9");
        // An empty label with stretch: it soaks up the spare height and keeps the address and
        // contact rows together at the top.
        texts->addWidget(label_9, 1);
        techGroupBox = warningBox(TechnicalSupportTab, "techGroupBox", techlabel_3, "techlabel_3");
        outer->addWidget(techGroupBox);
        tabWidget->addTab(TechnicalSupportTab, QString());
    }

    void setupUi(QDialog* dialog)
    {
        dialog->setObjectName(QStringLiteral("AboutDialog"));
        dialog->resize(549, 497);
        vboxLayout = NamedLayout<QVBoxLayout>("vboxLayout", 6, 9, dialog);
        tabWidget = new QTabWidget(dialog);
        tabWidget->setObjectName(QStringLiteral("tabWidget"));
        // The order of these four calls fixes the tab indexes 0 to 3, which retranslateUi and the
        // setCurrentIndex call below rely on. A new tab in between means changing both.
        setupDescription();
        setupLicense();
        setupIntellectual();
        setupSupport();
        vboxLayout->addWidget(tabWidget);
        buttonRow = NamedLayout<QHBoxLayout>("hboxLayout", 6, 0);
        // The expanding spacer pushes the OK button to the right edge.
        buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        okButton = new QPushButton(dialog);
        okButton->setObjectName(QStringLiteral("okButton"));
        buttonRow->addWidget(okButton);
        vboxLayout->addLayout(buttonRow);

        // Must come after the setup calls, since it writes to the widgets of all four tabs.
        retranslateUi(dialog);
        QObject::connect(okButton, &QPushButton::clicked, dialog, &QDialog::accept);
        // The dialog opens on the Technical Support tab.
        tabWidget->setCurrentIndex(3);
    }

    void retranslateUi(QDialog* dialog)
    {
        // One text shared by the warning labels of three tabs; the License tab has none.
        const QString warning = tx(
            "<html><head><meta name=\"qrichtext\" content=\"1\" /></head><body style=\" font-family:Sans Serif; "
            "font-size:9pt;\"><p>Warning: this computer program is protected by copyright law and international "
            "treaties. Unauthorized reproduction or distribution of this program, or any portion of it, may "
            "result in severe civil and criminal penalties, and will be prosecuted to the maximum extent possible "
            "under the law.</p></body></html>");
        dialog->setWindowTitle(tx("About"));
        tabWidget->setTabText(0, tx("Description"));
        tabWidget->setTabText(1, tx("License"));
        tabWidget->setTabText(2, tx("Intellectual Property"));
        tabWidget->setTabText(3, tx("Technical Support"));
        DescriptionLabel_AboutNB->setText(tx("About"));
        Descriptionlabel->setText(QString());
        groupBox->setTitle(QString());
        label_3->setText(warning);
        LicenseTextEdit->setPlainText(QString());
        IntellectualLabel_AboutNB->setText(tx("About"));
        IntellectualLabel_copyright->setText(QString());
        IntellectualGroupBox->setTitle(QString());
        label_intellect->setText(warning);
        TechSupportLabel_AboutNB->setText(tx("About"));
        BuildVersionLabel->setText(tx("Version:"));
        label_5->setText(tx("Orvel Technologies\n4500 Quarry Lane, Suite 210\nKelvin Bay, ON  K0A 1Z0\nCanada"));
        label_8->setText(tx("Phone:"));
        label_13->setText(tx("1.866.555.0142 (toll free)\n+1.613.555.0187"));
        label_12->setText(tx("Contact Support:"));
        webpageLink->setText(QString());
        label_9->setText(QString());
        techGroupBox->setTitle(QString());
        techlabel_3->setText(warning);
        okButton->setText(tx("OK"));
    }
};

OVAboutDialog::OVAboutDialog(QWidget* parent) : QDialog(parent), ui(new Ui_AboutDialog)
{
    ui->setupUi(this);
    // SLOT turns the slot's name into a string, so the compiler does not notice when showCredits
    // is renamed here or there.
    new EasterEgg(this, kTriggerWord, this, SLOT(showCredits()));
    fillVersion();
    fillIcons();
    fillTextFiles();
    fillProductTexts();
    // Both strings go in with one arg call, so a percent marker inside the first could not be
    // taken for the place of the second.
    ui->webpageLink->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                                 .arg(QString::fromLatin1(kSupportPage), tr(kSupportPageShort)));
}

OVAboutDialog::~OVAboutDialog() = default;

QString OVAboutDialog::versionText(const QString& buildVersion, const QString& buildDate)
{
    QString line = buildVersion;
    line.replace(QString::fromLatin1(kMakerName), tr("Version:"), Qt::CaseSensitive);
    line += QStringLiteral(" - ") + buildDate;
    return QStringLiteral(
               "<html><head><meta name=\"qrichtext\" content=\"1\" /></head><body style=\" white-space: pre-wrap; "
               "font-family:Sans Serif; font-weight:400; font-style:normal; text-decoration:none;\"><p style=\" "
               "margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; "
               "text-indent:0px;\"><span style=\" font-size:11pt;\">%1</span></p></body></html>")
        .arg(line);
}

// Picks the license in three steps: the application's folder for the locale, then the board
// software's folder for the same locale, then the application's Canadian folder. The last path is
// returned without checking that it exists; readText then gives an empty text if it does not.
QString OVAboutDialog::licenseFilePath(const QString& documentationPath, const QString& locale,
                                       const QString& boardFolder)
{
    const QString own = joined({documentationPath, locale, LicenseFile});
    if (QFileInfo::exists(own))
        return own;
    // Without board drivers there is no folder to look in.
    if (!boardFolder.isEmpty()) {
        const QString board = joined({boardFolder, GlobalDocumentationDir, locale, LicenseFile});
        if (QFileInfo::exists(board))
            return board;
    }
    return joined({documentationPath, DefaultCanadianLocale, LicenseFile});
}

// Derives the notices path from the license path, so both come from the same documentation tree,
// be it the application's or the board's. The file beside the license wins. Otherwise the locale
// folder is swapped: "/doc/fr_FR/License.txt" leads first to
// "/doc/fr_FR/IntellectualProperty.txt", then to "/doc/en_US/IntellectualProperty.txt". That
// second path is not checked.
QString OVAboutDialog::noticesFilePath(const QString& licensePath)
{
    QStringList parts = licensePath.split(QDir::separator());
    // There is always a last part, since splitting even an empty string gives one empty element.
    parts.last() = QString::fromLatin1(IntellectualFile);
    const QString beside = joined(parts);
    if (QFileInfo::exists(beside))
        return beside;
    // Drops the file name and the locale folder. The lower bound of 0 matters for a path of one
    // part: a length of -1 would make mid() return the whole list.
    parts = parts.mid(0, qMax(0, parts.size() - 2));
    parts << DefaultUSLocale << IntellectualFile;
    return joined(parts);
}

// The lines in the order they are handed to the credits window; the entry with a single space
// separates the heading from the names.
QStringList OVAboutDialog::creditLines()
{
    return {QStringLiteral("Orvel Linux Folioset"),
            QStringLiteral("Brought to you"),
            QStringLiteral("by"),
            QStringLiteral(" "),
            QStringLiteral("Marta Lindqvist"),
            QStringLiteral("Idris Okonkwo"),
            QStringLiteral("Paulette Vernier"),
            QStringLiteral("Tomasz Wrzosek"),
            QStringLiteral("Keiko Harada"),
            QStringLiteral("Rafael Quintero")};
}

void OVAboutDialog::showCredits()
{
    StarWarsCreditDialog credits(this);
    // The lines must be added before exec(), which blocks until the credits window is closed.
    credits.addCredits(creditLines());
    credits.exec();
}

void OVAboutDialog::fillVersion()
{
    ui->BuildVersionLabel->setText(versionText(OVAppInfo::buildVersion(), OVAppInfo::buildDate()));
}

void OVAboutDialog::fillIcons()
{
    const QPixmap icon = OVAppInfo::getResource<QPixmap>(QStringLiteral("folioseticon.png"));
    ui->DescriptionIconLabel->setPixmap(icon);
    ui->IntellectualIconLabel->setPixmap(icon);
    ui->TechnicalIconLabel->setPixmap(icon);
}

void OVAboutDialog::fillTextFiles()
{
    ui->LicenseTextEdit->setReadOnly(true);
    ui->IntellectualTextEdit->setReadOnly(true);
    OVAppInfo* info = OVAppInfo::applicationInfo();
    // The locale and both folders are read when the dialog is built, so a later change of language
    // does not reach an open dialog.
    const QString license = licenseFilePath(info->applicationDocumentationPath(), info->currentLocale(),
                                            info->orvelboardInstallLocation());
    ui->LicenseTextEdit->clear();
    // Set as plain text, so angle brackets in the file are shown and not read as markup. A file
    // that cannot be read leaves the box empty.
    ui->LicenseTextEdit->setPlainText(readText(license));
    ui->IntellectualTextEdit->setPlainText(readText(noticesFilePath(license)));
}

void OVAboutDialog::fillProductTexts()
{
    const QString title = product("About Orvel Folioset\u2122");
    // Replaces the short "About" that the form gave to the window and to the headings of three
    // tabs.
    setWindowTitle(title);
    ui->DescriptionLabel_AboutNB->setText(title);
    ui->IntellectualLabel_AboutNB->setText(title);
    ui->TechSupportLabel_AboutNB->setText(title);
    // The two paragraphs are looked up separately and joined here, so each needs a translation of
    // its own and the blank line between them is not part of either.
    ui->Descriptionlabel->setText(
        product("Orvel Folioset\u2122 software enables you to save notes written on a Orvel Board\u2122 interactive "
                "whiteboard or on your computer as a series of pages. You can import graphics, text, clip art and "
                "Adobe Flash Player compatible files into your Orvel Folioset file. You can also export your Orvel "
                "Folioset file in HTML, PDF and image file formats.")
        + QStringLiteral("\n\n")
        + product("You can easily organize your ideas in Folioset software by using the drag and drop "
                  "capabilities and extensive support for cut and paste."));
    QString copyright = product("Copyright \u00a9 2005-%i Orvel Technologies. All rights reserved.\nOrvel "
                                "Folioset, Orvel Board and the Orvel logo are trademarks of Orvel Technologies.");
    // A translation that lost the year placeholder is shown as it is.
    const int year = copyright.indexOf(QStringLiteral("%i"));
    if (year >= 0)
        copyright = copyright.replace(year, 2, QStringLiteral("%1")).arg(kCopyrightYear);
    ui->IntellectualLabel_copyright->setText(copyright);
}
