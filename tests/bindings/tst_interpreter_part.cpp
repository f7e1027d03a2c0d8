#include "binding_test_support.h"

#include "part/child_frame.h"
#include "part/orvel_part.h"

#include <QtTest>

// The interpreter reaches its part through the frame record's guarded pointer. A test of its own: the
// script heap goes with the process's last part, so this one runs alone.
class InterpreterPartTest : public QObject {
    Q_OBJECT

private slots:
    void partFollowsTheFramesGuardedPointer();
};

void InterpreterPartTest::partFollowsTheFramesGuardedPointer()
{
    // Keeps the engine's process-wide state, and with it the script heap, while the frame's part goes.
    auto* keeper = new OrvelPart(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    {
        orvel::ChildFrame frame;
        ScriptFrame script(&frame);
        QVERIFY(!script.interpreter->part());
        QCOMPARE(script.interpreter->frame(), &frame);
        auto* part = new OrvelPart(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
        frame.childPart = part;
        QCOMPARE(script.interpreter->part(), part);
        delete part;
        QVERIFY(!script.interpreter->part());
        // A component of another kind is no part of this engine.
        frame.childPart = nullptr;
        QVERIFY(!script.interpreter->part());
    }
    delete keeper;
}

QTEST_MAIN(InterpreterPartTest)

#include "tst_interpreter_part.moc"
