#ifndef ORVEL_CSS_CSS_VALUE_IMPL_H
#define ORVEL_CSS_CSS_VALUE_IMPL_H

#include "css/style_base_impl.h"
#include "loader/cached_object.h"

#include <QList>
#include <QRgb>
#include <QStringList>

namespace orvel {
class RenderStyle;
}

namespace DOM {

class CounterImpl;
class DocumentImpl;
class PairImpl;
class RectImpl;

// The value of one property.
class CSSValueImpl : public StyleBaseImpl {
public:
    enum Type {
        CSS_INHERIT = 0,
        CSS_PRIMITIVE_VALUE = 1,
        CSS_VALUE_LIST = 2,
        CSS_CUSTOM = 3,
        CSS_INITIAL = 4,
        CSS_SVG_VALUE = 1001
    };
    enum { NoModificationAllowed = 7 };

    CSSValueImpl()
        : StyleBaseImpl(nullptr)
    {
    }

    bool isValue() const override { return true; }

    virtual unsigned short cssValueType() const = 0;
    virtual DOMString cssText() const = 0;
    virtual bool isFontValue() const { return false; }
    virtual bool isImplicitInitialValue() const { return false; }

    // Values are changed through their typed setters; replacing one by text is refused.
    void setCssText(const DOMString& text, int& exceptionCode);

protected:
    // Bit 0: comma separator of a value list, implicit flag of an initial value.
    quint8 m_valueFlags = 0;
};

class CSSInheritedValueImpl : public CSSValueImpl {
public:
    unsigned short cssValueType() const override { return CSS_INHERIT; }
    DOMString cssText() const override;
};

class CSSInitialValueImpl : public CSSValueImpl {
public:
    explicit CSSInitialValueImpl(bool implicit = false) { m_valueFlags = implicit ? 1 : 0; }
    unsigned short cssValueType() const override { return CSS_INITIAL; }
    DOMString cssText() const override;
    bool isImplicitInitialValue() const override { return m_valueFlags & 1; }
};

class CSSValueListImpl : public CSSValueImpl {
public:
    explicit CSSValueListImpl(bool commaSeparated = false) { m_valueFlags = commaSeparated ? 1 : 0; }
    ~CSSValueListImpl() override;

    bool isValueList() const override { return true; }
    unsigned short cssValueType() const override { return CSS_VALUE_LIST; }
    DOMString cssText() const override;

    bool isCommaSeparated() const { return m_valueFlags & 1; }
    // Takes a reference.
    void append(CSSValueImpl* value);
    unsigned length() const { return unsigned(m_values.size()); }
    CSSValueImpl* item(unsigned index) const { return index < length() ? m_values.at(int(index)) : nullptr; }

private:
    QList<CSSValueImpl*> m_values;
};

class CSSPrimitiveValueImpl : public CSSValueImpl {
public:
    enum UnitTypes : unsigned short {
        CSS_UNKNOWN = 0,
        CSS_NUMBER = 1,
        CSS_PERCENTAGE = 2,
        CSS_EMS = 3,
        CSS_EXS = 4,
        CSS_CHS = 5,
        CSS_REMS = 6,
        CSS_PX = 7,
        CSS_CM = 8,
        CSS_MM = 9,
        CSS_IN = 10,
        CSS_PT = 11,
        CSS_PC = 12,
        CSS_DEG = 13,
        CSS_RAD = 14,
        CSS_GRAD = 15,
        CSS_MS = 16,
        CSS_S = 17,
        CSS_HZ = 18,
        CSS_KHZ = 19,
        CSS_DIMENSION = 20,
        CSS_STRING = 21,
        CSS_URI = 22,
        CSS_IDENT = 23,
        CSS_ATTR = 24,
        CSS_COUNTER = 25,
        CSS_RECT = 26,
        CSS_RGBCOLOR = 27,
        CSS_DPI = 28,
        CSS_DPCM = 29,
        CSS_PAIR = 100,
        // The proportional "*" of HTML multi-lengths (a column's width="3*"); only the
        // presentational hints of such attributes make it.
        CSS_HTML_RELATIVE = 255,
    };
    enum { SyntaxError = 1000 };

    CSSPrimitiveValueImpl();
    explicit CSSPrimitiveValueImpl(int valueId);
    CSSPrimitiveValueImpl(double number, UnitTypes type);
    CSSPrimitiveValueImpl(const DOMString& text, UnitTypes type);
    // Each takes a reference.
    explicit CSSPrimitiveValueImpl(CounterImpl* counter);
    explicit CSSPrimitiveValueImpl(RectImpl* rect);
    explicit CSSPrimitiveValueImpl(PairImpl* pair);
    explicit CSSPrimitiveValueImpl(QRgb color);
    ~CSSPrimitiveValueImpl() override;

