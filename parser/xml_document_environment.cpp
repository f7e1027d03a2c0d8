/*
 * Supplies default answers for the XML parser's loader, style sheet and script needs, and the
 * global pointer through which an implementation replaces them. instance() reads that pointer on
 * each call, so a swap shows at the next one. Requests give null, scripts do nothing, and sheet
 * counting works on the number kept in the document.
 */
#include "parser/xml_document_environment.h"

#include "core/document_impl.h"
#include "css/cssom_services.h"

namespace orvel {

namespace {
const XMLDocumentEnvironment* g_environment = nullptr;
} // namespace

XMLDocumentEnvironment::~XMLDocumentEnvironment() = default;

CachedScript* XMLDocumentEnvironment::requestScript(DOM::DocumentImpl*, const QString&, const QString&) const
{
    return nullptr;
}

CachedCSSStyleSheet* XMLDocumentEnvironment::requestStyleSheet(
    DOM::DocumentImpl*, const QString&, const QString&, const char*) const
{
    return nullptr;
}

void XMLDocumentEnvironment::addPendingSheet(DOM::DocumentImpl* document) const
{
    document->setPendingSheetCount(document->pendingSheetCount() + 1);
}

// The count stays at zero or above: from 2 it goes to 1 and nothing else happens, while from 1 or
// 0 it ends at 0 and the selector is rebuilt.
void XMLDocumentEnvironment::styleSheetLoaded(DOM::DocumentImpl* document) const
{
    const int count = document->pendingSheetCount() - 1;
    document->setPendingSheetCount(count > 0 ? count : 0);
    if (count <= 0)
        updateStyleSelector(document, false);
}

void XMLDocumentEnvironment::updateStyleSelector(DOM::DocumentImpl* document, bool keepSheetList) const
{
    DOM::cssomServices()->updateStyleSelector(document, keepSheetList);
}

void XMLDocumentEnvironment::executeScript(DOM::DocumentImpl*, OrvelView*, const QString&) const { }

bool XMLDocumentEnvironment::decoderHasFailure(DOM::DocumentImpl*) const
{
    return false;
}

const XMLDocumentEnvironment* XMLDocumentEnvironment::instance()
{
    static const XMLDocumentEnvironment defaults;
    return g_environment ? g_environment : &defaults;
}

const XMLDocumentEnvironment* XMLDocumentEnvironment::setInstance(const XMLDocumentEnvironment* environment)
{
    const XMLDocumentEnvironment* previous = g_environment;
    g_environment = environment;
    return previous;
}

} // namespace orvel
