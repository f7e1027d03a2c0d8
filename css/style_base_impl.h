#ifndef ORVEL_CSS_STYLE_BASE_IMPL_H
#define ORVEL_CSS_STYLE_BASE_IMPL_H

#include "core/dom_string.h"
#include "core/shared.h"
#include "core/small_block_pool.h"

#include <QList>
#include <QUrl>

namespace DOM {

class StyleSheetImpl;

// Base of every object of the CSS object model: sheets, rules, media lists, declaration blocks
// and values. The virtual slots keep their order; exported handles depend on it.
class StyleBaseImpl : public orvel::TreeShared<StyleBaseImpl> {
public:
    enum Flag : quint8 {
        StrictParsing = 0x2,
        NonCSSHint = 0x8, // declaration blocks of presentational attributes
    };

    explicit StyleBaseImpl(StyleBaseImpl* parent = nullptr);
    ~StyleBaseImpl() override;

    // A sheet's rules, declaration blocks and values are made by the thousand and go with it.
    static void* operator new(std::size_t size) { return orvel::SmallBlockPool::allocateShared(size); }
    static void operator delete(void* block) { orvel::SmallBlockPool::freeShared(block); }

    virtual bool isStyleSheet() const { return false; }
    virtual bool isCSSStyleSheet() const { return false; }
    virtual bool isXSLStyleSheet() const { return false; }
    virtual bool isMediaList() const { return false; }
    virtual bool isStyleSheetList() const { return false; }
    virtual bool isRule() const { return false; }
    virtual bool isStyleRule() const { return false; }
    virtual bool isCharsetRule() const { return false; }
    virtual bool isImportRule() const { return false; }
    virtual bool isMediaRule() const { return false; }
    virtual bool isFontFaceRule() const { return false; }
    virtual bool isPageRule() const { return false; }
    virtual bool isUnknownRule() const { return false; }
    virtual bool isStyleDeclaration() const { return false; }
    virtual bool isValue() const { return false; }
    virtual bool isPrimitiveValue() const { return false; }
    virtual bool isValueList() const { return false; }
    virtual bool isValueCustom() const { return false; }

    virtual bool parseString(const DOMString& text, bool strict = true);
    virtual void updateLoadedState();
    virtual void registerPendingLoad();

    // The nearest style sheet on the chain from this object up, itself included.
    StyleSheetImpl* stylesheet() const;
    // Base for relative URLs in this object's text.
    QUrl baseURL() const;

    bool useStrictParsing() const { return m_flags & StrictParsing; }
    void setStrictParsing(bool strict) { m_flags = strict ? (m_flags | StrictParsing) : (m_flags & ~StrictParsing); }

    // Lets go of a child: clears its parent link first so that the release can delete it.
    static void releaseChild(StyleBaseImpl* child);
    // Lets go of a child held by the parent link alone: clears the link and deletes the child
    // when nobody else holds it.
    static void detachChild(StyleBaseImpl* child);

protected:
    quint8 m_flags = 0;
};

// A style object with an owned list of children (the rules of a sheet).
class StyleListImpl : public StyleBaseImpl {
public:
    explicit StyleListImpl(StyleBaseImpl* parent = nullptr)
        : StyleBaseImpl(parent)
    {
    }
    ~StyleListImpl() override;

    unsigned length() const { return m_children ? unsigned(m_children->size()) : 0; }
    StyleBaseImpl* item(unsigned index) const { return index < length() ? m_children->at(int(index)) : nullptr; }
    // The list becomes the child's parent.
    void append(StyleBaseImpl* child);
    void insert(unsigned index, StyleBaseImpl* child);
    // Removes the child at the index from the list and answers it; its parent link is left alone.
    StyleBaseImpl* take(unsigned index);

protected:
    QList<StyleBaseImpl*>* m_children = nullptr;
};

} // namespace DOM

#endif
