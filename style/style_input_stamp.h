#ifndef ORVEL_STYLE_STYLE_INPUT_STAMP_H
#define ORVEL_STYLE_STYLE_INPUT_STAMP_H

#include <QtGlobal>

namespace orvel {

// Moves whenever one of the inputs the kept styles of the style selectors take besides their rules and parent
// changes: a selector's resolution, settings and font size tables, or a document's text colour. The check of the
// kept styles runs for nearly every element; a stamp that holds answers for all of these at once. It is one for the
// whole process: a change in one document merely starts the kept styles of the others afresh.
extern quint32 styleInputStamp;

inline void styleInputChanged()
{
    ++styleInputStamp;
}

} // namespace orvel

#endif
