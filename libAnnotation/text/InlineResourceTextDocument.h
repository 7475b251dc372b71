// A text document that lays out only what its HTML carries inline: images in
// data: addresses and resources added to it by the program; other pictures
// show blank. Pasted or dropped HTML must not make the program open files,
// devices or the network.
#pragma once

#include <QTextDocument>

class QTextEdit;

class CInlineResourceTextDocument : public QTextDocument
{
public:
    explicit CInlineResourceTextDocument(QObject* parent = nullptr);

    // Gives the editor an empty document of this kind (before it holds text).
    static void InstallOn(QTextEdit* editor);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};
