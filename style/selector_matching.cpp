// Selector matching of the style selector: chains, simple selectors, pseudo-classes, link
// states and the restyle dependencies recorded on the way.

#include "forms/html_generic_form_element_impl.h"
#include "forms/html_input_element_impl.h"
#include "style/css_style_selector.h"

#include "core/class_name_list.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "core/restyle_tracker.h"
#include "css/parsed_selector.h"
#include "platform/vessa/history_provider.h"
#include "style/render_style.h"

#include <QtAlgorithms>

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace orvel {

using DOM::ParsedSelector;

namespace {

constexpr int xhtmlMode = 2;
constexpr quint16 lastCaseInsensitiveAttribute = DOM::ATTR_Z_INDEX;

bool isElement(const DOM::NodeImpl* node)
{
    return node && node->isElementNode();
}

DOM::NodeImpl* previousElement(DOM::NodeImpl* node)
{
    for (DOM::NodeImpl* n = node->previousSibling(); n; n = n->previousSibling()) {
        if (n->isElementNode())
            return n;
    }
    return nullptr;
}

bool isSpace(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 9 && u <= 13) || u == 32 || u == 133 || u == 160 || c.isSpace();
}

bool equalText(QStringView a, QStringView b, Qt::CaseSensitivity cs)
{
    return a.size() == b.size() && a.compare(b, cs) == 0;
}

// The characters of a string of the tree, read where they are: an attribute test reads both the element's value
// and the selector's, for every element it is tried on.
QStringView charactersOf(const DOM::DOMStringImpl* text)
{
    return text ? QStringView(text->unicode(), qsizetype(text->length())) : QStringView();
}

// The qualified tag name as text, for the of-type pseudo-classes.
QString tagText(const DOM::NodeImpl* node)
{
    return node->nodeName().string();
}

// The control object behind a form-control element, or null for any other node. The form-state
// pseudo-classes read its own state, which scripts, clicks and a fieldset change without touching
// the attributes.
const DOM::HTMLGenericFormElementImpl* formControl(const DOM::NodeImpl* node)
{
    return node->isHTMLElement() && node->isGenericFormElement()
        ? static_cast<const DOM::HTMLGenericFormElementImpl*>(node)
        : nullptr;
}

// The input behind the node, or null when it is no input element.
const DOM::HTMLInputElementImpl* inputControl(const DOM::HTMLGenericFormElementImpl* control)
{
    return control && control->id() == DOM::ID_INPUT ? static_cast<const DOM::HTMLInputElementImpl*>(control) : nullptr;
}

// Whether tidyAddress could change the address: a "/." anywhere, or a doubled slash that is not the one
// after a scheme's ":". Most links of a page have neither, and the tidying's searches cost far more than this one look.
bool mayNeedTidying(const QString& url)
{
    const QChar* chars = url.constData();
    const int n = url.size();
    for (int i = 0; i + 1 < n; ++i) {
        if (chars[i] != QLatin1Char('/'))
            continue;
        if (chars[i + 1] == QLatin1Char('.'))
            return true;
        if (chars[i + 1] != QLatin1Char('/'))
            continue;
        if (i == 0 || chars[i - 1] != QLatin1Char(':'))
            return true;
        // The search for doubled slashes goes on after the scheme's pair, as the tidying does.
        ++i;
    }
    return false;
}

// Where the first "/" of the text is, or -1, read in place: a search through a string view costs several times this
// plain look at a link's few dozen characters.
int firstSlash(const QChar* chars, int length)
{
    int i = 0;
#ifdef __SSE2__
    // Eight characters a step: most links go to a fragment and hold no slash at all, so every one is looked at.
    const __m128i slash = _mm_set1_epi16('/');
    for (; i + 8 <= length; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i));
        if (const uint found = uint(_mm_movemask_epi8(_mm_cmpeq_epi16(block, slash))))
            return i + int(qCountTrailingZeroBits(found) / 2);
    }
#endif
    for (; i < length; ++i) {
        if (chars[i] == QLatin1Char('/'))
            return i;
    }
    return -1;
}

// Whether the text holds a "://" anywhere, given where its first slash is: the ":" of one stands at least right
// before it, and a link without a slash (most go to a fragment) holds none.
bool hasSchemeSeparator(const QChar* chars, int length, int slash)
{
    if (slash < 0)
        return false;
    for (int i = std::max(slash - 1, 0); i + 2 < length; ++i) {
        if (chars[i] == QLatin1Char(':') && chars[i + 1] == QLatin1Char('/') && chars[i + 2] == QLatin1Char('/'))
            return true;
    }
    return false;
}

// Whether the address has exactly two slashes, as a bare "scheme://host" has: the count stops at the third, which
// a link into a folder reaches a few characters in.
bool hasTwoSlashes(const QString& url)
{
    int slashes = 0;
    for (const QChar c : url) {
        if (c == QLatin1Char('/') && ++slashes > 2)
            return false;
    }
    return slashes == 2;
}

// Cuts "/../" and "/./" steps and doubled slashes out of an address made absolute from a
// relative link, so that it can be found in the history as the browser stored it.
QString tidyAddress(QString url)
{
    if (!mayNeedTidying(url))
        return url;
    for (;;) {
        const int up = url.indexOf(QLatin1String("/../"));
        if (up < 0)
            break;
        const int before = up > 0 ? url.lastIndexOf(QLatin1Char('/'), up - 1) : -1;
        if (up == 0 || before < 0 || (before >= 2 && url.midRef(before - 2, 3) == QLatin1String("://")))
            url.remove(up, 3);
        else
            url.remove(before, up + 3 - before);
    }
    // Doubled slashes before the fragment collapse, except the one of a scheme's "://".
    for (int i = url.indexOf(QLatin1String("//")); i >= 0;) {
        const int hash = url.indexOf(QLatin1Char('#'));
        if (hash > 0 && i >= hash)
            break;
        if (i > 0 && url.at(i - 1) == QLatin1Char(':')) {
            i = url.indexOf(QLatin1String("//"), i + 2);
            continue;
        }
        url.remove(i, 1);
        i = url.indexOf(QLatin1String("//"), i);
    }
    url.replace(QLatin1String("/./"), QLatin1String("/"));
    return url;
}

} // namespace

