/*
 * Gives the elements of a page one-character access keys, shows the keys as small labels over the
 * page, and focuses or clicks the element whose key is pressed. Keys set by the accesskey
 * attribute come first; the free ones among A to Z and 0 to 9 are then handed to rendered links
 * and controls by priority and by their text. The view keeps no table of these fallback keys:
 * display and lookup both compute it anew, and they agree as long as page and settings stay the
 * same. Own keys are sought through the whole tree of frames, while fallback keys count just in
 * the view where the display or the key press began.
 */
#include "view/access_keys.h"

#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "core/name_id_table.h"
#include "core/node_ref.h"
#include "dom-api/dom_node.h"
#include "forms/html_button_element_impl.h"
#include "forms/html_input_element_impl.h"
#include "forms/html_label_element_impl.h"
#include "html/html_anchor_element_impl.h"
#include "html/html_element_impl.h"
#include "part/orvel_part.h"
#include "platform/zi18n/zi18n.h"
#include "settings/orvel_global.h"
#include "settings/orvel_settings.h"
#include "view/orvel_view.h"

#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QSet>
#include <QToolTip>

using namespace DOM;

namespace orvel {

namespace {

DOMString attribute(const ElementImpl* element, quint16 localNameId)
{
    return element->getAttribute(makeCombinedId(emptyNamespace, localNameId));
}

// The element test comes first, and callers rely on it: a node that passes may be cast to
// ElementImpl.
bool isHTML(const NodeImpl* node)
{
    return node->isElementNode() && dynamic_cast<const HTMLElementImpl*>(node);
}

QString simplifiedInnerText(const ElementImpl* element)
{
    const auto* html = dynamic_cast<const HTMLElementImpl*>(element);
    return html ? html->innerText().string().simplified() : QString();
}

// Whether the walk for nearby words goes on past node, given the text gathered so far.
bool walksPast(const NodeImpl* node, const QString& gathered)
{
    if (!node->isElementNode())
        return true;
    const quint32 id = node->id();
    // A table cell is crossed while no words are found yet, so a caption in the cell beside the
    // control's is reached. With "Name" in one cell and the field in the next, the backward walk
    // crosses the field's cell, gathers "Name" and stops at the caption's own cell.
    return isInlineLevelTag(id) || (id == ID_TD && gathered.trimmed().isEmpty());
}

enum class Side { Before, After };

// The words next to a control: backwards in document order from the node before it, or forwards
// from its next sibling, through text and phrase-level elements.
QString nearbyText(const ElementImpl* element, Side side)
{
    QString text;
    const bool before = side == Side::Before;
    // Forwards starts at the next sibling, not the next node, so that the control's own content,
    // such as the options of a select, is not taken for words beside it.
    for (NodeImpl* node = before ? element->traversePreviousNode() : element->nextSibling(); node;
         node = before ? node->traversePreviousNode() : node->traverseNextNode()) {
        if (!walksPast(node, text))
            break;
        if (!node->isTextNode())
            continue;
        const QString data = static_cast<CharacterDataImpl*>(node)->data().string();
        // Walking backwards meets the last piece first, so pieces are put in front to keep the
        // reading order. White space stays as it is until the end, when simplified() reduces each
        // run to one space.
        text = before ? data + text : text + data;
    }
    return text.simplified();
}

struct Candidate {
    ElementImpl* element = nullptr;
    QString text;
    // The trimmed href of a link, empty for other elements. Links are grouped by this exact
    // string, so a relative and an absolute form of one address count as two places.
    QString url;
    // Higher values choose their key first: 10 for a text named in the settings, 7 for submit and
    // image buttons, 5 for other buttons, inputs and selects, 2 for links and whatever else can
    // take the focus.
    int priority = 0;
    bool textBeforeAllowed = false;
    bool textAfterAllowed = false;
};

// The table of what each kind of element offers as a candidate; false for elements that are none.
bool describeCandidate(ElementImpl* element, Candidate& candidate)
{
    // The casts below go by the element's id alone; collectCandidates lets just rendered HTML
    // elements get here. A text left empty is not a refusal: the caller then looks for a label or
    // nearby words, as far as the two flags allow.
    candidate.element = element;
    switch (element->id()) {
    case ID_A: {
        candidate.url = attribute(element, ATTR_HREF).string().trimmed();
        // A link without a target is refused here, before the focus test of the default case could
        // accept it.
        if (candidate.url.isEmpty())
            return false;
        candidate.text = simplifiedInnerText(element);
        candidate.priority = 2;
        return true;
    }
    case ID_FRAME:
        return false;
    case ID_BUTTON: {
        const auto* button = static_cast<HTMLButtonElementImpl*>(element);
        candidate.text = simplifiedInnerText(element);
        candidate.priority = 5;
        if (button->buttonType() == HTMLButtonElementImpl::Submit) {
            candidate.priority = 7;
            if (candidate.text.isEmpty())
                candidate.text = zi18n("Submit");
        } else if (button->buttonType() == HTMLButtonElementImpl::Reset && candidate.text.isEmpty()) {
            candidate.text = zi18n("Reset");
        }
        return true;
    }
    case ID_INPUT: {
        const auto* input = static_cast<HTMLInputElementImpl*>(element);
        candidate.priority = 5;
        switch (input->inputType()) {
        case HTMLInputElementImpl::HIDDEN:
            return false;
        case HTMLInputElementImpl::TEXT:
        case HTMLInputElementImpl::PASSWORD:
        case HTMLInputElementImpl::FILE:
            candidate.textBeforeAllowed = true;
            break;
        case HTMLInputElementImpl::CHECKBOX:
        case HTMLInputElementImpl::RADIO:
            candidate.textAfterAllowed = true;
            break;
        case HTMLInputElementImpl::SUBMIT:
            candidate.priority = 7;
            candidate.text = input->value().string();
            if (candidate.text.isEmpty())
                candidate.text = zi18n("Submit");
            break;
        case HTMLInputElementImpl::RESET:
            candidate.text = input->value().string();
            if (candidate.text.isEmpty())
                candidate.text = zi18n("Reset");
            break;
        case HTMLInputElementImpl::IMAGE:
            candidate.priority = 7;
            candidate.text = input->altText().string();
            break;
        case HTMLInputElementImpl::BUTTON:
            candidate.text = input->value().string();
            break;
        default:
            break;
        }
        return true;
    }
    case ID_SELECT:
        candidate.priority = 5;
        candidate.textBeforeAllowed = true;
        candidate.textAfterAllowed = true;
        return true;
    default:
        if (!element->isFocusable(0))
            return false;
        candidate.priority = 2;
        return true;
    }
}

bool isJavaScriptUrl(const QString& url)
{
    return url.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive);
}

// Works out the fallback keys of one document. An object serves for one run, since the steps
// append to its lists without clearing them.
class FallbackKeyAssigner {
public:
    FallbackKeyAssigner(DocumentImpl* document, const AccessKeyAssignments& assignments)
        : m_document(document)
    {
        // A configured key counts in upper case, as every key shown and pressed does.
        for (const auto& assignment : assignments)
            m_assignments.append(qMakePair(assignment.first, assignment.second.toUpper()));
    }

