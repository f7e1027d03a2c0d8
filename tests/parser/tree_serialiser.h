#ifndef ORVEL_TESTS_PARSER_TREE_SERIALISER_H
#define ORVEL_TESTS_PARSER_TREE_SERIALISER_H

#include <QString>

namespace DOM {
class DocumentImpl;
class NodeImpl;
} // namespace DOM
class OrvelView;

// A compact, unambiguous picture of a tree: elements as name[attr=value ...](children), attributes under
// their full names as the dump tool prints them (prefix included), text quoted, comments as <!--text-->,
// siblings separated by one blank. "html(head body(p("a")))".
QString serialiseTree(const DOM::NodeImpl* node);

// An HTML document for the tree builder to fill, in a parse mode: 1 compatibility, 2 transitional, 3 strict.
DOM::DocumentImpl* newHTMLTestDocument(int parseMode = 3);

// Runs the markup through the real tokenizer into a tree builder over the document; the tree builder sees the
// view (and through it the component) when one is given.
void parseMarkup(DOM::DocumentImpl* document, const QString& markup, OrvelView* view = nullptr);

#endif