void CSSStyleSelector::noteTidyBases()
{
    m_hostUrlTidy = !mayNeedTidying(m_hostUrl);
    m_directoryUrlTidy = !mayNeedTidying(m_directoryUrl);
    m_fileUrlTidy = !mayNeedTidying(m_fileUrl);
}

void CSSStyleSelector::pushAncestor(DOM::ElementImpl* ancestor)
{
    const qint32 above = m_ancestorFrames.empty() ? -1 : m_ancestorFrames.back().ancestry;
    // Made in its place: a frame moved in and the one moved from destroyed cost as much as the rest of a push.
    AncestorFrame& frame = m_ancestorFrames.emplace_back();
    const quint32 tagId = ancestor->id();
    frame.element = ancestor;
    frame.tag = DOM::localNamePart(tagId);
    frame.tagNamespace = DOM::namespacePart(tagId);
    if (ancestor->flag(DOM::NodeImpl::HasIdFlag)) {
        const DOM::DOMString id = ancestor->getAttribute(DOM::ATTR_ID);
        if (!id.isEmpty())
            frame.id = foldIdCase(id.string());
    }
    if (ancestor->flag(DOM::NodeImpl::HasClassFlag)) {
        const DOM::NamedAttrMapImpl* map = ancestor->attributes(true);
        if (const DOM::ClassNameList* classes = map ? map->classNames() : nullptr) {
            for (int c = 0; c < classes->count(); ++c)
                frame.classes.push_back(classes->at(c).implementation());
        }
    }
    m_ancestorTags.add(frame.tag);
    if (!frame.id.isNull())
        m_ancestorIds.add(frame.id);
    for (DOM::DOMStringImpl* name : frame.classes)
        m_ancestorClasses.add(name);
    frame.ancestry = ancestryOf(above, frame);
}

void CSSStyleSelector::popAncestor()
{
    const AncestorFrame& frame = m_ancestorFrames.back();
    m_ancestorTags.drop(frame.tag);
    if (!frame.id.isNull())
        m_ancestorIds.drop(frame.id);
    for (DOM::DOMStringImpl* name : frame.classes)
        m_ancestorClasses.drop(name);
    m_ancestorFrames.pop_back();
    m_attributeFramesDone = std::min(m_attributeFramesDone, m_ancestorFrames.size());
}

void CSSStyleSelector::clearAncestorFrames()
{
    m_ancestorFrames.clear();
    m_ancestorTags.clear();
    m_ancestorIds.clear();
    m_ancestorClasses.clear();
    m_framesValid = false;
    m_attributeFramesDone = 0;
}

quint64 CSSStyleSelector::ancestorAttributeBits()
{
    const quint64 version = m_document ? m_document->styleInputVersion() : 0;
    if (version != m_attributeFramesVersion) {
        m_attributeFramesDone = 0;
        m_attributeFramesVersion = version;
    }
    for (size_t i = m_attributeFramesDone; i < m_ancestorFrames.size(); ++i) {
        AncestorFrame& frame = m_ancestorFrames[i];
        quint64 bits = i ? m_ancestorFrames[i - 1].attributeBitsFromRoot : 0;
        if (const DOM::NamedAttrMapImpl* map = frame.element->attributes(true)) {
            for (unsigned a = 0, count = map->length(); a < count; ++a)
                bits |= quint64(1) << (map->entryAt(a).localNameId() & 63);
        }
        frame.attributeBitsFromRoot = bits;
    }
    m_attributeFramesDone = m_ancestorFrames.size();
    return m_ancestorFrames.empty() ? 0 : m_ancestorFrames.back().attributeBitsFromRoot;
}

qint32 CSSStyleSelector::ancestryOf(qint32 above, const AncestorFrame& frame)
{
    uint hash = (uint(above) * 31 + frame.tag) * 31 + frame.tagNamespace;
    if (!frame.id.isNull())
        hash = hash * 31 + qHash(frame.id);
    for (const DOM::DOMStringImpl* name : frame.classes)
        hash = hash * 31 + uint(quintptr(name) >> 4);
    // A frame's id is null or not empty: most have none, and two null ids are the same without a call.
    const qint32 found = m_ancestrySlots.find(hash, [&](qint32 entry) {
        const Ancestry& known = m_ancestries[size_t(entry)];
        return known.above == above && known.tag == frame.tag && known.tagNamespace == frame.tagNamespace
            && (frame.id.isNull() ? known.id.isNull() : known.id == frame.id)
            && std::equal(known.classes.begin(), known.classes.end(), frame.classes.begin(), frame.classes.end());
    });
    if (found >= 0)
        return found;
    const qint32 ancestry = qint32(m_ancestries.size());
    m_ancestries.push_back(Ancestry {above, frame.tag, frame.tagNamespace, frame.id,
        std::vector<DOM::DOMStringImpl*>(frame.classes.begin(), frame.classes.end())});
    m_ancestrySlots.insert(hash, ancestry);
    return ancestry;
}

void CSSStyleSelector::clearPassedChains()
{
    // The frames name ancestries: they go too.
    clearAncestorFrames();
    m_ancestries.clear();
    m_ancestrySlots.clear();
    m_passedSlots.clear();
    m_passedCount = 0;
    m_passedCandidates.clear();
    clearMatchMemos();
}

