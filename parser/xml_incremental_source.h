#ifndef ORVEL_PARSER_XML_INCREMENTAL_SOURCE_H
#define ORVEL_PARSER_XML_INCREMENTAL_SOURCE_H

#include <QXmlInputSource>

#include <functional>

namespace orvel {

// Input of the SAX reader that grows while the parse is under way. With no character left,
// or while held, it answers "no data yet", so that the reader returns and waits for more.
class XMLIncrementalSource : public QXmlInputSource {
public:
    XMLIncrementalSource();
    ~XMLIncrementalSource() override;

    void setData(const QString& data) override;
    void setData(const QByteArray& data) override;
    void fetchData() override;
    QString data() const override;
    QChar next() override;
    void reset() override;

    void appendText(const QString& text);
    void setEndOfInput(bool finished) { m_finished = finished; }
    void setHeld(bool held) { m_held = held; }
    bool isHeld() const { return m_held; }
    bool hasUnreadText() const { return m_position < m_buffer.length(); }
    // The reader counts a column for every call, also for the "no data yet" answers; this many
    // of them were given on the current line.
    int idleAnswersOnLine() const { return m_idleAnswers; }
    // Characters handed to the source since it was made.
    qint64 totalReceived() const { return m_received; }
    // Told the name of every entity reference ("&name;") the reader takes from the text, before it
    // expands it; answering false stops the text there: the source then reads as if nothing more
    // had arrived, and isStopped() is true.
    void setReferenceWatcher(std::function<bool(const QString&)> watcher) { m_watcher = std::move(watcher); }
    bool isStopped() const { return m_stopped; }

private:
    void watchReference(QChar c);

    QString m_buffer;
    int m_position = 0;
    const QChar* m_unicode = nullptr;
    bool m_finished = false;
    bool m_held = false;
    int m_idleAnswers = 0;
    qint64 m_received = 0;
    std::function<bool(const QString&)> m_watcher;
    QString m_reference;
    bool m_inReference = false;
    bool m_stopped = false;
};

} // namespace orvel

#endif