    QMap<ElementImpl*, QChar> run()
    {
        // Label texts must be complete before candidates are collected, because a label may follow
        // its control in the document. Handing out keys needs both the candidates and the free
        // keys, so it comes last.
        collectLabelTexts();
        collectCandidates();
        collectAvailableKeys();
        assign();
        return m_keys;
    }

private:
    void collectLabelTexts()
    {
        for (NodeImpl* node = m_document; node; node = node->traverseNextNode()) {
            if (!isHTML(node) || node->id() != ID_LABEL)
                continue;
            auto* label = static_cast<HTMLLabelElementImpl*>(node);
            if (ElementImpl* control = label->labelledControl())
                m_labelTexts.insert(control, simplifiedInnerText(label));
        }
    }

    bool isAssignedText(const QString& text) const
    {
        for (const auto& assignment : m_assignments) {
            if (assignment.first == text)
                return true;
        }
        return false;
    }

    void collectCandidates()
    {
        for (NodeImpl* node = m_document; node; node = node->traverseNextNode()) {
            // Elements without a renderer are not displayed and would waste a key, so they are
            // passed over.
            if (!isHTML(node) || !node->renderer())
                continue;
            auto* element = static_cast<ElementImpl*>(node);
            Candidate candidate;
            if (!describeCandidate(element, candidate))
                continue;
            const QChar own = ownAccessKey(element);
            if (!own.isNull()) {
                // Only a link's own key stands for its URL: other links there share it. Controls
                // have no URL, and one control's key says nothing about the others.
                if (!candidate.url.isEmpty())
                    m_ownKeyUrls.insert(candidate.url);
                continue;
            }
            // An element's own text wins, then its label, then the words before it, then those
            // after it. A select allows both sides, so words after it count just when there are
            // none before.
            if (candidate.text.isEmpty()) {
                candidate.text = m_labelTexts.value(element);
                if (candidate.text.isEmpty() && candidate.textBeforeAllowed)
                    candidate.text = nearbyText(element, Side::Before);
                if (candidate.text.isEmpty() && candidate.textAfterAllowed)
                    candidate.text = nearbyText(element, Side::After);
                candidate.text = candidate.text.trimmed();
            }
            // Tested after the search above, so that a field whose words come from a label or its
            // surroundings can match a configured text too. The match is exact, case included.
            if (isAssignedText(candidate.text))
                candidate.priority = 10;
            m_candidates.append(candidate);
        }
    }

