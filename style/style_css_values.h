#ifndef ORVEL_STYLE_STYLE_CSS_VALUES_H
#define ORVEL_STYLE_STYLE_CSS_VALUES_H

#include <QString>
#include <QVector>

namespace DOM {
class CSSValueListImpl;
class CounterImpl;
class QuotesValueImpl;
class DOMString;
} // namespace DOM

namespace orvel {

// The few things the computed style does with the CSS value objects it keeps: counting
// references and reading counter directives and quotes. Kept apart so that the style groups
// only need the value classes' names.
namespace StyleCSSValues {
void ref(DOM::CSSValueListImpl* list);
void deref(DOM::CSSValueListImpl* list);
void ref(DOM::CounterImpl* counter);
void deref(DOM::CounterImpl* counter);
void ref(DOM::QuotesValueImpl* quotes);
void deref(DOM::QuotesValueImpl* quotes);

// Both absent, or the same directives pairwise (name and value).
bool counterListsEqual(const DOM::CSSValueListImpl* a, const DOM::CSSValueListImpl* b);
bool namesCounter(const DOM::CSSValueListImpl* list, const DOM::DOMString& name);
// Adds the counter names the list's directives name and the vector does not hold yet.
void addCounterNames(const DOM::CSSValueListImpl* list, QVector<DOM::DOMString>& names);
// The value of the last directive naming the counter, 0 if none.
int lastCounterValue(const DOM::CSSValueListImpl* list, const DOM::DOMString& name);
// The sum of the values of every directive naming the counter, held in 16 bits.
int summedCounterValue(const DOM::CSSValueListImpl* list, const DOM::DOMString& name);
// The open or close text of a quotes value at a nesting level.
QString quoteText(const DOM::QuotesValueImpl* quotes, int level, bool open);
} // namespace StyleCSSValues

} // namespace orvel

#endif
