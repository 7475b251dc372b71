// The capture tool's translator: Qt's tr() answered from the suite's
// .strings resources, installed only when the product's file is there.
#pragma once

#include "AtlString.h"

#include <QString>
#include <QTranslator>

namespace capture
{

class QStringsTranslator : public QTranslator
{
    Q_OBJECT
public:
    explicit QStringsTranslator(QObject* parent = nullptr);

    // Sets the string resources to <folder>/<code>/<resourceName>.strings,
    // where folder is the given one when it names a "Languages" folder and
    // its "Languages" subfolder otherwise. False unless the language's
    // folder is there and the file exists and is not empty. The languages
    // list is left where it is; the last two texts are not used.
    bool load(const QString& locale, const QString& resourceName, const QString& languagesFolder,
              const QString& unused1, const QString& unused2);

    // The translation of exactly this text, or the text itself.
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    // Never empty, so that Qt always asks this translator.
    bool isEmpty() const override;
};

} // namespace capture
