/*
 * Keeps a form's controls, images and names in step with the document, and carries out submission,
 * reset and the Enter key. Controls join and leave through addControl and removeControl, and
 * readers get them from controls(), which closes the gaps first. A user's submission goes from
 * dispatchSubmit through the submit event to runSubmission; submit() goes there without the event.
 * runSubmission builds the data, offers the login fields and hands the result to the part.
 * InSubmitFlag and InResetFlag keep these paths from nesting, and walks that may run listeners
 * hold the controls and check their form again.
 */
#include "forms/html_form_element_impl.h"

#include "core/document_impl.h"
#include "core/event_name_ref.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "core/node_ref.h"
#include "forms/html_button_element_impl.h"
#include "html/html_image_element_impl.h"
#include "part/orvel_part.h"
#include "platform/zcoreaddons/zrandom.h"
#include "view/orvel_view.h"

namespace DOM {

namespace {

quint32 htmlAttribute(quint16 localId)
{
    return makeCombinedId(emptyNamespace, localId);
}

bool equalsIgnoringCase(const DOMString& value, const char* text)
{
    return value.string().compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
}

// The controls of a walk that runs listeners: each one held, so that a listener that removes it
// cannot free it under the walk; the caller checks that it still belongs to the form before use.
QVector<NodeRef> heldControls(const QVector<HTMLGenericFormElementImpl*>& controls)
{
    // The copy also fixes which controls are visited: one that joins during the walk is left out,
    // and a removal shifts no places under the loop.
    QVector<NodeRef> held;
    held.reserve(controls.size());
    for (HTMLGenericFormElementImpl* control : controls)
        held.append(NodeRef(control));
    return held;
}

} // namespace

// Only autocomplete is on at the start, so a form without attributes is a url-encoded GET form.
// The boundary is made once and serves each submission of this form. UNKNOWN makes submissionCodec
// ask for the component's encoding.
HTMLFormElementImpl::HTMLFormElementImpl(DocumentImpl* document, bool implicit)
    : HTMLElementImpl(document)
    , m_enctype("application/x-www-form-urlencoded")
    , m_boundary(QStringLiteral("----------") + ZRandom::randomString(55))
    , m_acceptCharset("UNKNOWN")
    , m_flags(AutocompleteFlag)
{
    hearRemovalFromDocument();
    // ImplicitFlag is one of the node's flags, not a bit of m_flags, so setFormFlag would be the
    // wrong setter.
    if (implicit)
        NodeImpl::setFlag(ImplicitFlag, true);
}

HTMLFormElementImpl::~HTMLFormElementImpl()
{
    // The form leaves the part's wallet queue while its pointer is still valid. Document, view and
    // part may each be gone by now, hence the three tests.
    if (DocumentImpl* doc = document()) {
        if (OrvelView* view = doc->view()) {
            if (OrvelPart* part = view->part())
                part->dequeueWallet(this);
        }
    }
    // These loops run over the live lists, so formDestroyed must not lead back to removeControl or
    // removeImage, which would change the list under the walk.
    for (HTMLGenericFormElementImpl* control : qAsConst(controls()))
        control->formDestroyed();
    for (HTMLImageElementImpl* image : qAsConst(m_images))
        image->formDestroyed();
    m_controls.clear();
    m_controlHoles = m_leadingHoles = 0;
    m_images.clear();
}

quint32 HTMLFormElementImpl::id() const
{
    return ID_FORM;
}

// A name set while the form was outside the document is registered here, since setNameAttribute
// then only stores it.
void HTMLFormElementImpl::insertedIntoDocument()
{
    if (DocumentImpl* doc = document()) {
        if (!m_formName.isEmpty())
            doc->namedElements().add(m_formName, this);
    }
    HTMLElementImpl::insertedIntoDocument();
}

// m_formName is the name last registered, so this takes out the same entry that
// insertedIntoDocument or setNameAttribute put in.
void HTMLFormElementImpl::removedFromDocument()
{
    if (DocumentImpl* doc = document()) {
        if (!m_formName.isEmpty())
            doc->namedElements().remove(m_formName, this);
    }
    HTMLElementImpl::removedFromDocument();
}

void HTMLFormElementImpl::removeIdFromDocument(const DOMString& value)
{
    if (DocumentImpl* doc = document())
        doc->namedElements().remove(value, this);
    HTMLElementImpl::removeIdFromDocument(value);
}

// The id goes into the same table as the name, so the form can be found there under either.
void HTMLFormElementImpl::addIdToDocument(const DOMString& value)
{
    if (DocumentImpl* doc = document())
        doc->namedElements().add(value, this);
    HTMLElementImpl::addIdToDocument(value);
}

void HTMLFormElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() != emptyNamespace) {
        HTMLElementImpl::handleAttribute(entry);
        return;
    }
    const DOMString value(entry->value());
    switch (entry->localNameId()) {
    case ATTR_ACCEPT_CHARSET:
        m_acceptCharset = value;
        return;
    case ATTR_ACCEPT:
    case ATTR_ACTION:
        // Nothing is stored, because action() reads the attribute each time it is asked.
        return;
    case ATTR_AUTOCOMPLETE:
        // Only "off", in any letter case, turns this off; an empty or unknown value leaves it on.
        setFormFlag(AutocompleteFlag, !equalsIgnoringCase(value, "off"));
        return;
    case ATTR_ENCTYPE:
        setEnctype(value);
        return;
    case ATTR_METHOD:
        // Whatever is not "post" means GET, so a later unknown value also undoes an earlier post.
        setFormFlag(PostFlag, equalsIgnoringCase(value, "post"));
        return;
    case ATTR_TARGET:
        m_target = value;
        return;
    case ATTR_NAME:
        setNameAttribute(value);
        HTMLElementImpl::handleAttribute(entry);
        return;
    case ATTR_ONSUBMIT:
        setEventHandlerAttribute(SUBMIT_EVENT, DOMString("onsubmit"), entry->value());
        return;
    case ATTR_ONRESET:
        setEventHandlerAttribute(RESET_EVENT, DOMString("onreset"), entry->value());
        return;
    default:
        HTMLElementImpl::handleAttribute(entry);
        return;
    }
}

