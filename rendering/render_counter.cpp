/*
 * Builds the text of a counter in generated content from its place in the counter tree. The base
 * class calls generateContent while computing widths and then reads m_generatedText. The value is
 * formatted in the item's list style, and when the item has a separator the counts of enclosing
 * scopes go in front of it.
 */
#include "rendering/render_counter.h"

#include "css/css_value_impl.h"
#include "rendering/counter_node.h"
#include "rendering/numbering.h"
#include "rendering/render_arena.h"

#include <QStringList>

#include <algorithm>

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderCounter);

RenderCounter::RenderCounter(DOM::NodeImpl* node, DOM::CounterImpl* counter)
    : RenderCounterBase(node, DOM::DOMString(""))
    , m_counterItem(counter)
{
    if (m_counterItem)
        m_counterItem->ref();
}

RenderCounter::~RenderCounter()
{
    if (m_counterItem)
        m_counterItem->deref();
}

void RenderCounter::generateContent()
{
    if (!m_counterItem)
        return;
    const bool nested = !m_counterItem->separator().isNull();
    // The node is kept between calls until forgetCounterNode clears it, so recomputing the widths
    // does not search again.
    if (!m_counterNode)
        m_counterNode = findOrCreateCounter(this, m_counterItem->identifier(), true, nested);
    if (!m_counterNode)
        return;
    const int type = m_counterItem->listStyle();
    const int value = m_counterNode->opensScope() ? m_counterNode->ownValue() : m_counterNode->currentCount();
    const CounterReset* scope = m_counterNode->scope();
    QString text = Numbering::textForListStyle(value, scope ? scope->highestCount() : value, type);
    if (nested) {
        const QString separator = m_counterItem->separator().string();
        // Each enclosing level that is not the document's own outermost scope is printed before.
        // Gathered innermost first and joined once: putting each in front of the text so far
        // would copy it once per level.
        QStringList levels {text};
        // The root test looks at the scope outside reset: a reset directly inside a root-owned
        // scope ends the walk without adding its count.
        for (const CounterReset* reset = scope; reset && reset->scope(); reset = reset->scope()) {
            const CounterReset* outer = reset->scope();
            const RenderObject* owner = outer->ownerObject();
            if (owner && owner->isRoot())
                break;
            levels.append(Numbering::textForListStyle(reset->currentCount(), outer->highestCount(), type));
        }
        // Decimal counts gathered outwards as 3, 1, 2 become 2.1.3 with a "." separator.
        std::reverse(levels.begin(), levels.end());
        text = levels.join(separator);
    }
    m_generatedText = text;
}

} // namespace orvel
