// The pointer program's controller: nine pointer slots, one per fixed
// colour, and the channel endpoint "PointerWndClass" through which later
// requests reach the running instance. Channel messages arrive on the
// channel's thread; every decision and every window change is made on the
// GUI thread.
#pragma once

#include "IPCEventInterface.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <memory>

class CIPCServer;
class CPointer;

// The nine colours (COLORREF: red in bits 0-7) and where each slot's
// pointer first appears.
extern const unsigned int clrPointerToolColorArray[9];
extern const int ptPointerToolStartingPtArray[9][2];

class CPointerTool : public QObject, public IIPCEventInterface
{
    Q_OBJECT
public:
    // The window-message numbers obeyed.
    static constexpr unsigned int kCommandMessage = 273;
    static constexpr unsigned int kCloseMessage = 16;

    // arguments as the program received them, its path first.
    explicit CPointerTool(const QStringList& arguments);
    ~CPointerTool() override;

    void OnIPCMessageReceived(unsigned int message) override;
    void OnIPCMessageReceived(unsigned int message, int* values, int count) override;

    // The slot of a colour: only the low 8 bits of each component count;
    // a colour outside the table gives slot 0.
    static int GetPointerToolNumber(int red, int green, int blue);
    // The text after an option (an argument starting with it, the program
    // path not looked at); the integer -1 when absent.
    QVariant GetCommandLineArgument(QString option) const;
    // Shows the first pointer, in the command line's colour.
    void ProcessCommandLineArguments();

    // The slot's pointer; null while it has none.
    CPointer* PointerAt(int slot) const { return m_pointers[slot]; }

signals:
    void SignalCreateNewPointer(int slot);
    void SignalShowPointer(int slot);
    void SignalHidePointer(int slot);
    void SignalClosePoitnerTool();
    // A colour request from the channel, decided on the GUI thread.
    void SignalPointerRequested(int slot);

public slots:
    void SlotCreateNewPointer(int slot);
    void SlotShowPointer(int slot);
    void SlotHidePointer(int slot);
    void SlotClosePointerTool();
    void SlotCheckPointersAllHidden();
    void SlotPointerRequested(int slot);

protected:
    // Ends the program at once, its objects left as they are.
    virtual void EndProgram(int code);

private:
    std::unique_ptr<CIPCServer> m_server;
    CPointer* m_pointers[9] = {};
    QStringList m_arguments;
};
