#ifndef ORVEL_TESTS_STYLE_STYLE_FIXTURE_H
#define ORVEL_TESTS_STYLE_STYLE_FIXTURE_H

#include "tools/common/page_styling.h"

#include <QString>
#include <QUrl>

#include <memory>

namespace DOM {
class DocumentImpl;
class ElementImpl;
} // namespace DOM

namespace orvel {
class RenderStyle;
}

// A page parsed as HTML into a document shown by a stand-in view, with every element styled by
// the document's own selector: the page's sheets, the default sheets and an optional user sheet.
class StyledPage {
public:
    // Quirks forces the compatibility mode whatever the document type says.
    enum Mode { FromDocument, Quirks };

    explicit StyledPage(const QString& html, const QString& userSheet = QString(), Mode mode = FromDocument,
        const QUrl& url = QUrl(QStringLiteral("http://example.com/dir/page.html")));
    ~StyledPage();
    StyledPage(const StyledPage&) = delete;
    StyledPage& operator=(const StyledPage&) = delete;

    DOM::ElementImpl* element(const QString& id) const;
    // The computed style of the element with that id; fails the test when there is none.
    orvel::RenderStyle* style(const QString& id) const;
    orvelTools::PageStyles& styles() const { return *m_styles; }
    // The element's property as the computed-style declaration reads it back.
    QString computed(const QString& id, const QString& property) const;
    DOM::DocumentImpl* document() const { return m_document; }

    orvelTools::HostView view;

private:
    DOM::DocumentImpl* m_document;
    std::unique_ptr<orvelTools::PageStyles> m_styles;
};

#endif