void HTMLFormElementImpl::setNameAttribute(const DOMString& value)
{
    DocumentImpl* doc = document();
    // Outside the document there is no entry to change, and an unchanged name keeps the one it
    // has.
    if (inDocument() && doc && value != m_formName) {
        if (!m_formName.isEmpty())
            doc->namedElements().remove(m_formName, this);
        if (!value.isEmpty())
            doc->namedElements().add(value, this);
    }
    // Stored last, because the removal above needs the old name.
    m_formName = value;
}

long HTMLFormElementImpl::length() const
{
    long count = 0;
    for (HTMLGenericFormElementImpl* control : controls()) {
        if (control->isListedInForm())
            ++count;
    }
    return count;
}

DOMString HTMLFormElementImpl::action() const
{
    return getAttribute(htmlAttribute(ATTR_ACTION));
}

DOMString HTMLFormElementImpl::target() const
{
    return getAttribute(htmlAttribute(ATTR_TARGET));
}

void HTMLFormElementImpl::setMisplaced(bool on)
{
    setFormFlag(MisplacedFlag, on);
}

// Appending leaves the holes and their counts as they are, so joining needs no squeeze. Duplicates
// are not looked for; the control leaves its old form before it joins another.
void HTMLFormElementImpl::addControl(HTMLGenericFormElementImpl* control)
{
    m_controls.append(control);
}

// The reference is to the live list: a later removeControl can put null into it or shorten it.
// Code that may cause removals while it walks should take heldControls instead.
const QVector<HTMLGenericFormElementImpl*>& HTMLFormElementImpl::controls() const
{
    squeezeControls();
    return m_controls;
}

// removeAll keeps the order of the remaining controls. This runs from the const controls(), which
// is why the list and both counts are mutable.
void HTMLFormElementImpl::squeezeControls() const
{
    if (!m_controlHoles)
        return;
    m_controls.removeAll(nullptr);
    m_controlHoles = 0;
    m_leadingHoles = 0;
}

