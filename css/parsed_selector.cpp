/*
 * Implements one component of a CSS selector and the chain that components form: pseudo type,
 * specificity, equality and text. The chain runs from the rightmost compound to the left; within a
 * compound, components joined by SubSelector stand in written order, and the last one's relation
 * tells how the compound to its left combines with it. A component owns its m_next and m_negated.
 * setValue() interns values, so equality can compare them by pointer. pseudoType() resolves a name
 * on first use and may change match(), so the specificity and text of a component such as :before
 * depend on whether it has run.
 */
#include "css/parsed_selector.h"

#include "core/intern_table.h"
#include "css/css_serialization.h"
#include "settings/orvel_logging.h"

#include <algorithm>
#include <iterator>

namespace DOM {

namespace {

// Maps a lower-case pseudo name to its type. A functional name includes its "(", so "not" without
// parentheses finds nothing. The kind tells what the number of colons means: ElementOneColon names
// are pseudo-elements with one colon or two, ElementTwoColons names need both.
struct PseudoName {
    const char* name;
    ParsedSelector::PseudoType type;
    enum Kind { Class, ElementOneColon, ElementTwoColons } kind;
};

// Sorted by name, byte by byte, for the binary search in pseudoType().
constexpr PseudoName pseudoNames[] = {
    {"-orvel-marker", ParsedSelector::PseudoMarker, PseudoName::ElementTwoColons},
    {"-orvel-replaced", ParsedSelector::PseudoReplaced, PseudoName::ElementTwoColons},
    {"active", ParsedSelector::PseudoActive, PseudoName::Class},
    {"after", ParsedSelector::PseudoAfter, PseudoName::ElementOneColon},
    {"before", ParsedSelector::PseudoBefore, PseudoName::ElementOneColon},
    {"checked", ParsedSelector::PseudoChecked, PseudoName::Class},
    {"contains(", ParsedSelector::PseudoContains, PseudoName::Class},
    {"default", ParsedSelector::PseudoDefault, PseudoName::Class},
    {"disabled", ParsedSelector::PseudoDisabled, PseudoName::Class},
    {"empty", ParsedSelector::PseudoEmpty, PseudoName::Class},
    {"enabled", ParsedSelector::PseudoEnabled, PseudoName::Class},
    {"first-child", ParsedSelector::PseudoFirstChild, PseudoName::Class},
    {"first-letter", ParsedSelector::PseudoFirstLetter, PseudoName::ElementOneColon},
    {"first-line", ParsedSelector::PseudoFirstLine, PseudoName::ElementOneColon},
    {"first-of-type", ParsedSelector::PseudoFirstOfType, PseudoName::Class},
    {"focus", ParsedSelector::PseudoFocus, PseudoName::Class},
    {"hover", ParsedSelector::PseudoHover, PseudoName::Class},
    {"indeterminate", ParsedSelector::PseudoIndeterminate, PseudoName::Class},
    {"lang(", ParsedSelector::PseudoLang, PseudoName::Class},
    {"last-child", ParsedSelector::PseudoLastChild, PseudoName::Class},
    {"last-of-type", ParsedSelector::PseudoLastOfType, PseudoName::Class},
    {"link", ParsedSelector::PseudoLink, PseudoName::Class},
    {"not(", ParsedSelector::PseudoNot, PseudoName::Class},
    {"nth-child(", ParsedSelector::PseudoNthChild, PseudoName::Class},
    {"nth-last-child(", ParsedSelector::PseudoNthLastChild, PseudoName::Class},
    {"nth-last-of-type(", ParsedSelector::PseudoNthLastOfType, PseudoName::Class},
    {"nth-of-type(", ParsedSelector::PseudoNthOfType, PseudoName::Class},
    {"only-child", ParsedSelector::PseudoOnlyChild, PseudoName::Class},
    {"only-of-type", ParsedSelector::PseudoOnlyOfType, PseudoName::Class},
    {"read-only", ParsedSelector::PseudoReadOnly, PseudoName::Class},
    {"read-write", ParsedSelector::PseudoReadWrite, PseudoName::Class},
    {"root", ParsedSelector::PseudoRoot, PseudoName::Class},
    {"selection", ParsedSelector::PseudoSelection, PseudoName::ElementTwoColons},
    {"target", ParsedSelector::PseudoTarget, PseudoName::Class},
    {"visited", ParsedSelector::PseudoVisited, PseudoName::Class},
};

const char* relationSeparator(ParsedSelector::Relation relation)
{
    switch (relation) {
    case ParsedSelector::Descendant:
        return " ";
    case ParsedSelector::Child:
        return " > ";
    case ParsedSelector::DirectAdjacent:
        return " + ";
    case ParsedSelector::IndirectAdjacent:
        return " ~ ";
    // selectorText() does not get here: lastOfCompound() stops at a SubSelector relation just
    // where the chain ends, and then no separator is asked for.
    case ParsedSelector::SubSelector:
        break;
    }
    return "";
}

// The name of a pseudo-class or pseudo-element; a functional name keeps its "(".
QString pseudoNameText(const QString& value)
{
    // The "(" is taken off before serializing, as an identifier would have it escaped, and put
    // back as the opening of the function.
    if (value.endsWith(QLatin1Char('(')))
        return serializeCSSIdentifier(value.left(value.size() - 1)) + QLatin1Char('(');
    return serializeCSSIdentifier(value);
}

// The argument of a functional pseudo-class as it must be written to read back the same.
QString pseudoArgumentText(const QString& name, const QString& argument)
{
    // The name keeps the case it was written in until pseudoType() has run, so it is lowered here
    // for the comparison.
    const QString lowered = name.toLower();
    if (lowered == QLatin1String("contains("))
        return serializeCSSString(argument);
    if (lowered == QLatin1String("lang("))
        return serializeCSSIdentifier(argument);
    // An+B forms and keywords are written as they came when they hold nothing else.
    for (const QChar c : argument) {
        // "2n + 1" passes as it is; escaped as an identifier, its digit, spaces and plus sign
        // would no longer read back as An+B.
        const bool plain = (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char(' ');
        if (!plain)
            return serializeCSSIdentifier(argument);
    }
    return argument;
}

} // namespace

ParsedSelector::ParsedSelector()
{
    // Id 0 stands for no attribute; compoundText() writes no brackets for it.
    m_attrLocal.setId(0);
    m_attrNamespace.setId(0);
}

// Class and id components are made by the thousand: their ids are taken once, not set to 0 first.
ParsedSelector::ParsedSelector(quint16 attrNamespaceId, quint16 attrLocalId)
{
    m_attrLocal.setId(attrLocalId);
    m_attrNamespace.setId(attrNamespaceId);
}

ParsedSelector::~ParsedSelector()
{
    // A long chain is deleted iteratively, so that its length cannot exhaust the stack.
    ParsedSelector* next = m_next;
    m_next = nullptr;
    while (next) {
        ParsedSelector* following = next->m_next;
        // Cut off before the delete, so that the component's own destructor finds no chain to walk
        // and the loop here frees them one by one.
        next->m_next = nullptr;
        delete next;
        next = following;
    }
    delete m_negated;
}

void ParsedSelector::setValue(const DOMString& value)
{
    if (value.isNull()) {
        m_value = DOMString();
        return;
    }
    // The parser hands over names it has interned already: nearly every class and id.
    if (value.implementation()->isInterned()) {
        m_value = value;
        return;
    }
    // Interning gives equal texts one shared body, which the pointer comparison in
    // isSameComponent() and the cache in findPseudoName() rely on.
    m_value = DOMString(internString(value.implementation()));
}

ParsedSelector* ParsedSelector::chainEnd()
{
    // Chains only ever grow at their end, so the end found before is still on the chain.
    ParsedSelector* end = m_chainEnd ? m_chainEnd : this;
    // Starts at the end found last time, so appending through the same head walks over just the
    // links added since, not the whole chain again.
    while (end->m_next)
        end = end->m_next;
    m_chainEnd = end;
    return end;
}

void ParsedSelector::setNext(ParsedSelector* next)
{
    // Setting the same chain again must not delete it. Otherwise the old chain goes as a whole,
    // since its first component's destructor frees the rest. m_chainEnd is left alone, in keeping
    // with chains that only grow at their end.
    if (next == m_next)
        return;
    delete m_next;
    m_next = next;
}

void ParsedSelector::setNegated(ParsedSelector* negated)
{
    if (negated == m_negated)
        return;
    delete m_negated;
    m_negated = negated;
}

void ParsedSelector::setAttr(quint16 namespaceId, quint16 localId)
{
    m_attrNamespace.setId(namespaceId);
    m_attrLocal.setId(localId);
}

void ParsedSelector::setTag(quint16 namespaceId, quint16 localId)
{
    m_tagNamespace.setId(namespaceId);
    m_tagLocal.setId(localId);
}

namespace {

bool isLowerCaseAscii(const DOMString& text)
{
    const QChar* units = text.unicode();
    for (unsigned i = 0; i < text.length(); ++i) {
        const ushort c = units[i].unicode();
        // Text outside ASCII counts as not lower case, which merely sends it through lower() once.
        if (c >= 0x80 || (c >= 'A' && c <= 'Z'))
            return false;
    }
    return true;
}

// Negative, zero or positive as units[0, length) sorts before, as or after the Latin-1 `name`.
int compareLatin1(const QChar* units, unsigned length, const char* name)
{
    unsigned i = 0;
    for (; i < length && name[i]; ++i) {
        const int difference = int(units[i].unicode()) - int(static_cast<unsigned char>(name[i]));
        if (difference)
            return difference;
    }
    // With one text a prefix of the other, the shorter sorts first: "first" against "first-child"
    // gives -1.
    return i < length ? 1 : name[i] ? -1 : 0;
}

constexpr bool namesAreSorted()
{
    for (size_t e = 1; e < sizeof(pseudoNames) / sizeof(pseudoNames[0]); ++e) {
        const char* a = pseudoNames[e - 1].name;
        const char* b = pseudoNames[e].name;
        size_t i = 0;
        while (a[i] && a[i] == b[i])
            ++i;
        // Compares the first differing bytes. Equal names both end at the terminating zero, so
        // duplicates fail the check as well.
        if (static_cast<unsigned char>(a[i]) >= static_cast<unsigned char>(b[i]))
            return false;
    }
    return true;
}
static_assert(namesAreSorted(), "pseudoNames must stay sorted for the binary search");

// The entry of the lower-case name `units`, null for a name of none.
const PseudoName* searchPseudoName(const QChar* units, unsigned length)
{
    const PseudoName* const end = std::end(pseudoNames);
    // The 0 is a dummy, since the name sought is captured by the lambda. lower_bound finds the
    // first entry that does not sort before the name, which may be a different name, hence the
    // equality test that follows.
    const PseudoName* const entry = std::lower_bound(std::begin(pseudoNames), end, 0,
        [units, length](const PseudoName& name, int) { return compareLatin1(units, length, name.name) > 0; });
    return entry == end || compareLatin1(units, length, entry->name) != 0 ? nullptr : entry;
}

// The same for an interned name. A sheet names the same few pseudo-classes over and over: the last names
// looked up are kept with their bodies held, so that a body seen again is its entry without a search.
const PseudoName* findPseudoName(const DOMString& name)
{
    struct Recent {
        DOMString name;
        const PseudoName* entry = nullptr;
    };
    constexpr unsigned recentCount = 8;
    // Never destroyed: the bodies held would otherwise go after the tables they are interned in.
    static Recent* const recent = new Recent[recentCount];
    static unsigned next = 0;
    // The name must not be null, as its body is read at once; pseudoType() has returned for empty
    // values before it calls this.
    const DOMStringImpl* body = name.implementation();
    // Only an interned body is sure to keep its text.
    if (!body->isInterned())
        return searchPseudoName(name.unicode(), name.length());
    for (unsigned i = 0; i < recentCount; ++i) {
        // Holding the name keeps its body alive, so an equal pointer cannot be a new string at a
        // reused address. Unused slots hold a null body and match nothing.
        if (recent[i].name.implementation() == body)
            return recent[i].entry;
    }
    const PseudoName* entry = searchPseudoName(name.unicode(), name.length());
    // A name without an entry is stored too, so an unknown pseudo-class seen again also skips the
    // search. Slots are reused in turn: the ninth new name replaces the first.
    recent[next] = Recent {name, entry};
    next = (next + 1) % recentCount;
    return entry;
}

} // namespace

ParsedSelector::PseudoType ParsedSelector::pseudoType()
{
    if (storedPseudoType() != PseudoNotComputed)
        return PseudoType(storedPseudoType());
    if (match() != PseudoClass && match() != PseudoElement)
        return PseudoNotComputed;
    // Stored before the lookup, so that an empty or unknown name is marked as computed and the
    // next call returns at the top.
    setPseudoType(PseudoOther);
    if (m_value.isEmpty())
        return PseudoOther;
    // The value is interned, so a name already in lower case (nearly all are) stays the body it is.
    if (!isLowerCaseAscii(m_value))
        setValue(m_value.lower());
    const PseudoName* const entry = findPseudoName(m_value);
    if (!entry)
        return PseudoType(storedPseudoType());
    switch (entry->kind) {
    case PseudoName::Class:
        setPseudoType(entry->type);
        break;
    case PseudoName::ElementOneColon:
        setPseudoType(entry->type);
        // The old one-colon form is turned into a pseudo-element: after this, ":before" is written
        // as "::before" and weighs as an element name, not as a class.
        setMatch(PseudoElement);
        break;
    case PseudoName::ElementTwoColons:
        // "::selection" gets its type, while ":selection" keeps PseudoOther from above.
        if (match() == PseudoElement)
            setPseudoType(entry->type);
        break;
    }
    return PseudoType(storedPseudoType());
}

// The weight has one byte each for ids, classes and element names, from high to low. The lowest 1
// in the base values stands for the component's tag and is taken off again for anyName: "p.a" in
// one component gives 0x101, ".a" gives 0x100, and "*" gives 0.
unsigned ParsedSelector::componentSpecificity() const
{
    unsigned s;
    switch (match()) {
    case Id:
        s = 0x10001;
        break;
    case None:
        s = 1;
        break;
    case PseudoElement:
        // A pseudo-element weighs as an element name.
        s = 2;
        break;
    case PseudoClass:
        // :not() itself does not count; its argument does.
        s = m_negated ? 1 + m_negated->componentSpecificity() : 0x101;
        break;
    default:
        s = 0x101;
        break;
    }
    if (m_tagLocal.id() == anyName)
        s -= 1;
    return s;
}

unsigned ParsedSelector::specificity() const
{
    unsigned total = 0;
    // Adds up the whole chain and keeps the lower 24 bits: "p.a #b" gives 0x10000 + 0x101 =
    // 0x10101.
    for (const ParsedSelector* c = this; c; c = c->m_next)
        total = (total + c->componentSpecificity()) & 0xFFFFFF;
    return total;
}

bool ParsedSelector::isSameComponent(const ParsedSelector* other) const
{
    // Comparing the bodies' addresses is enough for the value because setValue() interned both;
    // m_argument is compared by its text further down.
    if (m_tagLocal.id() != other->m_tagLocal.id() || m_tagNamespace.id() != other->m_tagNamespace.id()
        || m_attrLocal.id() != other->m_attrLocal.id() || m_attrNamespace.id() != other->m_attrNamespace.id()
        || relation() != other->relation() || match() != other->match()
        || m_value.implementation() != other->m_value.implementation())
        return false;
    // The cast is needed because pseudoType() stores its result in the component, so a comparison
    // can lower-case a value or change match().
    if (const_cast<ParsedSelector*>(this)->pseudoType() != const_cast<ParsedSelector*>(other)->pseudoType())
        return false;
    if (m_argument.string() != other->m_argument.string())
        return false;
    // Negations take part: :not(.a) and :not(.b) are different selectors.
    if (bool(m_negated) != bool(other->m_negated))
        return false;
    return !m_negated || m_negated->isSameSelector(other->m_negated);
}

bool ParsedSelector::isSameSelector(const ParsedSelector* other) const
{
    const ParsedSelector* a = this;
    const ParsedSelector* b = other;
    for (; a && b; a = a->m_next, b = b->m_next) {
        if (!a->isSameComponent(b))
            return false;
    }
    // Both chains must end together; a chain that is just the beginning of the other is a
    // different selector.
    return !a && !b;
}

const ParsedSelector* ParsedSelector::lastOfCompound() const
{
    const ParsedSelector* c = this;
    // The last component of a chain may itself carry SubSelector, so the end of the chain has to
    // stop the walk too.
    while (c->relation() == SubSelector && c->m_next)
        c = c->m_next;
    return c;
}

QString ParsedSelector::compoundText() const
{
    QString text;
    // "*" is written just for a component that tests nothing else: ".a" stays ".a" and does not
    // become "*.a".
    if (m_tagLocal.id() != anyName)
        text = serializeCSSIdentifier(m_tagLocal.name().string());
    else if (match() == None)
        text = QStringLiteral("*");

    for (const ParsedSelector* c = this; c; c = c->m_next) {
        const QString value = c->m_value.string();
        switch (c->match()) {
        case None:
            break;
        case Id:
            text += QLatin1Char('#') + serializeCSSIdentifier(value);
            break;
        case PseudoElement:
            text += QLatin1String("::") + pseudoNameText(value);
            break;
        case PseudoClass:
            text += QLatin1Char(':') + pseudoNameText(value);
            if (!c->m_argument.isEmpty())
                text += pseudoArgumentText(value, c->m_argument.string()) + QLatin1Char(')');
            else if (c->m_negated)
                text += c->m_negated->compoundText() + QLatin1Char(')');
            else if (value.endsWith(QLatin1Char('(')))
                text += QLatin1Char(')'); // an empty argument still closes the function
            break;
        case Class:
            text += QLatin1Char('.') + serializeCSSIdentifier(value);
            break;
        default: {
            if (c->m_attrLocal.id() == 0)
                break;
            const char* op = nullptr;
            switch (c->match()) {
            case Exact:
                op = "=";
                break;
            case List:
                op = "~=";
                break;
            case Hyphen:
                op = "|=";
                break;
            case Contain:
                op = "*=";
                break;
            case Begin:
                op = "^=";
                break;
            case End:
                op = "$=";
                break;
            case Set:
                op = "";
                break;
            default:
                qCWarning(orvelLoggingCategory)
                    << "Unhandled case in CSSStyleRuleImpl::selectorText : match=" << int(c->match());
                break;
            }
            text += QLatin1Char('[') + serializeCSSIdentifier(c->m_attrLocal.name().string());
            // Set has an empty operator and writes "[name]" without a value; an unknown match
            // leaves op null and writes the same after the warning.
            if (op) {
                text += QLatin1String(op);
                if (c->match() != Set)
                    text += serializeCSSString(value);
            }
            text += QLatin1Char(']');
            break;
        }
        }
        // Ends at the same component as lastOfCompound(), so selectorText() neither repeats nor
        // skips one.
        if (c->relation() != SubSelector)
            break;
    }
    return text;
}

DOMString ParsedSelector::selectorText() const
{
    // Iterative over the compounds, so that long chains cannot exhaust the stack.
    QString text;
    const ParsedSelector* compound = this;
    while (compound) {
        const QString part = compound->compoundText();
        // The chain starts at the right, so text is built by prepending. For "a > b" it is first
        // "b", then " > b" with the relation stored on b, then "a > b".
        text = text.isNull() ? part : part + text;
        const ParsedSelector* last = compound->lastOfCompound();
        compound = last->m_next;
        if (compound)
            text = QLatin1String(relationSeparator(last->relation())) + text;
    }
    return DOMString(text.isNull() ? QStringLiteral("") : text);
}

} // namespace DOM
