/*
 * Stores the "xlink:href" text of an element and reduces a reference to the id of an element in
 * the same document. fragmentTarget first strips a "url(...)" wrapper, then splits at the first
 * "#" and, when something stands before it, compares that address with the document's own. It is
 * static and uses no stored state, so it works on any reference text.
 */
#include "svg/svg_uri_reference.h"

#include "core/named_attr_map_impl.h"
#include "svg/svg_element.h"

#include <QUrl>

namespace Virel {

namespace {

bool isBlank(QChar unit)
{
    const ushort u = unit.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r';
}

QString withoutBlanks(const QString& text)
{
    int start = 0;
    int end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// The text inside "url(...)": up to the last ")", without the blanks and one pair of quotes around it.
QString unwrapURL(const QString& text)
{
    // The 4 skips "url(", which the caller has already matched. "url( '#a' )" becomes "'#a'" after
    // the trimming and "#a" without its quotes.
    QString inner = text.mid(4);
    const int close = inner.lastIndexOf(QLatin1Char(')'));
    if (close >= 0)
        inner.truncate(close);
    inner = withoutBlanks(inner);
    // The size test keeps a lone quote from being taken for both ends of a pair.
    if (inner.size() >= 2 && (inner[0] == QLatin1Char('"') || inner[0] == QLatin1Char('\''))
        && inner[inner.size() - 1] == inner[0])
        inner = withoutBlanks(inner.mid(1, inner.size() - 2));
    return inner;
}

} // namespace

SVGURIReference::SVGURIReference() = default;

SVGURIReference::~SVGURIReference() = default;

const DOM::ElementImpl* SVGURIReference::hostElementBase() const
{
    return hostElement();
}

bool SVGURIReference::handleAttribute(DOM::AttributeEntry* entry)
{
    if (entry->id() != SVGNames::xlinkHrefAttr.id())
        return false;
    setHrefBaseValue(DOM::DOMString(entry->value()));
    return true;
}

bool SVGURIReference::ownsAttribute(const DOM::NameIdTriple& name)
{
    return name.matches(SVGNames::xlinkHrefAttr);
}

DOM::DOMString SVGURIReference::fragmentTarget(const DOM::DOMString& text, const DOM::DocumentImpl* document)
{
    QString reference = text.string();
    if (reference.startsWith(QLatin1String("url(")))
        reference = unwrapURL(reference);
    const int hash = reference.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return DOM::DOMString(reference);
    const QString before = reference.left(hash);
    const QString fragment = reference.mid(hash + 1);
    if (before.isEmpty())
        return DOM::DOMString(fragment);
    // Only this document's elements can be the target: the part before "#" must name it.
    if (!document || !document->url().isValid())
        return DOM::DOMString();
    // Fragments are removed on both sides, so a document opened at one fragment still recognises a
    // reference to another. The name is resolved against the document first: "b.svg#a" inside
    // b.svg gives "a".
    const QUrl own = document->url().adjusted(QUrl::RemoveFragment);
    const QUrl named = own.resolved(QUrl(before)).adjusted(QUrl::RemoveFragment);
    return named == own ? DOM::DOMString(fragment) : DOM::DOMString();
}

} // namespace Virel
