#ifndef ORVEL_PARSER_TOKENIZER_H
#define ORVEL_PARSER_TOKENIZER_H

#include "core/tokenizer_input_string.h"

#include <QObject>

namespace orvel {

// What a document and its component feed decoded text through, whatever turns it into a tree.
class Tokenizer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void begin() = 0;
    // appendData is false for text a running script writes; it goes in front of held input.
    virtual void write(const TokenizerInputString& input, bool appendData) = 0;
    virtual void end() = 0;
    virtual void finish() = 0;
    virtual void setPaused(bool) { }
    virtual bool hasPendingScripts() = 0;
    virtual bool isRunningScript() = 0;
    virtual void useNormalSliceTime() { }
    virtual void abortWrite() { }
    virtual void resumePendingScripts() = 0;

Q_SIGNALS:
    void finishedParsing();
};

} // namespace orvel

#endif
