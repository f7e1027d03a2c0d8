#ifndef ORVEL_STYLE_CSS_STYLE_SELECTOR_H
#define ORVEL_STYLE_CSS_STYLE_SELECTOR_H

#include "core/dom_string.h"
#include "core/length.h"
#include "style/style_input_stamp.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVarLengthArray>
#include <QVector>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace DOM {
class CSSStyleRuleImpl;
class CSSStyleSheetImpl;
class CSSFontSelector;
class CSSProperty;
class CSSStyleDeclarationImpl;
class CSSPrimitiveValueImpl;
class CSSValueImpl;
class DOMStringImpl;
class DocumentImpl;
class ElementImpl;
class NamedAttrMapImpl;
class NodeImpl;
class ParsedSelector;
class StyleSheetImpl;
class StyleSheetListImpl;
} // namespace DOM

class OrvelPart;
class OrvelSettings;
class OrvelView;

namespace orvel {

class MediaFeatureTest;
class MediaMatcher;
class RenderStyle;

// One viewport-dependent media test evaluated while the selector collected its rules, with the
// answer it had; a resize re-evaluates it.
struct MediaResultRecord {
    std::unique_ptr<MediaFeatureTest> test;
    bool result;
};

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

// One declaration of a rule (or of an element's own style) in the cascade, with the key that
// orders it: the priority word (specificity, origin, font pass) and then the sequence.
struct CSSCascadeEntry {
    DOM::CSSProperty* property;
    qint32 pseudoKind;
    qint32 ruleIndex;
    quint32 sequence;
    quint32 priority;
    // The rule reached the element only through a :visited test: it may set colours only.
    bool visitedOnly;
};

// The style selector of one document: turns the document's style sheets into the computed
// styles of its elements.
class CSSStyleSelector {
public:
    // Origin levels of the priority word, for normal and important declarations.
    enum Origin {
        DefaultOrigin = 0,
        UserOrigin = 1,
        PresentationalOrigin = 2,
        AuthorOrigin = 3,
        InlineOrigin = 4,
        AuthorImportantOrigin = 5,
        InlineImportantOrigin = 6,
        UserImportantOrigin = 7
    };
    // Bit 30 of the priority word: set for every property applied after the font pass.
    static constexpr quint32 afterFontPass = 1u << 30;
    // The match states of a selector for the element being styled.
    enum MatchState { Untouched = 0, Matches = 1, MatchesPseudo = 2, NoMatch = 3 };
    // Results of matching a selector chain from one node.
    enum ChainResult { ChainMatches = 0, ChainFailsHere = 1, ChainFailsForGood = 2 };
    // Link states of a node.
    enum LinkState { LinkStateUnknown = 0, NotALink = 1, UnvisitedLink = 2, VisitedLink = 3 };

    // A selector without sheets for a document in standards (strict) or quirks mode.
    explicit CSSStyleSelector(bool strict);
    // The selector of a document: the user's sheet text, the document's sheets, its URL (links
    // are compared with it to tell visited ones) and its mode. A document makes a new one
    // whenever its set of sheets changes.
    CSSStyleSelector(DOM::DocumentImpl* document, const QString& userStyleSheet, DOM::StyleSheetListImpl* styleSheets,
        const QString& url, bool strict);
    // A selector for one sheet of a document (the sheet's owner document); no rule index.
    explicit CSSStyleSelector(DOM::CSSStyleSheetImpl* sheet);
    ~CSSStyleSelector();
    CSSStyleSelector(const CSSStyleSelector&) = delete;
    CSSStyleSelector& operator=(const CSSStyleSelector&) = delete;

    bool strictParsing() const { return m_strict; }

    // The version the base sheet must declare with its "ORVEL_STYLE_VERSION:" key.
    static constexpr int defaultStyleVersion = 1;

    // The folder searched for "css/<name>" instead of the installation's own data folders (see
    // installedDataDirectories): a "fenwa/orvel" folder or a source tree's "data" folder, which
    // tests set. Empty (the default) searches the installation's.
    static void setDataDirectory(const QString& directory);
    static QString dataDirectory();

    // The absolute path of a default sheet ("html4.css", "quirks.css", "presentational.css"), or an
    // empty string, with a critical message naming the folders searched, when none has it.
    static QString locateDefaultSheet(const QString& name);
    // The file's text, read as Latin-1 up to the first NUL byte; empty when it cannot be read.
    static QString readDefaultSheet(const QString& path);
    // True when the text declares the base sheet version exactly.
    static bool hasDefaultStyleVersion(const QString& text);
    // Reads the base sheet. When it is missing or of another version, logs the version message
    // at critical level and answers the copy built into the library, setting *builtIn: the
    // quirks and presentational sheets then come from that copy too.
    static QString readBaseSheet(bool* builtIn = nullptr);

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
    // The sizes while a page is printed: medium 12 and minimum 6 pixels at scale 1.
    static QList<int> printFontSizeTable(int* minimumPixels);

    // The strings a link's address is compared with to decide whether it was visited: the file URL
    // (no query or fragment), the directory URL (the file URL up to its last "/") and the host URL
    // (scheme and authority).
    void setDocumentUrl(const QString& url);
    const QString& fileUrl() const { return m_fileUrl; }
    const QString& directoryUrl() const { return m_directoryUrl; }
    const QString& hostUrl() const { return m_hostUrl; }