    void collectAvailableKeys()
    {
        // Letters stand before digits, and keyFor takes the first free key as its last resort, so
        // digits are used up last there.
        for (char c = 'A'; c <= 'Z'; ++c)
            m_available.append(QLatin1Char(c));
        for (char c = '0'; c <= '9'; ++c)
            m_available.append(QLatin1Char(c));
        // Elements without a renderer are included here, unlike among the candidates: their own
        // keys stay reserved, since a lookup for own keys goes through the document. An element
        // with no key yields a null character, which the list does not contain, so nothing is
        // removed for it.
        for (NodeImpl* node = m_document; node; node = node->traverseNextNode()) {
            if (node->isElementNode())
                m_available.removeAll(ownAccessKey(static_cast<ElementImpl*>(node)));
        }
    }

    bool isAvailable(QChar key) const { return m_available.contains(key); }

    // Needs at least one free key, as first() may not be called on an empty list; assign checks
    // this beforehand. It tries the configured key, then the first letters of the words, then each
    // character, then the first free key. For "Open file" with O taken the result is F; with F
    // taken as well, it is P.
    QChar keyFor(const Candidate& candidate) const
    {
        const QString& text = candidate.text;
        if (!text.isEmpty()) {
            for (const auto& assignment : m_assignments) {
                if (assignment.first == text && isAvailable(assignment.second))
                    return assignment.second;
            }
            const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString& word : words) {
                if (isAvailable(word.at(0).toUpper()))
                    return word.at(0).toUpper();
            }
            for (const QChar c : text) {
                if (isAvailable(c.toUpper()))
                    return c.toUpper();
            }
        }
        return m_available.first();
    }

