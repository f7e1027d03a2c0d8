#ifndef ORVEL_TESTS_COMMON_LINE_DIFFERENCE_H
#define ORVEL_TESTS_COMMON_LINE_DIFFERENCE_H

// For checks that hold the engine's output to hand-written data: the first line where the two part,
// both shown, or an empty text when they agree.

#include <QString>
#include <QStringList>

#include <algorithm>

inline QString firstLineApart(const QString& actual, const QString& expected)
{
    const QStringList a = actual.split(QLatin1Char('\n'));
    const QStringList e = expected.split(QLatin1Char('\n'));
    for (int i = 0; i < std::max(a.size(), e.size()); ++i) {
        const QString got = a.value(i, QStringLiteral("(end)"));
        const QString wanted = e.value(i, QStringLiteral("(end)"));
        if (got != wanted)
            return QStringLiteral("line %1:\n engine: %2\n data:   %3").arg(i + 1).arg(got, wanted);
    }
    return QString();
}

#endif