    // The settings the font sizes come from; none leaves the tables empty.
    void setSettings(const ::OrvelSettings* settings)
    {
        m_settings = settings;
        styleInputChanged();
    }
    void computeFontSizes(int logicalDpi, int zoomPercent);
    const QList<int>& fontSizes() const { return m_fontSizes; }
    const QList<int>& secondFontSizes() const { return m_secondFontSizes; }
    int minFontSize() const { return m_minFontSize; }

    // Corrects the value combinations the render tree cannot use as they stand, after every
    // declaration has been applied. Pseudo-element styles come without an element.
    void fixUpStyle(RenderStyle* style, DOM::NodeImpl* element) const;

    // A new computed style for the element under the parent's style (none for the root), with a
    // reference count of zero: the caller takes the reference. While the document waits for
    // sheets or has no view every element gets the shared placeholder style (display none).
    RenderStyle* computeElementStyle(DOM::ElementImpl* element, RenderStyle* parentStyle);
    // The element's style as a computed-style query must report it: every link taken as
    // unvisited, so that no page can read the user's history. The parent's style is computed
    // the same way up to the root. Reference count zero.
    RenderStyle* styleForQuery(DOM::ElementImpl* element);
    // Whether the element matches any selector of a comma-separated list without a
    // pseudo-element. Links count as unvisited: selector queries must not read the history.
    bool matchesSelectorList(DOM::ElementImpl* element, const QList<DOM::ParsedSelector*>& selectors);
    // The process-wide style handed out while a document cannot be styled.
    static RenderStyle* placeholderStyle();

    // Rule index.
    void buildRuleIndex();
    void indexRuleList(const CSSStyleSelectorList* list, int normalOrigin, int importantOrigin);
    int ruleCount() const { return int(m_selectors.size()); }
    int entryCount() const { return int(m_entries.size()); }

    // Matching.
    void prepareForElement(DOM::ElementImpl* element, bool recordDependencies);
    // A known relation, when given, is the answer of the part past the subject's compound: -1 until it is worked
    // out, which sets it, then 1 when it matches and 0 when it does not.
    int matchChain(DOM::ParsedSelector* selector, DOM::NodeImpl* node, bool ancestorFilter, bool subSelector,
        qint8* knownRelation = nullptr);
    // The combinator after sel, the last component of a compound, and the rest of the chain.
    int matchRelation(DOM::ParsedSelector* sel, DOM::NodeImpl* node, bool ancestorFilter);
    bool matchComponent(DOM::ParsedSelector* component, DOM::NodeImpl* node, bool ancestorFilter, bool subSelector);
    int linkStateOf(DOM::NodeImpl* node) const;
    static bool nthPositionMatches(int position, const QString& argument);
    // Records the attribute names a selector tests in the document's name-usage registry, under
    // the roles subject, ancestor or sibling; run by the grammar for every selector it builds.
    static void registerSelectorNames(DOM::DocumentImpl* document, DOM::ParsedSelector* selector);
    void recordDependency(DOM::NodeImpl* node, int kind);
    RenderStyle* findSharingReference() const;
    // Forgets the styles kept for earlier queries.
    void clearQueryStyles();

    // Property application: one cascaded declaration into the style being built.
    void applyDeclarationValue(int propertyId, DOM::CSSValueImpl* value);
    // Applies a declaration to a style outside a cascade (the root default style, tests): the
    // style is built against the parent (none for a root element) and the element (may be none).
    void applyDeclarationTo(RenderStyle* style, RenderStyle* parentStyle, DOM::ElementImpl* element, int propertyId,
        DOM::CSSValueImpl* value);
    void recordMediaResult(const MediaFeatureTest* test, bool result);
    bool mediaResultsChanged() const;
    int mediaResultCount() const { return int(m_mediaResults.size()); }

    void rebuildRootDefaultStyle(DOM::DocumentImpl* document);
    const RenderStyle* rootDefaultStyle() const { return m_rootDefaultStyle; }
    DOM::CSSFontSelector* fontSelector() const { return m_fontSelector; }
    const MediaMatcher* mediumMatcher() const { return m_medium.get(); }
    DOM::DocumentImpl* document() const { return m_document; }

private:
    struct SelectorRecord {
        qint32 state;
        qint32 firstEntry;
    };

