// The GUI-thread helper of the Ruby host: it makes the text objects that
// scripts ask for and owns the timer that ticks the interpreter every 16 ms.
// One per process, made on the GUI thread by its first use.
#pragma once

#include <QObject>

class IAnnotation4Base;
class QTimer;

class MainThreadCreator : public QObject
{
    Q_OBJECT

public:
    static MainThreadCreator* instance();
    static void deleteInstance();

    // The tick timer: every 16 ms, repeating.
    void startTimer();
    void stopTimer();
    bool isTimerActive() const;
    // Starts the timer again when work for the interpreter comes while it
    // sleeps; from any thread, and nothing when no helper was made yet.
    static void wakeTimer();

    // A new empty text object with one reference, handed to the caller; null
    // when none could be made.
    IAnnotation4Base* createEmptyTextAnnotation();

signals:
    void createBlankAnnotation();

public slots:
    void slotCreateBlankAnnotation();
    void slotRubyTicker();

private:
    MainThreadCreator();
    ~MainThreadCreator() override;

    IAnnotation4Base* m_pLastAnnotation;
    QTimer* m_pTimer;
};
