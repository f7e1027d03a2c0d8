/*
 * Script access to forms and their controls goes through three dispatchers: one reads a property,
 * one writes it and one calls a method. Each takes the wrapper's element, finds its kind by
 * dynamic_cast, then switches on an integer token, and answers false when that kind does not
 * handle the token. Script values are converted before the element is touched, since a conversion
 * can run page script or throw, and a pending exception leaves the element as it was. Operations
 * that may run page handlers hold a reference to the element meanwhile. A scripted submit takes a
 * separate path that consults the window opening policy first.
 */
#include "bindings/html_form_elements.h"

#include "bindings/binding_conversions.h"
#include "bindings/dom_node.h"
#include "bindings/html_collection.h"
#include "bindings/html_element.h"
#include "bindings/html_select_collection.h"
#include "bindings/script_interpreter.h"
#include "bindings/window.h"
#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "core/ref_ptr.h"
#include "forms/html_button_element_impl.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_input_element_impl.h"
#include "forms/html_option_element_impl.h"
#include "forms/html_select_element_impl.h"
#include "forms/html_text_area_element_impl.h"
#include "html/html_collection_impl.h"
#include "part/orvel_browser_extension.h"
#include "part/orvel_part.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/list.h"
#include "platform/zcoreaddons/zstring_handler.h"
#include "platform/zi18n/zi18n.h"
#include "platform/zwidgetsaddons/zmessage_box.h"
#include "platform/zwidgetsaddons/zstandard_gui_item.h"
#include "settings/orvel_settings.h"
#include "view/orvel_view.h"

#include <QPointer>

#include <cmath>

