#ifndef ORVEL_VIEW_ACCESS_KEYS_H
#define ORVEL_VIEW_ACCESS_KEYS_H

// The keys a view hands out itself to links and form controls that have no accesskey of their
// own: each candidate gets a text (link or button text, its label, or the words next to it), and
// the letters A to Z and the digits 0 to 9 are given out by that text, most important first.

#include <QChar>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVector>

namespace DOM {
class DocumentImpl;
class ElementImpl;
} // namespace DOM

namespace orvel {

// Configured (text, key) pairs, in the order of the settings.
using AccessKeyAssignments = QVector<QPair<QString, QChar>>;

// The fallback key (upper case) of every element of the document that gets one.
QMap<DOM::ElementImpl*, QChar> computeFallbackAccessKeys(
    DOM::DocumentImpl* document, const AccessKeyAssignments& assignments);

// An element's own key: its accesskey upper-cased when the attribute is exactly one character,
// else a null character.
QChar ownAccessKey(const DOM::ElementImpl* element);

} // namespace orvel

#endif
