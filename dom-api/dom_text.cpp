#include "dom-api/dom_text.h"

#include "core/character_data_impl.h"
#include "dom-api/dom_handle_support.h"

namespace DOM {

// The handles' constructors, assignments and destructor, all by the common pattern.
#define ORVEL_CHARACTER_DATA_HANDLE(Class, Base, Impl)                                                                 \
    Class::Class() = default;                                                                                          \
    Class::Class(const Class& other)                                                                                   \
        : Base(other)                                                                                                  \
    {                                                                                                                  \
    }                                                                                                                  \
    Class::Class(const Node& other)                                                                                    \
        : Base()                                                                                                       \
    {                                                                                                                  \
        assignTyped(other, &Class::accepts);                                                                           \
    }                                                                                                                  \
    Class::Class(Impl* i)                                                                                              \
        : Base(i)                                                                                                      \
    {                                                                                                                  \
    }                                                                                                                  \
    Class& Class::operator=(const Node& other)                                                                         \
    {                                                                                                                  \
        assignTyped(other, &Class::accepts);                                                                           \
        return *this;                                                                                                  \
    }                                                                                                                  \
    Class& Class::operator=(const Class& other)                                                                        \
    {                                                                                                                  \
        Node::operator=(other);                                                                                        \
        return *this;                                                                                                  \
    }                                                                                                                  \
    Class::~Class() = default;

CharacterData::CharacterData() = default;

CharacterData::CharacterData(const CharacterData& other)
    : Node(other)
{
}

CharacterData::CharacterData(const Node& other)
    : Node()
{
    assignTyped(other, &CharacterData::accepts);
}

CharacterData::CharacterData(CharacterDataImpl* i)
    : Node(i)
{
}

CharacterData& CharacterData::operator=(const Node& other)
{
    assignTyped(other, &CharacterData::accepts);
    return *this;
}

CharacterData& CharacterData::operator=(const CharacterData& other)
{
    Node::operator=(other);
    return *this;
}

CharacterData::~CharacterData() = default;

ORVEL_CHARACTER_DATA_HANDLE(Text, CharacterData, TextImpl)
ORVEL_CHARACTER_DATA_HANDLE(Comment, CharacterData, CommentImpl)
ORVEL_CHARACTER_DATA_HANDLE(CDATASection, Text, CDATASectionImpl)

#undef ORVEL_CHARACTER_DATA_HANDLE

bool CharacterData::accepts(const NodeImpl* node)
{
    const unsigned short type = node->nodeType();
    return type == CDATA_SECTION_NODE || type == TEXT_NODE || type == COMMENT_NODE;
}

bool Text::accepts(const NodeImpl* node)
{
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
    return static_cast<CharacterDataImpl*>(impl);
}

DOMString CharacterData::data() const
{
    return impl ? characterData()->data() : DOMString();
}

void CharacterData::setData(const DOMString& data)
{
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
    Text tail(static_cast<TextImpl*>(impl)->splitText(offset, exceptionCode));
    throwIfFailed(exceptionCode);
    return tail;
}

} // namespace DOM
