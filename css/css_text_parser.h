#ifndef ORVEL_CSS_CSS_TEXT_PARSER_H
#define ORVEL_CSS_CSS_TEXT_PARSER_H

#include "core/dom_string.h"
#include "core/small_block_pool.h"
#include "css/css_scanner.h"

#include <QList>
#include <QRgb>
#include <QString>
#include <QVarLengthArray>
#include <QVector>

#include <memory>

namespace orvel {
class MediaCondition;
}

namespace DOM {

class CSSProperty;
class CSSPrimitiveValueImpl;
class CSSRuleImpl;
class CSSStyleDeclarationImpl;
class CSSStyleSheetImpl;
class CSSValueImpl;
class CSSValueListImpl;
class DocumentImpl;
class MediaListImpl;
class ParsedSelector;
class StyleBaseImpl;
class SVGColorImpl;
class SVGPaintImpl;

// A piece of the parser's input buffer as the grammar hands it on. Plain data, so that it can sit
// on the grammar's value stack.
struct CSSParserString {
    const QChar* characters;
    int length;

    QString string() const { return QString(characters, length); }
    DOMString domString() const { return DOMString(characters, unsigned(length)); }
    QString lower() const { return string().toLower(); }
};

struct CSSParserFunction;

// One item of a declaration's value as the grammar collects it.
struct CSSParserValue {
    enum SpecialUnit { Operator = 0x100000, Function = 0x100001, QuirkyEms = 0x100002 };

    int id; // keyword id for identifiers, else 0
    bool isInt;
    union {
        double number;
        CSSParserString string;
        int op;
        CSSParserFunction* function;
    };
    int unit; // a primitive unit type, or one of SpecialUnit
};

// The values of one declaration (or of a function's arguments) and the reading position of the
// value parser. Destroying the list destroys its function records.
class CSSParserValueList {
public:
    // One a declaration, and one a function's arguments.
    static void* operator new(std::size_t size) { return orvel::SmallBlockPool::allocateShared(size); }
    static void operator delete(void* block) { orvel::SmallBlockPool::freeShared(block); }

    CSSParserValueList() = default;
    ~CSSParserValueList();
    CSSParserValueList(const CSSParserValueList&) = delete;
    CSSParserValueList& operator=(const CSSParserValueList&) = delete;

    // Back to an empty list, its function records destroyed, keeping the room grown so far.
    void clear();

    void append(const CSSParserValue& value) { m_values.append(value); }
    int size() const { return m_values.size(); }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index) { m_current = index; }
    CSSParserValue* current() { return m_current < m_values.size() ? &m_values[m_current] : nullptr; }
    CSSParserValue* next()
    {
        ++m_current;
        return current();
    }
    CSSParserValue* valueAt(int index) { return index >= 0 && index < m_values.size() ? &m_values[index] : nullptr; }

private:
    // Most declarations hold a few values: they stay inside the list, without a block of their own.
    QVarLengthArray<CSSParserValue, 4> m_values;
    int m_current = 0;
};

struct CSSParserFunction {
    static void* operator new(std::size_t size) { return orvel::SmallBlockPool::allocateShared(size); }
    static void operator delete(void* block) { orvel::SmallBlockPool::freeShared(block); }

    CSSParserString name; // with its "("
    CSSParserValueList* arguments = nullptr; // null after an error inside the parentheses
    ~CSSParserFunction() { delete arguments; }
};

// Parses CSS text for one job: a sheet, a rule, a declaration list, a property value, a media
// query or a selector list. Make one on the stack with the strict flag of the sheet or block the
// text belongs to. Each entry point wraps the text in a private entry token so that one grammar
// serves them all.
class CSSTextParser {
public:
    explicit CSSTextParser(bool strict = true);
    ~CSSTextParser();
    CSSTextParser(const CSSTextParser&) = delete;
    CSSTextParser& operator=(const CSSTextParser&) = delete;

