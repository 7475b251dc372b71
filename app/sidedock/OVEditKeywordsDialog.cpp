#include "OVEditKeywordsDialog.h"

#include "Gallery.h"
#include "GalleryDisplayResources.h"
#include "GalleryFile.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryManifest.h"
#include "GalleryMetadata.h"
#include "SDBitmap.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QString notApplicable()
{
    return QCoreApplication::translate("EditKeywordsDialog", "Not Applicable");
}

} // namespace

void Ui_EditKeywordsDialog::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("EditKeywordsDialog"));
    dialog->resize(437, 391);
    vboxLayout = new QVBoxLayout(dialog);
    vboxLayout->setSpacing(6);
    vboxLayout->setContentsMargins(9, 9, 9, 9);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    hboxLayout = new QHBoxLayout();
    hboxLayout->setSpacing(6);
    hboxLayout->setContentsMargins(0, 0, 0, 0);
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    previewLabel = new QLabel(dialog);
    previewLabel->setObjectName(QStringLiteral("previewLabel"));
    previewLabel->setFrameShape(QFrame::Panel);
    hboxLayout->addWidget(previewLabel);
    vboxLayout1 = new QVBoxLayout();
    vboxLayout1->setSpacing(6);
    vboxLayout1->setContentsMargins(0, 0, 0, 0);
    vboxLayout1->setObjectName(QStringLiteral("vboxLayout1"));
    Label = new QLabel(dialog);
    Label->setObjectName(QStringLiteral("Label"));
    Label->setTextFormat(Qt::RichText);
    vboxLayout1->addWidget(Label);
    titleLineEdit = new QLineEdit(dialog);
    titleLineEdit->setObjectName(QStringLiteral("titleLineEdit"));
    vboxLayout1->addWidget(titleLineEdit);
    hboxLayout->addLayout(vboxLayout1);
    vboxLayout->addLayout(hboxLayout);
    label_2 = new QLabel(dialog);
    label_2->setObjectName(QStringLiteral("label_2"));
    vboxLayout->addWidget(label_2);
    keywordsTextEdit = new QTextEdit(dialog);
    keywordsTextEdit->setObjectName(QStringLiteral("keywordsTextEdit"));
    keywordsTextEdit->setAcceptRichText(false);
    vboxLayout->addWidget(keywordsTextEdit);
    hboxLayout1 = new QHBoxLayout();
    hboxLayout1->setSpacing(6);
    hboxLayout1->setContentsMargins(0, 0, 0, 0);
    hboxLayout1->setObjectName(QStringLiteral("hboxLayout1"));
    spacerItem = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    hboxLayout1->addItem(spacerItem);
    closePushButton = new QPushButton(dialog);
    closePushButton->setObjectName(QStringLiteral("closePushButton"));
    hboxLayout1->addWidget(closePushButton);
    vboxLayout->addLayout(hboxLayout1);
    retranslateUi(dialog);
}

void Ui_EditKeywordsDialog::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("EditKeywordsDialog", "Gallery Item Properties"));
    Label->setText(QStringLiteral("<html><head/><body><p><span style=\" font-family:'Sans Serif'; "
                                  "font-size:16pt;\">%1</span></p></body></html>")
                       .arg(QCoreApplication::translate("EditKeywordsDialog", "Title:")));
    label_2->setText(QCoreApplication::translate("EditKeywordsDialog", "Keywords (one per line):"));
    closePushButton->setText(QCoreApplication::translate("EditKeywordsDialog", "Close"));
}

OVEditKeywordsDialog::OVEditKeywordsDialog(QWidget* parent) : QDialog(parent)
{
    m_ui.setupUi(this);
    m_language = CGallery::GetCurrentLanguage();
    m_ui.previewLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    connect(m_ui.keywordsTextEdit, &QTextEdit::textChanged, this, &OVEditKeywordsDialog::keywordsChanged);
    connect(m_ui.closePushButton, &QPushButton::clicked, this, [this] { saveChanges(false); });
}

void OVEditKeywordsDialog::keywordsChanged()
{
    m_keywordsChanged = true;
}

void OVEditKeywordsDialog::onSelectedObjectChanged(CGalleryObject* pObject, bool bAutoDisable)
{
    if (pObject == m_object)
        return;
    saveChanges(true);
    m_language = CGallery::GetCurrentLanguage();
    m_object = pObject;
    if (!pObject)
        return;

    QString title;
    QString keywords;
    boost::shared_ptr<SDBitmap> preview;
    boost::shared_ptr<CGalleryDisplayResources> resources = CGallery::DisplayResources;
    {
        CGalleryLockHold hold;
        title = QString::fromWCharArray(pObject->GetTitle());
        if (pObject->GetType() == GOT_File) {
            CAtlArray<CAtlString> strings;
            CGalleryMetadata* metadata = pObject->GetMetadata();
            if (metadata && metadata->GetKeywords())
                metadata->GetKeywords()->GetAllStringsForLanguage(m_language.GetString(), strings);
            for (size_t i = 0; i < strings.GetCount(); ++i)
                if (!CGallery::IsEmptyString(strings[i].GetString()))
                    keywords += QString(strings[i]) + QLatin1Char('\n');
        } else {
            keywords = notApplicable();
        }
    }
    if (resources) {
        preview = pObject->GetType() == GOT_File ? resources->GetFileThumbnail(static_cast<CGalleryFile*>(pObject))
                                                 : resources->m_folderIconLarge;
        if (!preview)
            preview = resources->m_fallbackThumbnail;
    }
    m_preview = preview;
    boost::shared_ptr<QPixmap> pixmap = preview ? preview->GetRawImage() : boost::shared_ptr<QPixmap>();
    m_ui.previewLabel->setPixmap(pixmap ? *pixmap : QPixmap());

    m_ui.titleLineEdit->setText(title);
    m_ui.keywordsTextEdit->setPlainText(keywords);
    const bool editable = !bAutoDisable && (pObject->GetActions() & GA_Edit) != 0;
    m_ui.titleLineEdit->setEnabled(editable);
    m_ui.keywordsTextEdit->setEnabled(editable && keywords != notApplicable());
    m_keywordsChanged = false;
}

void OVEditKeywordsDialog::saveChanges(bool bStillShowingDlg)
{
    if (!m_object)
        return;
    bool replaced = false;
    {
        CGalleryLockHold hold;
        CGalleryMetadata* metadata = m_object->GetMetadata();
        if (m_keywordsChanged && metadata && metadata->GetKeywords()) {
            CAtlArray<CAtlString> lines;
            for (const QString& line : m_ui.keywordsTextEdit->toPlainText().split(QLatin1Char('\n')))
                if (!line.isEmpty())
                    lines.Add(CAtlString(line));
            metadata->GetKeywords()->ReplaceStrings(m_language.GetString(), lines);
            replaced = true;
        }
        m_keywordsChanged = false;
        const QString title = m_ui.titleLineEdit->text();
        if (metadata && metadata->GetTitle() && title != QString::fromWCharArray(m_object->GetTitle())) {
            metadata->GetTitle()->ReplaceString(m_language.GetString(), CAtlString(title).GetString());
            replaced = true;
        }
        if (replaced)
            if (CGalleryObject* manifest = m_object->GetManifest())
                static_cast<CGalleryManifest*>(manifest)->SaveChanges();
    }
    if (replaced)
        CGallery::NotifyObservers(GN_Changed, m_object);
    if (!bStillShowingDlg)
        accept();
}
