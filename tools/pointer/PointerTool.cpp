/*
 * Keeps one pointer window per colour, made on the first request and then shown or hidden by
 * turns. A channel message only emits a signal; SlotPointerRequested looks at the slot table and
 * emits a second one for the change itself. Hiding, by request or by mouse, leads to the check
 * that ends the program once no pointer is visible.
 */
#include "PointerTool.h"

#include "IPCChannel.h"
#include "Pointer.h"

#include <cstdlib>

const unsigned int clrPointerToolColorArray[9] = {0x66ffff, 0xff6666, 0x000099, 0xf0f0f0, 0x336699,
                                                   0x333333, 0x99ff99, 0x3399ff, 0x660066};
// Shares its index with the colours. The points form a 3 by 3 grid, row by row and 50 pixels
// apart: slot 5 starts at (400, 350).
const int ptPointerToolStartingPtArray[9][2] = {{300, 300}, {350, 300}, {400, 300}, {300, 350}, {350, 350},
                                                {400, 350}, {300, 400}, {350, 400}, {400, 400}};

CPointerTool::CPointerTool(const QStringList& arguments) : m_arguments(arguments)
{
    m_server.reset(new CIPCServer(FindWindow(L"PointerWndClass"), this));
    // These are automatic connections: a signal emitted on the channel's thread is queued for the
    // thread this object lives in, one emitted on that thread runs its slot at once.
    connect(this, &CPointerTool::SignalCreateNewPointer, this, &CPointerTool::SlotCreateNewPointer);
    connect(this, &CPointerTool::SignalShowPointer, this, &CPointerTool::SlotShowPointer);
    connect(this, &CPointerTool::SignalHidePointer, this, &CPointerTool::SlotHidePointer);
    connect(this, &CPointerTool::SignalClosePoitnerTool, this, &CPointerTool::SlotClosePointerTool);
    connect(this, &CPointerTool::SignalPointerRequested, this, &CPointerTool::SlotPointerRequested);
}

CPointerTool::~CPointerTool()
{
    // No message may reach a half-destroyed controller.
    m_server.reset();
    for (CPointer*& pointer : m_pointers)
    {
        delete pointer;
        pointer = nullptr;
    }
}

int CPointerTool::GetPointerToolNumber(int red, int green, int blue)
{
    // Packs the components as the table does: 255, 255, 102 gives 0x66ffff, slot 0.
    const unsigned int colour = (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
    for (int slot = 0; slot < 9; ++slot)
        if (clrPointerToolColorArray[slot] == colour)
            return slot;
    return 0;
}

QVariant CPointerTool::GetCommandLineArgument(QString option) const
{
    // The first match wins. The two characters of the option are cut off, so "-r255" gives "255".
    for (int i = 1; i < m_arguments.size(); ++i)
        if (m_arguments[i].startsWith(option))
            return m_arguments[i].mid(2);
    return QVariant(-1);
}

void CPointerTool::ProcessCommandLineArguments()
{
    // An absent option gives -1, whose low 8 bits are 255. With all three absent the colour is
    // 0xffffff, which is not in the table, so slot 0 is used.
    const int red = GetCommandLineArgument("-r").toInt();
    const int green = GetCommandLineArgument("-g").toInt();
    const int blue = GetCommandLineArgument("-b").toInt();
    // Read but of no effect: a pointer starts at its slot's point.
    GetCommandLineArgument("-x");
    GetCommandLineArgument("-y");
    SlotCreateNewPointer(GetPointerToolNumber(red, green, blue));
}

void CPointerTool::OnIPCMessageReceived(unsigned int message)
{
    if (message == kCloseMessage)
        emit SignalClosePoitnerTool();
}

void CPointerTool::OnIPCMessageReceived(unsigned int message, int* values, int count)
{
    // Only the colour is worked out here; the slot table is the GUI
    // thread's, so two quick requests cannot both see an empty slot.
    if (message == kCommandMessage && count >= 3)
        emit SignalPointerRequested(GetPointerToolNumber(values[0], values[1], values[2]));
}

// The signals emitted here run their slots directly, so the table is up to date before the next
// queued request is looked at.
void CPointerTool::SlotPointerRequested(int slot)
{
    if (!m_pointers[slot])
        emit SignalCreateNewPointer(slot);
    else if (m_pointers[slot]->isHidden())
        emit SignalShowPointer(slot);
    else
        emit SignalHidePointer(slot);
}

// The slot must be empty: an earlier pointer would be overwritten without being deleted. The new
// one has no parent and belongs to the table.
void CPointerTool::SlotCreateNewPointer(int slot)
{
    const unsigned int colour = clrPointerToolColorArray[slot];
    CPointer* pointer = new CPointer(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF),
                                     ptPointerToolStartingPtArray[slot][0], ptPointerToolStartingPtArray[slot][1],
                                     nullptr);
    m_pointers[slot] = pointer;
    connect(pointer, &CPointer::SignalHidden, this, &CPointerTool::SlotCheckPointersAllHidden);
    pointer->show();
}

void CPointerTool::SlotShowPointer(int slot) { m_pointers[slot]->show(); }

void CPointerTool::SlotHidePointer(int slot)
{
    m_pointers[slot]->hide();
    // A plain hide() does not emit SignalHidden, so the check is called by hand.
    SlotCheckPointersAllHidden();
}

void CPointerTool::SlotCheckPointersAllHidden()
{
    // Slots that never had a pointer count as hidden.
    for (CPointer* pointer : m_pointers)
        if (pointer && !pointer->isHidden())
            return;
    EndProgram(0);
}

void CPointerTool::SlotClosePointerTool() { EndProgram(0); }

void CPointerTool::EndProgram(int code) { std::exit(code); }
