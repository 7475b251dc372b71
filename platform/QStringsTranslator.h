// A Qt translator that answers every tr() from the suite's .strings
// resources through the process-wide resource manager.
#pragma once

#include <QTranslator>

class QStringsTranslator : public QTranslator
{
    Q_OBJECT
public:
    explicit QStringsTranslator(QObject* parent = nullptr);
    ~QStringsTranslator() override;

    // Loads <Languages folder>/<code of locale>/<resourceName>.strings; the
    // last two texts are not used.
    bool load(const QString& locale, const QString& resourceName, const QString& languagesFolder,
              const QString& unused1, const QString& unused2);

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    // Never empty, so that Qt always asks this translator.
    bool isEmpty() const override;
};
