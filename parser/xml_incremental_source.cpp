/*
 * Hands the SAX reader one character at a time from a buffer that can grow during the parse. When
 * the text runs out, is held or was stopped, next() answers EndOfData and the parse step returns.
 * m_unicode points into the buffer's storage, so each change of the buffer must fetch it again.
 */
#include "parser/xml_incremental_source.h"

namespace orvel {

XMLIncrementalSource::XMLIncrementalSource()
    : m_unicode(m_buffer.unicode())
{
}

XMLIncrementalSource::~XMLIncrementalSource() = default;

void XMLIncrementalSource::setData(const QString& data)
{
    m_buffer = data;
    // Adds to the total even though the buffer is replaced, as the entity bound depends on
    // everything received.
    m_received += data.size();
    m_position = 0;
    m_idleAnswers = 0;
    m_unicode = m_buffer.unicode();
    if (!data.isEmpty())
        m_finished = false;
}

void XMLIncrementalSource::setData(const QByteArray& data)
{
    setData(fromRawData(data, true));
}

void XMLIncrementalSource::fetchData() { }

QString XMLIncrementalSource::data() const
{
    return m_buffer;
}

QChar XMLIncrementalSource::next()
{
    if (m_finished)
        return QXmlInputSource::EndOfDocument;
    if (!m_held && !m_stopped && m_position < m_buffer.length()) {
        const QChar c = m_unicode[m_position++];
        // The reader's column starts again on a new line, so the idle answers to subtract do too.
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            m_idleAnswers = 0;
        if (m_watcher)
            watchReference(c);
        return c;
    }
    ++m_idleAnswers;
    return QXmlInputSource::EndOfData;
}

void XMLIncrementalSource::watchReference(QChar c)
{
    if (c == QLatin1Char('&')) {
        m_inReference = true;
        m_reference.clear();
        return;
    }
    if (!m_inReference)
        return;
    if (c == QLatin1Char(';')) {
        m_inReference = false;
        // Stopping is final: nothing in this class clears the flag, so next() hands out no further
        // text.
        if (!m_watcher(m_reference))
            m_stopped = true;
    } else if ((c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.')
                   || c == QLatin1Char(':'))
        && m_reference.size() < 1024) {
        m_reference += c;
    } else {
        m_inReference = false; // a character reference, or no reference at all
    }
}

void XMLIncrementalSource::reset()
{
    m_position = 0;
}

void XMLIncrementalSource::appendText(const QString& text)
{
    m_buffer += text;
    m_received += text.size();
    m_unicode = m_buffer.unicode();
}

} // namespace orvel
