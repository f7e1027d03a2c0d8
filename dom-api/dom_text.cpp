/*
 * Implements the handles for text, comments and CDATA sections on the one node pointer inherited
 * from Node. The accepts functions decide by node type which nodes a handle may hold, and the
 * casts to the implementation classes depend on that choice. Data operations skip a null handle,
 * forward the rest and throw on a reported code.
 */
#include "dom-api/dom_text.h"

#include "core/character_data_impl.h"
#include "dom-api/dom_handle_support.h"

namespace DOM {

// Supplies the constructors, assignments and destructor of the handle, with its base and
// implementation class as arguments.
ORVEL_NODE_HANDLE(CharacterData, Node, CharacterDataImpl)

ORVEL_NODE_HANDLE(Text, CharacterData, TextImpl)
ORVEL_NODE_HANDLE(Comment, CharacterData, CommentImpl)
ORVEL_NODE_HANDLE(CDATASection, Text, CDATASectionImpl)

bool CharacterData::accepts(const NodeImpl* node)
{
    const unsigned short type = node->nodeType();
    return type == CDATA_SECTION_NODE || type == TEXT_NODE || type == COMMENT_NODE;
}

bool Text::accepts(const NodeImpl* node)
{
    // CDATA is let in because CDATASection derives from Text; a plain type == TEXT_NODE test would
    // shut it out.
    const unsigned short type = node->nodeType();
    return type == TEXT_NODE || type == CDATA_SECTION_NODE;
}

bool Comment::accepts(const NodeImpl* node)
{
    return node->nodeType() == COMMENT_NODE;
}

bool CDATASection::accepts(const NodeImpl* node)
{
    return node->nodeType() == CDATA_SECTION_NODE;
}

CharacterDataImpl* CharacterData::characterData() const
{
    // Unchecked cast: widening accepts() to another node type would make it wrong. Callers test
    // impl first.
    return static_cast<CharacterDataImpl*>(impl);
}

DOMString CharacterData::data() const
{
    return impl ? characterData()->data() : DOMString();
}

void CharacterData::setData(const DOMString& data)
{
    // Silent on a null handle, whereas the inherited setNodeValue throws.
    if (!impl)
        return;
    int exceptionCode = 0;
    characterData()->setData(data, exceptionCode);
    throwIfFailed(exceptionCode);
}

unsigned long CharacterData::length() const
{
    return impl ? characterData()->length() : 0;
}

DOMString CharacterData::substringData(const unsigned long offset, const unsigned long count)
{
    if (!impl)
        return DOMString();
    int exceptionCode = 0;
    // By the DOM rules a count past the end is cut short: offset 3, count 10 on "abcde" gives
    // "de".
    const DOMString text = characterData()->substringData(offset, count, exceptionCode);
    throwIfFailed(exceptionCode);
    return text;
}

void CharacterData::appendData(const DOMString& arg)
{
    if (!impl)
        return;
    int exceptionCode = 0;
    characterData()->appendData(arg, exceptionCode);
    throwIfFailed(exceptionCode);
}

void CharacterData::insertData(const unsigned long offset, const DOMString& arg)
{
    if (!impl)
        return;
    int exceptionCode = 0;
    characterData()->insertData(offset, arg, exceptionCode);
    throwIfFailed(exceptionCode);
}

void CharacterData::deleteData(const unsigned long offset, const unsigned long count)
{
    if (!impl)
        return;
    int exceptionCode = 0;
    characterData()->deleteData(offset, count, exceptionCode);
    throwIfFailed(exceptionCode);
}

void CharacterData::replaceData(const unsigned long offset, const unsigned long count, const DOMString& arg)
{
    if (!impl)
        return;
    int exceptionCode = 0;
    characterData()->replaceData(offset, count, arg, exceptionCode);
    throwIfFailed(exceptionCode);
}

Text Text::splitText(const unsigned long offset)
{
    if (!impl)
        return Text();
    int exceptionCode = 0;
    // Splitting "abcdef" at 2 leaves "ab" in this node and puts "cdef" in tail.
    Text tail(static_cast<TextImpl*>(impl)->splitText(offset, exceptionCode));
    throwIfFailed(exceptionCode);
    return tail;
}

} // namespace DOM
