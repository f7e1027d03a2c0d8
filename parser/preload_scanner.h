#ifndef ORVEL_PARSER_PRELOAD_SCANNER_H
#define ORVEL_PARSER_PRELOAD_SCANNER_H

#include "core/tokenizer_input_string.h"

#include <QString>

namespace orvel {

class TokenizerEnvironment;

// Reads text that the tokenizer holds back behind a loading script and asks the loader early for
// the scripts, images and style sheets it finds there. It builds nothing and changes nothing.
class PreloadScanner {
public:
    explicit PreloadScanner(TokenizerEnvironment* environment);

    void begin();
    // Scans as far as the text goes; a construct cut off at the end is resumed by the next write.
    void write(const TokenizerInputString& input);
    void write(const QString& text);
    void end() { m_busy = false; }
    bool isBusy() const { return m_busy; }

private:
    enum ContentModel { Markup = 0, RCData = 1, RawText = 2, PlainText = 3 };

    void scan();
    bool consumeReference(QString& out); // false: wait for more input
    void processAttribute();
    void emitTag();
    void cssCharacter(QChar c);
    void cssRuleEnded();
    bool ringEndsWith(const char* text) const;

    bool m_busy = false;
    QString m_input;
    int m_position = 0;
    int m_state = 0;
    int m_valueState = 0;
    bool m_escaped = false;
    int m_contentModel = Markup;
    QChar m_ring[8];
    int m_ringCount = 0;
    bool m_endTag = false;
    bool m_selfClosing = false;
    QString m_tagName;
    QString m_attributeName;
    QString m_attributeValue;
    QString m_lastStartTagName;
    quint16 m_lastStartTagId = 0;
    QString m_url;
    bool m_linkIsStyleSheet = false;
    int m_cssState = 0;
    QString m_cssRule;
    QString m_cssValue;
    TokenizerEnvironment* m_environment;
};

} // namespace orvel

#endif