    void assign()
    {
        // Candidates that got a key, or were dropped, are marked rather than taken out of the list,
        // and the links to one place are found through their URL: a page of many links costs one
        // pass over them per priority, not a shift of the whole list for each one.
        QVector<bool> done(m_candidates.size(), false);
        QHash<QString, QVector<int>> byUrl;
        for (int i = 0; i < m_candidates.size(); ++i) {
            if (!m_candidates.at(i).url.isEmpty())
                byUrl[m_candidates.at(i).url].append(i);
        }
        // Within one priority the index follows document order, so the earlier element chooses
        // first.
        for (int priority = 10; priority >= 0; --priority) {
            for (int i = 0; i < m_candidates.size(); ++i) {
                if (done.at(i) || m_candidates.at(i).priority != priority)
                    continue;
                // At most 36 keys exist, so a long page can run out; the remaining candidates then
                // get none.
                if (m_available.isEmpty())
                    return;
                done[i] = true;
                const Candidate& candidate = m_candidates.at(i);
                // Another link to this URL has a key of its own, which already leads there. The
                // candidate is dropped without using up a free key.
                if (!candidate.url.isEmpty() && m_ownKeyUrls.contains(candidate.url))
                    continue;
                const QChar key = keyFor(candidate);
                m_keys.insert(candidate.element, key);
                m_available.removeAll(key);
                // Script links are left out of the sharing below: two with equal URLs get a key
                // each.
                if (candidate.url.isEmpty() || isJavaScriptUrl(candidate.url))
                    continue;
                // Links to one place share one key, those of a higher priority handed out before
                // included.
                for (const int j : byUrl.value(candidate.url)) {
                    if (done.at(j))
                        continue;
                    m_keys.insert(m_candidates.at(j).element, key);
                    done[j] = true;
                }
            }
        }
    }

    DocumentImpl* m_document;
    AccessKeyAssignments m_assignments;
    QHash<ElementImpl*, QString> m_labelTexts;
    QVector<Candidate> m_candidates;
    QSet<QString> m_ownKeyUrls;
    QVector<QChar> m_available;
    QMap<ElementImpl*, QChar> m_keys;
};

} // namespace

// The element's accesskey in upper case, or a null character if the attribute is missing, empty or
// longer than one character: "s" gives S, "save" gives none.
QChar ownAccessKey(const ElementImpl* element)
{
    const QString value = attribute(element, ATTR_ACCESSKEY).string();
    return value.length() == 1 ? value.at(0).toUpper() : QChar();
}

// The map holds plain pointers without references, so it must be used before the page can change,
// and not kept. Links that share a URL may appear in it with the same key.
QMap<ElementImpl*, QChar> computeFallbackAccessKeys(DocumentImpl* document, const AccessKeyAssignments& assignments)
{
    if (!document)
        return {};
    return FallbackKeyAssigner(document, assignments).run();
}

} // namespace orvel

// ---- The view's side: labels, lookup and activation ----

namespace {

// The engine views of the parts shown as frames in the view's part.
QVector<OrvelView*> childFrameViews(const OrvelView* view)
{
    QVector<OrvelView*> views;
    OrvelPart* part = view->part();
    if (!part)
        return views;
    // Direct children suffice, because callers go down through the views themselves; a deeper
    // search would reach nested frames more than once.
    const QList<OrvelPart*> children = part->findChildren<OrvelPart*>(QString(), Qt::FindDirectChildrenOnly);
    for (OrvelPart* child : children) {
        if (OrvelView* childView = child->view())
            views.append(childView);
    }
    return views;
}

// The element is gone once nothing but our own reference holds it.
bool isAbandoned(const DOM::NodeRef& node)
{
    // Both tests are needed: an element still in the page has a parent, even if ours is the one
    // counted reference to it. The caller must hold exactly one reference for the count to mean
    // this.
    return node->hasOneRef() && !node->parentNode();
}

} // namespace

DOM::DocumentImpl* OrvelView::accessKeyDocument() const
{
    OrvelPart* part = this->part();
    return part ? part->xmlDocImpl() : nullptr;
}

QMap<DOM::ElementImpl*, QChar> OrvelView::buildFallbackAccessKeys() const
{
    const OrvelPart* part = this->part();
    const OrvelSettings* settings = part ? part->settings() : nullptr;
    if (!settings)
        settings = OrvelGlobal::defaultHTMLSettings();
    return orvel::computeFallbackAccessKeys(accessKeyDocument(), settings->fallbackAccessKeysAssignments());
}

