#ifndef ORVEL_XPATH_XPATH_STEP_H
#define ORVEL_XPATH_XPATH_STEP_H

#include "xpath/xpath_tree.h"

namespace orvel {
namespace XPath {

enum Axis {
    AncestorAxis = 1,
    AncestorOrSelfAxis,
    AttributeAxis,
    ChildAxis,
    DescendantAxis,
    DescendantOrSelfAxis,
    FollowingAxis,
    FollowingSiblingAxis,
    NamespaceAxis,
    ParentAxis,
    PrecedingAxis,
    PrecedingSiblingAxis,
    SelfAxis,
};

// The axis name of a number; null for a number that names no axis.
DOM::DOMString axisName(int axis);
unsigned short principalNodeType(int axis);

// One location step: an axis, a node test and predicates.
class Step {
public:
    // Takes every predicate of the list; the container stays the caller's.
    Step(int axis, const DOM::DOMString& nodeTest, const PredicateList& predicates = PredicateList());
    ~Step();
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

    // The nodes the step selects from one node, in axis order, with one reference for the caller.
    DOM::StaticNodeListImpl* select(DOM::NodeImpl* context);
    DOM::StaticNodeListImpl* nodesInAxis(DOM::NodeImpl* context);
    DOM::StaticNodeListImpl* applyNodeTest(DOM::NodeImpl* context, DOM::StaticNodeListImpl* list);

    QString debugText() const;
    void foldConstants();

private:
    enum TestKind {
        AnyNameTest = 0,
        LocalNameTest = 1,
        NamespaceTest = 2,
        QualifiedNameTest = 3,
        CommentTest = 4,
        TextTest = 5,
        AnyProcessingInstructionTest = 6,
        AnyNodeTest = 7,
        ProcessingInstructionTest = 8,
    };

    void prepareNodeTest(bool foldCase);
    static DOM::DOMString testNamespaceURI(const DOM::DOMString& text);
    bool passes(DOM::NodeImpl* node) const;

    int m_axis;
    DOM::DOMString m_nodeTest;
    int m_testCaseMode = 0;
    int m_testKind = AnyNodeTest;
    // Side by side, as the combined id nodes report: namespace in the high half.
    quint16 m_testLocalId;
    quint16 m_testNamespaceId;
    DOM::DOMString m_piTarget;
    PredicateList m_predicates;
};

} // namespace XPath
} // namespace orvel

#endif