    void initForDocument(DOM::DocumentImpl* document);
    void addAuthorSheet(DOM::StyleSheetImpl* sheet);
    void collectCandidates(DOM::ElementImpl* element);
    void appendChain(int head);
    void collectElementEntries(DOM::ElementImpl* element);
    void appendDeclarationEntries(DOM::CSSStyleDeclarationImpl* declaration, int normalOrigin, int importantOrigin);
    void applyEntries();
    void refreshFromDocument();
    RenderStyle* computeStyle(DOM::ElementImpl* element, RenderStyle* parentStyle, bool forQuery);
    bool foldsIdCase() const;
    QString foldIdCase(const QString& id) const;
    bool fitsTag(DOM::ParsedSelector* selector, DOM::ElementImpl* element) const;
    // What a selector's subject must have before anything of it is tested that may record a dependency: its
    // tag, and an attribute the first tests of its compound read. Kept side by side for every selector, so
    // that most candidates fail without the selector being read.
    // While the compounds from the subject leftwards test nothing that records, each compound met over a
    // descendant or child combinator must match an ancestor: its tag, ids and classes are also needs, which the
    // ancestor filter answers (m_ancestorNeeds from firstNeed on).
    struct SubjectCheck {
        // The subject's tag and namespace, as the element's combined id has them: those the selector names,
        // under a mask of the parts it names.
        quint32 idMask = 0;
        quint32 idWanted = 0;
        quint16 attribute = 0; // none when 0
        quint16 needCount = 0;
        qint32 firstNeed = 0;
        // A selector of one simple selector that every element of the tag matches ("*", "p", "::before"):
        // matched without being read. NoPseudo for the element itself, else the pseudo-element; -1 for any other
        // selector.
        qint8 matchesEveryElement = -1;
        // A selector that is one state test of the element itself (":root", ":focus"): that test alone, which
        // records nothing for the element being styled. Or a selector whose chain starts with a hover, active
        // or focus test of the element ("a:hover", "h4 span:hover"): when the test fails, its record (none for
        // focus) is all the chain would do. A negation of one attribute, class or id test (":not(.dark)") is that
        // test of the element, the other way round, and records nothing either.
        enum StateTest : quint8 {
            NoStateTest,
            RootTest,
            FocusTest,
            NegatedAttributeTest,
            FirstHoverTest,
            FirstActiveTest,
            FirstFocusTest
        };
        quint8 stateTest = NoStateTest;
        // Whether the selector's answer for an element may depend on more than what the match memo's key holds
        // (see MatchMemo): NamesOnly when it does not, ReadsMore when it may, ReadsMoreWithAttribute when it may
        // only for an element that has the attribute its check tests first (an element without it fails there).
        enum MemoRead : quint8 { NamesOnly, ReadsMore, ReadsMoreWithAttribute };
        quint8 memoRead = NamesOnly;
        // An attribute a compound over a descendant or child combinator tests before anything that may record
        // ("table[border] > tbody > tr > td"), by its bit in the ancestors' attribute bits plus one; 0 for none.
        // No ancestor with an attribute of that bit fails the selector with no trace, and the frames tell it
        // at once where the chain would climb to the root.
        quint8 ancestorAttributeBit = 0;
        // Whether what the chain tests past the subject's compound reads names alone over descendant and child
        // combinators, which the key's ancestry decides: a memo then keeps its answer for the candidate.
        bool relationReadsNamesOnly = false;
    };
    // The pseudo-element a pseudo-element selector's type stands for.
    static int pseudoElementKindOf(int pseudoType);
    // A test of an element's place among its siblings (or of its emptiness): the chain matching defers it while
    // dependencies are recorded, so that it records only once the rest of the chain has matched.
    static bool isPlaceTest(DOM::ParsedSelector* component);
    // Whether testing the component may record a restyle dependency (or a use of an attribute name) even when
    // the chain goes on to fail: any pseudo-class but the deferred place tests, :root and a negation of plain
    // tests.
    static bool mayRecord(DOM::ParsedSelector* component);
    // Whether the chain matching tests nothing of the component but its attribute (a class, an id or an
    // attribute test of any tag, alone): the argument a negation in the candidate loop may test at once.
    static bool isPlainAttributeTest(DOM::ParsedSelector* component);
    // Fills the subject check of a selector, adding what its ancestors need to m_ancestorNeeds.
    SubjectCheck subjectCheckOf(DOM::ParsedSelector* selector);
    // The memo read of a selector whose subject check is filled in.
    quint8 memoReadOf(DOM::ParsedSelector* selector, const SubjectCheck& check) const;
    // Whether the chain from the combinator after component on reads names alone (see memoReadOf).
    bool relationReadsNamesOnly(DOM::ParsedSelector* component) const;
    // The same from past the subject's compound of selector; false when the selector is that compound alone.
    bool relationReadsNamesOnlyOf(DOM::ParsedSelector* selector) const;
    // Whether a compound of the selector (up to the next combinator) tests nothing of an ancestor but its tag,
    // classes and id, which the ancestor's frame holds.
    static bool testsNamesOnly(DOM::ParsedSelector* compound);
    // One thing an ancestor of the subject must have: a tag (anyName when the need is a name), a class or an
    // id. An id's slot in the filter is taken once here.
    // A need of the compound over a child combinator next to the subject is the parent's, when no implied
    // parent can come in between (standards mode): the parent's frame answers it exactly.
    struct AncestorNeed {
        quint16 tag = 0;
        bool ofParent = false;
        DOM::DOMStringImpl* className = nullptr;
        QString id;
        size_t idSlot = 0;
    };
    std::vector<AncestorNeed> m_ancestorNeeds;
    // What the subject checks read of the element being styled, taken once for all its candidates: its tag and
    // namespace, its attributes, and one bit per attribute name (by its low bits) for the names it has.
    struct SubjectFacts {
        quint32 id = 0;
        quint64 attributeBits = 0;
        const DOM::NamedAttrMapImpl* attributes = nullptr;
    };
    static SubjectFacts subjectFactsOf(DOM::ElementImpl* element);
    // The rest of the element's own check once the tag, the namespace and the attribute's bit have passed: the
    // attribute itself.
    static bool hasCheckedAttribute(const SubjectCheck& check, const SubjectFacts& facts);
    // Whether the ancestors of the element being styled (the frames) have what the selector's compounds over
    // descendant and child combinators need.
    bool passesAncestorNeeds(const SubjectCheck& check) const;
    bool matchPseudo(DOM::ParsedSelector* component, DOM::NodeImpl* node, bool subSelector);
    bool matchAttribute(DOM::ParsedSelector* component, DOM::NodeImpl* node) const;
    // Whether the compound starting at component fails on node at its first test (tag, or a first class or id):
    // the walks over ancestors and siblings skip those nodes without reading the compound further.
    bool failsFirstTest(DOM::ParsedSelector* component, DOM::NodeImpl* node) const;
    int linkStateOfSubject(DOM::NodeImpl* node);
    void updateFont();

