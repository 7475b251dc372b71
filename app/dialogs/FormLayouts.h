// The named, spaced layouts that the hand-written dialog forms are made of.
#pragma once

#include <QLayout>
#include <QString>

class QWidget;

// A layout of the kind with its object name, spacing and equal margins; set
// on the widget when one is given.
template <typename Layout>
Layout* NamedLayout(const char* name, int spacing, int margins, QWidget* owner = nullptr)
{
    auto* layout = owner ? new Layout(owner) : new Layout();
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins, margins, margins, margins);
    return layout;
}
