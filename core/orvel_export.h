#ifndef ORVEL_CORE_ORVEL_EXPORT_H
#define ORVEL_CORE_ORVEL_EXPORT_H

// Marks the classes and functions of the public interface: the installed library exports what
// carries this mark and keeps every other symbol to itself.
#if defined(__GNUC__)
#define ORVEL_EXPORT __attribute__((visibility("default")))
#else
#define ORVEL_EXPORT
#endif

#endif
