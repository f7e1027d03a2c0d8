#ifndef ORVEL_PARSER_ORVEL_PARSER_H
#define ORVEL_PARSER_ORVEL_PARSER_H

#include "parser/tag_nesting.h"
#include "parser/token_handler.h"

#include <QString>

class OrvelView;

namespace DOM {
class DocumentImpl;
class ElementImpl;
class NodeImpl;
} // namespace DOM

namespace orvel {

// One open block of the tree builder.
struct BlockStackEntry {
    quint32 id = 0;
    qint32 level = 0;
    bool stray = false;
    bool savedInlineSeen = false;
    // The node that was current when the block opened (referenced); in a saved entry of the formatting
    // repair, the formatting element the entry stood for.
    DOM::NodeImpl* previous = nullptr;
    BlockStackEntry* next = nullptr;
    // The forbidden-tag counters of this block were lowered already; closing it must not lower them again.
    bool countersLowered = false;
};

// Builds the document tree from the tokens of the HTML tokenizer.
// a, b, big, code, del, dfn, em, font, i, ins, kbd, nobr, s, samp, small, strike, strong, tt, u, var: closed and
// opened again around badly nested blocks.
bool isFormattingTag(quint32 tagId);
// The formatting tags and the blocks that carry formatting across their end: address, blockquote, center, dd,
// div, dl, dt, h1 to h6, li, listing, ol, p, pre, ul.
bool isFormattingSensitiveTag(quint32 tagId);

class OrvelParser : public TokenHandler {
public:
    // Document parsing: current starts as the document.
    OrvelParser(OrvelView* view, DOM::DocumentImpl* document);
    // Fragment parsing below node, which is referenced; no view, already in the body.
    OrvelParser(DOM::NodeImpl* node, DOM::DocumentImpl* document);
    ~OrvelParser() override;

    OrvelParser(const OrvelParser&) = delete;
    OrvelParser& operator=(const OrvelParser&) = delete;

    void handleToken(ParserToken* token) override;
    DOM::NameBudget* nameBudget() const override;
    void handleDoctype(DoctypeRecord* doctype) override;
    void endOfData() override;

    // Read by the tokenizer.
    DOM::NodeImpl* current() const { return m_current; }
    bool inSelect() const override { return m_inSelect; }
    bool inlineSeen() const override { return m_inlineSeen; }
    bool inBody() const override { return m_inBody; }
    int skipUntil() const override { return int(m_skipUntil); }
    DOM::NodeImpl* currentScriptElement() const override;
    bool acceptsScriptType(DOM::NodeImpl* scriptElement) const override;

private:
    void handleEndTag(ParserToken* token);
    void generalClose(quint32 id);
    bool closeEndTagWithinScope(quint32 id, bool anyHeading);

    DOM::NodeImpl* createElementForToken(ParserToken* token);
    bool startsSVGElement(const ParserToken* token) const;
    void handleSVGStartTag(ParserToken* token);
    DOM::ElementImpl* createFrameSet(ParserToken* token);
    void closeOpenSelect();
    bool isAdFiltered(ParserToken* token) const;

    void openBlock(quint32 id, qint32 level, DOM::NodeImpl* node);
    void closeTopBlock(bool freeEntry = true);
    void closeBlock(quint32 id);
    void closeOptionalBlock(quint32 id);
    void closeFormattingAcrossBlocks(BlockStackEntry* entry);
    void reopenFormattingElements(BlockStackEntry* saved, DOM::NodeImpl* tableParent);
    void lowerCounters(BlockStackEntry* entry);
    void freeEntry(BlockStackEntry* entry);
    void recycleEntry(BlockStackEntry* entry);
    void completeControl(DOM::NodeImpl* node);

    bool placeNode(DOM::NodeImpl* node, bool flat);
    // The node the current block took; id is its tag id.
    bool placeAccepted(DOM::NodeImpl* node, quint32 id, bool flat);
    int placeRefusedByNode(DOM::NodeImpl* node, bool& flat);
    int recoverByCurrent(DOM::NodeImpl* node, bool& flat, bool afterImplicitDd);
    int placeStrayTableContent(DOM::NodeImpl* node, bool flat);
    bool placeImplicit(DOM::ElementImpl* element);
    bool placeImplicitBody();
    void attachNode(DOM::NodeImpl* node);

    void ensureHead();
    void enterBody();
    void enterBodyOncePlaced();
    DOM::NodeImpl* buildIsindexBlock(ParserToken* token);

    void setCurrent(DOM::NodeImpl* node);
    void setForm(DOM::ElementImpl* form);
    void setMap(DOM::ElementImpl* map);
    bool strict() const;
    quint32 currentId() const;

    OrvelView* m_view = nullptr;
    DOM::DocumentImpl* m_document = nullptr;
    DOM::NodeImpl* m_current = nullptr;
    int m_blockDepth = 0; // entries on the block stack
    BlockStackEntry* m_blockStack = nullptr;
    BlockStackEntry* m_spareEntries = nullptr; // closed entries kept for reuse

    unsigned short* m_forbiddenTags = nullptr;
    // Referenced, unlike map: controls join it.
    DOM::ElementImpl* m_form = nullptr;
    DOM::ElementImpl* m_map = nullptr;
    DOM::ElementImpl* m_head = nullptr;
    DOM::NodeImpl* m_pendingIsindex = nullptr;
    // Fragment parsing: the node the fragment is built below (referenced); it stands where the document
    // stands for a page, so a head written at its top is kept (to be dropped with its content later) and
    // nothing is ever added to the document's own tree.
    DOM::NodeImpl* m_fragmentRoot = nullptr;
    // The page was served as XHTML: the document's requested-as-HTML flag is fixed before it opens.
    bool m_servedAsXHTML = false;
    bool m_inBody = false;
    bool m_haveContent = false;
    bool m_haveBody = false;
    bool m_haveFrameSet = false;
    bool m_haveTitle = false;
    bool m_inlineSeen = false;
    bool m_inSelect = false;
    // A body or frameset tag entered the body; its pending isindex block waits until that element is placed.
    bool m_enterBodyOncePlaced = false;
    quint32 m_skipUntil = 0;
    qint32 m_strayTableDepth = 0;
};

} // namespace orvel

#endif
