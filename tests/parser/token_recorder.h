#ifndef ORVEL_TESTS_PARSER_TOKEN_RECORDER_H
#define ORVEL_TESTS_PARSER_TOKEN_RECORDER_H

#include "loader/cached_script.h"
#include "parser/token_handler.h"
#include "parser/tokenizer_environment.h"

#include <QMap>
#include <QStringList>

#include <functional>

namespace orvel {
class HTMLTokenizer;
}

// A tree builder that writes every token it gets as one line:
//   <name a="v"> (a trailing / when self-closing), </name>, "text", <!--text-->, </#comment>,
//   <!DOCTYPE name|public|system|subset>
// It keeps just enough state for the tokenizer: the current script element between a script
// start tag and its end, and whether a select is open.
class TokenRecorder : public orvel::TokenHandler {
public:
    void handleToken(orvel::ParserToken* token) override;
    void handleDoctype(orvel::DoctypeRecord* doctype) override;
    bool inBody() const override { return true; }
    bool inlineSeen() const override { return m_inlineSeen; }
    bool inSelect() const override { return m_inSelect; }
    int skipUntil() const override { return 0; }
    DOM::NodeImpl* currentScriptElement() const override { return m_currentScript; }
    bool acceptsScriptType(DOM::NodeImpl* script) const override;
    DOM::NameBudget* nameBudget() const override { return budget; }

    QString stream() const { return lines.join(QLatin1Char('\n')); }
    static QString describe(const orvel::ParserToken* token);

    QStringList lines;
    // Called after each token is recorded (an event handler running inside a hand-over).
    std::function<void(const orvel::ParserToken*)> onToken;
    // What the tokens' new names are charged to; none by default.
    DOM::NameBudget* budget = nullptr;

private:
    DOM::NodeImpl* m_currentScript = nullptr;
    QMap<DOM::NodeImpl*, bool> m_accepted;
    char m_scriptNodes[512] = {};
    int m_scriptCount = 0;
    bool m_inSelect = false;
    bool m_inlineSeen = false;
};

// A script resource that the test finishes when it likes.
class TestScript : public orvel::CachedScript {
public:
    TestScript(const QString& url, const QString& text, bool loaded);
    void finishLoading();
};

// The document, loader, view and script environment around a tokenizer. Script code is a
// little command language: "w:TEXT" writes TEXT with document.write; commands are separated
// by " ;; "; "%1/" in TEXT is written as "</". Every script run is logged as "run FILE:LINE CODE".
class TestEnvironment : public orvel::TokenizerEnvironment {
public:
    ~TestEnvironment() override;

    bool scriptingEnabled() const override { return scripting; }
    QString encoding() const override { return QStringLiteral("utf-8"); }
    void setEventHandlerLineNumber(int line) override { eventHandlerLine = line; }
    void executeScript(const QString& fileName, int line, const QString& code) override;
    QString documentURL() const override { return QStringLiteral("http://doc.test/page.html"); }
    QString completeURL(const QString& url) const override;
    bool bodyIsFrameset() const override { return frameset; }
    bool hasPendingStyleSheets() const override { return pendingSheets > 0; }
    bool hasLayoutPending() const override { return false; }
    orvel::CachedScript* requestScript(const QString& url, const QString& charset) override;
    orvel::CachedObject* requestImage(const QString& url) override;
    orvel::CachedObject* requestStyleSheet(const QString& url, const QString& charset) override;
    void registerPreload(orvel::CachedObject* object) override;

    // A script the loader will hand out for the URL (completed form).
    TestScript* addScript(const QString& url, const QString& text, bool loaded);

    orvel::HTMLTokenizer* tokenizer = nullptr;
    bool scripting = true;
    bool frameset = false;
    int pendingSheets = 0;
    QStringList log; // script runs
    QStringList requests; // "script URL", "image URL", "sheet URL"
    int preloadsRegistered = 0;
    int eventHandlerLine = 0;

private:
    QMap<QString, TestScript*> m_scripts;
};

#endif
