// Style resolution of generated documents against 500 rules taken from the packaged style-sheet
// corpus: the time per element must stay flat as the document grows.

#include "core/document_impl.h"
#include "css/css_rule_impl.h"
#include "css/css_style_sheet_impl.h"
#include "html/html_document_impl.h"
#include "style/css_style_selector.h"
#include "tools/common/page_parsing.h"
#include "tools/common/page_styling.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <chrono>

namespace {

const char* const corpusFiles[] = {
    "/usr/share/nodejs/bootstrap/dist/css/bootstrap.css",
    "/usr/share/javascript/jquery-ui/themes/base/jquery-ui.css",
};
constexpr int ruleCount = 500;

// The first 500 style rules of the corpus (as written, selectors and declarations), and the
// class names their selectors use, which the generated documents draw from.
struct Rules {
    QString text;
    QStringList classes;
};

const Rules& rules()
{
    static const Rules loaded = [] {
        Rules r;
        QString corpus;
        for (const char* path : corpusFiles) {
            QFile file(QString::fromLatin1(path));
            if (file.open(QIODevice::ReadOnly))
                corpus += QString::fromUtf8(file.readAll());
        }
        if (corpus.isEmpty())
            return r;
        auto* sheet = new DOM::CSSStyleSheetImpl(static_cast<DOM::StyleBaseImpl*>(nullptr));
        sheet->ref();
        sheet->parseString(DOM::DOMString(corpus), true);
        QSet<QString> classes;
        int taken = 0;
        static const QRegularExpression className(QStringLiteral("\\.([A-Za-z][A-Za-z0-9_-]*)"));
        for (unsigned i = 0; i < sheet->length() && taken < ruleCount; ++i) {
            DOM::StyleBaseImpl* item = sheet->item(i);
            if (!item->isRule() || static_cast<DOM::CSSRuleImpl*>(item)->type() != DOM::CSSRuleImpl::STYLE_RULE)
                continue;
            const QString ruleText = static_cast<DOM::CSSRuleImpl*>(item)->cssText().string();
            r.text += ruleText + QLatin1Char('\n');
            auto matches = className.globalMatch(ruleText.left(ruleText.indexOf(QLatin1Char('{'))));
            while (matches.hasNext())
                classes.insert(matches.next().captured(1));
            ++taken;
        }
        sheet->deref();
        r.classes = classes.values();
        std::sort(r.classes.begin(), r.classes.end());
        return r;
    }();
    return loaded;
}

// A page of the given number of elements: sections of nested divs, lists, paragraphs, links
// and inputs, with classes of the corpus spread over them, the same shape at every size.
QString generatedPage(int elements)
{
    const Rules& r = rules();
    QString body;
    int made = 0;
    int next = 0;
    auto cls = [&] { return r.classes.isEmpty() ? QString() : r.classes.at((next++ * 7) % r.classes.size()); };
    while (made < elements) {
        body += QStringLiteral("<div class=\"%1\"><div class=\"%2\"><ul class=\"%3\">").arg(cls(), cls(), cls());
        for (int i = 0; i < 4; ++i)
            body += QStringLiteral("<li class=\"%1\"><a href=\"#%2\" class=\"%3\">x</a></li>")
                        .arg(cls())
                        .arg(made + i)
                        .arg(cls());
        body += QStringLiteral("</ul><p class=\"%1\">text <span class=\"%2\">y</span></p>"
                               "<input class=\"%3\" type=text><button class=\"%4 %5\">b</button></div></div>")
                    .arg(cls(), cls(), cls(), cls(), cls());
        made += 16;
    }
    return QStringLiteral("<!DOCTYPE html><html><head><style>") + r.text + QStringLiteral("</style></head><body>")
        + body + QStringLiteral("</body></html>");
}

int elementCount(DOM::NodeImpl* node)
{
    int count = 0;
    for (DOM::NodeImpl* n = node; n; n = n->traverseNextNode(node))
        count += n->isElementNode() ? 1 : 0;
    return count;
}

void BM_StyleResolution(benchmark::State& state)
{
    if (rules().text.isEmpty()) {
        state.SkipWithError("corpus missing: install the packages of scripts/test-data-packages.txt");
        return;
    }
    orvelTools::locateDefaultStyleSheets();
    orvelTools::HostView view;
    auto* document = new DOM::HTMLDocumentImpl(&view);
    document->ref();
    document->chooseParseMode();
    orvelTools::parseHTMLPage(document, generatedPage(int(state.range(0))));
    const int elements = elementCount(document);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The document's selector is dropped so that each pass builds it again from the sheets.
        document->recreateStyleSelector();
        orvelTools::PageStyles styles(document);
        const auto end = std::chrono::steady_clock::now();
        seconds += std::chrono::duration<double>(end - start).count();
        benchmark::DoNotOptimize(styles.selector());
    }
    state.counters["elements"] = elements;
    state.counters["rules"] = ruleCount;
    state.counters["ns_per_element"] = seconds * 1e9 / (double(state.iterations()) * elements);
    document->deref();
}

} // namespace

BENCHMARK(BM_StyleResolution)->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Nothing is shown; the document still expects a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