    // Property application branches; each returns after handling the id it is given.
    void applyBoxProperty(int id, DOM::CSSValueImpl* value);
    void applyTextProperty(int id, DOM::CSSValueImpl* value);
    void applyBackgroundProperty(int id, DOM::CSSValueImpl* value);
    void applySVGProperty(int id, DOM::CSSValueImpl* value);
    void applyFontSize(DOM::CSSValueImpl* value);
    void applyFontShorthand(DOM::CSSValueImpl* value);
    // Conversions shared by the property branches.
    bool convertLength(DOM::CSSPrimitiveValueImpl* value, char form, Length& out) const;
    bool convertColor(DOM::CSSPrimitiveValueImpl* value, QColor& out) const;
    bool borderPixelWidth(DOM::CSSPrimitiveValueImpl* value, int& out) const;
    bool isDocumentElement() const;
    bool hasParentNode() const;
    void markExplicitInherit();

    // The declaration being applied: an inherit request (with a parent node), an initial request
    // (or an inherit on the root) and the value when it is primitive.
    bool m_isInherit = false;
    bool m_isInitial = false;
    DOM::CSSPrimitiveValueImpl* m_primitive = nullptr;
    // A style applied outside a cascade with a parent style but no element has a parent node.
    bool m_assumeParentNode = false;

    DOM::DocumentImpl* m_document = nullptr;
    bool m_strict;
    QString m_hostUrl;
    QString m_directoryUrl;
    QString m_fileUrl;
    // Whether the tidying of a link's address leaves each of the three bases alone, known with them: a page's
    // links go back and forth between two of them.
    bool m_hostUrlTidy = true;
    bool m_directoryUrlTidy = true;
    bool m_fileUrlTidy = true;
    void noteTidyBases();
    CSSStyleSelectorList* m_defaultList = nullptr;
    CSSStyleSelectorList* m_quirksList = nullptr;
    CSSStyleSelectorList* m_presentationalList = nullptr;
    CSSStyleSelectorList* m_defaultPrintList = nullptr;
    std::unique_ptr<CSSStyleSelectorList> m_authorList;
    std::unique_ptr<CSSStyleSelectorList> m_implicitList;
    std::unique_ptr<CSSStyleSelectorList> m_userList;
    DOM::CSSStyleSheetImpl* m_userSheet = nullptr;
    std::unique_ptr<MediaMatcher> m_medium;
    OrvelView* m_view = nullptr;
    OrvelPart* m_part = nullptr;
    const ::OrvelSettings* m_settings = nullptr;
    int m_logicalDpi = 0;
    RenderStyle* m_rootDefaultStyle = nullptr;
    QList<int> m_fontSizes;
    QList<int> m_secondFontSizes;
    int m_minFontSize = 0;
    DOM::CSSFontSelector* m_fontSelector = nullptr;
    std::vector<MediaResultRecord> m_mediaResults;

    // Rule index.
    std::vector<DOM::ParsedSelector*> m_selectors;
    QMultiHash<uint, qint32> m_selectorMap;
    std::vector<SelectorRecord> m_records;
    std::vector<qint32> m_links;
    std::vector<SubjectCheck> m_subjectChecks;
    QHash<QString, qint32> m_idMap;
    // Every id a selector tests of its subject, in its compound or a negation there, as written and lower-cased:
    // an element with another id matches as if it had none, and may take another element's match.
    QSet<QString> m_subjectIds;
    // One bit per id of m_subjectIds, by its length and last character: an id whose bit is clear is none of them.
    // Quirks mode folds the case of the element's id first, and asks the set itself.
    quint64 m_subjectIdFilter = 0;
    static quint64 subjectIdBit(const QChar* characters, unsigned length)
    {
        return quint64(1) << ((length * 7 + characters[length - 1].unicode()) & 63);
    }
    bool mayBeSubjectId(const QChar* characters, unsigned length) const
    {
        return m_subjectIdFilter & subjectIdBit(characters, length);
    }
    void noteSubjectIds(DOM::ParsedSelector* compound);
    QHash<DOM::DOMStringImpl*, qint32> m_classMap;
    QHash<quint16, qint32> m_tagMap;
    qint32 m_universalHead = 0;
    std::vector<CSSCascadeEntry> m_entries;
    std::vector<qint32> m_entryLinks;
    std::vector<quint8> m_visitedSelectors;