void CSSStyleSelector::prepareForElement(DOM::ElementImpl* element, bool recordDependencies)
{
    m_element = element;
    m_recordDependencies = recordDependencies;
    m_recordedDependencies.clear();
    // Elements are styled in tree order, so the ancestors of one element are mostly those of the one before:
    // only the frames past the shared part change. A changed id or class anywhere starts the filter afresh.
    // The case folding of ids goes with the parse mode; the low bit keeps it.
    const bool foldIds = foldsIdCase();
    const quint64 idVersion = (m_document ? m_document->ancestorNameVersion() : 0) * 2 + (foldIds ? 1 : 0);
    const quint64 classVersion = m_document ? m_document->ancestorNameVersion() : 0;
    if (idVersion != m_ancestorIdVersion || classVersion != m_ancestorClassVersion) {
        clearAncestorFrames();
        m_ancestorIdVersion = idVersion;
        m_ancestorClassVersion = classVersion;
    }
    // Bounded, for a page of endless variety; a large page has a few thousand ancestries.
    if (m_ancestries.size() > 65536 || m_passedCandidates.size() > 4 * 1024 * 1024)
        clearPassedChains();
    // The frames stay true while no element has changed its ancestors: a script that builds a deep tree
    // one childless element at a time styles each below the frames of the one before.
    const quint64 ancestryVersion = m_document ? m_document->ancestryVersion() : 0;
    if (!m_document || ancestryVersion != m_framesAncestryVersion)
        m_framesValid = false;
    m_framesAncestryVersion = ancestryVersion;
    if (m_framesValid && followFrames(element)) {
        m_framesElement = element;
        return;
    }
    m_framesValid = false;
    m_ancestorScratch.clear();
    for (DOM::NodeImpl* node = element->parentNode(); isElement(node); node = node->parentNode())
        m_ancestorScratch.push_back(static_cast<DOM::ElementImpl*>(node));
    // The frames kept are those whose element still stands at the same place above this one with the same tag;
    // an element freed and another made at its address with another tag must not pass for it.
    size_t shared = 0;
    const size_t depth = m_ancestorScratch.size();
    while (shared < depth && shared < m_ancestorFrames.size()) {
        DOM::ElementImpl* ancestor = m_ancestorScratch[depth - 1 - shared];
        const AncestorFrame& frame = m_ancestorFrames[shared];
        if (frame.element != ancestor || frame.tag != DOM::localNamePart(ancestor->id())
            || frame.tagNamespace != DOM::namespacePart(ancestor->id()))
            break;
        ++shared;
    }
    while (m_ancestorFrames.size() > shared)
        popAncestor();
    for (size_t i = shared; i < depth; ++i)
        pushAncestor(m_ancestorScratch[depth - 1 - i]);
    m_framesElement = element;
    m_framesValid = m_document != nullptr;
}

bool CSSStyleSelector::followFrames(DOM::ElementImpl* element)
{
    // In tree order the parent of the next element is the element before or one of its ancestors.
    DOM::NodeImpl* parent = element->parentNode();
    if (parent && parent == m_framesElement) {
        // The element styled last may have been put into a parent since, without children of its own.
        DOM::NodeImpl* above = m_framesElement->parentNode();
        const bool sameAbove = isElement(above) ? !m_ancestorFrames.empty() && m_ancestorFrames.back().element == above
                                                : m_ancestorFrames.empty();
        if (!sameAbove)
            return false;
        pushAncestor(m_framesElement);
        return true;
    }
    if (!isElement(parent)) {
        while (!m_ancestorFrames.empty())
            popAncestor();
        return true;
    }
    size_t depth = m_ancestorFrames.size();
    while (depth > 0 && m_ancestorFrames[depth - 1].element != parent)
        --depth;
    if (!depth)
        return false;
    while (m_ancestorFrames.size() > depth)
        popAncestor();
    return true;
}

void CSSStyleSelector::recordDependency(DOM::NodeImpl* node, int kind)
{
    if (!m_recordDependencies || !isElement(node) || !m_document || !m_document->restyleTracker())
        return;
    m_recordedDependencies.emplace_back(node, kind);
    m_document->restyleTracker()->addDependency(m_element, node, kind);
}

// The tests of an element's place among its siblings (and of its emptiness), whose answers change
// when the parent's children come and go.
bool CSSStyleSelector::isPlaceTest(DOM::ParsedSelector* component)
{
    if (component->match() != ParsedSelector::PseudoClass)
        return false;
    switch (component->pseudoType()) {
    case ParsedSelector::PseudoEmpty:
    case ParsedSelector::PseudoFirstChild:
    case ParsedSelector::PseudoLastChild:
    case ParsedSelector::PseudoOnlyChild:
    case ParsedSelector::PseudoNthChild:
    case ParsedSelector::PseudoNthOfType:
    case ParsedSelector::PseudoNthLastChild:
    case ParsedSelector::PseudoNthLastOfType:
    case ParsedSelector::PseudoFirstOfType:
    case ParsedSelector::PseudoLastOfType:
    case ParsedSelector::PseudoOnlyOfType:
        return true;
    default:
        return false;
    }
}

bool CSSStyleSelector::mayRecord(DOM::ParsedSelector* component)
{
    if (component->match() != ParsedSelector::PseudoClass)
        return false;
    // The type is worked out on first use, and may make the component a pseudo-element, which records nothing.
    const ParsedSelector::PseudoType type = component->pseudoType();
    if (component->match() != ParsedSelector::PseudoClass || type == ParsedSelector::PseudoRoot)
        return false;
    if (isPlaceTest(component))
        return false;
    if (type != ParsedSelector::PseudoNot)
        return true;
    // A negation tests its arguments at once, place tests too.
    for (ParsedSelector* argument = component->negated(); argument; argument = argument->next()) {
        const ParsedSelector::Match match = argument->match();
        if (argument->negated() || match == ParsedSelector::PseudoClass || match == ParsedSelector::PseudoElement)
            return true;
    }
    return false;
}

namespace {

bool tagMatches(ParsedSelector* component, DOM::NodeImpl* node)
{
    const quint32 id = node->id();
    if (component->tagLocalId() != ParsedSelector::anyName && DOM::localNamePart(id) != component->tagLocalId())
        return false;
    return component->tagNamespaceId() == ParsedSelector::anyName
        || DOM::namespacePart(id) == component->tagNamespaceId();
}

} // namespace

int CSSStyleSelector::matchChain(
    DOM::ParsedSelector* selector, DOM::NodeImpl* node, bool ancestorFilter, bool subSelector, qint8* knownRelation)
{
    // While dependencies are recorded, the place tests of a compound wait until everything else
    // has matched. Their answer is the same either way, but a selector that fails elsewhere then
    // records no dependency on the parent's children: a quirks rule such as "td > p:last-child"
    // would otherwise make every paragraph depend on its parent, and every paragraph come or go
    // restyle all its siblings.
    QVarLengthArray<std::pair<ParsedSelector*, bool>, 2> placeTests;
    const auto test = [&](ParsedSelector* component, bool sub) {
        if (m_recordDependencies && isPlaceTest(component)) {
            if (!tagMatches(component, node))
                return false;
            placeTests.append({component, sub});
            return true;
        }
        return matchComponent(component, node, ancestorFilter, sub);
    };
    const auto placeTestsPass = [&] {
        for (const auto& [component, sub] : placeTests) {
            if (!matchPseudo(component, node, sub))
                return false;
        }
        return true;
    };

    ParsedSelector* sel = selector;
    if (!test(sel, subSelector))
        return ChainFailsHere;
    for (;;) {
        if (!sel->next())
            return placeTestsPass() ? ChainMatches : ChainFailsHere;
        if (sel->relation() != ParsedSelector::SubSelector)
            break;
        sel = sel->next();
        if (!test(sel, true))
            return ChainFailsHere;
    }
    int result;
    if (knownRelation && *knownRelation >= 0) {
        result = *knownRelation ? ChainMatches : ChainFailsHere;
    } else {
        result = matchRelation(sel, node, ancestorFilter);
        if (knownRelation)
            *knownRelation = result == ChainMatches ? 1 : 0;
    }
    if (result == ChainMatches && !placeTestsPass())
        return ChainFailsHere;
    return result;
}

