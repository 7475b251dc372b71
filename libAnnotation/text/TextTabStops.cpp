#include "TextTabStops.h"

#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>

void CTextTabStops::ApplyTo(QTextEdit* editor, double zoom)
{
    if (editor == nullptr || !(zoom > 0))
        return;
    QTextDocument* document = editor->document();
    QTextOption option = document->defaultTextOption();
    option.setTabStopDistance(kDistance * zoom);
    document->setDefaultTextOption(option);
    // The stops count from the line's start: the margin before it grows
    // with them.
    document->setDocumentMargin(kMargin * zoom);
}
