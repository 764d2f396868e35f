// The start-up after the login: splash, main window with its pane, the one-time notice, the start
// windows and the hidden reminder window. The program then lives on the main window's events.
#pragma once

#include <memory>

class mdiMain;

class StartupSequence
{
public:
    // Runs every step in order; the returned main window is shown and owned by the caller.
    // splashMs is each of the two pauses of the splash window.
    static std::unique_ptr<mdiMain> fnRun(int splashMs = 1500);

    // The notice about the automatic numbering of the documents, until the user declines it.
    static void fnUpgradeNotice();
    // The diary and the document window, as the settings ask and the user's rights allow.
    static void fnOpenStartWindows();
};
