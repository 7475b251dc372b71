#include "RichEditToolBar.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>

#include <algorithm>
#include <vector>

#include "ConvertUtils.h"
#include "FontSizeList.h"
#include "FoliosetRichEditCtrl.h"
#include "MainWindow.h"
#include "OVAppInfo.h"
#include "OVColorMenu.h"
#include "OVColorToolButton.h"
#include "OVMenuColorPicker.h"

namespace {

const double kMixedSize = -100.0;
const QString kMixedFamily = QStringLiteral("INVALID");

struct Run {
    int position;
    int length;
    QTextCharFormat format;
};

// The runs that take part in the selection s..e: those holding s or e - 1,
// and those wholly inside it, from the block holding s to the document's end.
std::vector<Run> SelectedRuns(QTextDocument* document, int s, int e)
{
    std::vector<Run> runs;
    for (QTextBlock block = document->findBlock(s); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const int p = fragment.position();
            const int n = fragment.length();
            const bool holdsStart = p <= s && s < p + n;
            const bool holdsLast = p <= e - 1 && e - 1 < p + n;
            const bool inside = p >= s && p + n <= e;
            if (holdsStart || holdsLast || inside)
                runs.push_back({p, n, fragment.charFormat()});
        }
    }
    return runs;
}

int WeightOf(const QTextCharFormat& format)
{
    const int weight = format.fontWeight();
    return weight == 0 ? QFont::Normal : weight;
}

} // namespace

CRichEditToolBar::CRichEditToolBar(QTextEdit* editor, QWidget*, QWidget* parent)
    : QToolBar(tr("Fonts"), parent)
    , m_editor(editor)
{
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(editor);
    setToolButtonStyle(Qt::ToolButtonIconOnly);

    m_familyList = new QComboBox(this);
    m_familyList->setFocusPolicy(Qt::NoFocus);
    m_sizeList = new QComboBox(this);
    m_sizeList->setFocusPolicy(Qt::NoFocus);
    ConvertUtils::addFontAndSizeToCombos(m_familyList, m_sizeList);
    addWidget(m_familyList);
    addWidget(m_sizeList);

    auto checkable = [this](const char* text, const char* icon) {
        QAction* action = addAction(OVAppInfo::getResource<QIcon>(QString::fromLatin1(icon)), tr(text));
        action->setCheckable(true);
        return action;
    };
    m_boldAction = checkable("Bold", "bold.png");
    m_italicAction = checkable("Italic", "italic.png");
    m_underlineAction = checkable("Underline", "underline.png");

    m_alignmentGroup = new QActionGroup(this);
    m_leftAlignAction = checkable("Left Alignment", "justleft.png");
    m_leftAlignAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+l")));
    m_centerAlignAction = checkable("Center Alignment", "justcenter.png");
    m_centerAlignAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+e")));
    m_rightAlignAction = checkable("Right Alignment", "justright.png");
    m_rightAlignAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+r")));
    for (QAction* action : {m_leftAlignAction, m_centerAlignAction, m_rightAlignAction})
        m_alignmentGroup->addAction(action);

    // The button brings its colour menu and the menu's picker; the picker
    // shows the single grid of a font colour.
    m_colorButton = new OVColorToolButton(this);
    m_colorButton->setFocusPolicy(Qt::NoFocus);
    m_colorButton->setAutoRaise(true);
    m_colorButton->setPopupMode(QToolButton::InstantPopup);
    m_colorMenu = m_colorButton->colorMenu();
    m_colorPicker = m_colorButton->colorPicker();
    m_colorPicker->displaySingleColorPicker(true, true);
    addWidget(m_colorButton);

    m_bulletAction = checkable("bullet", "bullet.png");
    m_subscriptAction = checkable("subscript", "subscript.png");
    m_superscriptAction = checkable("superscript", "superscript.png");

    connect(m_familyList, &QComboBox::textActivated, this, &CRichEditToolBar::onFontFamilyChanged);
    connect(m_sizeList, &QComboBox::textActivated, this, &CRichEditToolBar::onFontSizeChanged);
    connect(m_colorPicker, &OVMenuColorPicker::outlineColorChanged, this, &CRichEditToolBar::updateOutlineColor);
    connect(m_colorPicker, &OVMenuColorPicker::outlineColorChanged, this, &CRichEditToolBar::onFontColorChanged);
    connect(this, &QToolBar::actionTriggered, this, &CRichEditToolBar::onActionTriggered);
    connectEditor();

    updateToolBarStatus(m_editor->currentCharFormat());
    m_editor->activateWindow();
    m_editor->setFocus(Qt::OtherFocusReason);
}

