#ifndef ORVEL_STYLE_STYLE_DATA_GROUPS_H
#define ORVEL_STYLE_STYLE_DATA_GROUPS_H

#include "core/dom_string.h"
#include "core/length.h"
#include "core/small_block_pool.h"
#include "rendering/font.h"
#include "style/style_data_ref.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

namespace DOM {
class CSSValueListImpl;
class CounterImpl;
class QuotesValueImpl;
} // namespace DOM

namespace orvel {

class CachedImage;

// The reference count every group starts with: a group is made for one holder, and a copy is
// a new group for the one holder that asked to write.
template <class T> class StyleGroupShared {
public:
    StyleGroupShared() = default;
    StyleGroupShared(const StyleGroupShared&) { }
    StyleGroupShared& operator=(const StyleGroupShared&) = delete;

    void ref() { ++m_refCount; }
    void deref()
    {
        if (m_refCount <= 1)
            delete static_cast<T*>(this);
        else
            --m_refCount;
    }
    bool hasOneRef() const { return m_refCount == 1; }
    int refCount() const { return m_refCount; }

    // A style that changes a group copies it: a page makes them by the thousand.
    static void* operator new(std::size_t size) { return SmallBlockPool::allocateShared(size); }
    static void operator delete(void* block) { SmallBlockPool::freeShared(block); }

protected:
    ~StyleGroupShared() = default;

private:
    int m_refCount = 1;
};

// Clamps into a packed field instead of letting the value wrap: a border of 5000px must stay
// the widest border we can draw, not turn into a thin one.
inline int clampToRange(int value, int minimum, int maximum)
{
    return value < minimum ? minimum : (value > maximum ? maximum : value);
}
inline qint16 clampToInt16(int value)
{
    return qint16(clampToRange(value, -32768, 32767));
}
inline quint16 clampToUInt16(int value)
{
    return quint16(clampToRange(value, 0, 65535));
}

class StyleBoxGroup : public StyleGroupShared<StyleBoxGroup> {
public:
    bool operator==(const StyleBoxGroup& o) const;
    bool operator!=(const StyleBoxGroup& o) const { return !(*this == o); }

    Length width;
    Length height;
    Length minWidth = Length(0, Fixed);
    Length maxWidth = Length(-1, Fixed);
    Length minHeight = Length(0, Fixed);
    Length maxHeight = Length(-1, Fixed);
    Length verticalAlign;
    qint32 boxSizing = 1; // 1 content-box, 0 border-box
    qint32 zIndex = 0;
    bool zAuto = true;
};

class StyleVisualGroup : public StyleGroupShared<StyleVisualGroup> {
public:
    StyleVisualGroup();
    bool operator==(const StyleVisualGroup& o) const;
    bool operator!=(const StyleVisualGroup& o) const { return !(*this == o); }

    Length clipLeft;
    Length clipRight;
    Length clipTop;
    Length clipBottom;
    quint8 textDecoration = 0; // 1 underline, 2 overline, 4 line-through, 8 blink
    QPalette palette;
};

// A border edge or the outline: colour plus width (12 bits) and style (6 bits) in one word.
class StyleBorderEdge {
public:
    enum Style {
        Native = 0,
        None = 1,
        Hidden = 2,
        Inset = 3,
        Groove = 4,
        Ridge = 5,
        Outset = 6,
        Dotted = 7,
        Dashed = 8,
        Solid = 9,
        Double = 10
    };
    static const int MaxWidth = 0xFFF;

    int width() const { return style() < Inset ? 0 : int(m_packed & 0xFFF); }
    int storedWidth() const { return int(m_packed & 0xFFF); }
    // Widths beyond the 12-bit field are held at the widest value.
    void setWidth(int width) { m_packed = (m_packed & ~0xFFFu) | quint32(clampToRange(width, 0, MaxWidth)); }
    int style() const { return int((m_packed >> 12) & 0x3F); }
    void setStyle(int style) { m_packed = (m_packed & ~(0x3Fu << 12)) | (quint32(style & 0x3F) << 12); }

    bool operator==(const StyleBorderEdge& o) const
    {
        return (m_packed & 0x3FFFF) == (o.m_packed & 0x3FFFF) && color == o.color;
    }
    bool operator!=(const StyleBorderEdge& o) const { return !(*this == o); }

    QColor color;

private:
    quint32 m_packed = 3 | (quint32(None) << 12);
};

class StyleBackgroundLayer {
public:
    enum SetBit {
        ImageSet = 1,
        AttachmentSet = 2,
        ClipSet = 4,
        OriginSet = 8,
        RepeatSet = 16,
        XPositionSet = 32,
        YPositionSet = 64,
        SizeSet = 128
    };