bool CSSStyleSelector::failsFirstTest(DOM::ParsedSelector* component, DOM::NodeImpl* node) const
{
    // The tag and a first class are the first things the compound tests, and their failure records nothing.
    const quint16 tag = component->tagLocalId();
    if (tag != ParsedSelector::anyName && DOM::localNamePart(node->id()) != tag)
        return true;
    // Every id an element is given sets the flag, which stays when the id is taken away.
    if (component->match() == ParsedSelector::Id)
        return !node->flag(DOM::NodeImpl::HasIdFlag);
    return component->match() == ParsedSelector::Class && !matchAttribute(component, node);
}

const CSSStyleSelector::AncestorIdKey& CSSStyleSelector::ancestorIdKeyOf(const DOM::DOMString& value)
{
    for (const AncestorIdKey& key : m_ancestorIdKeys) {
        if (key.value.implementation() == value.implementation())
            return key;
    }
    AncestorIdKey& key = m_ancestorIdKeys[m_nextAncestorIdKey++ % m_ancestorIdKeys.size()];
    key.value = value;
    key.text = value.string();
    key.slot = CountedNames<QString>::slotOf(key.text);
    return key;
}

int CSSStyleSelector::matchRelation(DOM::ParsedSelector* sel, DOM::NodeImpl* node, bool ancestorFilter)
{
    const int relation = sel->relation();
    ParsedSelector* next = sel->next();
    switch (relation) {
    case ParsedSelector::Descendant: {
        if (ancestorFilter) {
            if (next->tagLocalId() != ParsedSelector::anyName && !m_ancestorTags.contains(next->tagLocalId()))
                return ChainFailsForGood;
            if (next->match() == ParsedSelector::Class && !m_ancestorClasses.contains(next->value().implementation()))
                return ChainFailsForGood;
            if (next->match() == ParsedSelector::Id) {
                const AncestorIdKey& id = ancestorIdKeyOf(next->value());
                if (!m_ancestorIds.contains(id.text, id.slot))
                    return ChainFailsForGood;
            }
        }
        for (DOM::NodeImpl* n = node->parentNode(); isElement(n); n = n->parentNode()) {
            if (failsFirstTest(next, n))
                continue;
            const int result = matchChain(next, n, ancestorFilter, false);
            if (result != ChainFailsHere)
                return result;
        }
        return ChainFailsForGood;
    }
    case ParsedSelector::Child: {
        DOM::NodeImpl* parent = node->parentNode();
        // Old pages write table > tr without the row group the parser puts in between.
        if (!m_strict) {
            while (parent && parent->flag(DOM::NodeImpl::ImplicitFlag))
                parent = parent->parentNode();
        }
        if (!isElement(parent))
            return ChainFailsForGood;
        return matchChain(next, parent, ancestorFilter, false);
    }
    case ParsedSelector::DirectAdjacent: {
        recordDependency(node->parentNode(), DOM::RestyleTracker::StructureFromStart);
        DOM::NodeImpl* sibling = previousElement(node);
        if (!sibling)
            return ChainFailsHere;
        return matchChain(next, sibling, false, false);
    }
    case ParsedSelector::IndirectAdjacent: {
        recordDependency(node->parentNode(), DOM::RestyleTracker::StructureFromStart);
        // Siblings are styled one after the other, and the walk of each would go over all the ones before it:
        // the walk of the previous sibling is known, so this one stops where that one started. The record holds
        // only while nothing selectors could see changed, and only for a walk that read no link state. The
        // dependencies the known walk recorded are recorded again for this subject, as walking would have.
        const quint64 version = m_document ? m_document->styleInputVersion() : 0;
        if (version != m_siblingWalksVersion || !m_document) {
            m_siblingWalks.clear();
            m_siblingWalksVersion = version;
        }
        DOM::NodeImpl* from = previousElement(node);
        const QPair<DOM::ParsedSelector*, DOM::NodeImpl*> key(next, node->parentNode());
        const auto known = m_siblingWalks.constFind(key);
        // A copy: the walks of other selectors below may add records and move this one.
        SiblingWalk knownWalk;
        if (m_document && known != m_siblingWalks.constEnd() && known->forQuery == m_linksUnvisited
            && known->recording == m_recordDependencies)
            knownWalk = known.value();
        const unsigned sideEffects = m_matchSideEffects;
        const size_t firstDependency = m_recordedDependencies.size();
        int result = ChainFailsHere;
        for (DOM::NodeImpl* sibling = from; sibling; sibling = previousElement(sibling)) {
            if (sibling == knownWalk.from) {
                result = knownWalk.result;
                for (const auto& dependency : knownWalk.dependencies)
                    recordDependency(dependency.first, dependency.second);
                break;
            }
            if (failsFirstTest(next, sibling))
                continue;
            result = matchChain(next, sibling, false, false);
            if (result != ChainFailsHere)
                break;
        }
        if (from && m_document && m_matchSideEffects == sideEffects) {
            m_siblingWalks.insert(key,
                SiblingWalk {from, result, m_linksUnvisited, m_recordDependencies,
                    std::vector<std::pair<DOM::NodeImpl*, int>>(
                        m_recordedDependencies.begin() + firstDependency, m_recordedDependencies.end())});
        }
        return result;
    }
    default:
        return ChainFailsForGood;
    }
}