    bool isPrimitiveValue() const override { return true; }
    unsigned short cssValueType() const override { return CSS_PRIMITIVE_VALUE; }
    DOMString cssText() const override;
    virtual bool isQuirkValue() const { return false; }
    // A string that must read back as a string (generated content, a counter separator) is
    // written quoted even when it looks like an identifier.
    void setAlwaysQuoted() { m_valueFlags |= AlwaysQuoted; }

    enum { AlwaysQuoted = 2 };
    unsigned short primitiveType() const { return m_type; }
    static bool isNumberType(unsigned short type);
    static bool isStringType(unsigned short type);

    double floatValue() const
    {
        return isNumberType(m_type) || m_type == CSS_HTML_RELATIVE ? m_value.number : 0;
    }
    DOMString stringValue() const;
    int identId() const { return m_type == CSS_IDENT ? m_value.ident : 0; }
    CounterImpl* counterValue() const { return m_type == CSS_COUNTER ? m_value.counter : nullptr; }
    RectImpl* rectValue() const { return m_type == CSS_RECT ? m_value.rect : nullptr; }
    QRgb rgbColor() const { return m_type == CSS_RGBCOLOR ? m_value.color : 0; }
    PairImpl* pairValue() const { return m_type == CSS_PAIR ? m_value.pair : nullptr; }

    // Both test the unit type first: a type that cannot hold that kind of content reports
    // SyntaxError and leaves the value as it was. setStringValue with CSS_IDENT stores the
    // keyword the text names, and fails the same way for an unknown keyword.
    void setFloatValue(unsigned short unitType, double number, int& exceptionCode);
    void setStringValue(unsigned short unitType, const DOMString& text, int& exceptionCode);

    // For a value that nothing but its one declaration holds: it becomes what a new value made from the
    // keyword, colour or number would be, so that a write of the same property can keep it.
    void renewIdent(int valueId);
    void renewColor(QRgb color);
    void renewNumber(double number, UnitTypes type);

    // Pixels for a style's font and the logical resolution; -1 for a unit that is not a length.
    double computeLengthFloat(
        const orvel::RenderStyle* style, const orvel::RenderStyle* rootStyle, int logicalDpi) const;
    int computeLength(const orvel::RenderStyle* style, const orvel::RenderStyle* rootStyle, int logicalDpi) const;
    int resolutionInDpi() const;

    // The shortest %g form with six significant digits.
    static QString numberText(double number);

protected:
    void cleanup();

    union {
        double number;
        DOMStringImpl* string;
        int ident;
        CounterImpl* counter;
        RectImpl* rect;
        QRgb color;
        PairImpl* pair;
    } m_value;
    unsigned short m_type;
};

// A length in the quirky em unit of the default style sheets.
class CSSQuirkPrimitiveValueImpl : public CSSPrimitiveValueImpl {
public:
    explicit CSSQuirkPrimitiveValueImpl(double number)
        : CSSPrimitiveValueImpl(number, CSS_EMS)
    {
    }
    bool isQuirkValue() const override { return true; }
};

class FontFamilyValueImpl : public CSSPrimitiveValueImpl {
public:
    explicit FontFamilyValueImpl(const QString& family);
    // The family without a trailing parenthesised part: "Foo (Bar)" gives "Foo".
    const QString& fontName() const { return m_parsedFontName; }

private:
    QString m_parsedFontName;
};

class CSSImageValueImpl : public CSSPrimitiveValueImpl, public orvel::CachedObjectClient {
public:
    // The image value of "none".
    CSSImageValueImpl();
    // The URL as written, resolved against the style base's base URL.
    CSSImageValueImpl(const DOMString& url, const StyleBaseImpl* styleBase);
    ~CSSImageValueImpl() override;

    const QString& resolvedURL() const { return m_resolvedURL; }
    orvel::CachedImage* image(DocumentImpl* document);

private:
    QString m_resolvedURL;
    orvel::CachedImage* m_image = nullptr;
};

class PairImpl : public orvel::Shared<PairImpl> {
public:
    PairImpl() = default;
    PairImpl(CSSPrimitiveValueImpl* first, CSSPrimitiveValueImpl* second);
    virtual ~PairImpl();