    // Per-element working state.
    DOM::ElementImpl* m_element = nullptr;
    DOM::NodeImpl* m_parentNode = nullptr;
    RenderStyle* m_style = nullptr;
    RenderStyle* m_parentStyle = nullptr;
    const RenderStyle* m_rootStyle = nullptr;
    // The first selector of each chain of the rule index the element's tag, id, classes and the universal
    // selectors lead to, in the order they are matched.
    std::vector<qint32> m_candidateHeads;
    std::vector<const CSSCascadeEntry*> m_normalList;
    std::vector<const CSSCascadeEntry*> m_pseudoList;
    std::vector<CSSCascadeEntry> m_elementEntries;
    int m_matchedPseudo = 0;
    bool m_fontDirty = false;
    bool m_recordDependencies = false;
    // Links count as unvisited (selector queries, computed-style reads).
    bool m_linksUnvisited = false;
    // Set while matching when a :visited test matched.
    bool m_matchedVisited = false;
    int m_subjectLinkState = LinkStateUnknown;
    // The ancestor filter: the tags, ids and classes of the ancestors of the element being styled, counted, so
    // that styling the next element only adds and removes the ancestors in which the two differ.
    struct AncestorFrame {
        DOM::ElementImpl* element;
        quint16 tag;
        quint16 tagNamespace;
        QString id;
        // Held only as keys: the frame may outlive the element's class list. Most elements have a few classes or
        // none: they fit in the frame, which is made for every element with children and soon dropped again.
        QVarLengthArray<DOM::DOMStringImpl*, 4> classes;
        // The ancestry the frame ends (see m_ancestries).
        qint32 ancestry = -1;
        // One bit per attribute name (by its low bits) that this element or one above it has: worked out when a
        // subject check first asks, for the frames from m_attributeFramesDone on.
        quint64 attributeBitsFromRoot = 0;
    };
    void pushAncestor(DOM::ElementImpl* ancestor);
    void popAncestor();
    void clearAncestorFrames();
    // The attribute bits of all the ancestors of the element being styled. Any attribute of any element may have
    // changed since they were worked out when the document's style input version has.
    quint64 ancestorAttributeBits();
    size_t m_attributeFramesDone = 0;
    quint64 m_attributeFramesVersion = 0;
    // What the ancestors' needs read of the frames from the root down: each frame's tag, id and classes, in order.
    // Frames alike in all of these answer every need alike, whichever elements they stand for, so the candidates
    // of a chain of the rule index that pass the needs are worked out once per ancestry, for the children of every
    // parent that ends one: the children of one parent, and of its cousins with the same names, share what most
    // candidates fail on. Classes are compared the way the filter compares them, by their names' addresses: a
    // name a need asks for belongs to the selector, and no other name takes its address while the index lasts.
    struct Ancestry {
        qint32 above; // the ancestry of the frames above, -1 for none
        quint16 tag;
        quint16 tagNamespace;
        QString id;
        std::vector<DOM::DOMStringImpl*> classes;
    };
    std::vector<Ancestry> m_ancestries;
    qint32 ancestryOf(qint32 above, const AncestorFrame& frame);
    // The candidates that pass, by ancestry (-1 for the children of no element) and chain head, in open addressing
    // over m_passedSlots; an empty slot has key 0.
    struct PassedSlot {
        quint64 key = 0;
        qint32 begin = 0; // in m_passedCandidates
        qint32 end = 0;
    };
    std::vector<PassedSlot> m_passedSlots;
    size_t m_passedCount = 0;
    std::vector<qint32> m_passedCandidates;
    void clearPassedChains();
    // A chain none of whose candidates needs anything of the ancestors is the same for every parent: it is laid
    // out once, in m_wholeChains, at the place m_wholeChainAt gives for its head (none yet when begin is -1).
    // Per selector: no selector from it to the end of its chain has a need.
    struct CandidateSpan {
        qint32 begin = -1;
        qint32 end = -1;
    };
    std::vector<quint8> m_needsNothingFrom;
    std::vector<CandidateSpan> m_wholeChainAt;
    std::vector<qint32> m_wholeChains;
    // Places in a list of kept entries by the hash of their keys: open addressing, each slot a hash and the
    // entry's place, so that a look-up reads one line of slots and then only entries whose hash is equal. At most
    // half the slots are taken, and a miss soon meets an empty one.
    class KeptEntrySlots {
    public:
        // The place of the entry of hash for which same(place) holds, or -1.
        template <typename Same> qint32 find(uint hash, const Same& same) const
        {
            if (m_slots.empty())
                return -1;
            const size_t mask = m_slots.size() - 1;
            for (size_t i = slotOf(hash, m_slots.size());; i = (i + 1) & mask) {
                const Slot& slot = m_slots[i];
                if (slot.entry < 0)
                    return -1;
                if (slot.hash == hash && same(slot.entry))
                    return slot.entry;
            }
        }
        void insert(uint hash, qint32 entry);
        void clear();

