// The registry GUIDs of the bridge's domain interfaces, written in the letter
// case the registry compares exactly.
#include "IDragAndDropHostComponent.h"
#include "IFlashCommunicationComponent.h"
#include "IInjectionHostComponent.h"
#include "ILocalizationHostComponent.h"
#include "IMessageHostComponent.h"
#include "IPenHostComponent.h"
#include "IPenTrayHostComponent.h"
#include "IPersistenceHostComponent.h"
#include "ITextRecognitionHostComponent.h"
#include "IWindowControlHostComponent.h"

const wchar_t* const WINDOW_CONTROL_HOST_GUID = L"{0CF474D8-5681-47a4-964C-A884506E8F63}";
const wchar_t* const WINDOW_CONTROL_LIB_GUID = L"{25FAE795-1EA3-4584-AA04-27D56B6F511E}";
const wchar_t* const DRAG_AND_DROP_HOST_GUID = L"{8C3EE321-B79C-45ad-ADE4-C04188647EF0}";
const wchar_t* const DRAG_AND_DROP_LIB_GUID = L"{2A6144C3-BE33-468e-B040-559B52EE5023}";
const wchar_t* const INJECTION_HOST_GUID = L"{C5632529-1933-4077-BB3D-260BAEB2AD4A}";
const wchar_t* const INJECTION_LIB_GUID = L"{9B2B25CB-4AFE-4b21-850D-1F480CC6AE10}";
const wchar_t* const LOCALIZATION_HOST_GUID = L"{BF45BED1-ADE1-453a-9A15-2C44028909CE}";
const wchar_t* const LOCALIZATION_LIB_GUID = L"{CEA2FE1A-75E8-4d29-9FAD-C19B27902753}";
const wchar_t* const FLASH_COMMUNICATION_GUID = L"{BAD1D057-CBFA-4539-B8C8-1DF1E186A214}";
const wchar_t* const PEN_HOST_GUID = L"{9FC376F6-5354-4c02-BC1F-174E55CB6843}";
const wchar_t* const PEN_LIB_GUID = L"{1CE5FDF4-0C0C-495b-9F48-C7C29BD5E4EA}";
const wchar_t* const PEN_TRAY_HOST_GUID = L"{2EFDFD40-536B-4ff0-AB5F-95092B7559DB}";
const wchar_t* const PEN_TRAY_LIB_GUID = L"{BE606A91-B868-4614-A3E4-BAE6B1A733B9}";
const wchar_t* const TEXT_RECOGNITION_HOST_GUID = L"{E6A3EBBE-609B-4374-AD44-7DCB8994CCC3}";
const wchar_t* const TEXT_RECOGNITION_LIB_GUID = L"{FF4DC8AC-707E-465c-A661-C5B14C543470}";
const wchar_t* const PERSISTENCE_HOST_GUID = L"{96F541E6-92E1-4fb7-8D66-810D02C95BC0}";
const wchar_t* const PERSISTENCE_LIB_GUID = L"{011C8B5C-C8FC-445c-895B-3CA9C58B3614}";
const wchar_t* const MESSAGE_HOST_GUID = L"{3CE6F500-DCE2-46dd-B047-5DDF6E137DC5}";
const wchar_t* const MESSAGE_LIB_GUID = L"{81FA1DF5-5079-4189-A913-FD67981DA6B0}";
