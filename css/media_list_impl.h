#ifndef ORVEL_CSS_MEDIA_LIST_IMPL_H
#define ORVEL_CSS_MEDIA_LIST_IMPL_H

#include "css/style_base_impl.h"

#include <QList>

namespace orvel {
class MediaCondition;
}

namespace DOM {

class CSSRuleImpl;
class CSSStyleSheetImpl;

// The media list of a sheet, an @import or an @media rule. A list in fallback mode (made from
// an HTML media attribute) keeps the leading media type of an entry that is not a media query.
class MediaListImpl : public StyleBaseImpl {
public:
    enum { SyntaxError = 12, InvalidCharacter = 5, NotFound = 8 };

    MediaListImpl(StyleBaseImpl* parent, bool fallback);
    // A text that does not parse leaves the list holding the media type "invalid", which
    // matches no medium.
    MediaListImpl(StyleBaseImpl* parent, const DOMString& mediaText, bool fallback);
    ~MediaListImpl() override;

    bool isMediaList() const override { return true; }

    // Replaces the list. A text that is not a media query list reports SyntaxError and keeps
    // the list as it was; the empty text empties it.
    void setMediaText(const DOMString& text, int& exceptionCode);
    DOMString mediaText() const;
    DOMString item(unsigned index) const;
    unsigned length() const { return unsigned(m_queries.size()); }
    void appendMedium(const DOMString& text, int& exceptionCode);
    void deleteMedium(const DOMString& text, int& exceptionCode);
    // Takes ownership.
    void appendMediaQuery(orvel::MediaCondition* query);

    const QList<orvel::MediaCondition*>& queries() const { return m_queries; }
    bool isFallback() const { return m_fallback; }

    CSSStyleSheetImpl* parentStyleSheet() const;
    CSSRuleImpl* parentRule() const;

private:
    static orvel::MediaCondition* leadingMediaType(const QString& text);
    bool parseInto(MediaListImpl* list, const DOMString& text);

    QList<orvel::MediaCondition*> m_queries;
    bool m_fallback;
};

} // namespace DOM

#endif
