/*
 * Gives host views one shared id string, returned by value from GetId.
 */
#include "IOvlNativeWindow.h"

const CAtlString IOvlNativeWindow::NATIVEWND_ID_STRING(L"NativeWindow");

IOvlNativeWindow::~IOvlNativeWindow() = default;

CAtlString IOvlNativeWindow::GetId() const
{
    return NATIVEWND_ID_STRING;
}