    CSSPrimitiveValueImpl* first() const { return m_first; }
    CSSPrimitiveValueImpl* second() const { return m_second; }
    void setFirst(CSSPrimitiveValueImpl* first);
    void setSecond(CSSPrimitiveValueImpl* second);

private:
    CSSPrimitiveValueImpl* m_first = nullptr;
    CSSPrimitiveValueImpl* m_second = nullptr;
};

class RectImpl : public orvel::Shared<RectImpl> {
public:
    RectImpl() = default;
    ~RectImpl();

    CSSPrimitiveValueImpl* top() const { return m_top; }
    CSSPrimitiveValueImpl* right() const { return m_right; }
    CSSPrimitiveValueImpl* bottom() const { return m_bottom; }
    CSSPrimitiveValueImpl* left() const { return m_left; }
    void setTop(CSSPrimitiveValueImpl* value) { replace(m_top, value); }
    void setRight(CSSPrimitiveValueImpl* value) { replace(m_right, value); }
    void setBottom(CSSPrimitiveValueImpl* value) { replace(m_bottom, value); }
    void setLeft(CSSPrimitiveValueImpl* value) { replace(m_left, value); }

private:
    static void replace(CSSPrimitiveValueImpl*& slot, CSSPrimitiveValueImpl* value);

    CSSPrimitiveValueImpl* m_top = nullptr;
    CSSPrimitiveValueImpl* m_right = nullptr;
    CSSPrimitiveValueImpl* m_bottom = nullptr;
    CSSPrimitiveValueImpl* m_left = nullptr;
};

class CounterImpl : public orvel::Shared<CounterImpl> {
public:
    DOMString identifier() const { return m_identifier; }
    // The position of a list-style-type keyword counted from "disc" (disc 0, decimal 5).
    int listStyle() const { return m_listStyle; }
    DOMString separator() const { return m_separator; }

    DOMString m_identifier;
    int m_listStyle = 0;
    DOMString m_separator;
};

// One item of counter-increment or counter-reset.
class CounterActImpl : public CSSValueImpl {
public:
    CounterActImpl(const DOMString& name, qint16 value)
        : m_counter(name)
        , m_value(value)
    {
    }
    unsigned short cssValueType() const override { return CSS_CUSTOM; }
    DOMString cssText() const override;
    const DOMString& counter() const { return m_counter; }
    qint16 value() const { return m_value; }
    void setValue(qint16 value) { m_value = value; }

private:
    DOMString m_counter;
    qint16 m_value;
};

class QuotesValueImpl : public CSSValueImpl {
public:
    unsigned short cssValueType() const override { return CSS_CUSTOM; }
    DOMString cssText() const override;
    void addLevel(const QString& open, const QString& close);
    QString openQuote(int level) const;
    QString closeQuote(int level) const;
    int levels() const { return m_levels; }

private:
    int m_levels = 0;
    QStringList m_data;
};

// Owns its parts outright.
class ShadowValueImpl : public CSSValueImpl {
public:
    ShadowValueImpl(
        CSSPrimitiveValueImpl* x, CSSPrimitiveValueImpl* y, CSSPrimitiveValueImpl* blur, CSSValueImpl* color);
    ~ShadowValueImpl() override;
    unsigned short cssValueType() const override { return CSS_CUSTOM; }
    DOMString cssText() const override;

    CSSPrimitiveValueImpl* x;
    CSSPrimitiveValueImpl* y;
    CSSPrimitiveValueImpl* blur;
    CSSValueImpl* color;
};

// The font shorthand's value; owns its parts outright.
class FontValueImpl : public CSSValueImpl {
public:
    ~FontValueImpl() override;
    unsigned short cssValueType() const override { return CSS_CUSTOM; }
    DOMString cssText() const override;
    bool isFontValue() const override { return true; }

    CSSPrimitiveValueImpl* style = nullptr;
    CSSPrimitiveValueImpl* variant = nullptr;
    CSSPrimitiveValueImpl* weight = nullptr;
    CSSPrimitiveValueImpl* size = nullptr;
    CSSPrimitiveValueImpl* lineHeight = nullptr;
    CSSValueListImpl* family = nullptr;
};

class CSSFontFaceSrcValueImpl : public CSSValueImpl {
public:
    CSSFontFaceSrcValueImpl(const DOMString& resource, bool local)
        : m_resource(resource)
        , m_local(local)
    {
    }
    unsigned short cssValueType() const override { return CSS_CUSTOM; }
    DOMString cssText() const override;

    const DOMString& resource() const { return m_resource; }
    const DOMString& format() const { return m_format; }
    void setFormat(const DOMString& format) { m_format = format; }
    bool isLocal() const { return m_local; }
    bool isSupportedFormat() const;

private:
    DOMString m_resource;
    DOMString m_format;
    bool m_local;
};

} // namespace DOM

#endif
