#ifndef ORVEL_STYLE_CSS_STYLE_SELECTOR_H
#define ORVEL_STYLE_CSS_STYLE_SELECTOR_H

#include <QList>
#include <QString>

namespace DOM {
class CSSStyleRuleImpl;
class CSSStyleSheetImpl;
class DocumentImpl;
class ElementImpl;
class NodeImpl;
class ParsedSelector;
class StyleSheetImpl;
class StyleSheetListImpl;
} // namespace DOM

class OrvelSettings;

namespace orvel {

class MediaMatcher;
class RenderStyle;

// One selector of a style rule in a rule list; holds a reference to the rule.
class CSSOrderedRule {
public:
    CSSOrderedRule(DOM::ParsedSelector* selector, DOM::CSSStyleRuleImpl* rule, int position);
    ~CSSOrderedRule();
    CSSOrderedRule(const CSSOrderedRule&) = delete;
    CSSOrderedRule& operator=(const CSSOrderedRule&) = delete;

    DOM::ParsedSelector* selector;
    DOM::CSSStyleRuleImpl* rule;
    qint32 position;
};

class CSSStyleSelector;

// The rules of one or more sheets for one medium, in document order; owns its entries.
class CSSStyleSelectorList : public QList<CSSOrderedRule*> {
public:
    CSSStyleSelectorList() = default;
    virtual ~CSSStyleSelectorList();
    CSSStyleSelectorList(const CSSStyleSelectorList&) = delete;
    CSSStyleSelectorList& operator=(const CSSStyleSelectorList&) = delete;

    // Adds the rules of the sheet that apply for the matcher; the selector, when given, collects
    // the viewport-dependent media results.
    void appendSheet(DOM::StyleSheetImpl* sheet, const MediaMatcher& matcher, CSSStyleSelector* selector = nullptr);
};

// The style selector of one document: turns the document's style sheets into the computed
// styles of its elements.
// FIXME: so far only the adjustment that finishes a computed style; the sheets, rule lists,
// medium matcher and font tables join with the selector's set-up.
class CSSStyleSelector {
public:
    // A selector without sheets for a document in standards (strict) or quirks mode.
    explicit CSSStyleSelector(bool strict);
    // The selector of a document: the user's sheet text, the document's sheets, its URL (links
    // are compared with it to tell visited ones) and its mode. A document makes a new one
    // whenever its set of sheets changes.
    CSSStyleSelector(DOM::DocumentImpl* document, const QString& userStyleSheet, DOM::StyleSheetListImpl* styleSheets,
        const QString& url, bool strict);
    CSSStyleSelector(const CSSStyleSelector&) = delete;
    CSSStyleSelector& operator=(const CSSStyleSelector&) = delete;

    bool strictParsing() const { return m_strict; }

    // The version the base sheet must declare with its "ORVEL_STYLE_VERSION:" key.
    static constexpr int defaultStyleVersion = 1;

    // A folder searched for "css/<name>" before the generic data locations are searched for
    // "fenwa/orvel/css/<name>": an installed "fenwa/orvel" folder or the source tree's "data"
    // folder, which tests and tools set. Empty (the default) searches only the generic locations.
    static void setDataDirectory(const QString& directory);
    static QString dataDirectory();

    // The absolute path of a default sheet ("html4.css", "quirks.css", "presentational.css"), or an
    // empty string when no searched folder has it.
    static QString locateDefaultSheet(const QString& name);
    // The file's text, read as Latin-1 up to the first NUL byte; empty when it cannot be read.
    static QString readDefaultSheet(const QString& path);
    // True when the text declares the base sheet version exactly.
    static bool hasDefaultStyleVersion(const QString& text);
    // Reads the base sheet and stops the process when it is missing or of another version: the
    // engine cannot render without the sheet it was built for.
    static QString readBaseSheet();

    // Loads the process-wide default sheets and their rule lists unless they are loaded; the
    // settings' CSS follows the base sheet when settings are given.
    static void loadDefaultSheets(const ::OrvelSettings* settings);
    // Frees the process-wide sheets and lists, including those dropped by forgetDefaultSheets.
    static void clear();
    // Makes the next selector reload the default sheets with the current settings. Selectors that
    // exist keep the old lists, which stay allocated until clear().
    static void forgetDefaultSheets();

    static CSSStyleSelectorList* defaultList();
    static CSSStyleSelectorList* defaultPrintList();
    static CSSStyleSelectorList* quirksList();
    static CSSStyleSelectorList* presentationalList();
    static DOM::CSSStyleSheetImpl* defaultSheet();

    // Pixel sizes of the font-size keywords xx-small to -orvel-xxx-large.
    static constexpr int fontSizeCount = 8;
    // The keyword sizes for a medium and a minimum size in points, a logical resolution in dots
    // per inch and a zoom percent; the minimum in pixels goes to minimumPixels.
    static QList<int> fontSizeTable(int mediumPoints, int minimumPoints, int dpi, int zoomPercent, int* minimumPixels);

    // The strings a link's address is compared with to decide whether it was visited: the file URL
    // (no query or fragment), the directory URL (the file URL up to its last "/") and the host URL
    // (scheme and authority).
    void setDocumentUrl(const QString& url);
    const QString& fileUrl() const { return m_fileUrl; }
    const QString& directoryUrl() const { return m_directoryUrl; }
    const QString& hostUrl() const { return m_hostUrl; }

    // The settings the font sizes come from; none leaves the tables empty.
    void setSettings(const ::OrvelSettings* settings) { m_settings = settings; }
    void computeFontSizes(int logicalDpi, int zoomPercent);
    const QList<int>& fontSizes() const { return m_fontSizes; }
    const QList<int>& secondFontSizes() const { return m_secondFontSizes; }
    int minFontSize() const { return m_minFontSize; }

    // Corrects the value combinations the render tree cannot use as they stand, after every
    // declaration has been applied. Pseudo-element styles come without an element.
    void fixUpStyle(RenderStyle* style, DOM::NodeImpl* element) const;

    // A new computed style for the element under the parent's style (none for the root), with a
    // reference count of zero: the caller takes the reference.
    RenderStyle* computeElementStyle(DOM::ElementImpl* element, RenderStyle* parentStyle);
    // Whether the element matches any selector of a comma-separated list.
    bool matchesSelectorList(DOM::ElementImpl* element, const QList<DOM::ParsedSelector*>& selectors);

private:
    DOM::DocumentImpl* m_document = nullptr;
    bool m_strict;
    QString m_hostUrl;
    QString m_directoryUrl;
    QString m_fileUrl;
    const ::OrvelSettings* m_settings = nullptr;
    QList<int> m_fontSizes;
    QList<int> m_secondFontSizes;
    int m_minFontSize = 0;
};

} // namespace orvel

#endif
