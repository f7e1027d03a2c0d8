/*
 * Implements a counted handle to an event: each live handle with a body holds one reference, taken
 * on construction or assignment and dropped on destruction. A handle without a body is valid,
 * answers queries with null, false or zero, and ignores the calls that would change the event.
 */
#include "core/dom_event.h"

#include "core/event_impl.h"
#include "core/node_impl.h"

namespace DOM {

namespace {

// The kind is checked before the static_cast, since a target need not be a node; any other kind
// yields null.
NodeImpl* asNode(EventTargetImpl* target)
{
    return target && target->eventTargetKind() == EventTargetImpl::NodeKind ? static_cast<NodeImpl*>(target) : nullptr;
}

} // namespace

Event::Event(EventImpl* impl)
    : m_impl(impl)
{
    if (m_impl)
        m_impl->ref();
}

Event::Event(const Event& other)
    : Event(other.m_impl)
{
}

Event& Event::operator=(const Event& other)
{
    // The new body is referenced before the old one is released, so self-assignment cannot drop
    // the last reference to the body being kept.
    if (other.m_impl)
        other.m_impl->ref();
    if (m_impl)
        m_impl->deref();
    m_impl = other.m_impl;
    return *this;
}

Event::~Event()
{
    if (m_impl)
        m_impl->deref();
}

DOMString Event::type() const
{
    return m_impl ? m_impl->type() : DOMString();
}

NodeImpl* Event::target() const
{
    return m_impl ? asNode(m_impl->target()) : nullptr;
}

NodeImpl* Event::currentTarget() const
{
    return m_impl ? asNode(m_impl->currentTarget()) : nullptr;
}

unsigned short Event::eventPhase() const
{
    return m_impl ? m_impl->eventPhase() : 0;
}

bool Event::bubbles() const
{
    return m_impl && m_impl->bubbles();
}

bool Event::cancelable() const
{
    return m_impl && m_impl->cancelable();
}

quint64 Event::timeStamp() const
{
    return m_impl ? m_impl->timeStamp() : 0;
}

void Event::stopPropagation()
{
    if (m_impl)
        m_impl->stopPropagation();
}

void Event::preventDefault()
{
    if (m_impl)
        m_impl->preventDefault();
}

void Event::initEvent(const DOMString& type, bool canBubble, bool cancelable)
{
    if (m_impl)
        m_impl->initEvent(type, canBubble, cancelable);
}

} // namespace DOM
