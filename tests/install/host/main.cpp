// A small host of the installed library: it sees only the installed headers and the package files.
// It parses a page through the public handles, walks and changes it, serialises it and queries it,
// and prints what it saw; the install test compares the lines.

#include <dom-api/dom_document.h>
#include <dom-api/dom_element.h>
#include <dom-api/dom_event.h>
#include <dom-api/dom_exception.h>
#include <dom-api/dom_text.h>
#include <dom-api/html_element.h>

#include <QByteArray>
#include <QGuiApplication>

#include <cstdio>

namespace {

// Counts the events it receives. The host keeps it on the stack and holds a reference of its own,
// so that no registration ever deletes it.
class ClickCounter : public DOM::EventListener {
public:
    void handleEvent(DOM::Event& event) override
    {
        if (event.type() == "click")
            ++clicks;
    }
    int clicks = 0;
};

void print(const char* label, const DOM::DOMString& value)
{
    std::printf("%s: %s\n", label, value.string().toUtf8().constData());
}

void walk(const DOM::Node& node, QString& out)
{
    for (DOM::Node child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.nodeType() == DOM::Node::ELEMENT_NODE) {
            out += QLatin1Char(' ') + child.nodeName().string().toLower();
            walk(child, out);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);

    DOM::HTMLDocument document;
    document.open();
    document.write("<html><head><title>Host</title></head><body>"
                   "<p id=first class=note>One</p><p class=note>Two <b>bold</b></p></body></html>");
    document.close();

    QString names;
    walk(document, names);
    print("walk", names.trimmed());
    print("title", document.title());

    DOM::Element first = document.getElementById("first");
    print("class", first.getAttribute("class"));
    first.setAttribute("class", "changed");
    first.setAttribute("data-host", "yes");
    print("changed", first.getAttribute("class"));

    DOM::Element added = document.createElement("div");
    added.appendChild(document.createTextNode("added"));
    document.body().appendChild(added);
    print("serialised", DOM::DOMString(document.body().toHTML()));

    // Selectors match through the document's own style selector, which a document no view shows
    // builds when first asked.
    const char* const queries[] = {"p.note", "p >"};
    for (const char* query : queries) {
        try {
            std::printf("query %s: %lu\n", query, document.querySelectorAll(query).length());
        } catch (const DOM::DOMException& e) {
            std::printf("query %s: %s\n", query, e.codeAsString().string().toUtf8().constData());
        }
    }
    print("bold", document.getElementsByTagName("b").item(0).textContent());

    ClickCounter counter;
    counter.ref();
    added.addEventListener("click", &counter, false);
    DOM::Event click = document.createEvent("MouseEvents");
    click.initEvent("click", true, true);
    added.dispatchEvent(click);
    added.removeEventListener("click", &counter, false);
    std::printf("clicks: %d\n", counter.clicks);

    // The engine's own definitions (no implicit QByteArray to char conversion) stay out of hosts.
    const QByteArray bytes("done");
    std::puts(bytes);
    return 0;
}
