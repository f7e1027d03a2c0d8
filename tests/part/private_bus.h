#ifndef ORVEL_TESTS_PART_PRIVATE_BUS_H
#define ORVEL_TESTS_PART_PRIVATE_BUS_H

// Runs the test process again inside a session bus of its own (dbus-run-session), so that it
// never meets another process's parts. Returns only in the process that runs the tests: the
// re-run one, or this one when dbus-run-session is missing (the test then uses whatever bus
// there is, or skips).
void runOnPrivateBus(int argc, char** argv);

#endif
