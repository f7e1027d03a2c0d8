#ifndef SARV_DUK_CONFIG_H
#define SARV_DUK_CONFIG_H

// Our settings for the engine, included by the shipped configuration in place of its override marker.
// Every built-in stays compiled in: the shipped source carries pre-generated built-in tables, and an option
// that removes a built-in object leaves those tables pointing at functions that do not exist.

// The time limit: the engine counts instructions and asks the layer every 16K of them whether the
// running script has used up its time.
#define DUK_USE_INTERRUPT_COUNTER
#define DUK_USE_EXEC_TIMEOUT_CHECK(udata) sarv_exec_timeout_check(udata)

// Engine errors unwind native frames as C++ exceptions, so that the destructors of the values, lists and
// strings on those frames run and pin counts stay right (a longjmp would skip them).
#define DUK_USE_CPP_EXCEPTIONS

// A deep chain of native calls becomes a RangeError before the C stack runs out, also under the
// sanitizers, whose frames are several times larger.
#define DUK_USE_NATIVE_STACK_CHECK() sarv_native_stack_check()

// Built-ins that loop inside one call (joining, replacing, splitting, matching a regular expression, walking
// an array's indices, encoding an array as JSON) ask the same question between their rounds, so that one
// call cannot outlast the limit; the build puts the checks into those loops. A stop is thrown as the engine's own check throws it, with the counter at zero
// so that the next instruction checks again and the script cannot go on after catching it.
#define SARV_BUILTIN_TIMEOUT_CHECK(thr) \
    do { \
        if (sarv_exec_timeout_check((thr)->heap->heap_udata)) { \
            (thr)->interrupt_init = 0; \
            (thr)->interrupt_counter = 0; \
            DUK_ERROR_RANGE((thr), "execution timeout"); \
        } \
    } while (0)
// The same, every 1024th round of a loop whose rounds are short; the engine runs on the GUI thread only.
#define SARV_BUILTIN_TIMEOUT_TICK(thr) \
    do { \
        static unsigned sarv_builtin_rounds_; \
        if ((++sarv_builtin_rounds_ & 0x3ffU) == 0U) \
            SARV_BUILTIN_TIMEOUT_CHECK(thr); \
    } while (0)

int sarv_exec_timeout_check(void* udata);
int sarv_native_stack_check(void);

#endif