    StyleBackgroundLayer() = default;
    // Copies the rest of the chain too.
    StyleBackgroundLayer(const StyleBackgroundLayer& o);
    StyleBackgroundLayer& operator=(const StyleBackgroundLayer& o);
    ~StyleBackgroundLayer();

    // Compares the whole chain from here.
    bool operator==(const StyleBackgroundLayer& o) const;
    bool operator!=(const StyleBackgroundLayer& o) const { return !(*this == o); }

    int attachment() const { return flags & 3; }
    void setAttachment(int v) { flags = quint8((flags & ~0x03) | (v & 3)); }
    int clip() const { return (flags >> 2) & 3; }
    void setClip(int v) { flags = quint8((flags & ~0x0C) | ((v & 3) << 2)); }
    int origin() const { return (flags >> 4) & 3; }
    void setOrigin(int v) { flags = quint8((flags & ~0x30) | ((v & 3) << 4)); }
    int repeat() const { return (flags >> 6) & 3; }
    void setRepeat(int v) { flags = quint8((flags & ~0xC0) | ((v & 3) << 6)); }
    bool isSet(SetBit bit) const { return setBits & bit; }

    CachedImage* image = nullptr;
    Length xPosition = Length(0, Percent);
    Length yPosition = Length(0, Percent);
    quint8 flags = 1 << 4; // origin padding-box
    quint8 sizeKind = 0; // 0 the two lengths, 1 contain, 2 cover
    Length sizeWidth;
    Length sizeHeight;
    quint8 setBits = 0;
    StyleBackgroundLayer* next = nullptr;

private:
    bool sameLayer(const StyleBackgroundLayer& o) const;
};

class StyleBackgroundGroup : public StyleGroupShared<StyleBackgroundGroup> {
public:
    bool operator==(const StyleBackgroundGroup& o) const;
    bool operator!=(const StyleBackgroundGroup& o) const { return !(*this == o); }

    StyleBackgroundLayer layer;
    QColor color;
    StyleBorderEdge outline; // colour, width and style of the outline
    qint32 outlineOffset = 0;
    bool outlineAuto = false;
};

class StyleSurroundGroup : public StyleGroupShared<StyleSurroundGroup> {
public:
    bool operator==(const StyleSurroundGroup& o) const;
    bool operator!=(const StyleSurroundGroup& o) const { return !(*this == o); }
    bool marginsPaddingsBordersEqual(const StyleSurroundGroup& o) const;

    Length left;
    Length right;
    Length top;
    Length bottom;
    Length marginLeft = Length(0, Fixed);
    Length marginRight = Length(0, Fixed);
    Length marginTop = Length(0, Fixed);
    Length marginBottom = Length(0, Fixed);
    Length paddingLeft = Length(0, Auto);
    Length paddingRight = Length(0, Auto);
    Length paddingTop = Length(0, Auto);
    Length paddingBottom = Length(0, Auto);
    qint32 borderCount = 0;
    StyleBorderEdge borderLeft;
    StyleBorderEdge borderRight;
    StyleBorderEdge borderTop;
    StyleBorderEdge borderBottom;
};

// One item of generated content; owns the rest of the list.
class StyleContentItem {
public:
    enum Kind { NoContent = 0, Image = 2, Text = 3, Counter = 4, Quote = 5 };

    explicit StyleContentItem(Kind kind = NoContent);
    ~StyleContentItem();
    StyleContentItem(const StyleContentItem&) = delete;
    StyleContentItem& operator=(const StyleContentItem&) = delete;

    // A deep copy of this item and the items after it.
    StyleContentItem* copyChain() const;
    // Compares the lists from here.
    bool operator==(const StyleContentItem& o) const;

    Kind kind;
    CachedImage* image = nullptr;
    DOM::DOMString text;
    DOM::CounterImpl* counter = nullptr; // holds a reference
    int quote = 0;
    StyleContentItem* next = nullptr;
};

class StyleContentGroup : public StyleGroupShared<StyleContentGroup> {
public:
    StyleContentGroup() = default;
    StyleContentGroup(const StyleContentGroup& o);
    ~StyleContentGroup();
    bool operator==(const StyleContentGroup& o) const;
    bool operator!=(const StyleContentGroup& o) const { return !(*this == o); }

    StyleContentItem* content = nullptr;
    DOM::CSSValueListImpl* counterReset = nullptr; // hold a reference
    DOM::CSSValueListImpl* counterIncrement = nullptr;
};

class StyleMarqueeGroup : public StyleGroupShared<StyleMarqueeGroup> {
public:
    bool operator==(const StyleMarqueeGroup& o) const
    {
        return increment == o.increment && speed == o.speed && loops == o.loops && behaviour == o.behaviour
            && direction == o.direction;
    }

