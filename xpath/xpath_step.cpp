/*
 * Evaluates one location step: it collects the nodes on an axis, keeps those that pass the node
 * test, and filters them through each predicate in turn. Step::select runs these stages and passes
 * a reference-counted node list from one to the next. Predicates read their context from the
 * shared evaluation state, so select changes that state while it filters and puts it back at the
 * end. The node test is kept as text and turned into interned name ids when a context node first
 * needs it, using the resolver in the evaluation state.
 */
#include "xpath/xpath_step.h"

#include "core/element_impl.h"
#include "core/name_id_table.h"
#include "core/named_attr_map_impl.h"
#include "core/node_list_impl.h"
#include "core/qualified_name.h"
#include "settings/orvel_logging.h"
#include "xpath/xpath_nodes.h"

namespace orvel {
namespace XPath {

using DOM::NameIdTable;
using DOM::NodeImpl;
using DOM::StaticNodeListImpl;

namespace {

// Axis number n has its name at index n - 1, so axis 1 is "ancestor"; the order here must follow
// the axis constants.
const char* const axisNames[]
    = {"ancestor", "ancestor-or-self", "attribute", "child", "descendant", "descendant-or-self", "following",
        "following-sibling", "namespace", "parent", "preceding", "preceding-sibling", "self"};

// A test for one target is this text, a space and the target; prepareNodeTest relies on that form.
const QString processingInstructionTest = QStringLiteral("processing-instruction");

// noId marks an empty slot that holds no reference, so it must not reach the table.
void releaseId(DOM::NameTableKind kind, quint16 id)
{
    if (id != NameIdTable::noId)
        DOM::nameTable(kind)->derefId(id);
}

bool isAttributeOrNamespace(const NodeImpl* node)
{
    const unsigned short type = node->nodeType();
    return type == NodeImpl::ATTRIBUTE_NODE || type == 13;
}

} // namespace

DOM::DOMString axisName(int axis)
{
    if (axis < AncestorAxis || axis > SelfAxis)
        return DOM::DOMString();
    return DOM::DOMString(axisNames[axis - 1]);
}

// A name test matches only this type of node: "*" finds elements on the child axis but attributes
// on the attribute axis.
unsigned short principalNodeType(int axis)
{
    switch (axis) {
    case AttributeAxis:
        return NodeImpl::ATTRIBUTE_NODE;
    case NamespaceAxis:
        return 13;
    default:
        return NodeImpl::ELEMENT_NODE;
    }
}

// Both ids start as noId, so a step destroyed before its test was prepared has nothing to release.
// The step takes ownership of the predicates and deletes them in its destructor.
Step::Step(int axis, const DOM::DOMString& nodeTest, const PredicateList& predicates)
    : m_axis(axis)
    , m_nodeTest(nodeTest)
    , m_testLocalId(NameIdTable::noId)
    , m_testNamespaceId(NameIdTable::noId)
    , m_predicates(predicates)
{
}

Step::~Step()
{
    qDeleteAll(m_predicates);
    releaseId(DOM::NameTableKind::LocalName, m_testLocalId);
    releaseId(DOM::NameTableKind::Namespace, m_testNamespaceId);
}

// The returned list carries a reference that the caller must drop. The context must not be null.
// An early return added between the saving and the restoring of the state would leave the outer
// expression with the wrong context.
StaticNodeListImpl* Step::select(NodeImpl* context)
{
    EvaluationState& state = evaluationState();
    const NodeImpl* savedNode = state.contextNode;
    const quint64 savedPosition = state.contextPosition;
    const quint64 savedSize = state.contextSize;

    StaticNodeListImpl* axisList = nodesInAxis(context);
    axisList->ref();
    // A walk along an axis meets each node at most once, but reverse axes run against document
    // order, so the list can be marked free of duplicates and nothing more.
    axisList->setOrderState(StaticNodeListImpl::NoDuplicates);
    StaticNodeListImpl* current = applyNodeTest(context, axisList);
    // applyNodeTest may hand back axisList itself, so this reference has to be taken before the
    // other one is dropped, or the list would be destroyed while in use.
    current->ref();
    axisList->deref();
    current->setOrderState(StaticNodeListImpl::NoDuplicates);

    for (Predicate* predicate : qAsConst(m_predicates)) {
        auto* kept = new StaticNodeListImpl;
        kept->ref();
        // Each predicate counts within what the one before it left. With four nodes, [position() >
        // 1][position() = 1] first keeps nodes 2, 3 and 4; the second predicate then sees a size
        // of 3 and keeps node 2.
        state.contextSize = current->length();
        state.contextPosition = 1;
        for (unsigned long i = 0; i < current->length(); ++i) {
            NodeImpl* node = current->item(i);
            state.contextNode = node;
            // Only the context is put back after the predicate: an error it recorded stays, so
            // a failing predicate fails the whole evaluation instead of answering an empty set.
            const quint64 position = state.contextPosition;
            const quint64 size = state.contextSize;
            if (predicate->accepts())
                kept->append(node);
            state.contextNode = node;
            // Rejected nodes count too: the position is the place in the list being filtered, not
            // in the list being built.
            state.contextPosition = position + 1;
            state.contextSize = size;
        }
        kept->setOrderState(StaticNodeListImpl::NoDuplicates);
        current->deref();
        current = kept;
    }

    state.contextNode = const_cast<NodeImpl*>(savedNode);
    state.contextPosition = savedPosition;
    state.contextSize = savedSize;
    return current;
}

// Lists the nodes in axis order, nearest first on the reverse axes, because predicates number them
// in that order. The list is returned without a reference, which select then takes.
StaticNodeListImpl* Step::nodesInAxis(NodeImpl* n)
{
    auto* list = new StaticNodeListImpl;
    switch (m_axis) {
    case AncestorAxis:
        for (NodeImpl* p = axisParent(n); p; p = axisParent(p))
            list->append(p);
        break;
    case AncestorOrSelfAxis:
        list->append(n);
        for (NodeImpl* p = axisParent(n); p; p = axisParent(p))
            list->append(p);
        break;
    // Anything but an element, and an element without an attribute map, gives an empty list.
    case AttributeAxis:
        if (n->nodeType() == NodeImpl::ELEMENT_NODE) {
            auto* element = static_cast<DOM::ElementImpl*>(n);
            element->synchronizeStyleAttribute();
            if (DOM::NamedAttrMapImpl* map = element->attributes(true)) {
                for (unsigned i = 0; i < map->length(); ++i)
                    list->append(map->item(i));
            }
        }
        break;
    case ChildAxis:
        for (NodeImpl* c = axisFirstChild(n); c; c = c->nextSibling())
            list->append(c);
        break;
    case DescendantAxis:
        appendDescendants(list, n);
        break;
    case DescendantOrSelfAxis:
        list->append(n);
        appendDescendants(list, n);
        break;
    // Climbs from the node to the root and, at each level, takes the later siblings with their
    // subtrees. From attribute x of b in <a><b x="1"><c/></b><d/></a>, the first round starts at
    // the owner's first child and adds c, and the next round, at b, adds d.
    case FollowingAxis:
        for (NodeImpl* m = n; !hasNoAxisParent(m); m = axisParent(m)) {
            for (NodeImpl* s = followingStart(m); s; s = s->nextSibling()) {
                list->append(s);
                appendDescendants(list, s);
            }
        }
        break;
    case FollowingSiblingAxis:
        if (!isAttributeOrNamespace(n)) {
            for (NodeImpl* s = n->nextSibling(); s; s = s->nextSibling())
                list->append(s);
        }
        break;
    case NamespaceAxis:
        break;
    case ParentAxis:
        if (NodeImpl* p = axisParent(n))
            list->append(p);
        break;
    // Ancestors are left out because only their earlier siblings are listed, never the ancestors
    // themselves. Each sibling follows its own descendants, which keeps reverse document order: if
    // a holds b and stands before c, the walk from c gives b, then a.
    case PrecedingAxis:
        for (NodeImpl* m = n; !hasNoAxisParent(m); m = axisParent(m)) {
            // An attribute has no siblings in XPath, so the walk goes on from its owner element.
            if (isAttributeOrNamespace(m))
                continue;
            for (NodeImpl* s = m->previousSibling(); s; s = s->previousSibling()) {
                appendDescendantsBackwards(list, s);
                list->append(s);
            }
        }
        break;
    case PrecedingSiblingAxis:
        if (!isAttributeOrNamespace(n)) {
            for (NodeImpl* s = n->previousSibling(); s; s = s->previousSibling())
                list->append(s);
        }
        break;
    case SelfAxis:
        list->append(n);
        break;
    default:
        qCWarning(orvelLoggingCategory()).noquote()
            << "Unknown axis" << axisName(m_axis).string() << "passed to Step::nodesInAxis";
        break;
    }
    return list;
}

// May return the list it was given, so the caller must not assume a new one. Whether names fold
// case depends on the context node, so the test is prepared again whenever a step meets the other
// mode: a step prepared with folding holds 1, and a context without folding asks for 2.
StaticNodeListImpl* Step::applyNodeTest(NodeImpl* context, StaticNodeListImpl* list)
{
    const bool foldCase = context->foldsNameCase();
    if (m_testCaseMode != (foldCase ? 1 : 2))
        prepareNodeTest(foldCase);
    if (m_testKind == AnyNodeTest)
        return list;
    auto* passed = new StaticNodeListImpl;
    for (unsigned long i = 0; i < list->length(); ++i) {
        NodeImpl* node = list->item(i);
        if (passes(node))
            passed->append(node);
    }
    return passed;
}

// Names are compared as interned ids, which are right only after prepareNodeTest has run for the
// current case mode.
bool Step::passes(NodeImpl* node) const
{
    const unsigned short type = node->nodeType();
    switch (m_testKind) {
    case AnyNameTest:
        return type == principalNodeType(m_axis);
    case LocalNameTest:
        return type == principalNodeType(m_axis) && DOM::localNamePart(node->id()) == m_testLocalId;
    case NamespaceTest:
        return type == principalNodeType(m_axis) && DOM::namespacePart(node->id()) == m_testNamespaceId;
    case QualifiedNameTest:
        return type == principalNodeType(m_axis) && node->id() == DOM::makeCombinedId(m_testNamespaceId, m_testLocalId);
    case CommentTest:
        return type == NodeImpl::COMMENT_NODE;
    case TextTest:
        return type == NodeImpl::TEXT_NODE;
    case AnyProcessingInstructionTest:
        return type == NodeImpl::PROCESSING_INSTRUCTION_NODE;
    case AnyNodeTest:
        return true;
    case ProcessingInstructionTest:
        return type == NodeImpl::PROCESSING_INSTRUCTION_NODE && node->nodeName() == m_piTarget;
    }
    return false;
}

// The fixed tests are recognised first, since whatever is left is taken apart as a name. A prefix
// is looked up here, so the evaluation state must already hold the expression's resolver.
void Step::prepareNodeTest(bool foldCase)
{
    m_testCaseMode = foldCase ? 1 : 2;
    const QString text = m_nodeTest.string();
    if (text == QLatin1String("*")) {
        m_testKind = AnyNameTest;
        return;
    }
    if (text == QLatin1String("text()")) {
        m_testKind = TextTest;
        return;
    }
    if (text == QLatin1String("comment()")) {
        m_testKind = CommentTest;
        return;
    }
    if (text == QLatin1String("node()")) {
        m_testKind = AnyNodeTest;
        return;
    }
    if (text == processingInstructionTest || text.startsWith(processingInstructionTest + QLatin1Char(' '))) {
        // The prefix is 22 characters long, so the target starts at 23. For the bare test that is
        // past the end, and mid gives an empty string, which means any target.
        const QString target = text.mid(processingInstructionTest.size() + 1);
        if (target.isEmpty()) {
            m_testKind = AnyProcessingInstructionTest;
        } else {
            m_testKind = ProcessingInstructionTest;
            m_piTarget = DOM::DOMString(target);
        }
        return;
    }

    quint16 prefixId = NameIdTable::noId;
    quint16 localId = NameIdTable::noId;
    // Both ids come back with a reference that this method must either store in the step or
    // release at the end.
    DOM::splitPrefixLocalName(m_nodeTest, prefixId, localId, foldCase);
    const DOM::DOMString localName = DOM::nameTable(DOM::NameTableKind::LocalName)->nameOf(localId);
    const quint16 oldLocal = m_testLocalId;
    const quint16 oldNamespace = m_testNamespaceId;
    if (prefixId == DOM::emptyPrefix) {
        m_testKind = LocalNameTest;
        m_testLocalId = localId;
        localId = NameIdTable::noId; // the step keeps that reference
        m_testNamespaceId = NameIdTable::noId;
    } else {
        m_testNamespaceId = DOM::internNamespace(testNamespaceURI(m_nodeTest));
        // For a test such as p:* the id of "*" is not stored, so localId still holds it and the
        // last release drops it.
        if (localName == DOM::DOMString("*")) {
            m_testKind = NamespaceTest;
            m_testLocalId = NameIdTable::noId;
        } else {
            m_testKind = QualifiedNameTest;
            m_testLocalId = localId;
            localId = NameIdTable::noId;
        }
    }
    // The old ids are released only after the new ones are held. If both are the same id, its
    // count goes from 1 to 2 and back to 1 instead of touching 0.
    releaseId(DOM::NameTableKind::LocalName, oldLocal);
    releaseId(DOM::NameTableKind::Namespace, oldNamespace);
    releaseId(DOM::NameTableKind::Prefix, prefixId);
    releaseId(DOM::NameTableKind::LocalName, localId);
}

// For "p:item" the colon is at 1 and the resolver is asked for "p". Having no resolver counts the
// same as an unknown prefix: both give null and report a namespace error.
DOM::DOMString Step::testNamespaceURI(const DOM::DOMString& text)
{
    const QString name = text.string();
    const int colon = name.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return DOM::DOMString();
    XPathNSResolverImpl* resolver = evaluationState().resolver;
    const DOM::DOMString uri
        = resolver ? resolver->lookupNamespaceURI(DOM::DOMString(name.left(colon))) : DOM::DOMString();
    if (uri.isNull())
        reportNamespaceError();
    return uri;
}

QString Step::debugText() const
{
    QString text
        = QStringLiteral("<step axis=\"%1\" nodetest=\"%2\">").arg(axisName(m_axis).string(), m_nodeTest.string());
    for (const Predicate* predicate : m_predicates)
        text += predicate->debugText();
    return text + QLatin1String("</step>");
}

// Only the predicates hold expressions that can be folded; the nodes a step selects depend on the
// context.
void Step::foldConstants()
{
    for (Predicate* predicate : qAsConst(m_predicates))
        predicate->foldConstants();
}

} // namespace XPath
} // namespace orvel