// With A B C D E, removing A and then B leaves two holes, both leading. Removing C starts its
// search at place 2 and makes three holes; 3 * 2 is more than 5, so the list is squeezed to D E.
void HTMLFormElementImpl::removeControl(HTMLGenericFormElementImpl* control)
{
    // The first place that holds the control, as a removal that closes the gap would find it.
    const int size = m_controls.size();
    for (int i = m_leadingHoles; i < size; ++i) {
        if (m_controls.at(i) != control)
            continue;
        m_controls[i] = nullptr;
        ++m_controlHoles;
        // Moves past holes made earlier in the middle too, once the places before them are empty.
        while (m_leadingHoles < size && !m_controls.at(m_leadingHoles))
            ++m_leadingHoles;
        if (m_controlHoles * 2 > size)
            squeezeControls();
        break;
    }
    // The past names hold plain pointers, so the entries of a leaving control must go. The mark
    // spares other controls a walk through the whole table.
    if (control->hasRememberedNames()) {
        for (auto it = m_pastNames.begin(); it != m_pastNames.end();) {
            if (it.value() == control)
                it = m_pastNames.erase(it);
            else
                ++it;
        }
    }
}

void HTMLFormElementImpl::addImage(HTMLImageElementImpl* image)
{
    m_images.append(image);
}

void HTMLFormElementImpl::removeImage(HTMLImageElementImpl* image)
{
    m_images.removeOne(image);
}

// A control is entered under both its id and its name. A later control with the same key replaces
// the earlier one, so controlByPastName gives the latest.
void HTMLFormElementImpl::rememberPastNames(HTMLGenericFormElementImpl* control)
{
    const DOMString id = control->getAttribute(htmlAttribute(ATTR_ID));
    if (!id.isEmpty())
        m_pastNames.insert(id, control);
    const DOMString name = control->getAttribute(htmlAttribute(ATTR_NAME));
    if (!name.isEmpty())
        m_pastNames.insert(name, control);
    control->setRememberedNames(true);
}

HTMLGenericFormElementImpl* HTMLFormElementImpl::controlByPastName(const DOMString& name) const
{
    return m_pastNames.value(name, nullptr);
}

void HTMLFormElementImpl::setLoginFlags(bool hasTextArea, bool hasPassword)
{
    setFormFlag(HasTextAreaFlag, hasTextArea);
    setFormFlag(HasPasswordFlag, hasPassword);
}

// The early returns give the state of InSubmitFlag: true when a submission is already running,
// false when there is just no view or local references alone are allowed.
bool HTMLFormElementImpl::dispatchSubmit()
{
    DocumentImpl* doc = document();
    if (!doc || !doc->view() || testFormFlag(InSubmitFlag))
        return testFormFlag(InSubmitFlag);
    OrvelPart* part = doc->view()->part();
    if (!part)
        return false;
    if (part->onlyLocalReferences())
        return testFormFlag(InSubmitFlag);

    // Listeners may drop the last reference of the form while the event runs.
    NodeRef hold(this);
    // Gathered before the event, so these are the values as they stood before a listener could
    // change them.
    collectLoginFields();
    setFormFlag(SubmitRequestedFlag, false);
    setFormFlag(InSubmitFlag, true);
    // A listener that calls submit() only sets the request flag, so the form goes once, after the event.
    if (dispatchHTMLEvent(SUBMIT_EVENT, true, true))
        setFormFlag(SubmitRequestedFlag, true);
    setFormFlag(InSubmitFlag, false);
    // A cancelled event ends here, unless a listener called submit(), which set the request flag
    // by itself.
    if (!testFormFlag(SubmitRequestedFlag))
        return false;
    runSubmission();
    // runSubmission has cleared the request flag by now, so a submission that ran gives false.
    return testFormFlag(SubmitRequestedFlag);
}

void HTMLFormElementImpl::submit()
{
    // During the submit event this request is honoured by dispatchSubmit. During runSubmission,
    // for instance from a nested event loop, it is dropped, since the flags are cleared at the
    // end.
    if (testFormFlag(InSubmitFlag)) {
        setFormFlag(SubmitRequestedFlag, true);
        return;
    }
    // Scripts submit under the same local-reference rule as the user: a component that allows only
    // local references sends no form at all.
    if (DocumentImpl* doc = document()) {
        if (OrvelPart* part = doc->part()) {
            if (part->onlyLocalReferences())
                return;
        }
    }
    NodeRef hold(this);
    runSubmission();
}

