#include "forms/html_generic_form_element_impl.h"

#include "core/document_impl.h"
#include "core/event_impl.h"
#include "core/event_name_ref.h"
#include "core/key_event_impl.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "core/restyle_tracker.h"
#include "forms/html_form_element_impl.h"
#include "html/widget_event_forwarding.h"
#include "part/orvel_part.h"
#include "rendering/render_widget.h"
#include "view/orvel_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextEdit>
#include <QWidget>

namespace DOM {

namespace {

// Calls the widget's own focus move, which Qt keeps protected.
class FocusMover : public QWidget {
public:
    using QWidget::focusNextPrevChild;
};

bool moveFocusInWidget(QWidget* widget, bool next)
{
    bool (QWidget::*move)(bool) = &FocusMover::focusNextPrevChild;
    return (widget->*move)(next);
}

// The plain widget rule, as a widget without a focus move of its own has it: the move is its
// parent's, up to the window, which goes to the next (or previous) widget in the focus chain that
// takes Tab focus. A control on a page so reaches the page's view, which moves the page's focus
// to the next field; walking the chain past the view would leave the page's focus behind, and
// the keys typed next would still go to the text area.
void moveFocusAlongChain(QWidget* widget, bool next)
{
    if (!widget->isWindow() && widget->parentWidget() && moveFocusInWidget(widget->parentWidget(), next))
        return;
    QWidget* candidate = next ? widget->nextInFocusChain() : widget->previousInFocusChain();
    while (candidate && candidate != widget) {
        if ((candidate->focusPolicy() & Qt::TabFocus) && candidate->isEnabled() && candidate->isVisible()) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
    }
}

quint32 htmlAttribute(quint16 localId)
{
    return makeCombinedId(emptyNamespace, localId);
}

} // namespace

HTMLGenericFormElementImpl::HTMLGenericFormElementImpl(DocumentImpl* document, HTMLFormElementImpl* form)
    : HTMLElementImpl(document)
{
    hearRemovalFromDocument();
    if (form) {
        m_form = form;
        form->addControl(this);
    } else {
        joinFoundForm();
    }
}

HTMLGenericFormElementImpl::~HTMLGenericFormElementImpl()
{
    // The document keeps state-keeping controls for page history; a destroyed one must not stay there.
    if (DocumentImpl* doc = document())
        doc->deregisterMaintainsState(this);
    leaveForm();
}

DOMString HTMLGenericFormElementImpl::name() const
{
    if (!m_cachedName.isNull())
        return m_cachedName;
    const DOMString attribute = getAttribute(htmlAttribute(ATTR_NAME));
    if (!attribute.isNull())
        return attribute;
    return DOMString("");
}

void HTMLGenericFormElementImpl::setName(const DOMString& value)
{
    m_cachedName = value;
    setAttributeById(htmlAttribute(ATTR_NAME), value);
}

void HTMLGenericFormElementImpl::setDisabled(bool disabled)
{
    if (disabled == m_disabled)
        return;
    m_disabled = disabled;
    disabledChanged();
}

void HTMLGenericFormElementImpl::disabledChanged()
{
    if (DocumentImpl* doc = document()) {
        if (RestyleTracker* tracker = doc->restyleTracker())
            tracker->restyleDependents(this, RestyleTracker::FocusAndFormState);
    }
    if (!changed() && renderer())
        renderer()->refreshFromElement();
}

void HTMLGenericFormElementImpl::dispatchChangeEvent()
{
    dispatchHTMLEvent(CHANGE_EVENT, true, false);
}

void HTMLGenericFormElementImpl::dispatchSelectEvent()
{
    dispatchHTMLEvent(SELECT_EVENT, true, false);
}

HTMLFormElementImpl* HTMLGenericFormElementImpl::findEnclosingForm() const
{
    NodeImpl* current = parentNode();
    while (current) {
        if (current->isHTMLElement() && current->id() == ID_FORM)
            return static_cast<HTMLFormElementImpl*>(current);
        NodeImpl* parent = current->parentNode();
        // The tree builder leaves a form met inside table structure as an empty child of the table;
        // the table content after it still belongs to it.
        if (parent && parent->isHTMLElement() && parent->id() == ID_TABLE && current->previousSibling())
            current = current->previousSibling();
        else
            current = parent;
    }
    return nullptr;
}

void HTMLGenericFormElementImpl::joinFoundForm()
{
    if (m_form)
        return;
    if (HTMLFormElementImpl* found = findEnclosingForm()) {
        m_form = found;
        found->addControl(this);
    }
}

void HTMLGenericFormElementImpl::joinForm(HTMLFormElementImpl* form)
{
    if (form == m_form)
        return;
    leaveForm();
    if (form) {
        m_form = form;
        form->addControl(this);
    }
}

void HTMLGenericFormElementImpl::leaveForm()
{
    if (!m_form)
        return;
    HTMLFormElementImpl* form = m_form;
    m_form = nullptr;
    form->removeControl(this);
}

void HTMLGenericFormElementImpl::insertedIntoDocument()
{
    HTMLElementImpl::insertedIntoDocument();
    joinFoundForm();
}

void HTMLGenericFormElementImpl::removedFromDocument()
{
    HTMLElementImpl::removedFromDocument();
    leaveForm();
}

void HTMLGenericFormElementImpl::attach()
{
    // A subclass that shows a widget made its renderer (and placed it) before calling this.
    joinFoundForm();
    // Only the children: the element attach would make a second, general renderer over the widget.
    NodeBaseImpl::attach();
    // After the children: attaching them may close the renderer.
    if (renderer())
        renderer()->refreshFromElement();
}

void HTMLGenericFormElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() == emptyNamespace) {
        switch (entry->localNameId()) {
        case ATTR_DISABLED: {
            const bool disabled = entry->value() != nullptr;
            if (disabled != m_disabled) {
                m_disabled = disabled;
                disabledChanged();
            }
            return;
        }
        case ATTR_READONLY: {
            const bool readOnly = entry->value() != nullptr;
            if (readOnly != m_readOnly) {
                m_readOnly = readOnly;
                setChanged();
            }
            return;
        }
        default:
            break;
        }
    }
    HTMLElementImpl::handleAttribute(entry);
}

