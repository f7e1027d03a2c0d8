/*
 * Collects arguments for a translatable text and produces the final string. Each subs() returns an
 * extended copy and leaves the original untouched, so a partly filled text can be reused.
 * toString() translates first, picks the plural form if needed, and fills in the arguments last.
 */
#include "platform/zi18n/zlocalized_string.h"

#include <QCoreApplication>

namespace {

QString substitute(const QString& text, const QStringList& arguments)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%') && i + 1 < text.size()) {
            // digitValue() is -1 for a non-digit, so such a "%" is copied as it stands, as is
            // "%0". Only one digit is read: "%10" is argument 1 followed by "0".
            const int index = text.at(i + 1).digitValue();
            if (index >= 1 && index <= 9 && index <= arguments.size()) {
                out += arguments.at(index - 1);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace

ZLocalizedString::ZLocalizedString(const char* catalog, const char* context, const char* singular, const char* plural)
    : m_catalog(catalog)
    , m_context(context)
    , m_singular(singular)
    , m_plural(plural)
{
}

ZLocalizedString ZLocalizedString::subs(const QString& argument) const
{
    ZLocalizedString copy(*this);
    copy.m_arguments << argument;
    return copy;
}

ZLocalizedString ZLocalizedString::subs(qlonglong number) const
{
    ZLocalizedString copy(*this);
    // Only a number given as the very first argument selects the plural form; later ones are just
    // text.
    if (!m_plural.isEmpty() && !m_hasNumber && m_arguments.isEmpty()) {
        copy.m_number = number;
        copy.m_hasNumber = true;
    }
    copy.m_arguments << QString::number(number);
    return copy;
}

ZLocalizedString ZLocalizedString::subs(qulonglong number) const
{
    ZLocalizedString copy(*this);
    if (!m_plural.isEmpty() && !m_hasNumber && m_arguments.isEmpty()) {
        // Clamped because the count is signed; the argument text below still shows the full
        // number.
        copy.m_number = qlonglong(qMin<qulonglong>(number, qulonglong(std::numeric_limits<qlonglong>::max())));
        copy.m_hasNumber = true;
    }
    copy.m_arguments << QString::number(number);
    return copy;
}

ZLocalizedString ZLocalizedString::subs(double number) const
{
    // Goes in as text, so it never selects a plural form; QString::number() keeps six significant
    // digits by default.
    return subs(QString::number(number));
}

QString ZLocalizedString::toString() const
{
    if (m_singular.isEmpty())
        return QString();
    const bool plural = !m_plural.isEmpty();
    // Qt's plural selection takes an int; larger counts pick the "many" form anyway.
    const int n = !plural ? -1 : int(qBound<qlonglong>(0, m_number, std::numeric_limits<int>::max()));
    const char* context = m_context.isEmpty() ? nullptr : m_context.constData();
    QString text = QCoreApplication::translate(m_catalog.constData(), m_singular.constData(), context, n);

    // Without a translator Qt hands the source text back (with %n filled in).
    QString untranslated = QString::fromUtf8(m_singular);
    if (plural)
        untranslated.replace(QLatin1String("%n"), QString::number(n));
    // An unchanged text counts as untranslated. For "%1 file" and "%1 files" with 3, the plural
    // replaces the singular and substitute() gives "3 files".
    if (text == untranslated && plural && m_number != 1) {
        text = QString::fromUtf8(m_plural);
        text.replace(QLatin1String("%n"), QString::number(n));
    }
    return substitute(text, m_arguments);
}
