#ifndef ORVEL_HTML_HTML_TABLE_ELEMENT_IMPL_H
#define ORVEL_HTML_HTML_TABLE_ELEMENT_IMPL_H

#include "core/node_ref.h"
#include "html/html_element_impl.h"

#include <vector>

namespace DOM {

class HTMLTableSectionElementImpl;
class HTMLTableRowElementImpl;

// The table element: its presentational attributes, the shortcuts to its caption, head, foot and first body
// section, and the row operations of the DOM.
class HTMLTableElementImpl : public HTMLElementImpl {
public:
    explicit HTMLTableElementImpl(DocumentImpl* document);
    ~HTMLTableElementImpl() override;

    quint32 id() const override;
    NodeImpl* cloneNode(bool deep) override;
    void handleAttribute(AttributeEntry* entry) override;
    void attach() override;
    void close() override;

    NodeImpl* insertBefore(NodeImpl* newChild, NodeImpl* refChild, int& exceptionCode) override;
    void replaceChild(NodeImpl* newChild, NodeImpl* oldChild, int& exceptionCode) override;
    void removeChild(NodeImpl* oldChild, int& exceptionCode) override;
    NodeImpl* appendChild(NodeImpl* newChild, int& exceptionCode) override;
    NodeImpl* addChild(NodeImpl* child) override;
    void removeChildren() override;

    NodeImpl* caption() const { return reference(CaptionRef); }
    NodeImpl* tHead() const { return reference(HeadRef); }
    NodeImpl* tFoot() const { return reference(FootRef); }
    NodeImpl* firstBody() const { return reference(BodyRef); }
    void setCaption(NodeImpl* element);
    void setTHead(NodeImpl* element);
    void setTFoot(NodeImpl* element);
    NodeImpl* createTHead();
    NodeImpl* createTFoot();
    NodeImpl* createCaption();
    void deleteTHead();
    void deleteTFoot();
    void deleteCaption();

    // New row (not referenced for the caller), or null with code 1; null as well when a listener of the
    // insertion took the row away again.
    HTMLTableRowElementImpl* insertRow(long index, int& exceptionCode);
    void deleteRow(long index, int& exceptionCode);

    // The section holding the index-th row of the table in table order (head, the other sections in child
    // order, foot) and the index within it; found is false past the last row.
    struct RowLocation {
        HTMLTableSectionElementImpl* section = nullptr;
        long index = 0;
        bool found = false;
    };
    RowLocation locateRow(long index) const;

    int cellPadding() const { return m_cellPadding; }
    bool frameTop() const { return m_frame & 1; }
    bool frameBottom() const { return m_frame & 2; }
    bool frameLeft() const { return m_frame & 4; }
    bool frameRight() const { return m_frame & 8; }
    // Row-group, column-group, row and column rules in bits 0 to 3.
    int rules() const { return m_rules; }

private:
    enum Ref { HeadRef, FootRef, BodyRef, CaptionRef, RefCount };
    enum RefState { Absent, Known, Stale };

    NodeImpl* reference(Ref which) const;
    // Keeps element as the given reference after a successful set.
    void remember(Ref which, NodeImpl* element, int code);
    // Whether child is already the head or foot section kept under another reference than which.
    bool heldAsOtherSection(Ref which, const NodeImpl* child) const;
    void childAdded(NodeImpl* child, bool insertedBefore);
    void childLeaving(NodeImpl* child);
    void applyFrameBorders();
    void markCellsForStyleUpdate();

    mutable NodeRef m_refs[RefCount];
    mutable RefState m_refStates[RefCount] = {Absent, Absent, Absent, Absent};
    int m_frame = 0;
    int m_rules = 0;
    bool m_borderColorGiven = false;
    quint16 m_cellPadding = 1;
};

// Attributes shared by sections and rows, and the fallback of cells and columns.
class HTMLTablePartElementImpl : public HTMLElementImpl {
public:
    explicit HTMLTablePartElementImpl(DocumentImpl* document)
        : HTMLElementImpl(document)
    {
    }
    void handleAttribute(AttributeEntry* entry) override;
};

// thead, tbody and tfoot.
class HTMLTableSectionElementImpl : public HTMLTablePartElementImpl {
public:
    HTMLTableSectionElementImpl(DocumentImpl* document, quint16 tagId, bool implicit = false);

    quint32 id() const override { return m_tagId; }
    NodeImpl* cloneNode(bool deep) override;

    HTMLTableRowElementImpl* insertRow(long index, int& exceptionCode);
    void deleteRow(long index, int& exceptionCode);
    // The rows as the section's rows collection counts them: tr elements below it, not inside nested tables.
    std::vector<NodeImpl*> rows() const;
    long rowCount() const { return long(rows().size()); }

private:
    quint16 m_tagId;
};

class HTMLTableRowElementImpl : public HTMLTablePartElementImpl {
public:
    explicit HTMLTableRowElementImpl(DocumentImpl* document)
        : HTMLTablePartElementImpl(document)
    {
    }
    quint32 id() const override;
    NodeImpl* cloneNode(bool deep) override;

    long rowIndex() const;
    long sectionRowIndex() const;
    // New td cell (not referenced for the caller), or null with code 1 (or when a listener took it away).
    NodeImpl* insertCell(long index, int& exceptionCode);
    void deleteCell(long index, int& exceptionCode);
    std::vector<NodeImpl*> cells() const;
};

class HTMLTableCellElementImpl : public HTMLTablePartElementImpl {
public:
    HTMLTableCellElementImpl(DocumentImpl* document, quint16 tagId);

    quint32 id() const override { return m_tagId; }
    NodeImpl* cloneNode(bool deep) override;
    void handleAttribute(AttributeEntry* entry) override;

    long cellIndex() const;
    int rowSpan() const { return m_rowSpan; }
    int colSpan() const { return m_colSpan; }

private:
    int spanFromAttribute(DOMStringImpl* value) const;

    int m_rowSpan = 1;
    int m_colSpan = 1;
    quint16 m_tagId;
};

// col and colgroup.
class HTMLTableColElementImpl : public HTMLTablePartElementImpl {
public:
    HTMLTableColElementImpl(DocumentImpl* document, quint16 tagId);

    quint32 id() const override { return m_tagId; }
    NodeImpl* cloneNode(bool deep) override;
    void handleAttribute(AttributeEntry* entry) override;
    int span() const { return m_span; }

private:
    int m_span = 1;
    quint16 m_tagId;
};

class HTMLTableCaptionElementImpl : public HTMLTablePartElementImpl {
public:
    explicit HTMLTableCaptionElementImpl(DocumentImpl* document)
        : HTMLTablePartElementImpl(document)
    {
    }
    quint32 id() const override;
    NodeImpl* cloneNode(bool deep) override;
    void handleAttribute(AttributeEntry* entry) override;
};

} // namespace DOM

#endif