void CRichEditToolBar::connectEditor()
{
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, &CRichEditToolBar::formatChanged);
    connect(m_editor, &QTextEdit::selectionChanged, this, &CRichEditToolBar::selChanged);
}

void CRichEditToolBar::disconnectEditor()
{
    disconnect(m_editor, &QTextEdit::cursorPositionChanged, this, &CRichEditToolBar::formatChanged);
    disconnect(m_editor, &QTextEdit::selectionChanged, this, &CRichEditToolBar::selChanged);
}

int CRichEditToolBar::zoomPercent() const
{
    const CFoliosetRichEditCtrl* control = qobject_cast<const CFoliosetRichEditCtrl*>(m_editor);
    return control && control->zoom() > 0 ? control->zoom() : 100;
}

void CRichEditToolBar::focusEditor(bool focus)
{
    m_editor->activateWindow();
    if (focus)
        m_editor->setFocus(Qt::OtherFocusReason);
}

// --- Qt events ---------------------------------------------------------------------

bool CRichEditToolBar::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        if (CMainWindow* window = CMainWindow::instance())
            window->PauseClearToolAssignments();
    }
    return QToolBar::event(e);
}

void CRichEditToolBar::keyPressEvent(QKeyEvent* e)
{
    if (e->modifiers() & Qt::ControlModifier) {
        QAction* action = nullptr;
        if (e->key() == Qt::Key_L)
            action = m_leftAlignAction;
        else if (e->key() == Qt::Key_E)
            action = m_centerAlignAction;
        else if (e->key() == Qt::Key_R)
            action = m_rightAlignAction;
        if (action) {
            action->trigger();
            return;
        }
    }
    e->ignore();
}

// --- Showing the format --------------------------------------------------------------

void CRichEditToolBar::updateOutlineColor(QColor colour)
{
    QPixmap square(16, 16);
    square.fill(colour);
    QPainter painter(&square);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 15, 15);
    painter.end();
    m_shownColor = colour;
    m_colorButton->setIcon(QIcon(square));
}

void CRichEditToolBar::updateToolBarStatus(QTextCharFormat format)
{
    m_underlineAction->setChecked(format.fontUnderline());
    m_italicAction->setChecked(format.fontItalic());
    m_boldAction->setChecked(format.fontWeight() > 63);

    const double points = format.fontPointSize();
    if (points == kMixedSize) {
        m_sizeList->setCurrentIndex(-1);
    } else {
        const double document = points * 100.0 / zoomPercent();
        int index = m_sizeList->findText(QString::number(document), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index < 0)
            index = m_sizeList->findText(QString::number(int(adjustFontHeight(float(document)))),
                                         Qt::MatchExactly | Qt::MatchCaseSensitive);
        m_sizeList->setCurrentIndex(index);
    }

    m_familyList->setCurrentIndex(
        m_familyList->findText(format.fontFamily(), Qt::MatchExactly | Qt::MatchCaseSensitive));

    m_colorPicker->setOutlineColor(format.foreground().color());
    updateOutlineColor(format.foreground().color());

    const Qt::Alignment alignment = m_editor->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (alignment == 0 || alignment == Qt::AlignLeft)
        m_leftAlignAction->setChecked(true);
    else if (alignment == Qt::AlignRight)
        m_rightAlignAction->setChecked(true);
    else if (alignment == Qt::AlignHCenter || alignment == Qt::AlignJustify)
        m_centerAlignAction->setChecked(true);

    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript:
        m_superscriptAction->setChecked(true);
        m_subscriptAction->setChecked(false);
        break;
    case QTextCharFormat::AlignSubScript:
        m_subscriptAction->setChecked(true);
        m_superscriptAction->setChecked(false);
        break;
    case QTextCharFormat::AlignNormal:
        m_subscriptAction->setChecked(false);
        m_superscriptAction->setChecked(false);
        break;
    default:
        break;
    }

    m_bulletAction->setChecked(m_editor->textCursor().currentList() != nullptr);
}

void CRichEditToolBar::selChanged()
{
    if (m_editor->textCursor().hasSelection()) {
        QTextCharFormat merged;
        selectionFormat(merged);
        updateToolBarStatus(merged);
    } else {
        updateToolBarStatus(m_editor->currentCharFormat());
    }
    emit selectionChanged();
}

void CRichEditToolBar::formatChanged()
{
    selChanged();
}

