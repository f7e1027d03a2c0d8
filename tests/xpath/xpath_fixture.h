#ifndef ORVEL_TESTS_XPATH_XPATH_FIXTURE_H
#define ORVEL_TESTS_XPATH_XPATH_FIXTURE_H

#include "core/document_impl.h"
#include "xpath/xpath_result_impl.h"

#include <QHash>
#include <QString>
#include <functional>
#include <utility>

// A document parsed from markup, released at the end of the scope.
class XPathDocument {
public:
    enum Kind { XML, HTML };
    XPathDocument(Kind kind, const QString& markup);
    ~XPathDocument();
    XPathDocument(const XPathDocument&) = delete;
    XPathDocument& operator=(const XPathDocument&) = delete;

    DOM::DocumentImpl* get() const { return m_document; }
    DOM::DocumentImpl* operator->() const { return m_document; }
    // The first element with that id attribute (also for XML, where ids are not registered).
    DOM::NodeImpl* byId(const QString& id) const;

private:
    DOM::DocumentImpl* m_document;
};

// Answers prefixes from a table, and runs a hook while it answers (for re-entrant resolvers).
class TableResolver : public orvel::XPathNSResolverImpl {
public:
    explicit TableResolver(QHash<QString, QString> table = {})
        : m_table(std::move(table))
    {
    }
    DOM::DOMString lookupNamespaceURI(const DOM::DOMString& prefix) override;
    int resolverKind() const override { return 1; }
    std::function<void()> onLookup;

private:
    QHash<QString, QString> m_table;
};

// A reference-counted object made on the heap and released at the end of the scope.
template <class T> class Held {
public:
    template <class... Args>
    explicit Held(Args&&... args)
        : m_object(new T(std::forward<Args>(args)...))
    {
        m_object->ref();
    }
    ~Held() { m_object->deref(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    T* operator->() const { return m_object; }
    T* get() const { return m_object; }

private:
    T* m_object;
};

// "name name ..." of the nodes of a node list: elements by tag, attributes as @name, text as
// "text", other nodes by node name; an id attribute is shown as name#id.
QString describeNodes(const DOM::StaticNodeListImpl* list);

// Evaluates at the context node (the document by default) and describes the value: node sets with
// describeNodes, numbers and strings and booleans as their string. Sets code to the error.
QString evaluateToText(
    DOM::NodeImpl* context, const QString& expression, int& code, orvel::XPathNSResolverImpl* resolver = nullptr);

// What was written to standard error while the function ran.
QString captureStandardError(const std::function<void()>& run);

#endif
