// The gallery's "Gallery Item Properties" dialog: a gallery object's
// preview, title and (for files) keywords, one per line, editable in the
// current gallery language. Modeless; it follows the object the tree makes
// current, saving what was edited for the previous one first.
#pragma once

#include "AtlString.h"

#include <QDialog>

#include <boost/shared_ptr.hpp>

class CGalleryObject;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QTextEdit;
class QVBoxLayout;
class SDBitmap;

// The dialog's form.
class Ui_EditKeywordsDialog
{
public:
    QVBoxLayout* vboxLayout;
    QHBoxLayout* hboxLayout;
    QLabel* previewLabel;
    QVBoxLayout* vboxLayout1;
    QLabel* Label;
    QLineEdit* titleLineEdit;
    QLabel* label_2;
    QTextEdit* keywordsTextEdit;
    QHBoxLayout* hboxLayout1;
    QSpacerItem* spacerItem;
    QPushButton* closePushButton;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

class OVEditKeywordsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OVEditKeywordsDialog(QWidget* parent = nullptr);

    // Shows another object, saving the edits of the one shown first;
    // bAutoDisable shows both fields read-only.
    void onSelectedObjectChanged(CGalleryObject* pObject, bool bAutoDisable);

    CGalleryObject* object() const { return m_object; }
    const CAtlString& language() const { return m_language; }
    const Ui_EditKeywordsDialog& form() const { return m_ui; }

public slots:
    void keywordsChanged();
    // Writes the edits into the object, saves its collection and tells the
    // gallery; then closes the dialog unless it stays shown.
    void saveChanges(bool bStillShowingDlg = false);

private:
    CGalleryObject* m_object = nullptr;
    CAtlString m_language;
    bool m_keywordsChanged = false;
    boost::shared_ptr<SDBitmap> m_preview;
    Ui_EditKeywordsDialog m_ui;
};