void OrvelView::displayAccessKeys()
{
    // Both passes share this list, and own keys of all frames go into it first. If a frame has S
    // as an own key and a button here got S as its fallback, the button shows no label, since
    // pressing S finds the frame's element first.
    QVector<QChar> taken;
    displayAccessKeys(nullptr, this, taken, false);
    displayAccessKeys(nullptr, this, taken, true);
}

void OrvelView::displayAccessKeys(OrvelView* caller, OrvelView* origin, QVector<QChar>& taken, bool useFallback)
{
    const QMap<DOM::ElementImpl*, QChar> fallback
        = useFallback ? buildFallbackAccessKeys() : QMap<DOM::ElementImpl*, QChar>();
    if (DOM::DocumentImpl* document = accessKeyDocument()) {
        for (DOM::NodeImpl* node = document; node; node = node->traverseNextNode()) {
            if (!node->isElementNode())
                continue;
            auto* element = static_cast<DOM::ElementImpl*>(node);
            QString text;
            QChar c = orvel::ownAccessKey(element);
            // Of several elements with the same key just the first one met is labelled; this also
            // leaves one label for a group of links that share a fallback key.
            if (!c.isNull() && !taken.contains(c))
                text = c;
            if (text.isEmpty() && fallback.contains(element)) {
                c = fallback.value(element).toUpper();
                // Fallback keys are shown in italics, which tells them from the page's own.
                if (!taken.contains(c))
                    text = QLatin1String("<qt><i>") + c + QLatin1String("</i></qt>");
            }
            if (text.isEmpty())
                continue;
            placeAccessKeyLabel(element, text, origin);
            taken.append(c);
        }
    }
    // Fallback keys belong to the starting view alone, so the second pass ends here. The first
    // goes on to child frames and parent, leaving out the view it came from; otherwise two
    // neighbours would call each other without end.
    if (useFallback)
        return;
    const QVector<OrvelView*> frames = childFrameViews(this);
    for (OrvelView* frame : frames) {
        if (frame != caller)
            frame->displayAccessKeys(this, origin, taken, false);
    }
    OrvelView* parent = parentFrameView();
    if (parent && parent != caller)
        parent->displayAccessKeys(this, origin, taken, false);
}

void OrvelView::placeAccessKeyLabel(DOM::ElementImpl* element, const QString& text, OrvelView* origin)
{
    QWidget* contents = QScrollArea::widget() ? QScrollArea::widget() : viewport();
    auto* label = new QLabel(text, contents);
    label->setObjectName(QStringLiteral("OrvelAccessKey"));
    label->setAttribute(Qt::WA_DeleteOnClose);
    label->setPalette(QToolTip::palette());
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(2);
    label->setContentsMargins(3, 3, 3, 3);
    label->setAutoFillBackground(true);
    // Labels in other frames listen to the view where the display began, so one signal from there
    // closes them all, and closing deletes them.
    connect(origin, &OrvelView::hideAccessKeys, label, &QWidget::close);
    connect(this, &OrvelView::repaintAccessKeys, label, QOverload<>::of(&QWidget::repaint));
    label->adjustSize();
    const QRect rect = element->getRect();
    // The label's top left corner goes to the middle of the element, in view coordinates. For an
    // element from 100 to 139 with the contents scrolled by 50, x is 100 + 40 / 2 - 50 = 70. The
    // limits below then keep the label from reaching past the right and bottom edges of the
    // contents.
    int x = rect.left() + (rect.right() - rect.left() + 1) / 2 - contentsX();
    int y = rect.top() + (rect.bottom() - rect.top() + 1) / 2 - contentsY();
    x = qMin(x, contentsWidth() - label->width());
    y = qMin(y, contentsHeight() - label->height());
    label->move(x, y);
    label->show();
}

