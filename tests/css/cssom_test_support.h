#ifndef ORVEL_TESTS_CSS_CSSOM_TEST_SUPPORT_H
#define ORVEL_TESTS_CSS_CSSOM_TEST_SUPPORT_H

#include "core/page_origin.h"
#include "core/ref_ptr.h"
#include "css/css_parser_hook.h"
#include "css/cssom_services.h"
#include "loader/cached_css_style_sheet.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace DOM {
class ParsedSelector;
}

// A small parser over the real scanner's tokens, standing in for the CSS grammar: simple
// selectors and compounds with combinators, declarations whose values are single tokens or
// space- or comma-separated lists of them, @media with media queries and @import. Enough to
// read back what the object model writes.
class TestCSSParser : public DOM::CSSParserHook {
public:
    TestCSSParser();
    ~TestCSSParser() override;

    void parseSheet(DOM::CSSStyleSheetImpl* sheet, const DOM::DOMString& text, bool strict) override;
    DOM::CSSRuleImpl* parseRule(DOM::StyleBaseImpl* styleBase, const DOM::DOMString& text, bool strict) override;
    bool parseValue(DOM::CSSStyleDeclarationImpl* block, int propertyId, const DOM::DOMString& text, bool important,
        bool strict) override;
    bool parseDeclaration(DOM::CSSStyleDeclarationImpl* block, const DOM::DOMString& text, bool strict) override;
    bool parseMediaQuery(DOM::MediaListImpl* list, const DOM::DOMString& text, bool strict) override;

    // A selector chain, or null when the text is not one selector. The caller owns it.
    static DOM::ParsedSelector* parseSelector(const QString& text);
};

// A sheet the test delivers by hand: registration is only recorded.
class TestCachedSheet : public orvel::CachedCSSStyleSheet {
public:
    explicit TestCachedSheet(const QString& url)
        : CachedCSSStyleSheet(DOM::DOMString(url), QString())
    {
    }
    void addClient(orvel::CachedObjectClient* client) override { clients.append(client); }
    void removeClient(orvel::CachedObjectClient* client) override { clients.removeAll(client); }
    QList<orvel::CachedObjectClient*> clients;
};

// Document services with one fake document (never dereferenced) and a record of the calls.
class TestCSSServices : public DOM::CSSOMServices {
public:
    TestCSSServices();
    ~TestCSSServices() override;

    DOM::DocumentImpl* documentOf(DOM::NodeImpl* node) override;
    QUrl documentURL(DOM::DocumentImpl* document) override;
    // The origin of a page at url, for the fake document.
    DOM::PageOrigin* documentOrigin(DOM::DocumentImpl* document) override;
    void updateStyleSelector(DOM::DocumentImpl* document, bool keepSheetList) override;
    void markStyleChanged(DOM::ElementImpl* element) override;
    void setInlineStyleChanged(DOM::ElementImpl* element) override;
    orvel::CachedCSSStyleSheet* requestStyleSheet(
        DOM::DocumentImpl* document, const QString& url, const DOM::DOMString& charset) override;
    orvel::CachedImage* requestImage(DOM::DocumentImpl* document, const QString& url) override;
    void addImageClient(orvel::CachedImage* image, orvel::CachedObjectClient* client) override;
    void removeImageClient(orvel::CachedImage* image, orvel::CachedObjectClient* client) override;
    DOM::CSSFontMetrics fontMetrics(const orvel::RenderStyle* style) override;
    bool printing() override { return printingNow; }

    static DOM::DocumentImpl* fakeDocument();
    static DOM::NodeImpl* fakeOwnerNode();
    static DOM::ElementImpl* fakeElement();

    QUrl url = QUrl(QStringLiteral("http://example.org/page.html"));
    QStringList calls;
    QStringList requested;
    QList<TestCachedSheet*> cachedSheets;
    // Stands for the one image every request answers; never dereferenced.
    orvel::CachedImage* image = reinterpret_cast<orvel::CachedImage*>(&imageStorage);
    char imageStorage = 0;
    QList<orvel::CachedObjectClient*> imageClients;
    DOM::CSSFontMetrics metrics;
    bool printingNow = false;

private:
    VirelBase::RefPtr<DOM::PageOrigin> m_origin;
    QUrl m_originUrl;
};

#endif
