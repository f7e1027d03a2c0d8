/*
 * Declares handle classes that narrow Node to character data. They add no data members: a Text or
 * Comment is still one counted node pointer, seen through a narrower interface. Assigning a Node
 * runs the class's own accepts() through Node::assignTyped, so a node of the wrong kind leaves the
 * handle null, and callers test isNull() after converting.
 */
#ifndef ORVEL_DOM_API_DOM_TEXT_H
#define ORVEL_DOM_API_DOM_TEXT_H

#include "dom-api/dom_node.h"

namespace DOM {

class CDATASectionImpl;
class CharacterDataImpl;
class CommentImpl;
class TextImpl;

// Text, comments and CDATA sections. On a null handle the getters answer null or 0 and the
// modifiers do nothing; only the implementation's codes are thrown.
class ORVEL_EXPORT CharacterData : public Node {
public:
    CharacterData();
    CharacterData(const CharacterData& other);
    CharacterData(const Node& other);
    CharacterData(CharacterDataImpl* impl);
    // Takes a handle of any kind: with a comment node on the right, a CharacterData or Comment
    // keeps it and a Text becomes null.
    CharacterData& operator=(const Node& other);
    CharacterData& operator=(const CharacterData& other);
    ~CharacterData() override;

    DOMString data() const;
    void setData(const DOMString& data);
    unsigned long length() const;
    DOMString substringData(const unsigned long offset, const unsigned long count);
    void appendData(const DOMString& arg);
    void insertData(const unsigned long offset, const DOMString& arg);
    void deleteData(const unsigned long offset, const unsigned long count);
    void replaceData(const unsigned long offset, const unsigned long count, const DOMString& arg);

protected:
    // Only a cast of the inherited pointer, so it is null on a null handle.
    CharacterDataImpl* characterData() const;

private:
    // Static, so that it fits the function pointer of assignTyped. Each derived class declares its
    // own, which hides this wider test.
    static bool accepts(const NodeImpl* node);
};

class ORVEL_EXPORT Text : public CharacterData {
public:
    Text();
    Text(const Text& other);
    Text(const Node& other);
    Text(TextImpl* impl);
    Text& operator=(const Node& other);
    Text& operator=(const Text& other);
    ~Text() override;

    // The new node holding the text from offset on.
    Text splitText(const unsigned long offset);

private:
    static bool accepts(const NodeImpl* node);
};

class ORVEL_EXPORT Comment : public CharacterData {
public:
    Comment();
    Comment(const Comment& other);
    Comment(const Node& other);
    Comment(CommentImpl* impl);
    Comment& operator=(const Node& other);
    Comment& operator=(const Comment& other);
    ~Comment() override;

private:
    static bool accepts(const NodeImpl* node);
};

// Being a Text, it can be passed wherever one is expected and inherits splitText, whose result is
// typed Text even here.
class ORVEL_EXPORT CDATASection : public Text {
public:
    CDATASection();
    CDATASection(const CDATASection& other);
    CDATASection(const Node& other);
    CDATASection(CDATASectionImpl* impl);
    CDATASection& operator=(const Node& other);
    CDATASection& operator=(const CDATASection& other);
    ~CDATASection() override;

private:
    static bool accepts(const NodeImpl* node);
};

} // namespace DOM

#endif
