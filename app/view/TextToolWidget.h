// The small floating window beside the text edited in place that holds the
// formatting toolbar. Escape in it ends the editing, other keys go on to
// the editor, and closing it asks the view to finish.
#pragma once

#include <QPointer>
#include <QWidget>

class CRichEditToolBar;
class CWhiteBoardView;
class QTextEdit;

class CTextToolWidget : public QWidget
{
    Q_OBJECT
public:
    CTextToolWidget(QTextEdit* editor, CWhiteBoardView* view);
    ~CTextToolWidget() override;

    CRichEditToolBar* toolBar() const { return m_toolBar; }
    QTextEdit* editor() const { return m_editor; }

public slots:
    void timerFn();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void focusEditor();

    CRichEditToolBar* m_toolBar;
    CWhiteBoardView* m_view;
    // The editor may go before the window's deferred deletion.
    QPointer<QTextEdit> m_editor;
};