bool CSSStyleSelector::matchAttribute(DOM::ParsedSelector* component, DOM::NodeImpl* node) const
{
    auto* element = static_cast<DOM::ElementImpl*>(node);
    if (component->match() == ParsedSelector::Class) {
        if (!element->flag(DOM::NodeImpl::HasClassFlag))
            return false;
        const DOM::NamedAttrMapImpl* map = element->attributes(true);
        const DOM::ClassNameList* classes = map ? map->classNames() : nullptr;
        if (!classes)
            return false;
        DOM::DOMStringImpl* wanted = component->value().implementation();
        for (int c = 0; c < classes->count(); ++c) {
            if (classes->at(c).implementation() == wanted)
                return true;
        }
        return false;
    }

    const DOM::NamedAttrMapImpl* map = element->attributes(true);
    if (!map)
        return false;
    const quint16 local = component->attrLocalId();
    const quint16 ns = component->attrNamespaceId();
    const DOM::AttributeEntry* found = nullptr;
    for (unsigned i = 0; i < map->length(); ++i) {
        const DOM::AttributeEntry& entry = map->entryAt(i);
        if (entry.localNameId() == local && (ns == ParsedSelector::anyName || entry.namespaceId() == ns)) {
            found = &entry;
            break;
        }
    }
    if (!found)
        return false;
    const bool xhtml = m_document && m_document->htmlMode() == xhtmlMode;
    const QStringView value = charactersOf(found->value());
    const QStringView wanted = charactersOf(component->value().implementation());

    bool caseSensitive = local > lastCaseInsensitiveAttribute || xhtml;
    if (!caseSensitive && ns != ParsedSelector::anyName && ns != DOM::emptyNamespace)
        caseSensitive = true;
    if (!caseSensitive && (found->namespaceId() == DOM::emptyNamespace || ns == ParsedSelector::anyName)) {
        switch (local) {
        case DOM::ID_ABBR:
        case DOM::ID_CITE:
        case DOM::ID_CODE:
        case DOM::ID_LABEL:
        case DOM::ID_OBJECT:
        case DOM::ID_TITLE:
            caseSensitive = true;
            break;
        case DOM::ATTR_TYPE:
            // A list's numbering type tells "a" from "A" and "i" from "I".
            caseSensitive = element->id() == DOM::ID_OL || element->id() == DOM::ID_LI;
            break;
        default:
            break;
        }
    }
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;

    switch (component->match()) {
    case ParsedSelector::Id:
        return equalText(value, wanted, (!m_strict && !xhtml) ? Qt::CaseInsensitive : Qt::CaseSensitive);
    case ParsedSelector::Exact:
        if (component->value().isNull())
            return value.isEmpty();
        return equalText(value, wanted, cs);
    case ParsedSelector::Set:
        return true;
    case ParsedSelector::List: {
        if (value.size() < wanted.size() || (value.isEmpty() && wanted.isEmpty()))
            return false;
        if (wanted.contains(QLatin1Char(' '))
            && !(local == DOM::ATTR_CLASS && !element->flag(DOM::NodeImpl::HasClassFlag)))
            return false;
        if (value.size() == wanted.size())
            return equalText(value, wanted, cs);
        for (int from = 0;;) {
            const int at = value.indexOf(wanted, from, cs);
            if (at < 0)
                return false;
            const int end = at + wanted.size();
            if ((at == 0 || isSpace(value.at(at - 1))) && (end == value.size() || isSpace(value.at(end))))
                return true;
            from = at + 1;
        }
    }
    case ParsedSelector::Hyphen:
        if (!value.startsWith(wanted, cs))
            return false;
        return value.size() == wanted.size() || value.at(wanted.size()) == QLatin1Char('-');
    case ParsedSelector::Contain:
        return !wanted.isEmpty() && value.contains(wanted, cs);
    case ParsedSelector::Begin:
        return !wanted.isEmpty() && value.startsWith(wanted, cs);
    case ParsedSelector::End:
        return !wanted.isEmpty() && value.endsWith(wanted, cs);
    default:
        return true;
    }
}

// Inlined into the chain matching, which calls it for every simple selector it tests.
Q_ALWAYS_INLINE bool CSSStyleSelector::matchComponent(
    DOM::ParsedSelector* component, DOM::NodeImpl* node, bool ancestorFilter, bool subSelector)
{
    Q_UNUSED(ancestorFilter);
    const quint16 tagNs = component->tagNamespaceId();
    const quint16 tagLocal = component->tagLocalId();
    if (tagNs != ParsedSelector::anyName || tagLocal != ParsedSelector::anyName) {
        const quint32 id = node->id();
        if (tagLocal != ParsedSelector::anyName && DOM::localNamePart(id) != tagLocal)
            return false;
        if (tagNs != ParsedSelector::anyName && DOM::namespacePart(id) != tagNs)
            return false;
    }
    const ParsedSelector::Match match = component->match();
    if (component->attrLocalId() && component->attrLocalId() != ParsedSelector::anyName
        && match != ParsedSelector::PseudoClass && match != ParsedSelector::PseudoElement) {
        if (!matchAttribute(component, node))
            return false;
    } else if (match == ParsedSelector::Class || match == ParsedSelector::Id) {
        // Class and id selectors always test their attribute, whatever id the grammar gave it.
        if (!matchAttribute(component, node))
            return false;
    }
    if (match != ParsedSelector::PseudoClass && match != ParsedSelector::PseudoElement)
        return true;
    return matchPseudo(component, node, subSelector);
}

// Sibling walks up to this length are cheaper than the table of positions.
constexpr int shortSiblingWalk = 16;

const CSSStyleSelector::ChildPositions* CSSStyleSelector::childPositions(DOM::NodeImpl* parent)
{
    if (!m_document)
        return nullptr;
    const quint64 version = m_document->styleInputVersion();
    if (version != m_childPositionsVersion) {
        m_childPositions.clear();
        m_childPositionsVersion = version;
    }
    auto found = m_childPositions.find(parent);
    if (found != m_childPositions.end())
        return &found.value();
    ChildPositions& table = m_childPositions[parent];
    for (DOM::NodeImpl* child = parent->firstChild(); child; child = child->nextSibling()) {
        if (!child->isElementNode())
            continue;
        const int ofType = ++table.typeCounts[tagText(child)];
        table.positions.insert(child, qMakePair(++table.count, ofType));
    }
    return &table;
}