    private:
        struct Slot {
            uint hash = 0;
            qint32 entry = -1;
        };
        // Keys hash to sums of small products; the multiply spreads them over the bits taken. Inline: every element
        // looks its memo up, and most a kept style.
        static size_t slotOf(uint hash, size_t size)
        {
            return size_t((quint64(hash) * Q_UINT64_C(0x9E3779B97F4A7C15)) >> 32) & (size - 1);
        }
        std::vector<Slot> m_slots;
        size_t m_taken = 0;
    };
    // The ancestries by their hash (see ancestryOf): asked once for every element that has element children.
    KeptEntrySlots m_ancestrySlots;
    // The selectors that matched earlier elements, by what decides them: the ancestry of the parent, the element's
    // tag, classes and attribute names (by the bits of SubjectFacts) and its link state. A selector that reads
    // nothing else (SubjectCheck::memoRead) matches every element alike in these the same way: most elements of a
    // large page repeat one before them. Only elements with an element parent, no id and no hover, focus or active
    // state qualify; the candidates that may read more are kept to be matched again for each element that takes
    // the memo. A memo holds as long as the ancestries do.
    // Classes are compared by their names' addresses, as the ancestries compare them: a selector's own names live as
    // long as the index, and a name no selector has is read by none of the selectors a memo keeps, whatever name
    // takes its address after it.
    struct MatchMemoKey {
        qint32 ancestry = -1;
        quint32 tag = 0;
        quint64 attributeBits = 0;
        int linkState = 0;
        std::vector<DOM::DOMStringImpl*> classes;
        uint hash = 0;
        bool operator==(const MatchMemoKey& other) const;
    };
    struct MatchMemo {
        MatchMemoKey key;
        // Per selector matched, in order: its index times four, plus 2 when it matched a pseudo-element and 1 when
        // it matched through a visited test.
        std::vector<qint32> matched;
        // The hover and active dependencies the element recorded on itself, the only ones a kept match records.
        bool hoverDependency = false;
        bool activeDependency = false;
        // The candidates that passed the tag and may read more, in the order met: matched again each time.
        std::vector<qint32> rematched;
        // Per candidate matched again whose check reads names alone past its subject: the answer of that part
        // (see matchChain), the same for every element that takes the memo. -1 for the others.
        mutable std::vector<qint8> rematchedRelations;
        // Its part of the key of the matched styles for an element that matches none of the candidates matched
        // again: the rules with how they matched, their hash and reads. Worked out with the memo when it has no
        // such candidates, else for the first element that takes its match alone.
        mutable std::vector<qint32> styleRules;
        mutable uint styleRulesHash = 0;
        mutable quint8 styleReads = 0;
        mutable bool styleRulesKnown = false;
        // The matched style the last element that took the memo's match alone took, while the kept styles are those
        // of that generation: the elements that take a memo mostly stand under parents alike, and take it again.
        mutable qint32 lastMatchedStyle = -1;
        mutable quint32 lastMatchedStyleGeneration = 0;
    };
    // A few hundred bytes each; a large page of repeated structure keeps a few thousand.
    static constexpr int matchMemosKept = 16384;
    std::vector<MatchMemo> m_matchMemos;
    KeptEntrySlots m_matchMemoSlots;
    MatchMemoKey m_matchMemoLookup;
    // Fills the key of the element being styled (prepared for, its facts taken); false when it does not qualify.
    bool makeMatchMemoKey(DOM::ElementImpl* element, const SubjectFacts& facts, MatchMemoKey& key);
    const MatchMemo* findMatchMemo(const MatchMemoKey& key) const;
    // What the selectors that read only names recorded while one element was matched.
    struct MemoRecords {
        bool hover = false;
        bool active = false;
        bool other = false;
    };
    void noteMemoRecords(size_t from, MemoRecords& records) const;
    // Keeps the selectors that read only names of those matched, with what they recorded, and the candidates
    // that read more (m_memoRematched).
    void keepMatchMemo(const MatchMemoKey& key, const std::vector<qint32>& matched, const MemoRecords& records);
    std::vector<qint32> m_memoRematched;
    void clearMatchMemos();
    struct CandidateRange {
        const qint32* begin;
        const qint32* end;
    };
    // The candidates of the chain from head for the element being styled (the frames brought up to it); valid
    // until the next call.
    CandidateRange candidatesOf(qint32 head);
    // Names counted exactly, with a small table of counts by a few bits of each name in front: most names asked
    // for are no ancestor's, and their slot of the table is empty.
    template <class Key> class CountedNames {
    public:
        void add(const Key& key)
        {
            ++m_slots[slotOf(key)];
            ++m_counts[key];
        }
        // A name whose count falls to nought keeps its entry: the ancestors of one element after the other take
        // the same few names again and again, and erasing makes the table shrink and grow back each time.
        void drop(const Key& key)
        {
            auto found = m_counts.find(key);
            if (found == m_counts.end() || found.value() <= 0)
                return;
            --m_slots[slotOf(key)];
            --found.value();
        }
        bool contains(const Key& key) const { return m_slots[slotOf(key)] && m_counts.value(key) > 0; }
        // For a name whose slot was worked out before (slotOf), which for a text costs a hash of its own.
        bool contains(const Key& key, size_t slot) const { return m_slots[slot] && m_counts.value(key) > 0; }
        static size_t slotOf(quint16 tag) { return tag & (slotCount - 1); }
        static size_t slotOf(const DOM::DOMStringImpl* name)
        {
            const quintptr bits = quintptr(name);
            return ((bits >> 4) ^ (bits >> 13)) & (slotCount - 1);
        }
        static size_t slotOf(const QString& text) { return qHash(text) & (slotCount - 1); }
        void clear()
        {
            m_slots.fill(0);
            m_counts.clear();
        }

    private:
        static constexpr size_t slotCount = 512;

        std::array<quint32, slotCount> m_slots {};
        QHash<Key, int> m_counts;
    };
    // Tags counted exactly: those the engine knows by name have small numbers, which index a table, and only
    // other names take the hash.
    class CountedTags {
    public:
        void add(quint16 tag)
        {
            if (tag < tableSize)
                ++m_table[tag];
            else
                m_others.add(tag);
        }
        void drop(quint16 tag)
        {
            if (tag >= tableSize)
                m_others.drop(tag);
            else if (m_table[tag] > 0)
                --m_table[tag];
        }
        bool contains(quint16 tag) const { return tag < tableSize ? m_table[tag] > 0 : m_others.contains(tag); }
        void clear()
        {
            m_table.fill(0);
            m_others.clear();
        }

