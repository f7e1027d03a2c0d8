#ifndef ORVEL_TESTS_PARSER_XML_TEST_SUPPORT_H
#define ORVEL_TESTS_PARSER_XML_TEST_SUPPORT_H

#include "core/document_impl.h"
#include "parser/xml_document_environment.h"
#include "tests/common/owning_view.h"
#include "view/orvel_view.h"

#include <QHash>
#include <QStringList>

namespace orvel {
class CachedCSSStyleSheet;
class CachedScript;
} // namespace orvel

class XMLTestView : public UntransformedView {
public:
    OrvelPart* part() const override { return nullptr; }
    int contentsX() const override { return 0; }
    int contentsY() const override { return 0; }
};

// Records the scripts run, in order, and hands out the scripts and sheets registered by URL;
// an unregistered URL is refused. Installed for its lifetime.
class RecordingXMLEnvironment : public orvel::XMLDocumentEnvironment {
public:
    RecordingXMLEnvironment();
    ~RecordingXMLEnvironment() override;

    orvel::CachedScript* requestScript(DOM::DocumentImpl*, const QString& url, const QString& charset) const override;
    orvel::CachedCSSStyleSheet* requestStyleSheet(
        DOM::DocumentImpl*, const QString& url, const QString& charset, const char* accept) const override;
    void updateStyleSelector(DOM::DocumentImpl*, bool keepSheetList) const override;
    void executeScript(DOM::DocumentImpl*, OrvelView*, const QString& code) const override;
    bool decoderHasFailure(DOM::DocumentImpl*) const override { return decoderFailure; }

    // Made loading; deliver() finishes them.
    orvel::CachedScript* addScript(const QString& url);
    orvel::CachedCSSStyleSheet* addSheet(const QString& url);
    static void deliver(orvel::CachedScript* script, const QByteArray& text);
    static void deliver(orvel::CachedCSSStyleSheet* sheet, const QByteArray& text);

    mutable QStringList scripts;
    mutable QStringList requests;
    mutable int styleSelectorUpdates = 0;
    // Run on each script before it is recorded.
    std::function<void(const QString&)> onScript;
    bool decoderFailure = false;

private:
    QHash<QString, orvel::CachedScript*> m_scripts;
    QHash<QString, orvel::CachedCSSStyleSheet*> m_sheets;
    const orvel::XMLDocumentEnvironment* m_previous;
};

// A referenced document, released at the end of the scope.
class XMLDocumentHolder {
public:
    explicit XMLDocumentHolder(OrvelView* view = nullptr);
    ~XMLDocumentHolder();
    DOM::DocumentImpl* operator->() const { return m_document; }
    DOM::DocumentImpl* get() const { return m_document; }

private:
    DOM::DocumentImpl* m_document;
};

// The tree below node: elements as name[attr=value,...](children), text as "text", CDATA as
// <![text]>, comments as <!--text-->, instructions as <?target data?>, document types as
// <!DOCTYPE name>. Attributes carry their namespace as {uri} when they have one.
QString describeXML(const DOM::NodeImpl* node);

#endif