QTextCharFormat CRichEditToolBar::selectionFormat(QTextCharFormat& merged) const
{
    const QTextCursor cursor = m_editor->textCursor();
    const std::vector<Run> runs = SelectedRuns(m_editor->document(), cursor.selectionStart(), cursor.selectionEnd());
    if (runs.empty())
        return QTextCharFormat();
    merged = runs.front().format;
    for (size_t i = 1; i < runs.size(); ++i)
        merge(merged, runs[i].format);
    return runs.front().format;
}

void CRichEditToolBar::merge(QTextCharFormat& first, const QTextCharFormat& second)
{
    if (first.fontPointSize() != second.fontPointSize())
        first.setFontPointSize(kMixedSize);
    if (first.fontFamily() != second.fontFamily())
        first.setFontFamily(kMixedFamily);
    if (WeightOf(first) != WeightOf(second))
        first.setFontWeight(0);
    if (first.fontItalic() != second.fontItalic())
        first.setFontItalic(false);
    if (first.fontUnderline() != second.fontUnderline())
        first.setUnderlineStyle(QTextCharFormat::NoUnderline);
    if (first.verticalAlignment() != second.verticalAlignment())
        first.setVerticalAlignment(QTextCharFormat::AlignNormal);
    if (first.foreground() != second.foreground())
        first.setForeground(QBrush(Qt::black));
}

// --- Changing the format ----------------------------------------------------------------

void CRichEditToolBar::applyChange(int kind, const QTextCharFormat& change, const QTextCharFormat& typing)
{
    if (m_editor->textCursor().hasSelection()) {
        changeSelectionProperties(kind, change);
        QTextCharFormat merged;
        setBlkFormat(selectionFormat(merged));
    } else {
        m_editor->setCurrentCharFormat(typing);
        setBlkFormat(typing);
    }
}

void CRichEditToolBar::setBold(bool on)
{
    QTextCharFormat change;
    change.setFontWeight(on ? QFont::Bold : 0);
    QTextCharFormat typing = m_editor->currentCharFormat();
    typing.setFontWeight(on ? QFont::Bold : 0);
    applyChange(KindWeight, change, typing);
    selChanged();
}

void CRichEditToolBar::setItalic(bool on)
{
    QTextCharFormat change;
    change.setFontItalic(on);
    QTextCharFormat typing = m_editor->currentCharFormat();
    typing.setFontItalic(on);
    applyChange(KindItalic, change, typing);
    selChanged();
}

void CRichEditToolBar::setUnderline(bool on)
{
    const QTextCharFormat::UnderlineStyle style = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
    QTextCharFormat change;
    change.setUnderlineStyle(style);
    QTextCharFormat typing = m_editor->currentCharFormat();
    typing.setUnderlineStyle(style);
    applyChange(KindUnderline, change, typing);
    selChanged();
}

void CRichEditToolBar::setSubscript(bool on)
{
    const QTextCharFormat::VerticalAlignment value = on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal;
    QTextCharFormat change;
    change.setVerticalAlignment(value);
    QTextCharFormat typing = m_editor->currentCharFormat();
    typing.setVerticalAlignment(value);
    applyChange(KindVerticalAlignment, change, typing);
    selChanged();
}

void CRichEditToolBar::setSuperscript(bool on)
{
    const QTextCharFormat::VerticalAlignment value =
        on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal;
    QTextCharFormat change;
    change.setVerticalAlignment(value);
    QTextCharFormat typing = m_editor->currentCharFormat();
    typing.setVerticalAlignment(value);
    applyChange(KindVerticalAlignment, change, typing);
    selChanged();
}

void CRichEditToolBar::onFontFamilyChanged(QString family)
{
    QTextCharFormat change;
    change.setFontFamily(family);
    QTextCharFormat typing = m_editor->currentCharFormat();
    if (typing.fontFamily() != family)
        typing.setFontFamily(family);
    applyChange(KindFamily, change, typing);
    focusEditor(false);
}

void CRichEditToolBar::onFontSizeChanged(QString text)
{
    bool number = false;
    const double points = text.toDouble(&number);
    if (!number || points == 0)
        return;
    const double editorPoints = points * zoomPercent() / 100.0;
    QTextCharFormat change;
    change.setFontPointSize(editorPoints);
    QTextCharFormat typing = m_editor->currentCharFormat();
    // The typing size changes only when the format shows another size.
    if (typing.fontPointSize() * 100.0 / zoomPercent() != points)
        typing.setFontPointSize(editorPoints);
    applyChange(KindSize, change, typing);
    focusEditor(false);
}

void CRichEditToolBar::onFontColorChanged(QColor colour)
{
    QTextCharFormat change;
    change.setForeground(QBrush(colour));
    QTextCharFormat typing = m_editor->currentCharFormat();
    if (typing.foreground().color() != colour)
        typing.setForeground(QBrush(colour));
    applyChange(KindColor, change, typing);
    selChanged();
    focusEditor(true);
}

