// One sixth of the notifier's event instantiations (see FoliosetNotifierEvents.h).
#include "FoliosetNotifier.h"

#define FOLIOSET_INSTANTIATE_EVENT(...) template class CDelegate<__VA_ARGS__>;
FOLIOSET_NOTIFIER_EVENTS_4(FOLIOSET_INSTANTIATE_EVENT)