    private:
        static constexpr quint16 tableSize = 512;
        std::array<int, tableSize> m_table {};
        CountedNames<quint16> m_others;
    };
    CountedTags m_ancestorTags;
    CountedNames<QString> m_ancestorIds;
    // The filter's key for an id a compound over a descendant combinator tests, for the last few asked about: the
    // walks of one rule ask for the same id element after element. The value is held, so that no other text takes
    // its address while it is kept.
    struct AncestorIdKey {
        DOM::DOMString value;
        QString text;
        size_t slot = 0;
    };
    std::array<AncestorIdKey, 4> m_ancestorIdKeys;
    unsigned m_nextAncestorIdKey = 0;
    const AncestorIdKey& ancestorIdKeyOf(const DOM::DOMString& value);
    CountedNames<DOM::DOMStringImpl*> m_ancestorClasses;
    std::vector<AncestorFrame> m_ancestorFrames; // from the root down
    std::vector<DOM::ElementImpl*> m_ancestorScratch;
    quint64 m_ancestorIdVersion = 0;
    quint64 m_ancestorClassVersion = 0;
    // The element the frames were last brought up to, and the document's style input version then: while it
    // stays the same no node has come, gone or moved, so the frames are still that element's ancestors.
    DOM::ElementImpl* m_framesElement = nullptr;
    quint64 m_framesAncestryVersion = 0;
    bool m_framesValid = false;
    // Brings the frames up to the element from those of the element before, without climbing to the root;
    // false when they cannot tell.
    bool followFrames(DOM::ElementImpl* element);

    // The styles of the last query's element and its ancestors (referenced), from the root down; valid while the
    // document's style input version is the one recorded.
    std::vector<std::pair<DOM::ElementImpl*, RenderStyle*>> m_queryStyles;
    quint64 m_queryStylesVersion = 0;
    // The viewport and resolution they were computed for, which lengths and media features read.
    quint64 m_queryStylesViewKey = 0;
    quint64 queryViewKey() const;

    // Where the last walk over previous siblings for a "~" started, per selector component on the left of it
    // and parent: the walk from a later sibling ends when it reaches the sibling recorded, with the result
    // recorded. Pages style the children of many parents in turn, so each parent keeps its own record.
    struct SiblingWalk {
        DOM::NodeImpl* from = nullptr;
        int result = 0;
        bool forQuery = false;
        bool recording = false;
        // (node, kind) of each restyle dependency the walk recorded, its own and those it took over.
        std::vector<std::pair<DOM::NodeImpl*, int>> dependencies;
    };
    QHash<QPair<DOM::ParsedSelector*, DOM::NodeImpl*>, SiblingWalk> m_siblingWalks;
    quint64 m_siblingWalksVersion = 0;
    // The places of the element children of a parent, for the structural pseudo-classes on parents with many
    // children: counted once while nothing changes instead of once per child. Positions start at 1.
    struct ChildPositions {
        QHash<const DOM::NodeImpl*, QPair<int, int>> positions; // among all elements, among those of its tag
        QHash<QString, int> typeCounts;
        int count = 0;
    };
    const ChildPositions* childPositions(DOM::NodeImpl* parent);
    QHash<const DOM::NodeImpl*, ChildPositions> m_childPositions;
    quint64 m_childPositionsVersion = 0;
    // Counts the link states matching read, which may change under a link without any change to the tree: a walk
    // that read one is not recorded, as taking its result would skip the reading.
    unsigned m_matchSideEffects = 0;
    // The restyle dependencies recorded for the element being styled, in order.
    std::vector<std::pair<DOM::NodeImpl*, int>> m_recordedDependencies;

