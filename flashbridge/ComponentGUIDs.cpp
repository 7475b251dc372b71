// The registry GUIDs of the bridge's domain interfaces, written in the letter
// case the registry compares exactly.
#include "IDragAndDropHostComponent.h"
#include "IInjectionHostComponent.h"
#include "ILocalizationHostComponent.h"
#include "IWindowControlHostComponent.h"

const wchar_t* const WINDOW_CONTROL_HOST_GUID = L"{0CF474D8-5681-47a4-964C-A884506E8F63}";
const wchar_t* const WINDOW_CONTROL_LIB_GUID = L"{25FAE795-1EA3-4584-AA04-27D56B6F511E}";
const wchar_t* const DRAG_AND_DROP_HOST_GUID = L"{8C3EE321-B79C-45ad-ADE4-C04188647EF0}";
const wchar_t* const DRAG_AND_DROP_LIB_GUID = L"{2A6144C3-BE33-468e-B040-559B52EE5023}";
const wchar_t* const INJECTION_HOST_GUID = L"{C5632529-1933-4077-BB3D-260BAEB2AD4A}";
const wchar_t* const INJECTION_LIB_GUID = L"{9B2B25CB-4AFE-4b21-850D-1F480CC6AE10}";
const wchar_t* const LOCALIZATION_HOST_GUID = L"{BF45BED1-ADE1-453a-9A15-2C44028909CE}";
const wchar_t* const LOCALIZATION_LIB_GUID = L"{CEA2FE1A-75E8-4d29-9FAD-C19B27902753}";