    // Back to what a new parser with the strict flag is, keeping the storage grown so far: for a caller
    // that parses one short text after another, where making and dropping a parser each time costs
    // about what a keyword's parse does.
    void reset(bool strict);

    void parseSheet(CSSStyleSheetImpl* sheet, const DOMString& text);
    // Leaves every token to the grammar, without the values, blocks, selector groups and rules read
    // whole ahead of it: the reading that one must agree with.
    void setGrammarOnly(bool grammarOnly) { m_grammarOnly = grammarOnly; }
    bool grammarOnly() const { return m_grammarOnly; }
    // Owned by the caller; null when the text is not one style, @import or @namespace rule.
    CSSRuleImpl* parseRule(StyleBaseImpl* styleBase, const DOMString& text);
    bool parseValue(CSSStyleDeclarationImpl* block, int propertyId, const DOMString& text, bool important);
    bool parseDeclaration(CSSStyleDeclarationImpl* block, const DOMString& text);
    bool parseMediaQuery(MediaListImpl* list, const DOMString& text);
    // The chains are owned by the caller; empty when the text is not a selector list or names an
    // unknown pseudo-class or pseudo-element.
    QList<ParsedSelector*> parseSelector(DocumentImpl* document, const DOMString& text);

    // Flags of validUnit().
    enum UnitFlag { FInteger = 0x1, FNumber = 0x2, FPercent = 0x4, FLength = 0x8, FTime = 0x20, FNonNeg = 0x200 };
    static bool validUnit(CSSParserValue* value, int flags, bool strict);

    // --- Used by the grammar's actions ---
    // A token read ahead of the grammar, with its value as nextToken() gives it.
    using ReadToken = CSSScannedToken;
    // The next token for the grammar: those read ahead first, then the scanner's.
    int nextToken(CSSTokenValue* value)
    {
        if (m_nextReadToken < m_readTokenCount)
            return takeReadToken(value);
        return m_scanner.nextToken(value);
    }
    // The token `index` places after the next one the grammar gets, scanned when it was not read yet;
    // the indexes are asked in order. The reference lasts until the next token is read ahead.
    const ReadToken& tokenAhead(size_t index)
    {
        if (m_nextReadToken + index == m_readTokenCount)
            readAhead();
        // Reading ahead may have moved the tokens not taken yet to the front.
        return m_readTokens[m_nextReadToken + index];
    }
    // The tokens read ahead that the grammar has not got yet, from its next one on, and in `count` how many;
    // valid until more are read ahead or some taken.
    const ReadToken* readTokensAhead(size_t& count) const
    {
        count = m_readTokenCount - m_nextReadToken;
        return m_readTokens.get() + m_nextReadToken;
    }
    // The grammar will not get the next `count` tokens read ahead, which were taken in another way.
    void consumeReadTokens(size_t count);
    bool parsePropertyValue(int propertyId, bool important);
    void addProperty(int propertyId, CSSValueImpl* value, bool important);
    void clearParsedProperties();
    void rollbackParsedProperties(int count);
    int parsedPropertyCount() const { return m_parsedProperties.size(); }
    // A declaration's properties stay open until its ';' or the block's end; garbage right after
    // it (say "!important x") makes the whole declaration invalid and drops them again.
    void openDeclaration(int firstProperty) { m_openDeclarationStart = firstProperty; }
    void closeDeclaration() { m_openDeclarationStart = -1; }
    void dropOpenDeclaration();
    // Whether every component of the chain is one this engine knows: an unknown pseudo-class or
    // pseudo-element, or an nth argument that is not an+b, invalidates the selector (and with
    // it the rule or selector list it belongs to).
    static bool isValidSelector(ParsedSelector* chain);
    const QVector<CSSProperty*>& parsedProperties() const { return m_parsedProperties; }
    CSSStyleDeclarationImpl* createStyleDeclaration(CSSRuleImpl* rule);
    CSSStyleDeclarationImpl* createFontFaceDeclaration(CSSRuleImpl* rule);
    quint16 defaultNamespace();
    DocumentImpl* document();
    quint16 localNameId(const CSSParserString& text);
    // The ids of the "id" and "class" attribute names, which every id and class selector asks for.
    quint16 idAttributeId();
    quint16 classAttributeId();
    // The style base when it is a CSS style sheet.
    CSSStyleSheetImpl* styleSheet() const;
    StyleBaseImpl* styleBase() const { return m_styleBase; }
    // HTML (not XHTML) document in the compatibility mode.
    bool inQuirksDocument();
    // Registers what a selector chain's attribute components depend on with the document.
    void registerSelectorNames(ParsedSelector* selector);
    bool strict() const { return m_strict; }
    // The value of a media feature test: the first value of the current list as a primitive.
    CSSValueImpl* featureValue();

