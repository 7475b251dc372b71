/*
 * Builds one about box page in two steps: the constructor prepares header and warning, then a
 * single setup call lays the page out. The header parts stay null when the title is empty, and the
 * setup methods test for that. m_installPath starts from a system preference and can be replaced
 * by the caller, which has to happen before the licence or intellectual property setup, since both
 * load their text through displayFile immediately. Each setup installs a top-level layout on the
 * widget, and Qt refuses a second one.
 */
#include "AboutTabWidget.h"

#include "AboutBoxUtil.h"
#include "ClickableUrl.h"

#include "LinuxBoardSettingCache.h"
#include "Preference.h"

#include <QFile>
#include <QGridLayout>
#include <QIcon>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSpacerItem>
#include <QTextEdit>
#include <QTextStream>
#include <QVBoxLayout>

namespace
{

const int SYSTEM_SCOPE = 1;

} // namespace

AboutTabWidget::AboutTabWidget(QString title, QWidget* window)
    : m_window(window), m_headerLayout(nullptr), m_titleColumn(nullptr), m_iconLabel(nullptr), m_titleLabel(nullptr),
      m_subtitleLabel(nullptr), m_warningLabel(nullptr),
      m_warningText(tr("Warning: This computer program is protected by copyright law and international treaties. "
                       "Unauthorized reproduction or distribution of this program, or any portion of it, may result "
                       "in severe civil and criminal penalties.")),
      m_textView(nullptr)
{
    init(title);
    unsigned long status = 0;
    // The empty default marks a missing preference; m_installPath then stays empty until
    // setAppInstallPath supplies a path.
    CAtlString documentation =
        GetPreferenceString(SYSTEM_SCOPE, L"Software\\Orvel Technologies\\Orvel Board Drivers\\Install Information",
                            L"Documentation", CAtlString(), &status);
    if (!documentation.IsEmpty())
        m_installPath = documentation;
}

void AboutTabWidget::init(const QString& title)
{
    if (title.isEmpty())
        return;
    m_iconLabel = new QLabel(this);
    if (m_window)
        m_iconLabel->setPixmap(m_window->windowIcon().pixmap(40, 40, QIcon::Normal, QIcon::Off));
    // The size is fixed even without a window icon, so the title starts at the same place on each
    // page with a header.
    m_iconLabel->setFixedSize(40, 40);

    m_titleLabel = new QLabel(title, this);
    m_titleLabel->setFont(QFont(QStringLiteral("Times"), 16, QFont::Bold, false));
    m_titleLabel->setMinimumWidth(300);

    m_subtitleLabel = new QLabel(this);
    m_subtitleLabel->setWordWrap(true);
    m_subtitleLabel->setMinimumWidth(300);

    m_titleColumn = new QVBoxLayout;
    m_titleColumn->addWidget(m_titleLabel);
    m_titleColumn->addItem(new QSpacerItem(100, 2, QSizePolicy::Minimum, QSizePolicy::Fixed));
    m_titleColumn->addWidget(m_subtitleLabel);
    m_titleColumn->addStretch(1);

    // The header layout belongs to no widget yet; a setup method adds it to the page layout, which
    // takes ownership.
    m_headerLayout = new QGridLayout;
    m_headerLayout->setHorizontalSpacing(15);
    m_headerLayout->addWidget(m_iconLabel, 0, 0, Qt::AlignTop);
    m_headerLayout->addLayout(m_titleColumn, 0, 1, Qt::AlignTop);

    m_warningLabel = new QLabel(m_warningText, this);
    m_warningLabel->setWordWrap(true);
    m_warningLabel->setFrameShape(QFrame::StyledPanel);
    m_warningLabel->setAlignment(Qt::AlignLeft);
}

void AboutTabWidget::setAppInstallPath(const QString& path)
{
    if (!path.isEmpty())
        m_installPath = path;
}

void AboutTabWidget::setAppTitleQStr(const QString& title)
{
    if (!title.isEmpty())
        m_appTitle = title;
}

void AboutTabWidget::descriptionSetup(QString text)
{
    QVBoxLayout* page = new QVBoxLayout(this);
    // Without a header there is no label to hold the text, so a page with an empty title drops it.
    if (m_subtitleLabel)
        m_subtitleLabel->setText(text);
    if (m_headerLayout)
        page->addLayout(m_headerLayout);
    if (m_warningLabel)
        page->addWidget(m_warningLabel);
}

QTextEdit* AboutTabWidget::makeFilePage()
{
    QVBoxLayout* page = new QVBoxLayout(this);
    if (m_headerLayout)
        page->addLayout(m_headerLayout);
    m_textView = new QTextEdit(this);
    page->addWidget(m_textView);
    if (m_warningLabel)
        page->addWidget(m_warningLabel);
    return m_textView;
}

