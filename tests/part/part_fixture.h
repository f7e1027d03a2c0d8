#ifndef ORVEL_TESTS_PART_PART_FIXTURE_H
#define ORVEL_TESTS_PART_PART_FIXTURE_H

// What the tests of the component's navigation, scripting and forms share: a script proxy that
// records what it runs, parts that record what they ask of the host, a tree of parts with pages
// of chosen origins, and a recorder of the questions the part asks.

#include "bindings/script_proxy.h"
#include "dom-api/dom_node.h"
#include "part/orvel_part.h"
#include "platform/vessa/browser_arguments.h"
#include "platform/vessa/open_url_arguments.h"
#include "platform/vessa/window_args.h"
#include "platform/zwidgetsaddons/zmessage_box.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

// Records each evaluation; a test may make the next ones throw or return a value, or run code
// inside them (a nested script, a form submission).
class ProxyDouble : public ScriptProxy {
public:
    explicit ProxyDouble(orvel::ChildFrame* frame)
        : frame(frame)
    {
    }
    ~ProxyDouble() override;
    void finishedWithEvent(const DOM::Event&) override { }
    QVariant evaluate(const QString& fileName, int baseLine, const QString& code, const DOM::Node& node,
        Sarv::Completion* completion) override;
    void clear() override { ++clears; }

    orvel::ChildFrame* frame;
    QStringList codes;
    QStringList fileNames;
    QList<int> lines;
    QList<DOM::NodeImpl*> nodes;
    // What the next evaluations answer.
    QVariant thrown;
    QVariant result;
    std::function<void()> during;
    int clears = 0;

    // The proxies made since the factory was installed, live ones only.
    static QList<ProxyDouble*>& all();
};

// Installs the factory of proxy doubles for a test's lifetime.
class ProxyFactoryScope {
public:
    ProxyFactoryScope();
    ~ProxyFactoryScope();
};

// What a part asked of its host through its browser extension.
struct HostRequest {
    QString kind; // "open", "window" or "lowerWindow"
    QUrl url;
    Vessa::OpenUrlArguments arguments;
    Vessa::BrowserArguments browserArguments;
};

// A part that records its host requests, its frame loads and the links it saves.
class RecordingPart : public OrvelPart {
    Q_OBJECT
public:
    explicit RecordingPart(QObject* parent = nullptr);
    QList<HostRequest> hostRequests;
    QStringList frameLoads; // "frame name|URL"
    QStringList saved; // "URL|referrer"
    bool requestObject(orvel::ChildFrame* frame, const QUrl& url, const Vessa::OpenUrlArguments& arguments,
        const Vessa::BrowserArguments& browserArguments) override;

protected:
    void saveLinkTarget(const QUrl& url, const QMap<QString, QString>& metaData) override;
};

// Gives the part a finished page at the URL.
void loadPage(OrvelPart* part, const QString& url, const QString& html = QStringLiteral("<html><body></body></html>"));
// A child part with a page at the URL, listed in the parent's frames under the name.
RecordingPart* addFrame(OrvelPart* parent, const QString& name, const QString& url);
// Writes the file in the folder and answers its path; empty when it could not be written.
QString writeFile(const QString& folder, const QString& name, const QByteArray& content);

// Answers the part's questions and remembers them.
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(ZMessageBox::ButtonCode answer = ZMessageBox::Continue, bool dontAskAgain = false);
    ~MessageBoxRecorder();
    QList<ZMessageBox::Request> requests;
    ZMessageBox::ButtonCode answer;
    bool dontAskAgain;
    // Whether the document's tokenizer was on hold while each question was shown.
    QList<bool> tokenizerHeld;
    QPointer<OrvelPart> watched;
    QStringList texts() const;
};

#endif