bool OrvelView::handleAccessKey(const QKeyEvent* event)
{
    QChar c;
    // Letters and digits are taken from the key code, which equals their upper-case ASCII value,
    // because the event's text can be empty or a control character while a modifier is held.
    const int key = event->key();
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        c = QLatin1Char(char(key));
    else if (event->text().length() == 1 && !event->text().at(0).isNull())
        c = event->text().at(0);
    else
        return false;
    return focusNodeWithAccessKey(c, nullptr);
}

bool OrvelView::focusNodeWithAccessKey(QChar c, OrvelView* caller)
{
    DOM::DocumentImpl* document = accessKeyDocument();
    if (!document)
        return false;
    // Holds the document while focus handlers run, as they may drop the other references to it.
    DOM::NodeRef documentGuard(document);
    DOM::NodeImpl* found = document->findAccessKeyElement(c);
    if (!found) {
        const QVector<OrvelView*> frames = childFrameViews(this);
        for (OrvelView* frame : frames) {
            if (frame != caller && frame->focusNodeWithAccessKey(c, this))
                return true;
        }
        OrvelView* parent = parentFrameView();
        if (parent && parent != caller && parent->focusNodeWithAccessKey(c, this))
            return true;
        // A view asked by another one answers for own keys only. The view where the key was
        // pressed turns to its fallback keys after the whole frame tree had none, which matches
        // what displayAccessKeys shows.
        if (caller)
            return false;
        const QChar wanted = c.toUpper();
        const QMap<DOM::ElementImpl*, QChar> fallback = buildFallbackAccessKeys();
        for (auto it = fallback.cbegin(); it != fallback.cend() && !found; ++it) {
            if (it.value() == wanted)
                found = it.key();
        }
        if (!found)
            return false;
    }
    DOM::NodeRef element(found);
    QRect rect = element->getRect();
    // The bottom right corner is scrolled to first and the top left one last, so that the start of
    // an element larger than the view ends up visible.
    ensureVisible(rect.right(), rect.bottom(), 50, 50);
    ensureVisible(rect.left(), rect.top(), 50, 50);
    if (element->isFocusable(0)) {
        if (element->id() == ID_LABEL) {
            DOM::ElementImpl* control = static_cast<DOM::HTMLLabelElementImpl*>(element.get())->labelledControl();
            // The key counts as handled even though the label has nothing to focus.
            if (!control)
                return true;
            element = control;
        }
        // Focus and activation run page scripts, which may remove the element.
        document->setFocusNode(element);
        if (isAbandoned(element))
            return true;
        // Receivers of this signal may change the page as well, hence the second test after it.
        if (OrvelPart* part = this->part())
            emit part->nodeActivated(DOM::Node(element.get()));
        if (isAbandoned(element))
            return true;
    }
    // A label has been replaced by its control by now, so its key clicks the button or input it
    // belongs to. Elements of other kinds, a select for one, are left with the focus.
    switch (element->id()) {
    case ID_A:
    case ID_AREA:
        static_cast<DOM::HTMLAnchorElementImpl*>(element.get())->click();
        break;
    case ID_BUTTON:
        static_cast<DOM::HTMLButtonElementImpl*>(element.get())->click();
        break;
    case ID_INPUT:
        static_cast<DOM::HTMLInputElementImpl*>(element.get())->click();
        break;
    default:
        break;
    }
    return true;
}

// Takes back what showAccessKeys did. The signal must come from the view that started the display,
// as the labels in all frames are connected to that one.
void OrvelView::accessKeysTimeout()
{
    m_accessKeys.shown = false;
    m_accessKeys.armed = false;
    if (OrvelPart* part = this->part())
        part->setStatusBarText(QString(), OrvelPart::PriorityOverride);
    emit hideAccessKeys();
}

void OrvelView::showAccessKeys()
{
    displayAccessKeys();
    if (OrvelPart* part = this->part())
        part->setStatusBarText(zi18n("Access Keys activated"), OrvelPart::PriorityOverride);
    m_accessKeys.shown = true;
    m_accessKeys.armed = false;
}
