/*
 * Forwards reference counting to the CSS value objects and reads counter directives out of value
 * lists, all through plain functions that keep no state. The list readers walk by index through
 * one cast helper and take a null list as one without directives. quoteText() is the exception: it
 * needs a quotes object.
 */
#include "style/style_css_values.h"

#include "core/dom_string.h"
#include "style/style_data_groups.h"

#include "css/css_value_impl.h"

namespace orvel {
namespace StyleCSSValues {

void ref(DOM::CSSValueListImpl* list)
{
    if (list)
        list->ref();
}
void deref(DOM::CSSValueListImpl* list)
{
    if (list)
        list->deref();
}
void ref(DOM::CounterImpl* counter)
{
    if (counter)
        counter->ref();
}
void deref(DOM::CounterImpl* counter)
{
    if (counter)
        counter->deref();
}
void ref(DOM::QuotesValueImpl* quotes)
{
    if (quotes)
        quotes->ref();
}
void deref(DOM::QuotesValueImpl* quotes)
{
    if (quotes)
        quotes->deref();
}

// The cast is unchecked: a list handed to the functions below must hold CounterActImpl items only.
static const DOM::CounterActImpl* directive(const DOM::CSSValueListImpl* list, unsigned i)
{
    return static_cast<const DOM::CounterActImpl*>(list->item(i));
}

bool counterListsEqual(const DOM::CSSValueListImpl* a, const DOM::CSSValueListImpl* b)
{
    // With just one list absent the pointers differ, so a null list does not equal an empty one.
    if (!a || !b)
        return a == b;
    if (a->length() != b->length())
        return false;
    // Order counts: "a 1 b 2" differs from "b 2 a 1".
    for (unsigned i = 0; i < a->length(); ++i) {
        const DOM::CounterActImpl* x = directive(a, i);
        const DOM::CounterActImpl* y = directive(b, i);
        if (x->counter() != y->counter() || x->value() != y->value())
            return false;
    }
    return true;
}

bool namesCounter(const DOM::CSSValueListImpl* list, const DOM::DOMString& name)
{
    for (unsigned i = 0; list && i < list->length(); ++i) {
        if (directive(list, i)->counter() == name)
            return true;
    }
    return false;
}

void addCounterNames(const DOM::CSSValueListImpl* list, QVector<DOM::DOMString>& names)
{
    for (unsigned i = 0; list && i < list->length(); ++i) {
        const DOM::DOMString name = directive(list, i)->counter();
        if (!names.contains(name))
            names.append(name);
    }
}

int lastCounterValue(const DOM::CSSValueListImpl* list, const DOM::DOMString& name)
{
    int value = 0;
    // There is no early exit: for "a 1 b 5 a 3" the value of a becomes 1, then 3.
    for (unsigned i = 0; list && i < list->length(); ++i) {
        if (directive(list, i)->counter() == name)
            value = directive(list, i)->value();
    }
    return value;
}

int summedCounterValue(const DOM::CSSValueListImpl* list, const DOM::DOMString& name)
{
    // Clamping at each step makes the order matter: 30000, 30000, -10000 runs 30000, 32767, 22767.
    int sum = 0;
    for (unsigned i = 0; list && i < list->length(); ++i) {
        // Saturate rather than wrap: "a 30000 a 30000" must not count backwards.
        if (directive(list, i)->counter() == name)
            sum = clampToInt16(sum + directive(list, i)->value());
    }
    return sum;
}

QString quoteText(const DOM::QuotesValueImpl* quotes, int level, bool open)
{
    return open ? quotes->openQuote(level) : quotes->closeQuote(level);
}

} // namespace StyleCSSValues
} // namespace orvel