void CRichEditToolBar::changeSelectionProperties(int kind, const QTextCharFormat& change)
{
    disconnectEditor();
    QTextCursor cursor = m_editor->textCursor();
    const int s = cursor.selectionStart();
    const int e = cursor.selectionEnd();
    const std::vector<Run> runs = SelectedRuns(m_editor->document(), s, e);
    for (const Run& run : runs) {
        QTextCursor part = m_editor->textCursor();
        part.setPosition(std::max(run.position, s));
        part.setPosition(std::min(run.position + run.length, e), QTextCursor::KeepAnchor);
        QTextCharFormat format = run.format;
        applyFormating(format, kind, change);
        part.setCharFormat(format);
        m_editor->setTextCursor(part);
    }
    cursor.setPosition(s);
    cursor.setPosition(e, QTextCursor::KeepAnchor);
    m_editor->setTextCursor(cursor);
    connectEditor();
}

void CRichEditToolBar::applyFormating(QTextCharFormat& into, int kind, const QTextCharFormat& change)
{
    switch (kind) {
    case KindSize:
        into.setFontPointSize(change.fontPointSize());
        break;
    case KindFamily:
        into.setFontFamily(change.fontFamily());
        break;
    case KindWeight: {
        const int weight = change.fontWeight();
        into.setFontWeight(weight == QFont::Normal ? 0 : weight);
        break;
    }
    case KindUnderline:
        into.setUnderlineStyle(change.fontUnderline() ? QTextCharFormat::SingleUnderline
                                                       : QTextCharFormat::NoUnderline);
        break;
    case KindItalic:
        into.setFontItalic(change.fontItalic());
        break;
    case KindVerticalAlignment:
        into.setVerticalAlignment(change.verticalAlignment());
        break;
    case KindColor:
        into.setForeground(change.foreground());
        break;
    default:
        break;
    }
}

// The typing position at a block's start takes the block's character
// format, so the block gets it and a space typed and taken back makes the
// editor adopt it.
void CRichEditToolBar::setBlkFormat(const QTextCharFormat& format)
{
    disconnectEditor();
    QTextCursor cursor = m_editor->textCursor();
    const int blockPosition = cursor.block().position();
    const bool selectionCoversBlock = cursor.hasSelection() && cursor.selectionStart() <= blockPosition &&
                                      blockPosition <= cursor.selectionEnd();
    if (cursor.atBlockStart() || selectionCoversBlock) {
        cursor.setBlockCharFormat(format);
        const bool hadSelection = cursor.hasSelection();
        const int anchor = cursor.anchor();
        const int position = cursor.position();
        cursor.clearSelection();
        m_editor->setTextCursor(cursor);
        m_editor->insertPlainText(QStringLiteral(" "));
        QTextCursor typed = m_editor->textCursor();
        typed.deletePreviousChar();
        m_editor->setTextCursor(typed);
        if (hadSelection) {
            QTextCursor restored = m_editor->textCursor();
            restored.setPosition(anchor);
            restored.setPosition(position, QTextCursor::KeepAnchor);
            m_editor->setTextCursor(restored);
        }
    }
    connectEditor();
}

void CRichEditToolBar::onActionTriggered(QAction* action)
{
    if (action == m_boldAction) {
        setBold(action->isChecked());
    } else if (action == m_underlineAction) {
        setUnderline(action->isChecked());
    } else if (action == m_italicAction) {
        setItalic(action->isChecked());
    } else if (action == m_subscriptAction) {
        setSubscript(action->isChecked());
    } else if (action == m_superscriptAction) {
        setSuperscript(action->isChecked());
    } else if (action == m_leftAlignAction || action == m_rightAlignAction || action == m_centerAlignAction) {
        if (action->isChecked()) {
            const Qt::Alignment alignment = action == m_leftAlignAction    ? Qt::AlignLeft
                                            : action == m_rightAlignAction ? Qt::AlignRight
                                                                           : Qt::AlignHCenter;
            m_editor->setAlignment(alignment);
        }
    } else if (action == m_bulletAction) {
        QTextCursor cursor = m_editor->textCursor();
        if (action->isChecked()) {
            cursor.createList(QTextListFormat::ListDisc);
        } else if (QTextList* list = cursor.currentList()) {
            list->remove(cursor.block());
            QTextBlockFormat block = cursor.blockFormat();
            block.setIndent(0);
            cursor.setBlockFormat(block);
        }
    }
    focusEditor(true);
}