bool CSSStyleSelector::matchPseudo(DOM::ParsedSelector* component, DOM::NodeImpl* node, bool subSelector)
{
    using DOM::RestyleTracker;
    DOM::NodeImpl* parent = node->parentNode();
    switch (component->pseudoType()) {
    case ParsedSelector::PseudoEmpty: {
        recordDependency(node, RestyleTracker::StructureFromEnd);
        if (!node->closed())
            return false;
        for (DOM::NodeImpl* child = node->firstChild(); child; child = child->nextSibling()) {
            if (child->nodeType() == DOM::NodeImpl::COMMENT_NODE)
                continue;
            if (child->isTextNode() && child->nodeValue().isEmpty())
                continue;
            return false;
        }
        return true;
    }
    case ParsedSelector::PseudoFirstChild:
        if (!isElement(parent))
            return false;
        recordDependency(parent, RestyleTracker::StructureFromStart);
        return !previousElement(node);
    case ParsedSelector::PseudoLastChild:
        if (!isElement(parent))
            return false;
        recordDependency(parent, RestyleTracker::StructureFromEnd);
        if (!parent->closed())
            return false;
        for (DOM::NodeImpl* n = node->nextSibling(); n; n = n->nextSibling()) {
            if (n->isElementNode())
                return false;
        }
        return true;
    case ParsedSelector::PseudoOnlyChild:
        if (!isElement(parent))
            return false;
        recordDependency(parent, RestyleTracker::StructureFromEnd);
        if (!parent->closed() || previousElement(node))
            return false;
        for (DOM::NodeImpl* n = node->nextSibling(); n; n = n->nextSibling()) {
            if (n->isElementNode())
                return false;
        }
        return true;
    case ParsedSelector::PseudoNthChild:
    case ParsedSelector::PseudoNthOfType: {
        if (!isElement(parent))
            return false;
        recordDependency(parent, RestyleTracker::StructureFromStart);
        const bool ofType = component->pseudoType() == ParsedSelector::PseudoNthOfType;
        const QString tag = ofType ? tagText(node) : QString();
        int position = 1;
        int steps = 0;
        for (DOM::NodeImpl* n = previousElement(node); n; n = previousElement(n)) {
            if (++steps > shortSiblingWalk && m_document) {
                const QPair<int, int> place = childPositions(parent)->positions.value(node);
                position = ofType ? place.second : place.first;
                break;
            }
            if (!ofType || tagText(n) == tag)
                ++position;
        }
        return nthPositionMatches(position, component->argument().string());
    }
    case ParsedSelector::PseudoNthLastChild:
    case ParsedSelector::PseudoNthLastOfType: {
        if (!isElement(parent))
            return false;
        recordDependency(parent, RestyleTracker::StructureFromEnd);
        if (!parent->closed())
            return false;
        const bool ofType = component->pseudoType() == ParsedSelector::PseudoNthLastOfType;
        const QString tag = ofType ? tagText(node) : QString();
        int position = 1;
        int steps = 0;
        for (DOM::NodeImpl* n = node->nextSibling(); n; n = n->nextSibling()) {
            if (!n->isElementNode())
                continue;
            if (++steps > shortSiblingWalk && m_document) {
                const ChildPositions* table = childPositions(parent);
                const QPair<int, int> place = table->positions.value(node);
                position = ofType ? table->typeCounts.value(tag) - place.second + 1 : table->count - place.first + 1;
                break;
            }
            if (!ofType || tagText(n) == tag)
                ++position;
        }
        return nthPositionMatches(position, component->argument().string());
    }
    case ParsedSelector::PseudoFirstOfType: {
        if (!isElement(parent))
            return false;
        recordDependency(parent, RestyleTracker::StructureFromStart);
        const QString tag = tagText(node);
        int steps = 0;
        for (DOM::NodeImpl* n = previousElement(node); n; n = previousElement(n)) {
            if (++steps > shortSiblingWalk && m_document)
                return childPositions(parent)->positions.value(node).second == 1;
            if (tagText(n) == tag)
                return false;
        }
        return true;
    }
    case ParsedSelector::PseudoLastOfType:
    case ParsedSelector::PseudoOnlyOfType: {
        if (!isElement(parent))
            return false;
        recordDependency(parent, RestyleTracker::StructureFromEnd);
        if (!parent->closed())
            return false;
        const QString tag = tagText(node);
        const bool only = component->pseudoType() == ParsedSelector::PseudoOnlyOfType;
        int steps = 0;
        for (DOM::NodeImpl* n = node->nextSibling(); n; n = n->nextSibling()) {
            if (!n->isElementNode())
                continue;
            if (++steps > shortSiblingWalk && m_document) {
                const ChildPositions* table = childPositions(parent);
                const int count = table->typeCounts.value(tag);
                return only ? count == 1 : table->positions.value(node).second == count;
            }
            if (tagText(n) == tag)
                return false;
        }
        if (only) {
            steps = 0;
            for (DOM::NodeImpl* n = previousElement(node); n; n = previousElement(n)) {
                if (++steps > shortSiblingWalk && m_document)
                    return childPositions(parent)->typeCounts.value(tag) == 1;
                if (tagText(n) == tag)
                    return false;
            }
        }
        return true;
    }
    case ParsedSelector::PseudoLink:
        // The history may change under a link without any change to the tree.
        if (!m_linksUnvisited)
            ++m_matchSideEffects;
        return linkStateOfSubject(node) == UnvisitedLink;
    case ParsedSelector::PseudoVisited:
        if (!m_linksUnvisited)
            ++m_matchSideEffects;
        if (linkStateOfSubject(node) != VisitedLink)
            return false;
        m_matchedVisited = true;
        return true;
    case ParsedSelector::PseudoHover:
    case ParsedSelector::PseudoActive: {
        // Quirks mode: a bare :hover or :active applies to links and other focusable elements only.
        const bool applies = m_strict || component->tagLocalId() != ParsedSelector::anyName || subSelector
            || node->isFocusable(0) || linkStateOfSubject(node) != NotALink;
        if (!applies)
            return false;
        if (component->pseudoType() == ParsedSelector::PseudoHover) {
            recordDependency(node, RestyleTracker::Hover);
            return node->hovered();
        }
        recordDependency(node, RestyleTracker::Active);
        return node->active();
    }
    case ParsedSelector::PseudoFocus:
        if (node != m_element && node->isFocusable(0))
            recordDependency(node, RestyleTracker::FocusAndFormState);
        return node->focused();
    case ParsedSelector::PseudoTarget:
        // A new target marks the old and the new one changed; where the test is on another element
        // (":target h2"), the subject is recorded as depending on that element's state.
        if (node != m_element)
            recordDependency(node, RestyleTracker::FocusAndFormState);
        return m_document && node == m_document->cssTarget();
    case ParsedSelector::PseudoLang: {
        const int role = node == m_element ? DOM::RestyleTracker::Subject : DOM::RestyleTracker::Ancestor;
        if (m_document && m_document->restyleTracker()) {
            m_document->restyleTracker()->markAttributeUse(DOM::ATTR_LANG, role);
            if (role == DOM::RestyleTracker::Subject)
                m_document->restyleTracker()->markAttributeUse(DOM::ATTR_LANG, DOM::RestyleTracker::Ancestor);
        }
        QString language;
        for (DOM::NodeImpl* n = node; n; n = n->parentNode()) {
            if (n->isElementNode()) {
                const DOM::DOMString lang = static_cast<DOM::ElementImpl*>(n)->getAttribute(DOM::ATTR_LANG);
                if (!lang.isEmpty()) {
                    language = lang.string();
                    break;
                }
            } else if (n->isDocumentNode()) {
                language = static_cast<DOM::DocumentImpl*>(n)->contentLanguage().string();
                break;
            }
        }
        const QString wanted = component->argument().string();
        if (language.isEmpty() || !language.startsWith(wanted, Qt::CaseInsensitive))
            return false;
        return language.size() == wanted.size() || language.at(wanted.size()) == QLatin1Char('-');
    }
    case ParsedSelector::PseudoNot: {
        for (ParsedSelector* argument = component->negated(); argument; argument = argument->next()) {
            if (argument->negated())
                return false;
            if (!matchComponent(argument, node, false, true))
                return true;
        }
        return false;
    }
    case ParsedSelector::PseudoContains:
        if (!node->isHTMLElement())
            return false;
        recordDependency(node, RestyleTracker::StructureFromEnd);
        return node->closed() && node->textContent().string().contains(component->argument().string());
    case ParsedSelector::PseudoRoot:
        return m_document && node == m_document->documentElement();
    case ParsedSelector::PseudoEnabled:
    case ParsedSelector::PseudoDisabled: {
        const DOM::HTMLGenericFormElementImpl* control = formControl(node);
        if (!control)
            return false;
        recordDependency(node, RestyleTracker::FocusAndFormState);
        const DOM::HTMLInputElementImpl* input = inputControl(control);
        if (input && input->inputType() == DOM::HTMLInputElementImpl::HIDDEN)
            return false;
        const bool disabled = control->disabled();
        return component->pseudoType() == ParsedSelector::PseudoDisabled ? disabled : !disabled;
    }
    case ParsedSelector::PseudoDefault: {
        const DOM::HTMLGenericFormElementImpl* control = formControl(node);
        return control && control->isDefaultChoice();
    }
    case ParsedSelector::PseudoReadOnly:
    case ParsedSelector::PseudoReadWrite: {
        bool readOnly;
        if (const DOM::HTMLGenericFormElementImpl* control = formControl(node))
            readOnly = control->isTextEntryControl() ? control->readOnly() : true;
        else
            readOnly = !node->isContentEditable();
        return component->pseudoType() == ParsedSelector::PseudoReadOnly ? readOnly : !readOnly;
    }
    case ParsedSelector::PseudoChecked: {
        const DOM::HTMLInputElementImpl* input = inputControl(formControl(node));
        if (!input)
            return false;
        const DOM::HTMLInputElementImpl::Type type = input->inputType();
        if (type != DOM::HTMLInputElementImpl::CHECKBOX && type != DOM::HTMLInputElementImpl::RADIO)
            return false;
        recordDependency(node, RestyleTracker::FocusAndFormState);
        // The current state, which a click or a script changes, not the checked attribute.
        return input->checked();
    }
    case ParsedSelector::PseudoFirstLine:
    case ParsedSelector::PseudoFirstLetter:
    case ParsedSelector::PseudoSelection:
    case ParsedSelector::PseudoBefore:
    case ParsedSelector::PseudoAfter:
    case ParsedSelector::PseudoMarker:
    case ParsedSelector::PseudoReplaced: {
        if (node != m_element)
            return false;
        if (component->next() && component->relation() == ParsedSelector::SubSelector)
            return false;
        m_matchedPseudo = pseudoElementKindOf(component->pseudoType());
        return true;
    }
    default:
        return false;
    }
}