    // Takes ownership of the list; the value parser reads it. The list held before is recycled.
    void setValueList(CSSParserValueList* list);
    // An empty list for a declaration's values, owned by the caller, who gives it back with recycleValueList()
    // (or setValueList()) or deletes it. A sheet makes one a declaration: a few are kept for the next ones.
    CSSParserValueList* newValueList();
    void recycleValueList(CSSParserValueList* list);
    CSSParserValueList* valueList() const { return m_valueList; }
    // Hands the list back to its caller, who owns it again.
    CSSParserValueList* takeValueList()
    {
        CSSParserValueList* list = m_valueList;
        m_valueList = nullptr;
        return list;
    }

    int m_propertyId = 0;
    bool m_important = false;
    // Set by the grammar when the token it asks for next is the first after a declaration's ':', or
    // the first in a style rule's declaration block.
    bool m_valueFollows = false;
    bool m_blockFollows = false;
    // Set by the grammar when a style or media rule among the sheet's or a media rule's rules has just
    // ended, or a media rule's block opened: the token it asks for next, or the first after white space,
    // may start a style rule.
    bool m_selectorsFollow = false;
    CSSRuleImpl* m_resultRule = nullptr;
    orvel::MediaCondition* m_resultMediaQuery = nullptr;
    QList<ParsedSelector*>* m_resultSelectors = nullptr;

    // Colours (also used by the SVG and shadow parsers).
    enum ColorTextKind { HexColorText, IdentifierText, DimensionText };
    CSSPrimitiveValueImpl* parseColorValue(CSSParserValue* value);
    bool parseColorText(ColorTextKind kind, const QString& text, bool strict, QRgb& color);
    bool parseRgbArguments(CSSParserValue* function, bool withAlpha, int components[4]);
    bool parseHslArguments(CSSParserValue* function, bool withAlpha, double components[4]);

private:
    void prepareBuffer(const char* prefix, const DOMString& text, const char* suffix);
    int takeReadToken(CSSTokenValue* value);
    void readAhead();
    void run();
    bool runSingleTermValue();
    bool runLoneTokenValue(const DOMString& text);
    void mergeInto(CSSStyleDeclarationImpl* block);
    // Drops what a parse left built and not taken.
    void releaseResults();
    void releaseHeldNames();
    void setStyleBaseOf(CSSStyleDeclarationImpl* block);