void HTMLFormElementImpl::runSubmission()
{
    setFormFlag(InSubmitFlag, true);
    bool ok = false;
    // May run modal confirmations, whose nested event loop can change the tree and the component.
    const QByteArray formData = buildFormData(ok);

    DocumentImpl* doc = document();
    OrvelPart* part = doc ? doc->part() : nullptr;
    if (ok && part) {
        // Still empty when submit() came without the event; fields gathered by dispatchSubmit are
        // kept.
        if (m_loginData.isEmpty())
            collectLoginFields();
        offerLoginData();
        // The store's question may run an event loop of its own.
        part = doc->part();
    }
    if (ok && part) {
        QString url = action().string().trimmed();
        // A form without an action goes to the address of its own document.
        if (url.isEmpty())
            url = doc->url().toString();
        if (isPost())
            part->submitForm(QStringLiteral("post"), url, formData, m_target.string(), m_enctype.string(), m_boundary);
        else
            part->submitForm(QStringLiteral("get"), url, formData, m_target.string(), QString(), QString());
    }
    // The cleanup also runs after a refusal or without a part; InSubmitFlag left on would block
    // later submissions.
    m_loginData.clear();
    setFormFlag(InSubmitFlag, false);
    setFormFlag(SubmitRequestedFlag, false);
    setFormFlag(HasTextAreaFlag, false);
    setFormFlag(HasPasswordFlag, false);
}

// InResetFlag makes a reset() called from a reset listener return at once instead of running the
// event again.
void HTMLFormElementImpl::reset()
{
    DocumentImpl* doc = document();
    if (testFormFlag(InResetFlag) || !doc || !doc->view() || !doc->view()->part())
        return;
    NodeRef hold(this);
    setFormFlag(InResetFlag, true);
    // A cancelled event leaves the controls as they are, but the flag is still cleared below.
    if (dispatchHTMLEvent(RESET_EVENT, true, true)) {
        for (const NodeRef& held : heldControls(controls())) {
            auto* control = static_cast<HTMLGenericFormElementImpl*>(held.get());
            if (control->form() == this)
                control->resetToDefault();
        }
    }
    setFormFlag(InResetFlag, false);
}

// The first enabled submit control, in the order the controls joined, is activated and ends the
// walk, so Enter causes at most one submission. Disabled ones are passed over. Only without such a
// control does the count of text fields decide: none or one submits, two or more do nothing.
void HTMLFormElementImpl::submitByEnterKey()
{
    NodeRef hold(this);
    int textFields = 0;
    for (const NodeRef& held : heldControls(controls())) {
        auto* control = static_cast<HTMLGenericFormElementImpl*>(held.get());
        if (control->form() != this)
            continue;
        if (control->id() == ID_BUTTON) {
            auto* button = static_cast<HTMLButtonElementImpl*>(control);
            if (button->buttonType() == HTMLButtonElementImpl::Submit && !button->disabled()) {
                button->click();
                return;
            }
            continue;
        }
        const int type = control->formInputType();
        if (control->id() == ID_INPUT && (type == 0 || type == 1)) {
            ++textFields;
        } else if (control->id() == ID_INPUT && (type == 5 || type == 9) && !control->disabled()) {
            // The release comes before the click, in the order of a real mouse. hold and the held
            // list keep form and control alive while listeners run.
            dispatchSyntheticRelease(control, MOUSEUP_EVENT);
            dispatchSyntheticRelease(control, CLICK_EVENT);
            return;
        }
    }
    // Enter in one of several text fields of a form without a submit control is taken as a line end,
    // not as a request to submit.
    if (textFields < 2)
        dispatchSubmit();
}

void HTMLFormElementImpl::uncheckRadioGroup(HTMLGenericFormElementImpl* radio, bool defaultState)
{
    // A radio button without a name belongs to no group, so nothing is unchecked for it.
    const DOMString groupName = radio->name();
    if (groupName.isEmpty())
        return;
    NodeRef hold(this);
    for (const NodeRef& held : heldControls(controls())) {
        auto* control = static_cast<HTMLGenericFormElementImpl*>(held.get());
        // Skips radio itself, controls that left this form during the walk and inputs of other
        // types.
        if (control == radio || control->form() != this || control->formInputType() != 4)
            continue;
        if (control->name() == groupName)
            control->uncheckForRadioGroup(defaultState);
    }
}

} // namespace DOM
