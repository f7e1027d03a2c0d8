#pragma once

// Qt's line-edit clear button fades in and out through animations that own themselves and are
// deleted only once they have run on the event loop. Native-look text fields turn that button on,
// so a test whose fields got text lets the animations end before it exits; otherwise they are
// left behind and reported as leaks.

#include <QTest>

inline void letFieldAnimationsEnd()
{
    QTest::qWait(250);
}
