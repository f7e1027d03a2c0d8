#include "html/html_anchor_element_impl.h"

#include "core/document_impl.h"
#include "core/event_impl.h"
#include "core/event_name_ref.h"
#include "core/key_event_impl.h"
#include "core/local_name_ids.h"
#include "core/mouse_event_modifiers.h"
#include "core/named_attr_map_impl.h"
#include "html/html_image_element_impl.h"
#include "part/orvel_part.h"
#include "platform/vessa/browser_arguments.h"
#include "platform/vessa/open_url_arguments.h"
#include "rendering/render_object.h"
#include "view/orvel_view.h"

#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QUrl>

namespace DOM {

HTMLAnchorElementImpl::HTMLAnchorElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
}

HTMLAnchorElementImpl::~HTMLAnchorElementImpl() = default;

quint32 HTMLAnchorElementImpl::id() const
{
    return ID_A;
}

NodeImpl* HTMLAnchorElementImpl::cloneNode(bool deep)
{
    return cloneElement<HTMLAnchorElementImpl>(deep);
}

// A host comes only after the "//" of an authority, which stands before any query or fragment.
// Most links of a large page are fragments or plain relative paths, and parsing each as a URL
// would cost more than the rest of the attribute.
static bool mayNameHost(const DOMStringImpl* text)
{
    if (!text)
        return false;
    const QChar* chars = text->unicode();
    for (unsigned i = 0; i < text->length(); ++i) {
        const ushort c = chars[i].unicode();
        if (c == '/' || c == '\\')
            return true;
        if (c == '#' || c == '?')
            return false;
    }
    return false;
}

// The length of "scheme://host" at the start of an absolute href whose host is made of ASCII
// letters, digits, dots and hyphens only and ends the text or is followed by "/"; 0 for any other
// form. Such a start is parsed alike whatever path, query or fragment follow it, so it alone
// decides the host.
static int plainAuthorityLength(const QChar* chars, int length)
{
    auto isLetter = [](ushort c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; };
    auto isDigit = [](ushort c) { return c >= '0' && c <= '9'; };
    if (length == 0 || !isLetter(chars[0].unicode()))
        return 0;
    int i = 1;
    for (; i < length; ++i) {
        const ushort c = chars[i].unicode();
        if (!isLetter(c) && !isDigit(c) && c != '+' && c != '-' && c != '.')
            break;
    }
    if (length - i < 3 || chars[i] != QLatin1Char(':') || chars[i + 1] != QLatin1Char('/')
        || chars[i + 2] != QLatin1Char('/'))
        return 0;
    i += 3;
    const int hostStart = i;
    for (; i < length && chars[i] != QLatin1Char('/'); ++i) {
        const ushort c = chars[i].unicode();
        if (!isLetter(c) && !isDigit(c) && c != '-' && c != '.')
            return 0;
    }
    return i > hostStart ? i : 0;
}

// The host of an href parsed as a URL as it stands. A page links to the same few addresses again
// and again, so the answers for recent texts are kept: by the start that decides the host where
// there is one (the links of a page to one site differ in their paths), else by the whole text.
static QString hostOfLink(const DOMStringImpl* text)
{
    static QHash<QString, QString> recent;
    const int length = int(text->length());
    const int authority = plainAuthorityLength(text->unicode(), length);
    // Looked up without a copy; the text is copied only when it is kept.
    const QString key = QString::fromRawData(text->unicode(), authority ? authority : length);
    const auto found = recent.constFind(key);
    if (found != recent.constEnd())
        return found.value();
    if (recent.size() >= 512)
        recent.clear();
    const QString kept(key.constData(), key.size());
    const QString host = QUrl(kept).host(QUrl::FullyDecoded);
    recent.insert(kept, host);
    return host;
}

void HTMLAnchorElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() != emptyNamespace) {
        HTMLElementImpl::handleAttribute(entry);
        return;
    }
    switch (entry->localNameId()) {
    case ATTR_HREF: {
        const bool wasLink = isLink();
        const bool link = entry->value();
        setFlag(LinkFlag, link);
        DocumentImpl* doc = document();
        if (doc)
            doc->incDOMTreeVersion(1);
        if (wasLink != link)
            setChanged(true);
        OrvelPart* part = doc ? doc->part() : nullptr;
        if (link && part && part->dnsPrefetch() && mayNameHost(entry->value())) {
            // Only the host matters here: a relative href has none and prefetches nothing.
            const QString host = hostOfLink(entry->value());
            if (!host.isEmpty())
                part->mayPrefetchHostname(host);
        }
        return;
    }
    case ATTR_TARGET:
    case ATTR_REL:
    case ID_TITLE: // the attribute shares the tag's name id
    case ATTR_ACCESSKEY:
        return;
    default:
        HTMLElementImpl::handleAttribute(entry);
        return;
    }
}