    Length increment = Length(6, Fixed);
    qint32 speed = 85;
    qint32 loops = -1; // endless
    quint8 behaviour = 1; // 0 none, 1 scroll, 2 slide, 3 alternate, 4 unfurl
    qint8 direction = 0; // 0 auto, 1 left, -1 right, 2 up, -2 down, 3 forwards, -3 backwards
};

class StyleCornerRadii : public StyleGroupShared<StyleCornerRadii> {
public:
    struct Corner {
        Length horizontal = Length(0, Fixed);
        Length vertical = Length(0, Fixed);
        bool operator==(const Corner& o) const { return horizontal == o.horizontal && vertical == o.vertical; }
        bool operator!=(const Corner& o) const { return !(*this == o); }
        // A fixed 0 packs to 3; anything above the 4 type and quirk bits is a real radius.
        bool isRounded() const { return quint32(horizontal.packed()) > 15 && quint32(vertical.packed()) > 15; }
    };

    bool operator==(const StyleCornerRadii& o) const
    {
        return topRight == o.topRight && bottomRight == o.bottomRight && bottomLeft == o.bottomLeft
            && topLeft == o.topLeft;
    }
    bool hasRoundedCorner() const
    {
        return topRight.isRounded() || bottomRight.isRounded() || bottomLeft.isRounded() || topLeft.isRounded();
    }

    Corner topRight;
    Corner bottomRight;
    Corner bottomLeft;
    Corner topLeft;
};

class StyleExtraGroup : public StyleGroupShared<StyleExtraGroup> {
public:
    StyleExtraGroup();
    StyleExtraGroup(const StyleExtraGroup& o);
    bool operator==(const StyleExtraGroup& o) const;
    bool operator!=(const StyleExtraGroup& o) const { return !(*this == o); }

    float opacity = 1.0f;
    StyleDataRef<StyleMarqueeGroup> marquee;
    StyleDataRef<StyleCornerRadii> radii;
};

// One text shadow; owns the rest of the list.
class StyleShadow {
public:
    StyleShadow(int x = 0, int y = 0, int blur = 0, const QColor& color = QColor())
        : x(x)
        , y(y)
        , blur(blur)
        , color(color)
    {
    }
    StyleShadow(const StyleShadow& o);
    StyleShadow& operator=(const StyleShadow&) = delete;
    // The list may be as long as a page makes it: it is copied and freed without recursion.
    ~StyleShadow();
    // Compares the lists from here.
    bool operator==(const StyleShadow& o) const;
    bool operator!=(const StyleShadow& o) const { return !(*this == o); }

    qint32 x;
    qint32 y;
    qint32 blur;
    QColor color;
    StyleShadow* next = nullptr;
};

class StyleExtraInheritedGroup : public StyleGroupShared<StyleExtraInheritedGroup> {
public:
    StyleExtraInheritedGroup() = default;
    StyleExtraInheritedGroup(const StyleExtraInheritedGroup& o);
    ~StyleExtraInheritedGroup() { delete textShadow; }
    bool operator==(const StyleExtraInheritedGroup& o) const;
    bool operator!=(const StyleExtraInheritedGroup& o) const { return !(*this == o); }

    StyleShadow* textShadow = nullptr;
    bool wordWrap = false; // break-word
};

class StyleInheritedGroup : public StyleGroupShared<StyleInheritedGroup> {
public:
    StyleInheritedGroup() = default;
    StyleInheritedGroup(const StyleInheritedGroup& o);
    ~StyleInheritedGroup();
    bool operator==(const StyleInheritedGroup& o) const;
    bool operator!=(const StyleInheritedGroup& o) const { return !(*this == o); }

    Length textIndent = Length(0, Fixed);
    Length lineHeight = Length(-100 * 128, Percent); // normal
    CachedImage* listStyleImage = nullptr;
    StyleFontData font;
    QColor color = Qt::black;
    qint16 horizontalBorderSpacing = 0;
    qint16 verticalBorderSpacing = 0;
    qint16 widows = 2;
    qint16 orphans = 2;
    DOM::QuotesValueImpl* quotes = nullptr; // holds a reference
};

// The style values of one @page record, chained per page kind; kept by the page renderer.
class PageStyleRecord {
public:
    PageStyleRecord() = default;
    PageStyleRecord(const PageStyleRecord&) = delete;
    PageStyleRecord& operator=(const PageStyleRecord&) = delete;
    ~PageStyleRecord() { delete next; }

    PageStyleRecord* next = nullptr;
    qint32 pageKind = 1;
    qint32 values[4] = {};
};

} // namespace orvel

#endif
