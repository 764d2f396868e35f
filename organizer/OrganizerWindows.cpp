#include "OrganizerWindows.h"

#include "WindowManager.h"

void registerOrganizerWindows() {}