void AboutTabWidget::licenseSetup(QString messageTitle)
{
    displayFile(QStringLiteral("License"), QStringLiteral("txt"), makeFilePage(), messageTitle);
}

// The install path selects the file. The test is case-sensitive and matches anywhere in the path:
// /opt/Folioset/docs loads IntellectualProperty.txt, /opt/boards/docs loads
// DriversIntellectualProperty.txt.
void AboutTabWidget::intellectSetup(QString messageTitle)
{
    QTextEdit* view = makeFilePage();
    // The main product's documentation has its own notices; the drivers'
    // folder holds theirs.
    QString baseName = m_installPath.contains(QStringLiteral("Folioset")) ? QStringLiteral("IntellectualProperty")
                                                                        : QStringLiteral("DriversIntellectualProperty");
    displayFile(baseName, QStringLiteral("txt"), view, messageTitle);
}

void AboutTabWidget::technicalSetup()
{
    if (m_subtitleLabel)
        m_subtitleLabel->setText(tr("Version ") + CAboutBoxUtil::getBuildVersionNumber() + QStringLiteral("   ") +
                                 CAboutBoxUtil::getBuildDate());
    QLabel* address = new QLabel(tr("Orvel Technologies\n1 Board Way\nSpringfield\nUSA"), this);
    QLabel* phone = new QLabel(tr("Support: +1 800 555 0100"), this);

    QHBoxLayout* contactRow = new QHBoxLayout;
    contactRow->setAlignment(Qt::AlignLeft);
    contactRow->addWidget(new QLabel(tr("Contact Support: "), this));
    QClickableUrl* link = new QClickableUrl(this);
    link->setText(tr("www.orveltech.com/support"));
    // The link handles its own click, signal to slot on the same object, so the page needs no slot
    // for it.
    connect(link, &QClickableUrl::clicked, link, &QClickableUrl::weblinkclicked);
    contactRow->addWidget(link);

    QGridLayout* contactGrid = new QGridLayout;
    contactGrid->setHorizontalSpacing(5);
    contactGrid->addWidget(phone, 0, 0);
    contactGrid->addLayout(contactRow, 1, 0, Qt::AlignLeft);

    QVBoxLayout* contactColumn = new QVBoxLayout;
    contactColumn->addWidget(address);
    contactColumn->addItem(new QSpacerItem(10, 5));
    contactColumn->addLayout(contactGrid);

    QGridLayout* body = new QGridLayout;
    body->setHorizontalSpacing(15);
    // An empty label as wide as the header icon, with the header's spacing of 15, starts the
    // contacts at 40 + 15 = 55 pixels, under the title text.
    QLabel* indent = new QLabel(this);
    indent->setFixedSize(40, 40);
    body->addWidget(indent, 0, 0);
    body->addLayout(contactColumn, 0, 1);

    QVBoxLayout* page = new QVBoxLayout(this);
    if (m_headerLayout)
        page->addLayout(m_headerLayout);
    page->addItem(new QSpacerItem(10, 30));
    page->addLayout(body);
    page->addStretch(1);
    if (m_warningLabel)
        page->addWidget(m_warningLabel);
}

void AboutTabWidget::displayFile(QString baseName, QString extension, QTextEdit* view, QString messageTitle)
{
    if (!view)
        return;
    CORVELLanguageSettingsCache* cache = CORVELLanguageSettingsCache::GetInstance(CAtlString());
    QString code = cache ? QString(cache->GetCurrentUserLanguageLocaleCode()) : QString();
    // The four-string arg fills all places in one pass, so a percent sign in the install path is
    // not taken for another place. With the code de_DE and the base name License the path ends in
    // de_DE/License.txt.
    QString pattern = QStringLiteral("%1/%2/%3.%4");
    QString path;
    if (!code.isEmpty())
        path = pattern.arg(m_installPath, code, baseName, extension);
    // en_US serves both a user without a language code and a language whose folder lacks this
    // file.
    if (code.isEmpty() || !QFile::exists(path))
        path = pattern.arg(m_installPath, QStringLiteral("en_US"), baseName, extension);
    if (!QFile::exists(path))
        return;
    QFile file(path);
    QString content;
    // A file that exists but cannot be opened is reported, and the view is then emptied because
    // content is still empty. The message box blocks; when the dialog's constructor leads here, it
    // comes up before the about box.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QMessageBox::warning(this, messageTitle, tr("Cannot read the file.") + QStringLiteral("\n") + path,
                             QMessageBox::Ok);
    } else {
        QTextStream stream(&file);
        // Without this the stream would decode by the system locale, and non-ASCII text could come
        // out garbled.
        stream.setCodec("UTF-8");
        content = stream.readAll();
    }
    view->setPlainText(content);
    view->setReadOnly(true);
}
