/*
 * Creates a QGuiApplication only when no Qt application exists yet, and picks the offscreen
 * platform unless the environment names one.
 */
#include "cli/gui_application.h"

#include <cstdlib>

std::unique_ptr<QGuiApplication> ensureGuiApplication()
{
    if (QCoreApplication::instance())
        return nullptr;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Static, because Qt keeps argc and argv and needs them valid for the application's whole
    // lifetime.
    static int argc = 1;
    static char name[] = "zoetra-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}
