#ifndef ORVEL_HTML_SCRIPT_TYPES_H
#define ORVEL_HTML_SCRIPT_TYPES_H

#include <QString>

namespace DOM {

// Whether a script element with this "type" and "language" holds script the engine runs: a type,
// when there is one, must name a script type we run; otherwise a language, when there is one, must
// name a script language; with neither the script runs. Case does not matter; a type of only white
// space names nothing we run.
bool acceptsScriptType(const QString& type, const QString& language);

} // namespace DOM

#endif
