// Makes the organizer windows known to the window manager by their names.
#pragma once

void registerOrganizerWindows();
