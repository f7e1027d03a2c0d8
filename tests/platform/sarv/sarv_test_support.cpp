/*
 * Lets script engine tests run code and read its outcome as text, and lets them answer the
 * engine's time-limit question themselves.
 */
#include "sarv_test_support.h"

bool TestInterpreter::shouldInterruptScript()
{
    // Counted before the callbacks run, so the first question reaches answer as round 1.
    ++asked;
    if (whileAsking)
        whileAsking();
    return answer(asked);
}

QString evaluateToString(Sarv::Interpreter& interpreter, const QString& code)
{
    Sarv::ExecState* exec = interpreter.globalExec();
    const Sarv::Completion completion = interpreter.evaluate(Sarv::UString("test.js"), 1, Sarv::UString(code));
    switch (completion.type) {
    case Sarv::Normal:
        return completion.value.toString(exec).qstring();
    case Sarv::Throw:
        return QStringLiteral("<throw: %1>").arg(completion.value.toString(exec).qstring());
    case Sarv::Interrupted:
        return QStringLiteral("<interrupted>");
    default:
        return QStringLiteral("<completion %1>").arg(int(completion.type));
    }
}

QString propertyText(Sarv::Interpreter& interpreter, const Sarv::JSValue& object, const char* name)
{
    Sarv::ExecState* exec = interpreter.globalExec();
    // Primitives have no object to read from, so they give a marker text instead.
    if (!object.isObject())
        return QStringLiteral("<not an object>");
    return object.getObject()->get(exec, Sarv::Identifier(name)).toString(exec).qstring();
}