int CSSStyleSelector::pseudoElementKindOf(int pseudoType)
{
    static const int kinds[] = {FirstLine, FirstLetter, Selection, Before, After, Marker, Replaced};
    return kinds[pseudoType - ParsedSelector::PseudoFirstLine];
}

int CSSStyleSelector::linkStateOfSubject(DOM::NodeImpl* node)
{
    if (node != m_element)
        return linkStateOf(node);
    if (m_subjectLinkState == LinkStateUnknown)
        m_subjectLinkState = linkStateOf(node);
    return m_subjectLinkState;
}

int CSSStyleSelector::linkStateOf(DOM::NodeImpl* node) const
{
    if (!node->isHTMLElement() || node->id() != DOM::ID_A)
        return NotALink;
    const DOM::DOMString href = static_cast<DOM::ElementImpl*>(node)->getAttribute(DOM::ATTR_HREF);
    if (href.isNull())
        return NotALink;
    if (m_linksUnvisited)
        return UnvisitedLink;
    const Vessa::HistoryProvider* history = Vessa::HistoryProvider::self();
    const QChar* chars = href.unicode();
    const int length = int(href.length());
    const int slash = firstSlash(chars, length);
    QString url;
    if (hasSchemeSeparator(chars, length, slash)) {
        if (!history->mayHoldLength(length) && !history->mayHoldLength(length + 1))
            return UnvisitedLink;
        url = href.string();
    } else {
        const QChar first = length ? chars[0] : QChar();
        const bool fromHost = first == QLatin1Char('/');
        const bool fragment = first == QLatin1Char('#');
        const QString& base = fromHost ? m_hostUrl : (fragment ? m_fileUrl : m_directoryUrl);
        const bool tidyBase = fromHost ? m_hostUrlTidy : (fragment ? m_fileUrlTidy : m_directoryUrlTidy);
        // Most links are answered by the length of their address, without making it: a link
        // without a slash, after a base that the tidying leaves alone, makes an address as long as
        // both (each step of the tidying ends in a slash, which would lie in the base).
        if (slash < 0 && !(first == QLatin1Char('.') && base.endsWith(QLatin1Char('/'))) && tidyBase) {
            const int total = base.size() + length;
            if (!history->mayHoldLength(total) && !history->mayHoldLength(total + 1))
                return UnvisitedLink;
        }
        // The address is built once at its full length: a copy of the link's text that then has
        // the base put in front of it costs a second allocation and a move of every character.
        url.reserve(base.size() + length);
        url.append(base);
        url.append(chars, length);
        url = tidyAddress(std::move(url));
    }
    if (history->contains(url))
        return VisitedLink;
    if (hasTwoSlashes(url) && history->contains(url + QLatin1Char('/')))
        return VisitedLink;
    return UnvisitedLink;
}

