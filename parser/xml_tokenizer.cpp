/*
 * Drives an incremental SAX parse of a document and runs its scripts as their elements end.
 * write() gives text to the source and calls continueParse(), whose events reach the handler and
 * build the tree; script elements come back through runScriptElement(). An external script holds
 * the source until notifyFinished() runs it and resumes the parse. begin() must come before the
 * first write, and finish() is put off while a script runs or is awaited. A failed step leaves
 * m_noErrors false, and finish() then replaces the tree with an error page.
 */
#include "parser/xml_tokenizer.h"

#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/name_budget.h"
#include "core/name_id_table.h"
#include "html/html_script_element_impl.h"
#include "html/script_types.h"
#include "loader/cached_script.h"
#include "parser/xml_document_environment.h"
#include "platform/zi18n/zi18n.h"

#include <QTextStream>

using DOM::DOMString;
using DOM::NodeImpl;

namespace orvel {

namespace {

QString translated(const char* text)
{
    return zi18n(text);
}

} // namespace

XMLTokenizer::XMLTokenizer(DOM::DocumentImpl* document, OrvelView* view)
    : m_document(document)
    , m_view(view)
    , m_handler(document, view)
{
    m_handler.setTokenizer(this);
    m_handler.setSource(&m_source);
    m_source.setReferenceWatcher([this](const QString& name) { return m_handler.noteEntityReference(name); });
    m_reader.setContentHandler(&m_handler);
    m_reader.setLexicalHandler(&m_handler);
    m_reader.setErrorHandler(&m_handler);
    m_reader.setDeclHandler(&m_handler);
    m_reader.setDTDHandler(&m_handler);
    // With this feature on, the reader also reports xmlns declarations among the attributes.
    m_reader.setFeature(QStringLiteral("http://xml.org/sax/features/namespace-prefixes"), true);
}

XMLTokenizer::~XMLTokenizer()
{
    // A load still under way would otherwise call notifyFinished() on a destroyed object.
    if (m_pendingScript)
        m_pendingScript->removeClient(this);
}

void XMLTokenizer::begin()
{
    DOM::NameBudget::Scope names(&m_document->nameBudget());
    // The true asks for an incremental parse: running out of text is then no error, and
    // parseContinue() takes up where this call stopped.
    m_reader.parse(&m_source, true);
}

void XMLTokenizer::write(const TokenizerInputString& input, bool appendData)
{
    if (!m_noErrors && appendData)
        return;
    // This call comes from a script run during an outer write or load. Its text is queued so that
    // the reader is not entered again from inside its own step.
    if (m_insideWrite) {
        m_writtenText += input.toString();
        return;
    }
    m_insideWrite = true;
    const QString text = input.toString();
    if (appendData)
        m_source.appendText(text);
    else
        m_source.setData(text);
    m_noErrors = continueParse();

    if (XMLDocumentEnvironment::instance()->decoderHasFailure(m_document)) {
        // No position is known, so line -1 is passed and the error page shows no source line.
        const QXmlParseException exception(translated("the document is not in the correct file format"), -1, -1);
        m_handler.fatalError(exception);
        m_noErrors = false;
        m_insideWrite = false;
        finish();
        return;
    }

    // m_insideWrite must still be set here, since scripts met while draining may write again.
    drainWrittenText();
    m_insideWrite = false;
    // A script called finish() while it ran, and that call could only leave this flag.
    if (m_finishRequested) {
        m_finishRequested = false;
        finish();
    }
}

void XMLTokenizer::end()
{
    m_source.setEndOfInput(true);
    emit finishedParsing();
}

void XMLTokenizer::finish()
{
    if (m_executingScript) {
        m_finishRequested = true;
        return;
    }
    if (m_ended)
        return;
    if (m_pendingScript && m_noErrors) {
        // The text behind the script element is still to be read; the end comes after it.
        m_finishAfterScript = true;
        return;
    }
    m_finishAfterScript = false;
    m_source.setEndOfInput(true);
    // The reader's end-of-document check reports elements that are still open.
    if (m_noErrors)
        m_noErrors = continueParse();
    if (m_noErrors)
        XMLDocumentEnvironment::instance()->updateStyleSelector(m_document, false);
    else
        showErrorDocument();
    // Set before end(), so that a slot on finishedParsing() that calls finish() again returns
    // early.
    m_ended = true;
    end();
}

void XMLTokenizer::showErrorDocument()
{
    // A child that cannot be removed would stay first and keep the loop going, hence the break.
    while (NodeImpl* child = m_document->firstChild()) {
        int code = 0;
        m_document->removeChild(child, code);
        if (code)
            break;
    }

    QString line;
    bool haveLine = false;
    if (m_handler.errorLine() != -1) {
        QString buffer = m_source.data();
        QTextStream stream(&buffer, QIODevice::ReadOnly);
        for (int i = 0; i < m_handler.errorLine() - 1 && !stream.atEnd(); ++i)
            stream.readLine();
        line = stream.readLine();
        haveLine = true;
    }
    // Column 5 gives four spaces and then the caret; column -1 gives the caret alone.
    const QString marker = QString(qMax(0, m_handler.errorColumn() - 1), QLatin1Char(' ')) + QLatin1Char('^');

    const DOMString xhtml(DOM::XHTML_NAMESPACE);
    DOM::ElementImpl* html = m_document->createElementNS(xhtml, DOMString("html"));
    DOM::ElementImpl* body = m_document->createElementNS(xhtml, DOMString("body"));
    DOM::ElementImpl* h1 = m_document->createElementNS(xhtml, DOMString("h1"));
    NodeImpl* title = new DOM::TextImpl(m_document, DOMString(translated("XML parsing error")));
    NodeImpl* log = new DOM::TextImpl(m_document, DOMString(m_handler.errorLog()));
    DOM::ElementImpl* hr = nullptr;
    DOM::ElementImpl* pre = nullptr;
    NodeImpl* lineText = nullptr;
    NodeImpl* markerText = nullptr;
    if (haveLine) {
        hr = m_document->createElementNS(xhtml, DOMString("hr"));
        pre = m_document->createElementNS(xhtml, DOMString("pre"));
        lineText = new DOM::TextImpl(m_document, DOMString(line + QLatin1Char('\n')));
        markerText = new DOM::TextImpl(m_document, DOMString(marker));
    }

    int code = 0;
    m_document->appendChild(html, code);
    html->appendChild(body, code);
    body->appendChild(h1, code);
    h1->appendChild(title, code);
    body->appendChild(log, code);
    if (haveLine) {
        body->appendChild(hr, code);
        body->appendChild(pre, code);
        pre->appendChild(lineText, code);
        pre->appendChild(markerText, code);
    }
    h1->close();
    if (pre)
        pre->close();
    body->close();
    m_document->recalcStyle(2);
    m_document->updateRendering();
}

void XMLTokenizer::executeScript(const QString& code)
{
    if (!m_view)
        return;
    // While this is set, finish() only notes the request, so the document is not ended under a
    // running script.
    m_executingScript = true;
    XMLDocumentEnvironment::instance()->executeScript(m_document, m_view, code);
    m_executingScript = false;
}

void XMLTokenizer::runScriptElement(DOM::ElementImpl* element)
{
    const bool svg = element->namespaceURI().string() == QLatin1String(DOM::SVG_NAMESPACE);
    // Only script in a language we run: an XHTML script answers as it does in an HTML page, an
    // SVG one by its type alone (it has no language attribute).
    if (auto* html = dynamic_cast<DOM::HTMLScriptElementImpl*>(element)) {
        if (!html->acceptsScriptType())
            return;
    } else if (!DOM::acceptsScriptType(element->getAttribute(DOMString("type")).string(),
                   svg ? QString() : element->getAttribute(DOMString("language")).string())) {
        return;
    }
    int code = 0;
    const DOMString url = svg ? element->getAttributeNS(DOMString(DOM::XLINK_NAMESPACE), DOMString("href"), code)
                              : element->getAttribute(DOMString("src"));
    const DOMString charset = element->getAttribute(DOMString("charset"));
    if (url.isEmpty()) {
        QString text;
        // Only direct text and CDATA children count: a text node a, a section b and a text node c
        // give abc.
        for (NodeImpl* child = element->firstChild(); child; child = child->nextSibling()) {
            const unsigned short type = child->nodeType();
            if (type == NodeImpl::TEXT_NODE || type == NodeImpl::CDATA_SECTION_NODE)
                text += static_cast<DOM::CharacterDataImpl*>(child)->data().string();
        }
        executeScript(text);
        return;
    }
    CachedScript* script = XMLDocumentEnvironment::instance()->requestScript(
        m_document, m_document->completeURL(url.string()), charset.string());
    // A refused request skips this script, and the parse goes on without waiting.
    if (!script)
        return;
    if (m_pendingScript)
        m_pendingScript->removeClient(this);
    // This and the hold must be set before addClient(): a script that is already loaded may call
    // notifyFinished() from inside it, which checks m_pendingScript and lifts the hold.
    m_pendingScript = script;
    m_source.setHeld(true);
    script->addClient(this);
}

void XMLTokenizer::notifyFinished(CachedObject* object)
{
    if (!object || object != m_pendingScript)
        return;
    CachedScript* script = m_pendingScript;
    // Taken before removeClient(), since the cache owns the script and this tokenizer then has no
    // claim on it.
    const QString text = script->script().string();
    script->removeClient(this);
    m_pendingScript = nullptr;

    // Text the script writes is queued and read behind what is buffered, as during a write.
    const bool wasInsideWrite = m_insideWrite;
    m_insideWrite = true;
    executeScript(text);
    m_source.setHeld(false);
    if (m_parsing) {
        // Delivered at once, from inside a parse step: that step goes on by itself.
        m_insideWrite = wasInsideWrite;
        return;
    }
    if (m_noErrors)
        m_noErrors = continueParse();
    drainWrittenText();
    m_insideWrite = wasInsideWrite;
    // The step above may have met another external script; the end then waits for that one as
    // well.
    if (m_finishRequested) {
        m_finishRequested = false;
        finish();
    } else if (m_finishAfterScript && !m_pendingScript) {
        finish();
    }
}

bool XMLTokenizer::continueParse()
{
    // Lets notifyFinished() tell a delivery inside this step from one after which it must resume
    // the parse itself.
    m_parsing = true;
    DOM::NameBudget::Scope names(&m_document->nameBudget());
    const bool ok = m_reader.parseContinue();
    m_parsing = false;
    // To the reader a stopped source looks like one waiting for text, so parseContinue() alone
    // would report success.
    if (ok && m_source.isStopped()) {
        // The source stopped the text (an entity expanding past its bound): a fatal error of the
        // document, reported as the reader reports its own.
        m_handler.fatalError(QXmlParseException(m_handler.refusal(), -1, -1));
        return false;
    }
    return ok;
}

void XMLTokenizer::drainWrittenText()
{
    while (m_noErrors && !m_writtenText.isEmpty()) {
        m_source.appendText(m_writtenText);
        // Cleared before the step, because scripts run in it may queue more text, which the next
        // round takes.
        m_writtenText.clear();
        m_noErrors = continueParse();
    }
}

} // namespace orvel
