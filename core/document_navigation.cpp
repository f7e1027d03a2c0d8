#include "core/document_impl.h"

#include "core/element_impl.h"
#include "core/local_name_ids.h"

namespace DOM {

void DocumentImpl::registerMaintainsState(NodeImpl* control)
{
    m_formControls.append(control);
}

void DocumentImpl::setRestoreState(const QStringList& state)
{
    m_savedFormState = state;
    m_savedFormStateIndex = 0;
}

void DocumentImpl::nextSavedFormState(NodeImpl* control)
{
    if (!control || !control->isElementNode())
        return;
    const int at = m_savedFormStateIndex;
    if (m_savedFormState.size() - at < 4)
        return;
    auto* element = static_cast<ElementImpl*>(control);
    bool numeric = false;
    const uint id = m_savedFormState.at(at).toUInt(&numeric);
    // A control added or renamed since the state was saved restores nothing and leaves the cursor
    // for the controls after it.
    if (!numeric || id != (element->id() & 0xFFFF)
        || m_savedFormState.at(at + 1) != element->getAttribute(makeCombinedId(emptyNamespace, ATTR_NAME)).string()
        || m_savedFormState.at(at + 2) != element->getAttribute(makeCombinedId(emptyNamespace, ATTR_TYPE)).string())
        return;
    m_savedFormStateIndex += 4;
    const QString state = m_savedFormState.at(at + 3);
    if (!state.isNull())
        control->restoreFormState(state);
}

} // namespace DOM
