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
    if (!m_held && m_position < m_buffer.length()) {
        const QChar c = m_unicode[m_position++];
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            m_idleAnswers = 0;
        return c;
    }
    ++m_idleAnswers;
    return QXmlInputSource::EndOfData;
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