namespace {

// Reads blanks, an optional sign, blanks and digits from text at pos; false on anything else.
bool readSignedNumber(const QString& text, int& pos, int& value, bool& hadDigits, bool& hadSign)
{
    const int n = text.size();
    while (pos < n && text.at(pos) == QLatin1Char(' '))
        ++pos;
    int sign = 1;
    hadSign = false;
    if (pos < n && (text.at(pos) == QLatin1Char('+') || text.at(pos) == QLatin1Char('-'))) {
        sign = text.at(pos) == QLatin1Char('-') ? -1 : 1;
        hadSign = true;
        ++pos;
        while (pos < n && text.at(pos) == QLatin1Char(' '))
            ++pos;
    }
    hadDigits = false;
    qint64 v = 0;
    while (pos < n && text.at(pos).isDigit() && text.at(pos).unicode() < 128) {
        v = std::min<qint64>(v * 10 + (text.at(pos).unicode() - '0'), 1 << 30);
        hadDigits = true;
        ++pos;
    }
    value = int(v) * sign;
    return true;
}

} // namespace

bool CSSStyleSelector::nthPositionMatches(int position, const QString& argument)
{
    if (argument.isEmpty())
        return false;
    int a;
    int b;
    if (argument == QLatin1String("odd")) {
        a = 2;
        b = 1;
    } else if (argument == QLatin1String("even")) {
        a = 2;
        b = 0;
    } else {
        const int nAt = argument.indexOf(QLatin1Char('n'));
        if (nAt < 0) {
            bool ok = false;
            b = argument.trimmed().toInt(&ok, 10);
            return ok && b != 0 && position == b;
        }
        int pos = 0;
        bool digits = false;
        bool sign = false;
        readSignedNumber(argument.left(nAt), pos, a, digits, sign);
        if (pos != nAt)
            return false;
        if (!digits)
            a = sign && argument.left(nAt).contains(QLatin1Char('-')) ? -1 : 1;
        const QString rest = argument.mid(nAt + 1);
        if (rest.trimmed().isEmpty()) {
            b = 0;
        } else {
            pos = 0;
            readSignedNumber(rest, pos, b, digits, sign);
            while (pos < rest.size() && rest.at(pos) == QLatin1Char(' '))
                ++pos;
            if (!sign || !digits || pos != rest.size())
                return false;
        }
    }
    if (a == 0)
        return position == b && b != 0;
    if (a < 0)
        return b >= position && (b - position) % -a == 0;
    return position >= b && (position - b) % a == 0;
}

bool CSSStyleSelector::matchesSelectorList(DOM::ElementImpl* element, const QList<DOM::ParsedSelector*>& selectors)
{
    bool prepared = false;
    const bool wasUnvisited = m_linksUnvisited;
    bool result = false;
    for (DOM::ParsedSelector* selector : selectors) {
        if (!fitsTag(selector, element))
            continue;
        if (!prepared) {
            prepareForElement(element, false);
            m_subjectLinkState = LinkStateUnknown;
            m_linksUnvisited = true;
            prepared = true;
        }
        m_matchedPseudo = NoPseudo;
        if (matchChain(selector, element, true, false) == ChainMatches && m_matchedPseudo == NoPseudo) {
            result = true;
            break;
        }
    }
    m_linksUnvisited = wasUnvisited;
    m_element = nullptr;
    return result;
}

void CSSStyleSelector::registerSelectorNames(DOM::DocumentImpl* document, DOM::ParsedSelector* selector)
{
    DOM::RestyleTracker* tracker = document ? document->restyleTracker() : nullptr;
    if (!tracker)
        return;
    int role = DOM::RestyleTracker::Subject;
    for (ParsedSelector* c = selector; c; c = c->next()) {
        quint16 attribute = 0;
        if (c->match() == ParsedSelector::Id)
            attribute = DOM::ATTR_ID;
        else if (c->match() == ParsedSelector::Class)
            attribute = DOM::ATTR_CLASS;
        else if (c->match() != ParsedSelector::PseudoClass && c->match() != ParsedSelector::PseudoElement)
            attribute = c->attrLocalId();
        if (attribute && attribute != ParsedSelector::anyName)
            tracker->markAttributeUse(attribute, role);
        for (ParsedSelector* n = c->negated(); n; n = n->next()) {
            quint16 negatedAttribute = n->match() == ParsedSelector::Id
                ? quint16(DOM::ATTR_ID)
                : (n->match() == ParsedSelector::Class ? quint16(DOM::ATTR_CLASS) : n->attrLocalId());
            if (n->match() == ParsedSelector::PseudoClass || n->match() == ParsedSelector::PseudoElement)
                negatedAttribute = 0;
            if (negatedAttribute && negatedAttribute != ParsedSelector::anyName)
                tracker->markAttributeUse(negatedAttribute, DOM::RestyleTracker::Subject);
        }
        switch (c->relation()) {
        case ParsedSelector::SubSelector:
            break;
        case ParsedSelector::Descendant:
        case ParsedSelector::Child:
            role = DOM::RestyleTracker::Ancestor;
            break;
        case ParsedSelector::DirectAdjacent:
        case ParsedSelector::IndirectAdjacent:
            role = DOM::RestyleTracker::Sibling;
            break;
        default:
            return;
        }
    }
}

} // namespace orvel
