#ifndef ORVEL_CORE_CHARACTER_DATA_IMPL_H
#define ORVEL_CORE_CHARACTER_DATA_IMPL_H

#include "core/local_name_ids.h"
#include "core/node_impl.h"

namespace DOM {

// Base of text, comments and CDATA sections: a leaf holding one shared string. Stored data
// is never changed in place; every change stores a new string, so the old one can go to
// listeners as the previous value.
class CharacterDataImpl : public NodeImpl {
public:
    CharacterDataImpl(DocumentImpl* document, DOMStringImpl* data);
    CharacterDataImpl(DocumentImpl* document, const DOMString& data)
        : CharacterDataImpl(document, data.implementation())
    {
    }
    ~CharacterDataImpl() override;

    DOMString nodeValue() const override { return data(); }
    void setNodeValue(const DOMString& value, int& exceptionCode) override { setData(value, exceptionCode); }
    bool containsOnlyWhitespace() const override { return m_data->containsOnlyWhitespace(); }
    bool rendererIsNeeded(orvel::RenderStyle* style) override;
    bool offsetInCharacters() const override { return true; }
    long maxCharacterOffset() const override { return long(m_data->length()); }
    long maxOffset() const override;
    long caretMinOffset() const override;
    long caretMaxOffset() const override;
    unsigned long caretMaxRenderedOffset() const override;

    DOMString data() const { return DOMString(m_data); }
    DOMStringImpl* dataImpl() const { return m_data; }

    virtual void setData(const DOMString& data, int& exceptionCode);
    virtual unsigned long length() const { return m_data->length(); }
    virtual DOMString substringData(quint64 offset, quint64 count, int& exceptionCode);
    virtual void appendData(const DOMString& arg, int& exceptionCode);
    virtual void insertData(quint64 offset, const DOMString& arg, int& exceptionCode);
    virtual void deleteData(quint64 offset, quint64 count, int& exceptionCode);
    virtual void replaceData(quint64 offset, quint64 count, const DOMString& arg, int& exceptionCode);
    virtual bool checkOffset(quint64 offset, int& exceptionCode) const;

protected:
    // Stores data (taking a reference) and returns the old string, still referenced.
    DOMStringImpl* swapData(DOMStringImpl* data);
    // Renderer update, change mark, notification; then releases old.
    void finishChange(DOMStringImpl* old);
    void notifyDataChanged(DOMStringImpl* old);

private:
    DOMStringImpl* m_data;
};

class TextImpl : public CharacterDataImpl {
public:
    TextImpl(DocumentImpl* document, DOMStringImpl* data)
        : CharacterDataImpl(document, data)
    {
    }
    TextImpl(DocumentImpl* document, const DOMString& data)
        : CharacterDataImpl(document, data)
    {
    }

    DOMString nodeName() const override { return DOMString("#text"); }
    unsigned short nodeType() const override { return TEXT_NODE; }
    quint32 id() const override { return ID_TEXT; }
    bool isTextNode() const override { return true; }
    NodeImpl* cloneNode(bool deep) override;
    bool rendererIsNeeded(orvel::RenderStyle* style) override;
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    void attach() override;
    void recalcStyle(int change) override;
    bool dependsOnInheritedStyle() const override { return true; }

    // A new node of the same kind in the same document.
    virtual TextImpl* createSameKind(const DOMString& data);
    TextImpl* splitText(quint64 offset, int& exceptionCode);
    DOMString wholeText() const;
    TextImpl* replaceWholeText(const DOMString& text);
    DOMString renderedText() const;
    // A piece of the data as markup; a negative end means to the end.
    DOMString rangeMarkup(long startOffset, long endOffset) const;
};

class CDATASectionImpl : public TextImpl {
public:
    using TextImpl::TextImpl;
    DOMString nodeName() const override { return DOMString("#cdata-section"); }
    unsigned short nodeType() const override { return CDATA_SECTION_NODE; }
    NodeImpl* cloneNode(bool deep) override;
    TextImpl* createSameKind(const DOMString& data) override;
};

// The text node kind the editor makes: it always gets a renderer.
class EditingTextImpl : public TextImpl {
public:
    explicit EditingTextImpl(DocumentImpl* document, const DOMString& data = DOMString(""))
        : TextImpl(document, data)
    {
    }
    NodeImpl* cloneNode(bool deep) override;
    bool rendererIsNeeded(orvel::RenderStyle*) override { return true; }
};

class CommentImpl : public CharacterDataImpl {
public:
    using CharacterDataImpl::CharacterDataImpl;
    DOMString nodeName() const override { return DOMString("#comment"); }
    unsigned short nodeType() const override { return COMMENT_NODE; }
    quint32 id() const override { return ID_COMMENT; }
    NodeImpl* cloneNode(bool deep) override;
};

} // namespace DOM

#endif
