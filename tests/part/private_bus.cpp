/*
 * Replaces the test process with a rerun of itself under dbus-run-session, giving it a session bus
 * of its own.
 */
#include "private_bus.h"

#include <QByteArray>
#include <QtGlobal>

#include <unistd.h>

#include <vector>

void runOnPrivateBus(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("ORVEL_PRIVATE_BUS"))
        return;
    // Inherited through the exec, so the rerun returns early above.
    qputenv("ORVEL_PRIVATE_BUS", "1");
    std::vector<char*> arguments = {const_cast<char*>("dbus-run-session"), const_cast<char*>("--")};
    for (int i = 0; i < argc; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    execvp("dbus-run-session", arguments.data());
}
