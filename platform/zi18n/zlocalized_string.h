#ifndef ORVEL_PLATFORM_ZI18N_ZLOCALIZED_STRING_H
#define ORVEL_PLATFORM_ZI18N_ZLOCALIZED_STRING_H

#include "core/orvel_export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <type_traits>

// A translatable text waiting for its arguments. Translation happens in toString(): through
// the translators installed in the application (QCoreApplication::installTranslator), with the
// catalog name as the translation context and the message context as Qt's disambiguation; a
// text no translator knows comes back as written.
//
// Arguments replace %1 to %9 in one pass, so an argument that itself holds "%2" stays as it is;
// a placeholder without an argument stays in the text. A plural text takes its number as the
// first argument (%1); untranslated, the singular form is used for 1 and the plural form for
// every other number. Qt translators may also use %n for the number.
class ORVEL_EXPORT ZLocalizedString {
public:
    ZLocalizedString() = default;
    ZLocalizedString(const char* catalog, const char* context, const char* singular, const char* plural);

    ZLocalizedString subs(const QString& argument) const;
    ZLocalizedString subs(qlonglong number) const;
    ZLocalizedString subs(qulonglong number) const;
    ZLocalizedString subs(int number) const { return subs(qlonglong(number)); }
    ZLocalizedString subs(unsigned number) const { return subs(qulonglong(number)); }
    ZLocalizedString subs(long number) const { return subs(qlonglong(number)); }
    ZLocalizedString subs(unsigned long number) const { return subs(qulonglong(number)); }
    ZLocalizedString subs(double number) const;
    ZLocalizedString subs(QChar character) const { return subs(QString(character)); }
    ZLocalizedString subs(const char* text) const { return subs(QString::fromUtf8(text)); }

    bool isEmpty() const { return m_singular.isEmpty(); }
    QString toString() const;

    // The catalog of the engine's own texts.
    static const char* engineCatalog() { return "orvel5"; }

private:
    QByteArray m_catalog;
    QByteArray m_context;
    QByteArray m_singular;
    QByteArray m_plural;
    QStringList m_arguments;
    qlonglong m_number = 0;
    bool m_hasNumber = false;
};

inline ZLocalizedString zki18nd(const char* catalog, const char* text)
{
    return ZLocalizedString(catalog, nullptr, text, nullptr);
}

inline ZLocalizedString zki18ndc(const char* catalog, const char* context, const char* text)
{
    return ZLocalizedString(catalog, context, text, nullptr);
}

inline ZLocalizedString zki18ndp(const char* catalog, const char* singular, const char* plural)
{
    return ZLocalizedString(catalog, nullptr, singular, plural);
}

inline ZLocalizedString zki18ndcp(const char* catalog, const char* context, const char* singular, const char* plural)
{
    return ZLocalizedString(catalog, context, singular, plural);
}

namespace ZI18nDetail {

inline ZLocalizedString apply(const ZLocalizedString& text)
{
    return text;
}

template <typename First, typename... Rest>
ZLocalizedString apply(const ZLocalizedString& text, const First& first, const Rest&... rest)
{
    if constexpr (std::is_same_v<First, bool>)
        static_assert(!std::is_same_v<First, bool>, "pass a text, not a bool, as a translation argument");
    if constexpr (std::is_same_v<First, char>)
        return apply(text.subs(QString(QLatin1Char(first))), rest...);
    else
        return apply(text.subs(first), rest...);
}

} // namespace ZI18nDetail

// Translated at once, for texts that are used as strings straight away.
template <typename... A> QString zi18nd(const char* catalog, const char* text, const A&... arguments)
{
    return ZI18nDetail::apply(zki18nd(catalog, text), arguments...).toString();
}

template <typename... A>
QString zi18ndc(const char* catalog, const char* context, const char* text, const A&... arguments)
{
    return ZI18nDetail::apply(zki18ndc(catalog, context, text), arguments...).toString();
}

template <typename N, typename... A>
QString zi18ndp(const char* catalog, const char* singular, const char* plural, const N& number, const A&... arguments)
{
    return ZI18nDetail::apply(zki18ndp(catalog, singular, plural), number, arguments...).toString();
}

template <typename N, typename... A>
QString zi18ndcp(const char* catalog, const char* context, const char* singular, const char* plural, const N& number,
    const A&... arguments)
{
    return ZI18nDetail::apply(zki18ndcp(catalog, context, singular, plural), number, arguments...).toString();
}

// The forms without a catalog use the engine's catalog.
template <typename... A> QString zi18n(const char* text, const A&... arguments)
{
    return zi18nd(ZLocalizedString::engineCatalog(), text, arguments...);
}

template <typename... A> QString zi18nc(const char* context, const char* text, const A&... arguments)
{
    return zi18ndc(ZLocalizedString::engineCatalog(), context, text, arguments...);
}

template <typename N, typename... A>
QString zi18np(const char* singular, const char* plural, const N& number, const A&... arguments)
{
    return zi18ndp(ZLocalizedString::engineCatalog(), singular, plural, number, arguments...);
}

template <typename N, typename... A>
QString zi18ncp(const char* context, const char* singular, const char* plural, const N& number, const A&... arguments)
{
    return zi18ndcp(ZLocalizedString::engineCatalog(), context, singular, plural, number, arguments...);
}

#endif
