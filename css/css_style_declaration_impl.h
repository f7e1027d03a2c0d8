#ifndef ORVEL_CSS_CSS_STYLE_DECLARATION_IMPL_H
#define ORVEL_CSS_CSS_STYLE_DECLARATION_IMPL_H

#include "core/small_block_pool.h"
#include "css/style_base_impl.h"

#include <QVarLengthArray>

namespace DOM {

class CSSRuleImpl;
class CSSValueImpl;
class ElementImpl;

// One entry of a declaration block.
class CSSProperty {
public:
    // Made and dropped with their sheets, by the ten thousand.
    static void* operator new(std::size_t size) { return orvel::SmallBlockPool::allocateShared(size); }
    static void operator delete(void* block) { orvel::SmallBlockPool::freeShared(block); }

    // Takes a reference to the value.
    CSSProperty(int id, CSSValueImpl* value, bool important = false, bool implicit = false);
    ~CSSProperty();
    CSSProperty(const CSSProperty&) = delete;
    CSSProperty& operator=(const CSSProperty&) = delete;

    int id() const { return m_id; }
    void setPriority(bool important, bool implicit)
    {
        m_important = important;
        m_implicit = implicit;
    }
    bool isImportant() const { return m_important; }
    bool isImplicit() const { return m_implicit; }
    CSSValueImpl* value() const { return m_value; }

    // "name: value !important; "
    DOMString cssText() const;

private:
    int m_id : 28;
    unsigned m_important : 1;
    unsigned m_implicit : 1;
    CSSValueImpl* m_value;
};

// A declaration block's entries, in their order. Most blocks hold a few: those stay inside the block,
// without a heap block of their own, which a sheet's rules would otherwise make one each.
using CSSPropertyList = QVarLengthArray<CSSProperty*, 4>;

class CSSStyleDeclarationImpl : public StyleBaseImpl {
public:
    explicit CSSStyleDeclarationImpl(StyleBaseImpl* parent);
    // Adopts the `count` entries the parser built.
    CSSStyleDeclarationImpl(StyleBaseImpl* parent, CSSProperty* const* properties, int count);
    ~CSSStyleDeclarationImpl() override;

    bool isStyleDeclaration() const override { return true; }

    virtual unsigned long length() const;
    virtual void removeProperty(int id, DOMString* removedText = nullptr);
    virtual bool removeProperties(const int* ids, int count);
    // An empty or null text removes the property. A text that does not parse changes nothing
    // and answers false; it is not an error of the object model.
    virtual bool setProperty(int id, const DOMString& value, bool important, int& exceptionCode);
    virtual bool setProperty(int id, const DOMString& value, bool important = false);
    virtual void setProperty(int id, int valueId, bool important = false);
    virtual void clear();
    virtual void setPresentationalProperty(int id, const DOMString& value, bool important, bool hint);
    virtual void addDeclarationsFromText(const DOMString& text);
    virtual DOMString item(unsigned long index) const;
    virtual bool wasSetImplicitly(int id) const;
    virtual CSSValueImpl* getPropertyCSSValue(int id) const;
    virtual DOMString getPropertyValue(int id) const;
    virtual bool getPropertyPriority(int id) const;
    virtual void notifyChanged();

    // By name; an unknown name does nothing.
    static int propertyID(const DOMString& name);
    CSSValueImpl* getPropertyCSSValue(const DOMString& name) const;
    DOMString getPropertyValue(const DOMString& name) const;
    DOMString getPropertyPriority(const DOMString& name) const;
    bool setProperty(const DOMString& name, const DOMString& value, const DOMString& priority);
    DOMString removeProperty(const DOMString& name);

    DOMString cssText() const;
    // A read-only declaration (a computed style) keeps its text; the second form reports that
    // with code 7.
    void setCssText(const DOMString& text);
    void setCssText(const DOMString& text, int& exceptionCode);
    virtual bool isReadOnly() const { return false; }
    CSSRuleImpl* parentRule() const;
    // The element's style attribute changed to the text.
    void updateFromStyleAttribute(const DOMString& text);
    void copyFrom(const CSSStyleDeclarationImpl& other);

    // The parser's merge of one parsed entry: a normal entry never replaces an important one;
    // otherwise the old entry goes and the new one is appended. Takes ownership.
    void mergeParsedProperty(CSSProperty* property);
    // The entry that merging a parsed longhand `id` would replace, moved to the end as the merge leaves
    // it and given the new priority, when the merge would replace one and that entry's value is a plain
    // primitive one that nothing else holds: the caller then changes the value in place of a new entry.
    // Null, with the block unchanged, when the merge must go its usual way.
    CSSProperty* takeEntryToRenew(int id, bool important, bool implicit);

    ElementImpl* ownerElement() const { return m_node; }
    void setOwnerElement(ElementImpl* element) { m_node = element; }
    // Null when the block holds no entry.
    const CSSPropertyList* values() const { return m_values.isEmpty() ? nullptr : &m_values; }
    bool isNonCSSHint() const { return m_flags & NonCSSHint; }

protected:
    void notifySheetDocument();
    // Deletes the entry at `index` and closes the gap.
    void takeEntry(int index);
    // Where merging a parsed longhand `id` puts it: the index of the entry it replaces (the last with the
    // id), the count when the block has none, or -1 when a normal entry meets an important one.
    int longhandMergeIndex(int id, bool important) const;
    // Moves the entry at `index` to the end, the others closing up; gives the end slot.
    CSSProperty*& moveEntryToEnd(int index);
    // removeProperty without the change notice; true when an entry went.
    bool removeEntries(int id, DOMString* removedText);
    DOMString fourSidesText(const int* ids) const;
    DOMString joinedText(const int* ids, int count) const;
    DOMString borderText() const;
    DOMString layeredBackgroundText(const int* ids, int count) const;
    const CSSProperty* findProperty(int id) const;

    CSSPropertyList m_values;
    ElementImpl* m_node = nullptr;
};

// The block of an element's style attribute: a change also marks the attribute for writing back.
class CSSInlineStyleDeclarationImpl : public CSSStyleDeclarationImpl {
public:
    explicit CSSInlineStyleDeclarationImpl(StyleBaseImpl* parent)
        : CSSStyleDeclarationImpl(parent)
    {
    }
    void notifyChanged() override;
};

} // namespace DOM

#endif
