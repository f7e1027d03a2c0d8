#ifndef ORVEL_TESTS_DOM_API_HANDLE_FIXTURE_H
#define ORVEL_TESTS_DOM_API_HANDLE_FIXTURE_H

#include "dom-api/dom_document.h"
#include "dom-api/dom_element.h"
#include "dom-api/dom_event.h"
#include "dom-api/dom_exception.h"
#include "dom-api/dom_range.h"
#include "dom-api/dom_text.h"
#include "dom-api/dom_traversal.h"
#include "dom-api/dom_xml_nodes.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <functional>

// A small document built through the handles only:
//   root(head, body#main(p.x("Hello"), p, !"note"), tail)
struct Page {
    Page();

    DOM::Document doc;
    DOM::Element root;
    DOM::Element head;
    DOM::Element body;
    DOM::Element p1;
    DOM::Element p2;
    DOM::Element tail;
    DOM::Text hello;
    DOM::Comment note;
};

// What an operation did: "ok", or the exception it threw as "DOM 8", "Range 2", "Event 0".
using Operation = std::function<void()>;
QString outcomeOf(const Operation& operation);

// Node names in document order from a handle walk, "#text" shown with its data.
QString nodeLabel(const DOM::Node& node);

Q_DECLARE_METATYPE(Operation)

#endif