namespace Sarv {

namespace {

// The tokens of the form and control kinds that have code of their own.
enum Token {
    // The dispatchers receive the token as a plain int, so these values must equal the numbers
    // their callers pass; renumbering one here alone would silently send a property to the wrong
    // case. No value is used twice, even across kinds, which lets the shared form tokens be
    // handled before the element's kind is known.
    IsIndexForm = 19,
    IsIndexPrompt = 20,
    FormElements = 40,
    FormLength = 41,
    FormReset = 43,
    FormSubmit = 47,
    SelectAdd = 48,
    SelectValue = 49,
    SelectSelectedIndex = 50,
    SelectLength = 51,
    SelectRemove = 52,
    SelectForm = 53,
    SelectType = 54,
    SelectOptions = 55,
    SelectName = 58,
    SelectItem = 60,
    OptionIndex = 63,
    OptionSelected = 64,
    OptionForm = 65,
    OptionText = 66,
    OptionValue = 70,
    InputValue = 75,
    InputType = 76,
    InputChecked = 80, // also "status"
    InputIndeterminate = 81,
    InputForm = 82,
    InputName = 86,
    InputSelect = 89,
    InputClick = 90,
    InputSelectionStart = 91,
    InputSelectionEnd = 92,
    InputSetSelectionRange = 93,
    InputPlaceholder = 94,
    TextAreaName = 96,
    TextAreaDefaultValue = 97,
    TextAreaSelect = 98,
    TextAreaForm = 101,
    TextAreaType = 102,
    TextAreaValue = 105,
    TextAreaSelectionStart = 106,
    TextAreaSelectionEnd = 107,
    TextAreaSetSelectionRange = 108,
    TextAreaTextLength = 109,
    TextAreaPlaceholder = 110,
    ButtonClick = 111,
    ButtonForm = 112,
    ButtonType = 116,
    LabelForm = 119,
    FieldSetForm = 121,
    LegendForm = 122,
};

// Truncated toward zero into 32 bits; NaN gives 0, the rest saturates.
long truncatedLong(double value)
{
    // NaN has to be caught first: it compares false with both bounds below and would reach the
    // cast, where converting it to an integer is undefined.
    if (std::isnan(value))
        return 0;
    // Both bounds are exactly representable as doubles, and the comparisons also catch the
    // infinities. For example, 3e9 gives 2147483647 even where long has 64 bits.
    if (value >= 2147483647.0)
        return 2147483647;
    // The lowest value is written as a subtraction because 2147483648 does not fit a 32-bit long,
    // so negating that literal would not have type long there.
    if (value <= -2147483648.0)
        return -2147483647L - 1;
    // Only values strictly between the bounds arrive here, so the cast is defined; it drops the
    // fraction, giving 2 for 2.9 and -2 for -2.9.
    return long(value);
}

// Converting an object can call its toString in the page, which may throw. Callers therefore check
// hadException() before they use the text.
DOM::DOMString stringOf(ExecState* exec, const JSValue& value)
{
    return value.toString(exec).domString();
}

JSValue formOf(ExecState* exec, DOM::ElementImpl* element)
{
    // The cast doubles as the test for whether the element can have a form at all. An element of
    // another class and a control outside any form both end as null in script, never as undefined.
    auto* control = dynamic_cast<DOM::HTMLGenericFormElementImpl*>(element);
    DOM::HTMLFormElementImpl* form = control ? control->form() : nullptr;
    return form ? getDOMNode(exec, form) : jsNull();
}

JSValue optionsOf(ExecState* exec, DOM::HTMLSelectElementImpl* select)
{
    DOM::HTMLCollectionImpl* options = select->options();
    if (!options)
        return jsNull();
    // The collection arrives as a bare pointer; this reference keeps it alive until the wrapper
    // has been made. The select is passed along because the wrapper works on it as well.
    const VirelBase::RefPtr<DOM::HTMLCollectionImpl> hold(options);
    return getSelectHTMLCollection(exec, options, select);
}

DOM::HTMLElementImpl* htmlElementOf(const JSValue& value)
{
    // The tests run from general to specific, and each static_cast relies on the one before it.
    // Script values that are not nodes, text nodes and elements outside HTML all give null, which
    // callers pass on as a missing argument.
    DOM::NodeImpl* node = toNode(value);
    if (!node || !node->isElementNode() || !static_cast<DOM::ElementImpl*>(node)->isHTMLElement())
        return nullptr;
    return static_cast<DOM::HTMLElementImpl*>(node);
}

// The option's text: the data of its first text child, or a new text child when it has none.
void setOptionText(DOM::HTMLOptionElementImpl* option, const DOM::DOMString& text, int& exceptionCode)
{
    // Only direct children are examined, and the search stops at the first text node. Changing its
    // data keeps the node itself, so references that script holds to it stay attached to the
    // option.
    for (DOM::NodeImpl* child = option->firstChild(); child; child = child->nextSibling()) {
        if (child->nodeType() == DOM::NodeImpl::TEXT_NODE) {
            static_cast<DOM::TextImpl*>(child)->setData(text, exceptionCode);
            return;
        }
    }
    // The local reference owns the new node until the option has taken it. If appendChild refuses
    // and sets the code, the node is released when the function ends.
    const VirelBase::RefPtr<DOM::TextImpl> made(new DOM::TextImpl(option->document(), text));
    option->appendChild(made.get(), exceptionCode);
}

QString policyHostOf(OrvelPart* part)
{
    // A local file normally has no host in its URL, so its policy is looked up under "localhost"
    // instead of an empty name.
    const QUrl url = part->url();
    return url.isLocalFile() ? QStringLiteral("localhost") : url.host();
}

} // namespace

void submitFormFromScript(ExecState* exec, DOM::HTMLFormElementImpl* form)
{
    // The question below can run page code that drops every other reference to the form, yet the
    // form is still asked for its document afterwards and may then be submitted.
    const VirelBase::RefPtr<DOM::HTMLFormElementImpl> hold(form);
    DOM::DocumentImpl* document = form->document();
    OrvelPart* part = document ? document->part() : nullptr;
    // Without a part there are no settings to consult and no view to ask in, so the form is
    // submitted directly.
    if (!part) {
        form->submit();
        return;
    }
    // Missing settings count as OpenAllow. Otherwise the rule is the one for the host of the page
    // that holds the form, not for the host it submits to.
    const OrvelSettings* settings = part->settings();
    const OrvelSettings::WindowOpenRule policy
        = settings ? settings->windowOpenPolicy(policyHostOf(part)) : OrvelSettings::OpenAllow;
    bool allowed = policy == OrvelSettings::OpenAllow;
    // The target matters only when the policy does not already allow everything. An empty target
    // or one naming an existing window lifts the restriction under each of the other rules, so no
    // question is asked for it.
    if (!allowed) {
        const QString target = form->getAttribute(DOM::makeCombinedId(DOM::emptyNamespace, DOM::ATTR_TARGET)).string();
        // A submission that stays in this window or an existing frame opens nothing new.
        allowed = target.isEmpty() || Window::targetIsExistingWindow(part, target);
    }
    if (!allowed && policy == OrvelSettings::OpenAsk) {
        if (OrvelPartBrowserExtension* extension = part->browserExtension())
            emit extension->requestFocus(part);
        // The caption uses the URL's real host, not the policy host. A host named "intranet" gives
        // "intranet - Confirmation: JavaScript Popup", while a page without a host shows the title
        // alone, with no "localhost" in front.
        const QString host = part->url().host();
        const QString caption
            = (host.isEmpty() ? QString() : host + QStringLiteral(" - ")) + zi18n("Confirmation: JavaScript Popup");
        // An empty action selects the plain wording, as there is no destination to show. Otherwise
        // the text is rich text, which is why the action has to be escaped before it is inserted.
        const QString action = form->getAttribute(DOM::makeCombinedId(DOM::emptyNamespace, DOM::ATTR_ACTION)).string();
        // Shortened first, then escaped: the page's markup cannot reshape the question, and no character
        // reference is cut in two.
        const QString text = action.isEmpty()
            ? zi18n("This site is submitting a form which will open up a new browser window via JavaScript.\n"
                    "Do you want to allow the form to be submitted?")
            : zi18n("<qt>This site is submitting a form which will open <p>%1</p> in a new browser window via "
                    "JavaScript.<br />Do you want to allow the form to be submitted?</qt>")
                  .arg(ZStringHandler::csqueeze(action, 100).toHtmlEscaped());
        // A QPointer becomes null when the part is destroyed, which a plain pointer could not
        // reveal. It must be set up before the question opens, because the part may be deleted
        // while the dialog is waiting.
        const QPointer<OrvelPart> asking(part);
        const ZMessageBox::ButtonCode answer = ZMessageBox::questionTwoActions(part->view(), text, caption,
            ZGuiItem(zi18n("Allow")), ZGuiItem(zi18n("Do Not Allow")), QString(), ZMessageBox::Notify);
        // The question runs an event loop: the page may have gone meanwhile.
        if (!asking || form->document() != document || document->part() != part)
            return;
        // Only the Allow button grants the submission; any other answer leaves it refused.
        allowed = answer == ZMessageBox::PrimaryAction;
    } else if (!allowed && policy == OrvelSettings::OpenOnUserAction) {
        // Without an interpreter there is no evidence of a user gesture, so the answer is no. A
        // rule that matches neither this branch nor the question leaves allowed false, and the
        // submission is dropped without a message.
        ScriptInterpreter* running = ScriptInterpreter::of(exec);
        allowed = running && running->isUserGesture();
    }
    if (allowed)
        form->submit();
}

// True means that the token was handled and result is set; false leaves result untouched, so the
// caller can look elsewhere.
bool getFormControlProperty(ExecState* exec, const HTMLElement& wrapper, int token, JSValue& result)
{
    DOM::ElementImpl* element = wrapper.element();
    switch (token) {
    // These tokens are answered before any cast to a particular kind, because formOf works the
    // same way for all of them. That also covers labels, field sets and legends, which have no
    // branch of their own below.
    case IsIndexForm:
    case SelectForm:
    case OptionForm:
    case InputForm:
    case TextAreaForm:
    case ButtonForm:
    case LabelForm:
    case FieldSetForm:
    case LegendForm:
        result = formOf(exec, element);
        return true;
    default:
        break;
    }

    // The first cast that succeeds settles the kind. The inner switches have no default, so a
    // token of another kind, such as SelectValue on an option, falls through to the final false.
    if (auto* form = dynamic_cast<DOM::HTMLFormElementImpl*>(element)) {
        switch (token) {
        case FormElements: {
            DOM::HTMLCollectionImpl* controls = form->elements();
            // The reference keeps the collection alive while its wrapper is being made, as in
            // optionsOf.
            const VirelBase::RefPtr<DOM::HTMLCollectionImpl> hold(controls);
            result = getHTMLCollection(exec, controls);
            return true;
        }
        case FormLength:
            result = jsNumber(double(form->length()));
            return true;
        }
    } else if (auto* select = dynamic_cast<DOM::HTMLSelectElementImpl*>(element)) {
        switch (token) {
        case SelectValue:
            result = jsString(UString(select->value()));
            return true;
        case SelectSelectedIndex:
            result = jsNumber(double(select->selectedIndex()));
            return true;
        case SelectLength:
            result = jsNumber(double(select->length()));
            return true;
        case SelectType:
            result = jsString(UString(select->type()));
            return true;
        case SelectOptions:
            result = optionsOf(exec, select);
            return true;
        case SelectName:
            result = jsString(UString(select->name()));
            return true;
        }
    } else if (auto* option = dynamic_cast<DOM::HTMLOptionElementImpl*>(element)) {
        switch (token) {
        case OptionIndex:
            result = jsNumber(double(option->index()));
            return true;
        case OptionSelected:
            result = jsBoolean(option->selected());
            return true;
        case OptionText:
            result = jsString(UString(option->text()));
            return true;
        case OptionValue:
            result = jsString(UString(option->value()));
            return true;
        }
    } else if (auto* input = dynamic_cast<DOM::HTMLInputElementImpl*>(element)) {
        switch (token) {
        // The isindex element is a subclass of input here, so it shares this branch. An ordinary
        // input fails the second cast and reports the token as not handled.
        case IsIndexPrompt:
            if (auto* isIndex = dynamic_cast<DOM::HTMLIsIndexElementImpl*>(input)) {
                result = jsString(UString(isIndex->prompt()));
                return true;
            }
            break;
        case InputValue:
            result = jsString(UString(input->value()));
            return true;
        case InputType:
            result = jsString(UString(input->type()));
            return true;
        case InputChecked:
            result = jsBoolean(input->checked());
            return true;
        case InputIndeterminate:
            result = jsBoolean(input->indeterminate());
            return true;
        case InputName:
            result = jsString(UString(input->name()));
            return true;
        case InputSelectionStart:
        case InputSelectionEnd: {
            // Only a rendered text input has a selection; the others answer -1.
            const long offset = token == InputSelectionStart ? input->selectionStart() : input->selectionEnd();
            // Zero is a real offset, a caret at the start, so it stays a number; only -1 becomes
            // undefined.
            result = offset == -1 ? jsUndefined() : jsNumber(double(offset));
            return true;
        }
        case InputPlaceholder:
            result = jsString(UString(input->placeholder()));
            return true;
        }
    } else if (auto* textArea = dynamic_cast<DOM::HTMLTextAreaElementImpl*>(element)) {
        switch (token) {
        case TextAreaName:
            result = jsString(UString(textArea->name()));
            return true;
        case TextAreaDefaultValue:
            result = jsString(UString(textArea->defaultValue()));
            return true;
        case TextAreaType:
            result = jsString(UString(textArea->type()));
            return true;
        case TextAreaValue:
            result = jsString(UString(textArea->value()));
            return true;
        case TextAreaSelectionStart:
            // Unlike the input case above, the offset is passed on as it is, and no value is
            // turned into undefined.
            result = jsNumber(double(textArea->selectionStart()));
            return true;
        case TextAreaSelectionEnd:
            result = jsNumber(double(textArea->selectionEnd()));
            return true;
        case TextAreaTextLength:
            result = jsNumber(double(textArea->textLength()));
            return true;
        case TextAreaPlaceholder:
            result = jsString(UString(textArea->placeholder()));
            return true;
        }
    } else if (auto* button = dynamic_cast<DOM::HTMLButtonElementImpl*>(element)) {
        if (token == ButtonType) {
            result = jsString(UString(button->type()));
            return true;
        }
    }
    return false;
}

// True means that the token is writable for this kind, even when the conversion threw and nothing
// was stored; the exception then waits on exec. Read-only properties such as SelectType,
// OptionIndex and TextAreaTextLength have no case here and give false.
bool putFormControlProperty(ExecState* exec, HTMLElement& wrapper, int token, const JSValue& value)
{
    DOM::ElementImpl* element = wrapper.element();
    int exceptionCode = 0;
    if (auto* select = dynamic_cast<DOM::HTMLSelectElementImpl*>(element)) {
        switch (token) {
        case SelectValue: {
            const DOM::DOMString text = stringOf(exec, value);
            if (!exec->hadException())
                select->setValue(text);
            return true;
        }
        case SelectSelectedIndex: {
            // Two steps bring the index into range: toInteger drops the fraction and truncatedLong
            // limits the size. Assigning 1.9 selects index 1, and 1e12 is passed as 2147483647.
            const double index = value.toInteger(exec);
            if (!exec->hadException())
                select->setSelectedIndex(truncatedLong(index));
            return true;
        }
        case SelectLength:
            // The raw value goes to the length property of the options collection, so conversion
            // and resizing follow one path whichever way script sets the length. When there is no
            // collection, optionsOf gives null, getObject() yields no object and the assignment
            // has no effect.
            if (JSObject* options = optionsOf(exec, select).getObject())
                options->put(exec, ExecState::propertyNames().length, value);
            return true;
        case SelectName: {
            const DOM::DOMString text = stringOf(exec, value);
            if (!exec->hadException())
                select->setName(text);
            return true;
        }
        }
    } else if (auto* option = dynamic_cast<DOM::HTMLOptionElementImpl*>(element)) {
        switch (token) {
        case OptionSelected:
            // Conversion to a boolean runs no page script and cannot throw, so no exception check
            // is needed, unlike for strings and numbers.
            option->setSelected(value.toBoolean(exec));
            return true;
        case OptionText: {
            const DOM::DOMString text = stringOf(exec, value);
            if (exec->hadException())
                return true;
            // Changing the text alters the tree below the option, so the option is kept alive
            // until the change is complete.
            const VirelBase::RefPtr<DOM::HTMLOptionElementImpl> hold(option);
            setOptionText(option, text, exceptionCode);
            raiseDOMException(exec, exceptionCode);
            return true;
        }
        case OptionValue: {
            const DOM::DOMString text = stringOf(exec, value);
            if (!exec->hadException())
                option->setValue(text);
            return true;
        }
        }
    } else if (auto* input = dynamic_cast<DOM::HTMLInputElementImpl*>(element)) {
        switch (token) {
        case IsIndexPrompt:
            if (auto* isIndex = dynamic_cast<DOM::HTMLIsIndexElementImpl*>(input)) {
                const DOM::DOMString text = stringOf(exec, value);
                if (!exec->hadException())
                    isIndex->setPrompt(text);
                return true;
            }
            break;
        case InputValue:
        case InputType:
        case InputName:
        case InputPlaceholder: {
            // The four text properties share one conversion and one exception check; the token
            // then picks the setter. A new text property added to the case labels also needs its
            // own test below, or it would end up in the final else and set the placeholder.
            const DOM::DOMString text = stringOf(exec, value);
            if (exec->hadException())
                return true;
            if (token == InputValue)
                input->setValue(text);
            else if (token == InputType)
                input->setType(text);
            else if (token == InputName)
                input->setName(text);
            else
                input->setPlaceholder(text);
            return true;
        }
        case InputChecked:
            input->setChecked(value.toBoolean(exec));
            return true;
        case InputIndeterminate:
            input->setIndeterminate(value.toBoolean(exec));
            return true;
        case InputSelectionStart:
        case InputSelectionEnd: {
            // Each end of the selection is set on its own. The offset is limited only to 32 bits
            // here, so a negative number or one beyond the text reaches the element unchanged.
            const double offset = value.toInteger(exec);
            if (exec->hadException())
                return true;
            if (token == InputSelectionStart)
                input->setSelectionStart(truncatedLong(offset));
            else
                input->setSelectionEnd(truncatedLong(offset));
            return true;
        }
        }
    } else if (auto* textArea = dynamic_cast<DOM::HTMLTextAreaElementImpl*>(element)) {
        switch (token) {
        case TextAreaName:
        case TextAreaDefaultValue:
        case TextAreaValue:
        case TextAreaPlaceholder: {
            // This follows the input pattern: convert once, stop on an exception, then choose the
            // setter. The placeholder is again the remaining case.
            const DOM::DOMString text = stringOf(exec, value);
            if (exec->hadException())
                return true;
            if (token == TextAreaName)
                textArea->setName(text);
            else if (token == TextAreaDefaultValue)
                textArea->setDefaultValue(text);
            else if (token == TextAreaValue)
                textArea->setValue(text);
            else
                textArea->setPlaceholder(text);
            return true;
        }
        case TextAreaSelectionStart:
        case TextAreaSelectionEnd: {
            const double offset = value.toInteger(exec);
            if (exec->hadException())
                return true;
            if (token == TextAreaSelectionStart)
                textArea->setSelectionStart(truncatedLong(offset));
            else
                textArea->setSelectionEnd(truncatedLong(offset));
            return true;
        }
        }
    }
    return false;
}

// The result is undefined unless a case sets it, even when false is returned. DOM errors are left
// in exceptionCode for the caller to raise, whereas errors from converting arguments are already
// pending on exec.
bool callFormControlMethod(
    ExecState* exec, HTMLElement& wrapper, int token, const List& args, JSValue& result, int& exceptionCode)
{
    DOM::ElementImpl* element = wrapper.element();
    result = jsUndefined();
    if (auto* form = dynamic_cast<DOM::HTMLFormElementImpl*>(element)) {
        if (token == FormReset) {
            // Resetting fires an event whose handler can remove the form from the page, so a
            // reference is held until reset() returns. The submit case needs none here, because
            // submitFormFromScript takes its own.
            const VirelBase::RefPtr<DOM::HTMLFormElementImpl> hold(form);
            form->reset();
            return true;
        }
        if (token == FormSubmit) {
            submitFormFromScript(exec, form);
            return true;
        }
    } else if (auto* select = dynamic_cast<DOM::HTMLSelectElementImpl*>(element)) {
        // The reference is taken before the arguments are converted, since a conversion can run
        // page script that drops the select.
        const VirelBase::RefPtr<DOM::HTMLSelectElementImpl> hold(select);
        switch (token) {
        case SelectAdd:
            // A missing argument and one that is not an HTML element both reach add() as null, so
            // this code does not tell the two apart.
            select->add(args.size() > 0 ? htmlElementOf(args[0]) : nullptr,
                args.size() > 1 ? htmlElementOf(args[1]) : nullptr, exceptionCode);
            return true;
        case SelectRemove: {
            // Script may pass either an option or an index. The id is read only once the node is
            // known to be an element; any other value, including another kind of node, is
            // converted to a number below.
            DOM::NodeImpl* node = args.size() > 0 ? toNode(args[0]) : nullptr;
            if (node && node->isElementNode() && node->id() == DOM::ID_OPTION) {
                select->removeChild(node, exceptionCode);
                return true;
            }
            // A missing argument becomes NaN, which truncatedLong turns into 0, the same index as
            // an explicit 0.
            const double index = args.size() > 0 ? args[0].toNumber(exec) : std::nan("");
            if (!exec->hadException())
                select->remove(truncatedLong(index));
            return true;
        }
        case SelectItem: {
            const double number = args.size() > 0 ? args[0].toNumber(exec) : std::nan("");
            if (exec->hadException())
                return true;
            // Casting a negative or too large double to an unsigned type is undefined, so the
            // limits come first. NaN and -3 give 0, 2.7 gives 2, and 5e9 gives 4294967295, which
            // fits even a 32-bit unsigned long.
            const unsigned long index = std::isnan(number) || number < 0 ? 0
                : number >= 4294967295.0                                 ? 4294967295UL
                                                                         : (unsigned long)number;
            DOM::HTMLCollectionImpl* options = select->options();
            const VirelBase::RefPtr<DOM::HTMLCollectionImpl> holdOptions(options);
            DOM::NodeImpl* option = options ? options->item(index) : nullptr;
            result = option ? getDOMNode(exec, option) : jsNull();
            return true;
        }
        }
    } else if (auto* input = dynamic_cast<DOM::HTMLInputElementImpl*>(element)) {
        // Both click() and select() can run page handlers that remove the input, so it is held for
        // the whole branch, argument conversion included.
        const VirelBase::RefPtr<DOM::HTMLInputElementImpl> hold(input);
        switch (token) {
        case InputSelect:
            input->select();
            return true;
        case InputClick:
            input->click();
            return true;
        case InputSetSelectionRange: {
            // Missing offsets count as 0, so a call with the single argument 3 passes 3 and 0.
            // Nothing here puts the two in order.
            const double start = args.size() > 0 ? args[0].toNumber(exec) : 0;
            const double end = args.size() > 1 ? args[1].toNumber(exec) : 0;
            if (!exec->hadException())
                input->setSelectionRange(truncatedLong(start), truncatedLong(end));
            return true;
        }
        }
    } else if (auto* textArea = dynamic_cast<DOM::HTMLTextAreaElementImpl*>(element)) {
        const VirelBase::RefPtr<DOM::HTMLTextAreaElementImpl> hold(textArea);
        switch (token) {
        case TextAreaSelect:
            textArea->select();
            return true;
        case TextAreaSetSelectionRange: {
            const double start = args.size() > 0 ? args[0].toNumber(exec) : 0;
            const double end = args.size() > 1 ? args[1].toNumber(exec) : 0;
            if (!exec->hadException())
                textArea->setSelectionRange(truncatedLong(start), truncatedLong(end));
            return true;
        }
        }
    } else if (auto* button = dynamic_cast<DOM::HTMLButtonElementImpl*>(element)) {
        if (token == ButtonClick) {
            // The click can run a handler that removes the button, so the reference must last
            // until click() returns.
            const VirelBase::RefPtr<DOM::HTMLButtonElementImpl> hold(button);
            button->click();
            return true;
        }
    }
    // Reaching this point means that the element's kind has no such method; no method was run and
    // exceptionCode is unchanged.
    return false;
}

} // namespace Sarv
