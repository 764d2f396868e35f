// Tavendo4: the counter and back office of the shop.
#include "Config.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    fnLoadPreferences();
    std::fprintf(stderr, "Tavendo4: the start-up is not yet available.\n");
    return 0;
}
