/*
 * Answers script reads, writes and calls on anchors, areas, images and canvases. The three entry
 * points at the end test the element's class first and only then the token, so a token meant for
 * another kind falls through to false. Reads of URL parts turn the token into a part, parse the
 * completed href afresh and cut the part out of it, so no parsed URL is kept between calls. Writes
 * convert the script value first and touch the element only if the conversion raised no exception.
 */
#include "bindings/html_link_image_elements.h"

#include "bindings/binding_conversions.h"
#include "bindings/canvas_context_2d.h"
#include "bindings/html_element.h"
#include "core/local_name_ids.h"
#include "core/name_id_table.h"
#include "core/ref_ptr.h"
#include "html/html_anchor_element_impl.h"
#include "html/html_canvas_element_impl.h"
#include "html/html_image_element_impl.h"
#include "html/html_map_element_impl.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/list.h"

#include <QUrl>

#include <cmath>
#include <limits>

namespace Sarv {

namespace {

// The tokens of the link, image and canvas kinds that have code of their own.
enum Token {
    // Anchor and area tokens for the same URL part are different numbers, so each kind needs its
    // own mapping below: hash is 167 on an anchor and 227 on an area.
    AnchorProtocol = 159,
    AnchorHost = 160,
    AnchorHostname = 163,
    AnchorPort = 165,
    AnchorPathname = 166,
    AnchorHash = 167,
    AnchorSearch = 168,
    AnchorText = 172,
    AnchorClick = 173,
    AnchorToString = 174,
    ImageWidth = 182,
    ImageHeight = 185,
    ImageX = 188,
    ImageY = 189,
    ImageComplete = 190,
    AreaHash = 227,
    AreaPort = 230,
    AreaHost = 236,
    AreaProtocol = 237,
    AreaHostname = 238,
    AreaPathname = 239,
    AreaSearch = 240,
    CanvasGetContext = 340,
    CanvasWidth = 341,
    CanvasHeight = 342,
    CanvasToDataURL = 343,
};

// The URL parts both link kinds offer; the anchor and the area differ only where their own tokens say.
enum class UrlPart { Protocol, Host, Hostname, Port, Pathname, Hash, Search };

// Leaves part unset when it answers false, so a caller may read part only after true.
bool anchorUrlPart(int token, UrlPart& part)
{
    switch (token) {
    case AnchorProtocol:
        part = UrlPart::Protocol;
        return true;
    case AnchorHost:
        part = UrlPart::Host;
        return true;
    case AnchorHostname:
        part = UrlPart::Hostname;
        return true;
    case AnchorPort:
        part = UrlPart::Port;
        return true;
    case AnchorPathname:
        part = UrlPart::Pathname;
        return true;
    case AnchorHash:
        part = UrlPart::Hash;
        return true;
    case AnchorSearch:
        part = UrlPart::Search;
        return true;
    }
    return false;
}

// The area's counterpart, with the same contract: 227 gives Hash and true, while the anchor's 167
// gives false.
bool areaUrlPart(int token, UrlPart& part)
{
    switch (token) {
    case AreaProtocol:
        part = UrlPart::Protocol;
        return true;
    case AreaHost:
        part = UrlPart::Host;
        return true;
    case AreaHostname:
        part = UrlPart::Hostname;
        return true;
    case AreaPort:
        part = UrlPart::Port;
        return true;
    case AreaPathname:
        part = UrlPart::Pathname;
        return true;
    case AreaHash:
        part = UrlPart::Hash;
        return true;
    case AreaSearch:
        part = UrlPart::Search;
        return true;
    }
    return false;
}

// The href attribute without a namespace. Reading the URL and writing it back both use this id, so
// they address the same attribute.
quint32 hrefId()
{
    return DOM::makeCombinedId(DOM::emptyNamespace, DOM::ATTR_HREF);
}

// The completed href, read leniently: an absent href is the empty URL.
QUrl linkUrl(const HTMLElement& wrapper)
{
    return QUrl(wrapper.completeUrlAttribute(hrefId()).string(), QUrl::TolerantMode);
}

// Cuts one part out of a parsed URL, with the separators script expects and QUrl leaves out. With
// host "h" and port 8080, Host gives "h:8080", Hostname "h" and Port "8080"; a part that is absent
// gives an empty string, except for an anchor's protocol.
QString urlPart(const QUrl& url, UrlPart part, bool isArea)
{
    switch (part) {
    case UrlPart::Protocol:
        // An area without a URL has no scheme to show; an anchor still answers the bare colon.
        if (isArea && url.isEmpty())
            return QString();
        return url.scheme() + QLatin1Char(':');
    // QUrl::port() is -1 when the URL names no port, so the test for at least 1 keeps "h:-1" from
    // appearing. QUrl knows no default ports: one written out in the href is shown even if it is
    // the usual one for the scheme.
    case UrlPart::Host:
        // The host with its port, as the location object gives it; hostname is the host alone.
        if (url.port() >= 1)
            return url.host(QUrl::FullyDecoded) + QLatin1Char(':') + QString::number(url.port());
        return url.host(QUrl::FullyDecoded);
    case UrlPart::Hostname:
        return url.host(QUrl::FullyDecoded);
    case UrlPart::Port:
        return url.port() >= 1 ? QString::number(url.port()) : QString();
    case UrlPart::Pathname:
        return url.path(QUrl::FullyDecoded);
    case UrlPart::Hash: {
        // The fragment stays percent-encoded, unlike the path above: a space reads as "%20" here
        // but as a plain space in the pathname. An empty fragment gives no lone "#".
        const QString fragment = url.fragment(QUrl::FullyEncoded);
        return fragment.isEmpty() ? QString() : QLatin1Char('#') + fragment;
    }
    case UrlPart::Search: {
        const QString query = url.query();
        return query.isEmpty() ? QString() : QLatin1Char('?') + query;
    }
    }
    return QString();
}

// The new query replaces the old one (a leading "?" is the separator, not part of it; nothing left
// removes the query) and the whole URL becomes the href.
void setAnchorSearch(ExecState* exec, HTMLElement& wrapper, const JSValue& value)
{
    // Stays empty for null, which therefore removes the query. Undefined is not null and goes
    // through toString like other values.
    QString query;
    if (!value.isNull()) {
        query = value.toString(exec).qstring();
        if (exec->hadException())
            return;
    }
    if (query.startsWith(QLatin1Char('?')))
        query.remove(0, 1);
    // The href is read after the conversion above, because converting an object can run script
    // that changes this very attribute.
    QUrl url = linkUrl(wrapper);
    // QUrl drops the query together with its "?" only for a null string; an empty but non-null one
    // would leave a bare "?" behind. So "?a=1" sets "a=1", while "?" alone ends up as the null
    // string.
    url.setQuery(query.isEmpty() ? QString() : query, QUrl::TolerantMode);
    wrapper.element()->setAttributeById(hrefId(), DOM::DOMString(url.toString()));
}

// A number as the int a size setter takes: toward zero, saturating, NaN as 0.
int truncatedInt(double value)
{
    // NaN must go first: it fails both comparisons below and would reach the cast, which is
    // undefined for values an int can't hold. So 3e9 becomes 2147483647 and -2.7 becomes -2.
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

// Stores the value's text as the attribute without parsing it, unlike the image setters, which
// pass on an integer. A conversion that throws leaves the attribute as it was.
void setDimensionAttribute(ExecState* exec, DOM::ElementImpl* element, quint16 localName, const JSValue& value)
{
    const QString text = value.toString(exec).qstring();
    if (exec->hadException())
        return;
    element->setAttributeById(DOM::makeCombinedId(DOM::emptyNamespace, localName), DOM::DOMString(text));
}

} // namespace

bool getLinkImageProperty(ExecState*, const HTMLElement& wrapper, int token, JSValue& result)
{
    DOM::ElementImpl* element = wrapper.element();
    UrlPart part;
    // Areas must be tested before anchors: an area also passes the anchor cast, and there its own
    // tokens would match nothing.
    if (dynamic_cast<DOM::HTMLAreaElementImpl*>(element)) {
        if (areaUrlPart(token, part)) {
            result = jsString(UString(urlPart(linkUrl(wrapper), part, true)));
            return true;
        }
    } else if (auto* anchor = dynamic_cast<DOM::HTMLAnchorElementImpl*>(element)) {
        if (anchorUrlPart(token, part)) {
            result = jsString(UString(urlPart(linkUrl(wrapper), part, false)));
            return true;
        }
        if (token == AnchorText) {
            result = jsString(UString(anchor->innerText()));
            return true;
        }
    } else if (auto* image = dynamic_cast<DOM::HTMLImageElementImpl*>(element)) {
        switch (token) {
        case ImageWidth:
            result = jsNumber(double(image->width()));
            return true;
        case ImageHeight:
            result = jsNumber(double(image->height()));
            return true;
        case ImageX:
            result = jsNumber(double(image->x()));
            return true;
        case ImageY:
            result = jsNumber(double(image->y()));
            return true;
        case ImageComplete:
            result = jsBoolean(image->complete());
            return true;
        }
    } else if (auto* canvas = dynamic_cast<DOM::HTMLCanvasElementImpl*>(element)) {
        switch (token) {
        case CanvasWidth:
            result = jsNumber(double(canvas->width()));
            return true;
        case CanvasHeight:
            result = jsNumber(double(canvas->height()));
            return true;
        }
    }
    return false;
}

// True means the token was dealt with, even if the conversion threw and nothing was written; the
// exception is then pending in exec.
bool putLinkImageProperty(ExecState* exec, HTMLElement& wrapper, int token, const JSValue& value)
{
    DOM::ElementImpl* element = wrapper.element();
    // Of the URL parts only the anchor's search can be written; the area's are all read-only.
    if (dynamic_cast<DOM::HTMLAreaElementImpl*>(element))
        return false;
    if (dynamic_cast<DOM::HTMLAnchorElementImpl*>(element)) {
        if (token == AnchorSearch) {
            setAnchorSearch(exec, wrapper, value);
            return true;
        }
    } else if (auto* image = dynamic_cast<DOM::HTMLImageElementImpl*>(element)) {
        if (token == ImageWidth || token == ImageHeight) {
            // toInteger still yields a double, possibly infinite or beyond int, hence truncatedInt
            // below.
            const double number = value.toInteger(exec);
            if (exec->hadException())
                return true;
            if (token == ImageWidth)
                image->setWidth(truncatedInt(number));
            else
                image->setHeight(truncatedInt(number));
            return true;
        }
    } else if (dynamic_cast<DOM::HTMLCanvasElementImpl*>(element)) {
        if (token == CanvasWidth || token == CanvasHeight) {
            setDimensionAttribute(exec, element, token == CanvasWidth ? DOM::ATTR_WIDTH : DOM::ATTR_HEIGHT, value);
            return true;
        }
    }
    return false;
}

bool callLinkImageMethod(
    ExecState* exec, HTMLElement& wrapper, int token, const List& args, JSValue& result, int& exceptionCode)
{
    DOM::ElementImpl* element = wrapper.element();
    // Set before the kind is known, so click() answers undefined without further code, and result
    // is overwritten even when the answer is false.
    result = jsUndefined();
    // An area is an anchor underneath, yet click and toString are the anchor kind's methods only.
    if (dynamic_cast<DOM::HTMLAreaElementImpl*>(element))
        return false;
    if (auto* anchor = dynamic_cast<DOM::HTMLAnchorElementImpl*>(element)) {
        if (token == AnchorClick) {
            // A click can run script handlers that drop the last other reference to the anchor, so
            // it is held until click() returns.
            const VirelBase::RefPtr<DOM::HTMLAnchorElementImpl> hold(anchor);
            anchor->click();
            return true;
        }
        if (token == AnchorToString) {
            result = jsString(wrapper.toString(exec));
            return true;
        }
    } else if (auto* canvas = dynamic_cast<DOM::HTMLCanvasElementImpl*>(element)) {
        if (token == CanvasGetContext) {
            // A missing argument counts as the text "undefined", which is not "2d" and so gives
            // null. The comparison is exact: "2D" gives null too, and the canvas is asked for a
            // context only on a match.
            const UString type = args.size() > 0 ? args[0].toString(exec) : UString("undefined");
            if (exec->hadException())
                return true;
            result
                = type.qstring() == QLatin1String("2d") ? getCanvasContext2D(exec, canvas->getContext2D()) : jsNull();
            return true;
        }
        if (token == CanvasToDataURL) {
            // A failure is reported through exceptionCode, which is left to the caller to act on.
            result = jsString(UString(canvas->toDataURL(exceptionCode)));
            return true;
        }
    }
    return false;
}

} // namespace Sarv
