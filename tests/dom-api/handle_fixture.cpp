/*
 * Builds the small tree that tests start from, keeping handles to its nodes, and turns results
 * into short strings that are easy to compare: the outcome of an operation or the label of a
 * single node.
 */
#include "handle_fixture.h"

using namespace DOM;

Page::Page()
{
    root = doc.createElement("root");
    doc.appendChild(root);
    head = root.appendChild(doc.createElement("head"));
    body = root.appendChild(doc.createElement("body"));
    body.setAttribute("id", "main");
    p1 = body.appendChild(doc.createElement("p"));
    p1.setAttribute("class", "x");
    hello = p1.appendChild(doc.createTextNode("Hello"));
    p2 = body.appendChild(doc.createElement("p"));
    note = body.appendChild(doc.createComment("note"));
    tail = root.appendChild(doc.createElement("tail"));
}

QString outcomeOf(const Operation& operation)
{
    try {
        // An exception of a type not caught below leaves the function and reaches the caller.
        operation();
    } catch (const RangeException& e) {
        return QStringLiteral("Range %1").arg(e.code);
    } catch (const DOMException& e) {
        return QStringLiteral("DOM %1").arg(e.code);
    } catch (const EventException& e) {
        return QStringLiteral("Event %1").arg(e.code);
    } catch (const CSSException& e) {
        return QStringLiteral("CSS %1").arg(e.code);
    }
    return QStringLiteral("ok");
}

QString nodeLabel(const Node& node)
{
    // Asked first, so that an empty handle gets a label too.
    if (node.isNull())
        return QStringLiteral("null");
    if (node.nodeType() == Node::TEXT_NODE)
        return QLatin1Char('"') + node.nodeValue().string() + QLatin1Char('"');
    return node.nodeName().string();
}