    // Styles worked out before, by what they were worked out from: the rules that matched (with how they
    // matched), the tag and the parent's style (what it passes on, unless a rule inherits explicitly). On a large page
    // most elements repeat the rules and the parent of an earlier one, and applying the same declarations in the same
    // order to the same parent gives the same style. Only elements whose style reads nothing else qualify: no
    // declarations of their own but keywords, not the root, no rule whose content reads an attribute. Matching
    // still runs for every element, so the restyle dependencies it records are the same.
    struct MatchedStyleKey {
        // Per matched selector: its index, then its pseudo-element kind and visited bit; then per declaration of the
        // element's own: its property (as -1 - id), its place in the cascade and its keyword.
        std::vector<qint32> rules;
        // A key looked up with the rules of a memo reads them where the memo holds them; a kept key has its own.
        const std::vector<qint32>* memoRules = nullptr;
        const std::vector<qint32>& ruleList() const { return memoRules ? *memoRules : rules; }
        quint32 tag = 0;
        RenderStyle* parent = nullptr; // a copy of the parent's style: its flags and groups, held
        // Whether the whole parent style counts or only what it passes on (no rule asks to inherit a value).
        bool wholeParent = false;
        uint hash = 0;
        bool operator==(const MatchedStyleKey& other) const;
        // Whether a style under the other parent would come out as under the key's.
        bool takesParent(const RenderStyle& other) const;
    };
    // What application reads besides the element and its parent. A change of any makes the kept styles stale.
    struct MatchedStyleInput {
        RenderStyle* root = nullptr; // a copy of the style root-relative lengths are taken from, held
        quint32 stamp = 0; // the resolution, settings, font sizes and document text colour then (styleInputStamp)
        int fontScale = 0;
        bool printing = false;
        qint64 paletteKey = 0; // the application palette's, which system colours read
    };
    // Whether the element being styled reads nothing a kept style could differ in besides its rules and parent.
    bool styleMayBeKept() const { return m_placeMayBeKept && m_elementEntries.empty(); }
    // The same but for the element's own declarations, which a key may hold (see appendOwnEntries).
    bool placeMayBeKept() const { return m_placeMayBeKept; }
    // Worked out once the element's parent and root styles are known: the look-ups of the kept styles ask for it.
    // The root sets the style root-relative lengths are taken from: it is the same for no other element.
    bool m_placeMayBeKept = false;
    // Appends the element's own declarations to the rules of a key, and to its hash; false when one of them
    // cannot be told by its value alone.
    bool appendOwnEntries(std::vector<qint32>& rules, uint& hash) const;
    // The key of the element being styled, with the rules it matched or, when given, the memo it took them from.
    bool makeMatchedStyleKey(
        DOM::ElementImpl* element, const std::vector<qint32>& matched, const MatchMemo* memo, MatchedStyleKey& key);
    // The rules part of a key: per selector its index and how it matched; answers the hash, from the tag.
    uint matchedRulesOf(
        quint32 tag, const std::vector<qint32>& matched, std::vector<qint32>& rules, quint8& reads) const;
    bool matchedStyleInputHolds() const;
    void keepMatchedStyle(const MatchedStyleKey& found, const RenderStyle* style);
    void clearMatchedStyles();
    struct KeptStyle {
        // A copy made when the style was worked out, with pseudo-element styles of its own that nothing else sees.
        RenderStyle* copy = nullptr;
        // The style handed out then, whose pseudo-element styles the styles handed out for the same key share:
        // rendering may settle values of a pseudo style it is given (a static box's z-index), but only from that
        // style's own values, so it does the same to each equal one. Queries take copies of `copy` instead, as
        // they report what was worked out.
        RenderStyle* handedOut = nullptr;
        // Whether `handedOut` itself goes to the elements that find it, instead of a copy: for a style that no
        // render object changes in place once it holds it (see handsOutAsIs).
        bool asIs = false;
    };
    // Whether every render object an element of the tag may get from the style leaves it as it was given, or
    // changes it only as it would change an equal one: a form control sets its background clip, a marquee its
    // wrapping and a box holding replaced content its pseudo styles.
    static bool handsOutAsIs(quint32 tag, const RenderStyle& style);
    using MatchedStyle = std::pair<MatchedStyleKey, KeptStyle>;
    const MatchedStyle* findMatchedStyle(const MatchedStyleKey& key) const;
    // The memo's last matched style when it is the one the element's key would find, without making the key.
    const MatchedStyle* lastMatchedStyleOf(const MatchMemo& memo) const;
    void noteLastMatchedStyle(const MatchMemo& memo, const MatchedStyle* style) const;
    static constexpr int matchedStylesKept = 4096;
    KeptEntrySlots m_matchedStyleSlots;
    std::vector<MatchedStyle> m_matchedStyles;
    MatchedStyleInput m_matchedStyleInput;
    // Counts the clearings of the kept styles, which give their places to others.
    quint32 m_matchedStylesGeneration = 0;
    // The selectors that matched the element being styled, and its key (the parent not held).
    std::vector<qint32> m_matched;
    MatchedStyleKey m_lookupKey;
    // Per selector, what its rules read besides the parent's inherited values: an attribute of the element (a
    // content value), any of the parent's values (an inherit value).
    enum KeyRead : quint8 { ReadsElement = 1, ReadsWholeParent = 2 };
    std::vector<quint8> m_keyReads;
};

} // namespace orvel

#endif