    // Value parsing.
    bool acceptSingle(int propertyId, CSSValueImpl* value, bool important);
    CSSPrimitiveValueImpl* numberValue(CSSParserValue* value);
    bool parseColorProperty(int propertyId, bool important, bool outline);
    bool parseShorthand(int propertyId, const int* longhands, int count, bool important);
    bool parseFourSides(int propertyId, const int* sides, bool important);
    bool parseCornerRadius(int propertyId, bool important);
    bool parseBorderSpacing(bool important);
    bool parseTextDecoration(bool important);
    bool parseQuotes(bool important);
    bool parseSvgPropertyValue(int propertyId, bool important);
    SVGColorImpl* parseSvgColor(CSSParserValue* value);
    SVGPaintImpl* parseSvgPaint(CSSParserValue* value);
    // The dash list from the current value to the end; null when a value is not a length.
    CSSValueListImpl* parseDashArray();
    // Compound values.
    struct ShorthandScope;
    CSSValueListImpl* parseFontFamilyList();
    bool parseFontShorthand(bool important);
    bool parseListStyleShorthand(bool important);
    bool parseContentList(int propertyId, bool important);
    CSSPrimitiveValueImpl* parseCounterFunction(CSSParserValueList* arguments, bool withSeparator);
    bool parseCounterList(int propertyId, int defaultValue, bool important);
    bool parseShadowList(int propertyId, bool important);
    bool parseRectShape(int propertyId, bool important);
    bool parseFontFaceSources();
    void enterShorthand(int propertyId);
    void leaveShorthand();

    // Backgrounds.
    enum class Axis { Horizontal, Vertical, Numeric, Either };
    bool parseBackgroundLonghand(
        int propertyId, int& firstId, int& secondId, CSSValueImpl*& first, CSSValueImpl*& second);
    bool parseBackgroundShorthand(bool important);
    CSSValueImpl* parseBackgroundColorValue();
    CSSValueImpl* parseBackgroundImageValue(bool& consumed);
    CSSPrimitiveValueImpl* parseBackgroundPositionAxis(Axis& axis);
    bool parseBackgroundPosition(CSSValueImpl*& x, CSSValueImpl*& y);
    CSSValueImpl* parseBackgroundSize();

    bool m_strict;
    bool m_grammarOnly = false;
    // The value comes from a multi-length attribute: a bare number is a relative width.
    bool m_multiLength = false;
    StyleBaseImpl* m_styleBase = nullptr;
    DocumentImpl* m_document = nullptr;
    bool m_documentLookedUp = false;
    CSSParserValueList* m_valueList = nullptr;
    // As many as a declaration block read whole holds at once, nearly always.
    static constexpr int spareValueListCount = 16;
    QVarLengthArray<CSSParserValueList*, spareValueListCount> m_spareValueLists;
    QVector<CSSProperty*> m_parsedProperties;
    int m_openDeclarationStart = -1;
    int m_shorthandDepth = 0;
    int m_outermostShorthand = 0;
    bool m_implicit = false;
    CSSScanner m_scanner;
    // A declaration block or value is looked at whole before the grammar reads it; what is not taken
    // whole goes to the grammar from here, token by token. The views stay valid: the scanner cleans a
    // token's text inside the token's own characters. The scanner stores a run straight into the room
    // after the last one, which is not set before.
    std::unique_ptr<ReadToken[]> m_readTokens;
    size_t m_readTokenCount = 0;
    size_t m_readTokenCapacity = 0;
    size_t m_nextReadToken = 0;
    QVector<quint16> m_heldNameIds;
    // Held among m_heldNameIds while set; cleared with them.
    quint16 m_idAttributeId = 0;
    quint16 m_classAttributeId = 0;
};

// The grammar run over the current parser: 0 accepted, 1 stopped on an error it could not
// recover from, 2 stack exhausted.
int parseStyleSheetGrammar(CSSTextParser* parser);

// The value entry's rules for a value that is a single term between optional white space, without
// the grammar's tables; false, with nothing built, for any other input, which the grammar then reads.
// The input must be the value entry the parser prepared.
bool parseSingleTermValue(CSSTextParser* parser);

// The same for a value that is the single token `code` with its value `token`, already read: false, with
// nothing built, when that token is no term alone.
bool parseSingleTokenValue(CSSTextParser* parser, int code, const CSSTokenValue& token);

// Clean-up of URL attribute values: strips white space, a url( ) wrapper, matching quotes and
// control characters. Null stays null.
DOMString cleanURLText(const DOMString& text);

} // namespace DOM

#endif
