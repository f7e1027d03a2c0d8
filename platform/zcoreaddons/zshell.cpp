#include "platform/zcoreaddons/zshell.h"

namespace ZShell {

QString quoteArg(const QString& argument)
{
    QString quoted = argument;
    // Must precede adding the outer quotes; it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace ZShell