bool HTMLGenericFormElementImpl::isFocusable(int kind) const
{
    if (hasExplicitTabIndex())
        return ElementImpl::isFocusable(kind);
    if (m_disabled)
        return false;
    if (formInputType() == 9 || (isHTMLElement() && id() == ID_BUTTON))
        return true;
    QWidget* hosted = widget();
    return hosted && hosted->focusPolicy() != Qt::NoFocus;
}

orvel::RenderWidget* HTMLGenericFormElementImpl::widgetRenderer() const
{
    orvel::RenderObject* object = renderer();
    if (!object || !object->isWidgetObject())
        return nullptr;
    return static_cast<orvel::RenderWidget*>(object);
}

QWidget* HTMLGenericFormElementImpl::widget() const
{
    orvel::RenderWidget* object = widgetRenderer();
    return object ? object->widget() : nullptr;
}

void HTMLGenericFormElementImpl::defaultEventHandler(EventImpl* event)
{
    const quint16 id = event->id();
    const bool atTarget = event->target() == this;

    if (atTarget && isForwardedToWidget(id)) {
        if (orvel::RenderWidget* object = widgetRenderer()) {
            if (object->widget() && object->forwardEvent(event))
                event->setDefaultHandled();
        }
    }

    if (atTarget && !m_disabled) {
        auto browserExtension = [this]() -> OrvelPartBrowserExtension* {
            DocumentImpl* doc = document();
            if (!doc || !doc->view() || !isTextEntryControl() || !widget())
                return nullptr;
            OrvelPart* part = doc->view()->part();
            return part ? part->browserExtension() : nullptr;
        };

        if (id == DOMFOCUSIN_EVENT) {
            if (OrvelPartBrowserExtension* extension = browserExtension())
                extension->focusEditableWidget(widget());
        }

        if (id == MOUSEDOWN_EVENT || id == KEYDOWN_EVENT) {
            setActive(true);
            if (QWidget* hosted = widget())
                hosted->setFocus(Qt::OtherFocusReason);
        } else if (id == MOUSEUP_EVENT || id == KEYUP_EVENT) {
            const bool wasActive = active();
            setActive(false);
            if (wasActive)
                setFocus(true);
        }

        if (!event->defaultHandled() && id == KEYPRESS_EVENT
            && (event->isKeyboardEvent() || event->isTextInputEvent())) {
            QKeyEvent* key = static_cast<KeyEventBaseImpl*>(event)->qKeyEvent();
            QWidget* hosted = widget();
            if (key && hosted && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                && !(key->modifiers() & Qt::ControlModifier)) {
                const bool next = key->key() == Qt::Key_Tab;
                if (!moveFocusInWidget(hosted, next) && qobject_cast<QTextEdit*>(hosted))
                    moveFocusAlongChain(hosted, next);
                event->setDefaultHandled();
            }
        }

        if (id == DOMFOCUSOUT_EVENT) {
            if (OrvelPartBrowserExtension* extension = browserExtension())
                extension->blurEditableWidget(widget());
        }
    }

    // Wheel events stay unhandled so that the page still scrolls over a control.
    if (atTarget && event->isMouseEvent() && id != MOUSESCROLL_EVENT && renderer())
        event->setDefaultHandled();

    HTMLElementImpl::defaultEventHandler(event);
}

void dispatchSyntheticRelease(NodeImpl* node, quint16 id)
{
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // A click count of 1 for the release too, as a real click gives: a check box or radio button
    // that a label clicks toggles on it.
    node->dispatchMouseEvent(&release, id, 1);
}

} // namespace DOM
