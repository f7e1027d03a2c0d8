// The document's front ends to neighbouring services: named editing commands, the XPath factories
// and the per-document SVG state.
#include "core/document_impl.h"
#include "editing/editor_command.h"
#include "svg/svg_document_support.h"
#include "xpath/xpath_result_impl.h"

namespace DOM {

// The two deleters are defined here because this file includes the headers of both service types:
// delete must see the complete type to run its destructor.
void DocumentImpl::OwnedServiceDeleter::operator()(EditorCommandFrontEnd* frontEnd) const
{
    delete frontEnd;
}

void DocumentImpl::OwnedServiceDeleter::operator()(Virel::SVGDocumentSupport* extensions) const
{
    delete extensions;
}

EditorCommandFrontEnd* DocumentImpl::execCommandHandler()
{
    // Made on the first command or query and then kept, so later calls share one front end. The
    // document keeps ownership, and callers must not delete the pointer they get.
    if (!m_execCommandHandler)
        m_execCommandHandler.reset(new EditorCommandFrontEnd(this));
    return m_execCommandHandler.get();
}

bool DocumentImpl::execCommand(const DOMString& name, bool showUI, const DOMString& value)
{
    EditorCommandFrontEnd* frontEnd = execCommandHandler();
    // The lookup result is handed on without a check here, as in the query methods below, so what
    // an unknown name yields is settled by the editing functions.
    return runEditorCommand(frontEnd, findEditorCommand(frontEnd, name), showUI, value);
}

bool DocumentImpl::queryCommandEnabled(const DOMString& name)
{
    EditorCommandFrontEnd* frontEnd = execCommandHandler();
    return editorCommandEnabled(frontEnd, findEditorCommand(frontEnd, name));
}

bool DocumentImpl::queryCommandIndeterm(const DOMString& name)
{
    EditorCommandFrontEnd* frontEnd = execCommandHandler();
    return editorCommandIndeterm(frontEnd, findEditorCommand(frontEnd, name));
}

bool DocumentImpl::queryCommandState(const DOMString& name)
{
    EditorCommandFrontEnd* frontEnd = execCommandHandler();
    return editorCommandState(frontEnd, findEditorCommand(frontEnd, name));
}

bool DocumentImpl::queryCommandSupported(const DOMString& name)
{
    EditorCommandFrontEnd* frontEnd = execCommandHandler();
    return editorCommandSupported(frontEnd, findEditorCommand(frontEnd, name));
}

DOMString DocumentImpl::queryCommandValue(const DOMString& name)
{
    EditorCommandFrontEnd* frontEnd = execCommandHandler();
    return editorCommandValue(frontEnd, findEditorCommand(frontEnd, name));
}

orvel::XPathExpressionImpl* DocumentImpl::createExpression(
    const DOMString& expression, orvel::XPathNSResolverImpl* resolver, int& exceptionCode)
{
    auto* compiled = new orvel::XPathExpressionImpl(expression, resolver);
    // The constructor reports a bad expression or resolver through errorCode(). The caller's code
    // is overwritten on success too, so a value left from an earlier call does not survive.
    exceptionCode = compiled->errorCode();
    if (exceptionCode) {
        delete compiled;
        return nullptr;
    }
    // The caller owns the expression from here on; evaluate() below deletes the one it gets.
    return compiled;
}

orvel::XPathNSResolverImpl* DocumentImpl::createNSResolver(NodeImpl* node)
{
    // A new resolver is made for each call, with no caching, and the caller takes it over.
    return node ? new orvel::DefaultXPathNSResolverImpl(node) : nullptr;
}

orvel::XPathResultImpl* DocumentImpl::evaluate(const DOMString& expression, NodeImpl* contextNode,
    orvel::XPathNSResolverImpl* resolver, unsigned short type, orvel::XPathResultImpl*, int& exceptionCode)
{
    // The expression is compiled for this one evaluation. On failure exceptionCode already holds
    // the compile error, so null is all that remains to return.
    orvel::XPathExpressionImpl* compiled = createExpression(expression, resolver, exceptionCode);
    if (!compiled)
        return nullptr;
    // The result object a caller offers for reuse is the unnamed parameter: it is ignored, null is
    // passed on, and the caller gets a separate result.
    orvel::XPathResultImpl* result = compiled->evaluate(contextNode, type, nullptr, exceptionCode);
    // Deleted before the result is handed out, on success and failure alike, so a result must not
    // point back into its expression.
    delete compiled;
    if (exceptionCode) {
        // An error can come with or without a result object; deleting null does nothing, so both
        // cases end here.
        delete result;
        return nullptr;
    }
    return result;
}

Virel::SVGDocumentSupport* DocumentImpl::accessSVGExtensions()
{
    if (!m_svgExtensions)
        m_svgExtensions.reset(new Virel::SVGDocumentSupport(this));
    return m_svgExtensions.get();
}

} // namespace DOM