bool HTMLAnchorElementImpl::isFocusable(int kind) const
{
    return isLink() || HTMLElementImpl::isFocusable(kind);
}

void HTMLAnchorElementImpl::click()
{
    QMouseEvent release(
        QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(0, 0), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    dispatchMouseEvent(&release, CLICK_EVENT, 1);
}

void HTMLAnchorElementImpl::defaultEventHandler(EventImpl* event)
{
    const bool isKey = event->id() == KEYDOWN_EVENT && (event->isKeyboardEvent() || event->isTextInputEvent());
    auto* mouse = event->isMouseEvent() ? static_cast<MouseEventImpl*>(event) : nullptr;
    const bool isClick = event->id() == CLICK_EVENT && !(mouse && mouse->isDoubleClick());
    if (!isLink() || !(isClick || (isKey && focused()))) {
        HTMLElementImpl::defaultEventHandler(event);
        return;
    }
    if (isClick && mouse && mouse->button() == 2) {
        HTMLElementImpl::defaultEventHandler(event);
        return;
    }
    if (isKey) {
        auto* key = static_cast<KeyEventBaseImpl*>(event);
        QKeyEvent* qtKey = key->qKeyEvent();
        // Enter carries its code as the virtual key of keyboard events and as the character of text events.
        if (key->keyVal() != 13 && key->keyCode() != 13) {
            if (qtKey)
                qtKey->ignore();
            HTMLElementImpl::defaultEventHandler(event);
            return;
        }
        if (qtKey)
            qtKey->accept();
    }

    QString url = getAttribute(makeCombinedId(emptyNamespace, ATTR_HREF)).string().trimmed();
    QString target = getAttribute(makeCombinedId(emptyNamespace, ATTR_TARGET)).string();
    if (isClick && mouse && mouse->button() == 1)
        target = QStringLiteral("_blank");

    // Server-side image maps: the click position within the image goes along as a query.
    NodeImpl* targetNode = event->target() && event->target()->eventTargetKind() == EventTargetImpl::NodeKind
        ? static_cast<NodeImpl*>(event->target())
        : nullptr;
    if (targetNode && targetNode->isElementNode() && targetNode->id() == ID_IMG) {
        auto* image = dynamic_cast<HTMLImageElementImpl*>(targetNode);
        if (image && image->isMap() && image->useMap().isEmpty()) {
            orvel::RenderObject* imageRenderer = image->renderer();
            if (!imageRenderer || isKey) {
                event->setDefaultHandled();
                HTMLElementImpl::defaultEventHandler(event);
                return;
            }
            qint64 x = mouse ? mouse->clientX() : 0;
            qint64 y = mouse ? mouse->clientY() : 0;
            if (OrvelView* view = document() ? document()->view() : nullptr) {
                x += view->contentsX();
                y += view->contentsY();
            }
            int absX = 0;
            int absY = 0;
            imageRenderer->locateInDocument(absX, absY);
            url += QStringLiteral("?%1,%2").arg(x - absX).arg(y - absY);
        }
    }

    DocumentImpl* doc = document();
    OrvelPart* part = doc ? doc->part() : nullptr;
    if (!event->defaultPrevented() && part && !isContentEditable()) {
        if (isKey) {
            click();
        } else {
            Qt::MouseButton button = Qt::NoButton;
            Qt::KeyboardModifiers modifiers = Qt::NoModifier;
            if (mouse) {
                if (mouse->button() == 0)
                    button = Qt::LeftButton;
                else if (mouse->button() == 1)
                    button = Qt::MiddleButton;
                modifiers = qtModifiersOf(*mouse);
            }
            // Only a click that came from a real input event is the user's: a click a script made
            // must not reach the save and new-window modifiers.
            Vessa::OpenUrlArguments arguments;
            arguments.setActionRequestedByUser(mouse && mouse->qEvent());
            part->urlSelected(url, button, modifiers, target, arguments, Vessa::BrowserArguments());
        }
    }
    event->setDefaultHandled();
    HTMLElementImpl::defaultEventHandler(event);
}

} // namespace DOM
