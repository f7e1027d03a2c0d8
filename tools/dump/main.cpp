// orvel-dump: loads a page through a part, as a host does, and prints its document tree, one
// node a line, indented by depth, or with --layout its laid-out render tree.

#include "bindings/window.h"
#include "bindings/window_qobject.h"
#include "core/document_type_impl.h"
#include "core/element_impl.h"
#include "core/named_attr_map_impl.h"
#include "core/xml_document_impl.h"
#include "css/css_names.h"
#include "css/render_style_declaration_impl.h"
#include "html/html_document_impl.h"
#include "part/orvel_part.h"
#include "platform/vessa/browser_open_or_save_question.h"
#include "platform/zconfig/zconfig.h"
#include "platform/zwidgetsaddons/zmessage_box.h"
#include "style/css_style_selector.h"
#include "style/render_style.h"
#include "tools/common/page_layout.h"
#include "tools/common/page_loading.h"
#include "tools/common/page_styling.h"
#include "tools/dump/layout_printer.h"
#include "view/orvel_view.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QVector>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const char* const s_usage = "usage: orvel-dump [--style | --layout | --scripts] [--width N] FILE|URL\n"
                            "Loads a page (a local file, or an http, https, file, data or about URL) as a host's\n"
                            "part does (SVG as an SVG document, other XML types as XML, plain text as a text\n"
                            "page, everything else as HTML)\n"
                            "and prints its document tree:\n"
                            "one node a line, indented by depth, attributes in document order, text and attribute\n"
                            "values escaped.\n"
                            "  --style  styles the page as the document does (its style elements, linked sheets,\n"
                            "           imports and xml-stylesheet instructions, loaded by the document's loader,\n"
                            "           and the default sheets) and prints each element's computed properties\n"
                            "           that differ from the initial ones in braces after the element, then\n"
                            "           those of its ::before, ::after, ::first-line and ::first-letter\n"
                            "           pseudo-elements, where it has a style for them. The page is laid\n"
                            "           out first as for --layout, so that sizes, offsets and other values\n"
                            "           that need a box read as laid out (a property without a value, one\n"
                            "           that needs a box the node lacks, is left out). Sheets\n"
                            "           still loading after ORVEL_DUMP_SHEET_WAIT_MS milliseconds (10000 by\n"
                            "           default) are given up with a message.\n"
                            "  --layout lays the page out offscreen through its view, N pixels wide (1024 by\n"
                            "           default), and prints its render tree instead: one object a line,\n"
                            "           indented by depth: class, node, x, y, width, height (x and y relative\n"
                            "           to the object's container). An SVG renderer adds its transform (a b c d\n"
                            "           e f), its box and its pixels: a shape's own transform, its fill box in\n"
                            "           its own coordinates and its box with stroke in document pixels; an svg\n"
                            "           element's map of its user space into its box (or its parent's user\n"
                            "           space), its viewport clip there and that clip in document pixels.\n"
                            "  --scripts runs the page's scripts: the view is laid out N pixels wide as for\n"
                            "           --layout, the page completes and its timers run until none is pending\n"
                            "           (at most 5 s, after which the run fails as unsettled), then the tree\n"
                            "           is printed as the scripts left it. A script that navigates takes the\n"
                            "           run to the new page; a page not settled within the sheet wait and\n"
                            "           the 5 s together fails as unsettled. Script errors go to standard error,\n"
                            "           each on a line starting \"orvel-dump: script error: \"; a script that\n"
                            "           runs too long is stopped and reported there as\n"
                            "           \"orvel-dump: script stopped: ran too long\". No dialog is shown.\n";

// How long the page's timers may keep it busy once it has loaded.
constexpr int kSettleMilliseconds = 5000;

// The component reports script errors on its log; the tool passes them on, one a line.
const char* const s_scriptErrorPrefix = "orvel-dump: script error: ";
QtMessageHandler s_previousHandler = nullptr;

void forwardScriptErrors(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    static const QString logged = QStringLiteral("Script error:");
    if (context.category && std::strcmp(context.category, "fenwa.orvel") == 0 && message.startsWith(logged)) {
        QString text = message.mid(logged.size()).trimmed();
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        std::fprintf(stderr, "%s%s\n", s_scriptErrorPrefix, text.toUtf8().constData());
        std::fflush(stderr);
        return;
    }
    if (s_previousHandler)
        s_previousHandler(type, context, message);
}

// Nobody is there to answer: a script that runs too long is stopped, every other question gets
// its safe answer.
ZMessageBox::Answer answerUnattended(const ZMessageBox::Request& request)
{
    ZMessageBox::Answer answer;
    if (request.dontAskAgainName == QLatin1String("sarvcupguard_alarmhandler")) {
        std::fprintf(stderr, "orvel-dump: script stopped: ran too long\n");
        std::fflush(stderr);
        answer.button = ZMessageBox::PrimaryAction;
    } else {
        answer.button = ZMessageBox::SecondaryAction;
    }
    return answer;
}

// The questions' remembered answers are kept in a file of the run's own for as long as the run
// lasts: an answer that a person once stored ("go on" for a long script) must not decide for the
// tool, and nothing the run answers is remembered for anyone.
class UnattendedAnswers {
public:
    UnattendedAnswers()
        : m_config(m_directory.filePath(QStringLiteral("answers")), ZConfig::SimpleConfig)
    {
        ZMessageBox::setDontShowAgainConfig(&m_config);
        ZMessageBox::setTestHook(answerUnattended);
        // What to do with content a frame cannot show: nothing, as Cancel does.
        Vessa::BrowserOpenOrSaveQuestion::setTestHook([](const Vessa::BrowserOpenOrSaveQuestion::Request&) {
            return Vessa::BrowserOpenOrSaveQuestion::Answer();
        });
    }
    ~UnattendedAnswers()
    {
        Vessa::BrowserOpenOrSaveQuestion::setTestHook(Vessa::BrowserOpenOrSaveQuestion::TestHook());
        ZMessageBox::setTestHook(ZMessageBox::TestHook());
        ZMessageBox::setDontShowAgainConfig(nullptr);
    }

private:
    QTemporaryDir m_directory;
    ZConfig m_config;
};

// The dump's part is the tool's own, on its stack: a page's script that closes its window must not
// have it deleted, so that the tree can still be printed.
class KeptPart : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::DeferredDelete; }
};

// Whether the page's window still has a timer to run.
bool timersPending(OrvelPart& part)
{
    Sarv::Window* window = Sarv::Window::retrieveWindow(&part);
    Sarv::WindowQObject* timers = window ? window->timerOwner() : nullptr;
    return timers && !timers->scheduledActions().isEmpty();
}

// Runs the page's event loop until it has completed, no timer is pending and no navigation is
// under way; false when it is still busy at the deadline. A script that navigates after the load
// (from a timer or a handler) takes the tool to the new page, as a window would follow it.
bool settle(OrvelPart& part, const QDeadlineTimer& deadline)
{
    QObject scope;
    bool navigating = false;
    QObject::connect(part.browserExtension(), &Vessa::BrowserExtension::openUrlRequest, &scope,
        [&](const QUrl& target, const Vessa::OpenUrlArguments&, const Vessa::BrowserArguments&) {
            navigating = true;
            // Not from inside the script that asked.
            QTimer::singleShot(0, &scope, [&, target] {
                navigating = false;
                orvelTools::openWithType(part, target);
            });
        });
    // A script's navigation is armed on the part's redirection timer, due at once, and asks the host
    // only when that fires: a loop that woke between the two saw nothing under way and printed the
    // old page. A refresh that waits some seconds is not waited for.
    const auto redirectionDue
        = [&part] { return !part.scheduledRedirectionURL().isEmpty() && part.scheduledRedirectionDelay() <= 0; };
    while (!part.isComplete() || timersPending(part) || navigating || redirectionDue()) {
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return false;
        QEventLoop loop;
        QTimer::singleShot(int(qMin<qint64>(left, 10)), &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// How long linked sheets may take before the page is styled without them.
int sheetWaitMilliseconds()
{
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("ORVEL_DUMP_SHEET_WAIT_MS", &ok);
    return ok && fromEnvironment >= 0 ? fromEnvironment : 10000;
}

// Escapes text so that every node stays on one line and quotes stay unambiguous.
QString escaped(const QString& text)
{
    // Most texts have nothing to escape and are passed on as they are, without a copy.
    const auto plain = [](QChar c) {
        const ushort u = c.unicode();
        return u >= 0x20 && u != 0x7F && u != 0xA0 && u != '"' && u != '\\';
    };
    if (std::all_of(text.cbegin(), text.cend(), plain))
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.unicode() == 0xA0)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

QString describeNode(const DOM::NodeImpl* node)
{
    switch (node->nodeType()) {
    case DOM::NodeImpl::ELEMENT_NODE: {
        const auto* element = static_cast<const DOM::ElementImpl*>(node);
        QString line = QLatin1Char('<') + element->nodeName().string().toLower();
        if (DOM::NamedAttrMapImpl* attributes = element->attributes(true)) {
            for (unsigned i = 0; i < attributes->length(); ++i) {
                const DOM::AttributeEntry& entry = attributes->entryAt(i);
                line += QLatin1Char(' ') + entry.name().string() + QLatin1String("=\"")
                    + escaped(DOM::DOMString(entry.value()).string()) + QLatin1Char('"');
            }
        }
        return line + QLatin1Char('>');
    }
    case DOM::NodeImpl::TEXT_NODE:
    case DOM::NodeImpl::CDATA_SECTION_NODE:
        return QLatin1Char('"') + escaped(node->nodeValue().string()) + QLatin1Char('"');
    case DOM::NodeImpl::COMMENT_NODE:
        return QLatin1String("<!--") + escaped(node->nodeValue().string()) + QLatin1String("-->");
    case DOM::NodeImpl::DOCUMENT_TYPE_NODE: {
        const auto* doctype = static_cast<const DOM::DocumentTypeImpl*>(node);
        QString line = QLatin1String("<!DOCTYPE ") + doctype->name().string();
        if (!doctype->publicId().isEmpty() || !doctype->systemId().isEmpty())
            line += QLatin1String(" \"") + escaped(doctype->publicId().string()) + QLatin1String("\" \"")
                + escaped(doctype->systemId().string()) + QLatin1Char('"');
        return line + QLatin1Char('>');
    }
    case DOM::NodeImpl::PROCESSING_INSTRUCTION_NODE:
        return QLatin1String("<?") + node->nodeName().string() + QLatin1Char(' ') + escaped(node->nodeValue().string())
            + QLatin1String("?>");
    case DOM::NodeImpl::DOCUMENT_NODE:
        return QStringLiteral("#document");
    default:
        return node->nodeName().string();
    }
}

// The computed properties of a node that read differently from those of the initial style, as
// "name: value" in the order the computed-style declaration lists them, and after them those of
// each pseudo-element the node has a style for ("::before {...}").
class StylePrinter {
public:
    StylePrinter(orvelTools::PageStyles& styles, DOM::DocumentImpl* document)
        : m_styles(styles)
        , m_services(&styles)
    {
        // The initial values: a style with nothing applied but the initial font size, on an empty box
        // at the origin, so that what layout gives an element reads as a difference.
        DOM::CSSLayoutBox emptyBox;
        emptyBox.exists = true;
        m_services.setReference(
            document, const_cast<orvel::RenderStyle*>(styles.selector()->rootDefaultStyle()), emptyBox);
        // The declaration lists the same properties in the same order for every node: their names and
        // ids are read once, not for each of the page's elements.
        const orvel::RenderStyleDeclarationImpl initial(document);
        for (unsigned long i = 0; i < initial.length(); ++i) {
            const DOM::DOMString name = initial.item(i);
            const int id = propertyId(name);
            m_properties.append({name.string() + QLatin1String(": "), id, initial.getPropertyValue(id).string()});
        }
        m_services.setReference(nullptr, nullptr);
    }

    ~StylePrinter()
    {
        for (auto it = m_readings.cbegin(); it != m_readings.cend(); ++it)
            const_cast<orvel::RenderStyle*>(it.key().style)->deref();
    }

    QString describe(DOM::NodeImpl* node)
    {
        // Every property of the node reads the same style and the same box: both are found once, and the
        // node is the reference while its properties are read.
        m_services.updateLayoutForQuery(node);
        orvel::RenderStyle* style = m_styles.queryStyleOf(node);
        const DOM::CSSLayoutBox box = m_services.DocumentCSSOMServices::layoutBox(node);
        QString line = braced(node, style, box);
        if (!line.isEmpty())
            line.prepend(QLatin1String("  "));
        static const struct {
            int kind;
            const char* name;
        } pseudoElements[] = {{orvel::Before, "::before"}, {orvel::After, "::after"},
            {orvel::FirstLine, "::first-line"}, {orvel::FirstLetter, "::first-letter"}};
        for (const auto& pseudo : pseudoElements) {
            orvel::RenderStyle* pseudoStyle = style ? style->findPseudoStyle(pseudo.kind) : nullptr;
            if (!pseudoStyle)
                continue;
            // The declaration of the node reads the pseudo-element's style while it is the reference; the
            // element's box is not the pseudo-element's, so what needs one is left out.
            const QString properties = braced(node, pseudoStyle, DOM::CSSLayoutBox());
            line += QLatin1String("  ") + QLatin1String(pseudo.name) + QLatin1Char(' ')
                + (properties.isEmpty() ? QStringLiteral("{}") : properties);
        }
        return line;
    }

private:
    // A computed value is read from the style and the box alone. Most elements share their style
    // with others, and most properties do not look at the box: what one style gives is read once,
    // and for each element only the properties whose text the box changes are read again.
    // Styles are compared by what they hold: elements seldom share a style object, but many have
    // equal ones.
    struct ReadingKey {
        const orvel::RenderStyle* style;
        bool boxExists;
        bool positioned;
        bool operator==(const ReadingKey& other) const
        {
            return boxExists == other.boxExists && positioned == other.positioned
                && (style == other.style
                    || (*style == *other.style && style->extraFlags() == other.style->extraFlags()));
        }
    };
    // From values that equal styles share.
    friend uint qHash(const ReadingKey& key, uint seed)
    {
        const orvel::RenderStyle* style = key.style;
        return qHash(style->inheritedFlags(), seed) ^ qHash(style->nonInheritedFlags(), seed >> 1)
            ^ qHash(style->color().rgba(), seed >> 2) ^ qHash(style->backgroundColor().rgba(), seed >> 3)
            ^ qHash(style->width().value(), seed >> 4) ^ (uint(key.boxExists) << 1) ^ uint(key.positioned);
    }
    // What a reading prints, in the declaration's order: a run of properties whose text the box
    // does not change, already as printed ("name: value; name: value"), or one property whose
    // text follows the box and is read for each element.
    struct Piece {
        int property; // -1 for a printed run
        QString text;
    };
    // The measures of a box, for the lines already printed with it.
    struct BoxMeasures {
        std::array<int, 14> values;
        bool operator==(const BoxMeasures& other) const { return values == other.values; }
        friend uint qHash(const BoxMeasures& measures, uint seed)
        {
            return qHashBits(measures.values.data(), sizeof(int) * measures.values.size(), seed);
        }
    };
    static BoxMeasures measuresOf(const DOM::CSSLayoutBox& box)
    {
        BoxMeasures measures {{box.contentWidth, box.contentHeight}};
        std::copy(std::begin(box.margin), std::end(box.margin), measures.values.begin() + 2);
        std::copy(std::begin(box.padding), std::end(box.padding), measures.values.begin() + 6);
        std::copy(std::begin(box.border), std::end(box.border), measures.values.begin() + 10);
        return measures;
    }
    struct Reading {
        // Properties that read as their initial value are left out of the runs: per element only
        // the box-dependent ones are read and compared.
        QVector<Piece> pieces;
        bool boxDependent = false;
        // The line of each box met with this reading: many elements with equal styles have equal
        // boxes too (rows of a list, spans of one line height), and their values read the same.
        QHash<BoxMeasures, QString> lines;
    };

    QString valueOf(DOM::NodeImpl* node, orvel::RenderStyle* style, const DOM::CSSLayoutBox& box, int id)
    {
        m_services.setReference(node, style, box);
        const orvel::RenderStyleDeclarationImpl declaration(node);
        QString value = declaration.getPropertyValue(id).string();
        m_services.setReference(nullptr, nullptr);
        return value;
    }

    Reading& readingOf(DOM::NodeImpl* node, orvel::RenderStyle* style, const DOM::CSSLayoutBox& box)
    {
        const ReadingKey key {style, box.exists, box.positioned};
        auto found = m_readings.find(key);
        if (found != m_readings.end())
            return found.value();
        // A property whose text is the same with a box that differs in every measure does not follow
        // the box.
        DOM::CSSLayoutBox other = box;
        other.contentWidth += 7;
        other.contentHeight += 7;
        for (int i = 0; i < 4; ++i) {
            other.margin[i] += 7;
            other.padding[i] += 7;
            other.border[i] += 7;
        }
        Reading reading;
        for (int i = 0; i < m_properties.size(); ++i) {
            const Property& property = m_properties.at(i);
            const QString value = valueOf(node, style, box, property.id);
            if (value != valueOf(node, style, other, property.id)) {
                reading.pieces.append({i, QString()});
                reading.boxDependent = true;
                continue;
            }
            // Empty: no value without a render object (an element that is not displayed, a pseudo-element).
            if (value.isEmpty() || value == property.initial)
                continue;
            if (reading.pieces.isEmpty() || reading.pieces.constLast().property >= 0)
                reading.pieces.append({-1, QString()});
            QString& run = reading.pieces.last().text;
            if (!run.isEmpty())
                run += QLatin1String("; ");
            run += property.label + escaped(value);
        }
        // Held while the printer lives, so that no other style comes to have its address.
        if (style)
            style->ref();
        return m_readings.insert(key, reading).value();
    }

    QString braced(DOM::NodeImpl* node, orvel::RenderStyle* style, const DOM::CSSLayoutBox& box)
    {
        if (!style)
            return QString();
        Reading& reading = readingOf(node, style, box);
        if (!reading.boxDependent)
            return printed(node, style, box, reading);
        const BoxMeasures measures = measuresOf(box);
        auto found = reading.lines.constFind(measures);
        if (found == reading.lines.constEnd())
            found = reading.lines.insert(measures, printed(node, style, box, reading));
        return found.value();
    }

    QString printed(
        DOM::NodeImpl* node, orvel::RenderStyle* style, const DOM::CSSLayoutBox& box, const Reading& reading)
    {
        QString line;
        for (const Piece& piece : reading.pieces) {
            if (piece.property < 0) {
                line += line.isEmpty() ? QLatin1String("{") : QLatin1String("; ");
                line += piece.text;
                continue;
            }
            const Property& property = m_properties.at(piece.property);
            const QString value = valueOf(node, style, box, property.id);
            if (value.isEmpty() || value == property.initial)
                continue;
            line += line.isEmpty() ? QLatin1String("{") : QLatin1String("; ");
            line += property.label + escaped(value);
        }
        if (!line.isEmpty())
            line += QLatin1Char('}');
        return line;
    }

    struct Property {
        QString label; // "name: "
        int id;
        QString initial; // its value in the initial style
    };

    static int propertyId(const DOM::DOMString& name)
    {
        const QByteArray latin1 = name.string().toLatin1();
        return DOM::lookupCSSProperty(latin1.constData(), unsigned(latin1.size()));
    }

    orvelTools::PageStyles& m_styles;
    orvelTools::PageStyleServices m_services;
    QVector<Property> m_properties;
    QHash<ReadingKey, Reading> m_readings;
};

void printTree(QTextStream& out, DOM::NodeImpl* node, int depth, StylePrinter* styles)
{
    out << QString(depth * 2, QLatin1Char(' ')) << describeNode(node);
    if (styles && node->isElementNode())
        out << styles->describe(node);
    out << '\n';
    for (DOM::NodeImpl* child = node->firstChild(); child; child = child->nextSibling())
        printTree(out, child, depth + 1, styles);
}

} // namespace

int main(int argc, char** argv)
{
    // The tool shows no window; fonts and pixmaps still need a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes "-style" and "--style" for its widget style: ours is removed before it looks.
    bool style = false;
    bool layout = false;
    bool scripts = false;
    int width = 1024;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--style") == 0) {
            style = true;
        } else if (std::strcmp(argv[i], "--layout") == 0) {
            layout = true;
        } else if (std::strcmp(argv[i], "--scripts") == 0) {
            scripts = true;
        } else if (std::strcmp(argv[i], "--width") == 0) {
            if (!orvelTools::readWidthOption(argc, argv, i, width, "orvel-dump"))
                return 2;
        } else {
            argv[kept++] = argv[i];
        }
    }
    if (int(style) + int(layout) + int(scripts) > 1) {
        std::fputs(s_usage, stderr);
        return 2;
    }
    argc = kept;
    QApplication app(argc, argv);
    int exitCode = 0;
    const QStringList arguments = orvelTools::toolArguments(s_usage, 1, exitCode);
    if (exitCode >= 0)
        return exitCode;

    const QUrl url = orvelTools::urlForArgument(arguments[0]);
    // A host's part: the document's kind comes from the MIME type, its parse mode from its doctype,
    // and its sheets come through its own loader.
    std::unique_ptr<UnattendedAnswers> answers;
    if (scripts)
        answers.reset(new UnattendedAnswers);
    OrvelPart part(static_cast<QWidget*>(nullptr));
    // The tool follows no link: host names looked up ahead of a click would only make it wait at exit
    // for the name server's answers.
    part.setDNSPrefetch(OrvelPart::PrefetchNever);
    KeptPart keeper;
    part.installEventFilter(&keeper);
    if (scripts) {
        s_previousHandler = qInstallMessageHandler(forwardScriptErrors);
        // Alert, confirm and prompt show nothing, on every page the part shows: each new page
        // clears the view, and the view would allow dialogs again.
        part.view()->closeChildDialogs();
        QObject::connect(part.view(), &OrvelView::cleared, part.view(), &OrvelView::closeChildDialogs);
    } else {
        // Scripting is on by default; the output shows the page as its markup builds it, scripts not run.
        part.setJScriptEnabled(false);
    }
    // The view has the asked width before the page comes: scripts that read sizes and client
    // rectangles see those of that width from the start, and the load's own layout is the one
    // printed instead of one at the view's first width that the tool would have to make again.
    // A page whose scripts run is shown as it loads, as a browser would show it to them; the others
    // load with nobody watching.
    if (scripts)
        orvelTools::prepareViewForDump(part.view(), width);
    else if (layout || style)
        orvelTools::prepareViewForLoad(part.view(), width);
    // The plain tree waits for the page's loads too: a load still looking up its host when the
    // tool quits makes the network layer complain about a request that is already gone.
    const int wait = sheetWaitMilliseconds();
    // With scripts the page may navigate, at load or later, and may do so for ever: the tool follows
    // it as a window does, and the whole run, loading and settling, ends at one deadline.
    const int runBudget = wait + kSettleMilliseconds;
    const QDeadlineTimer deadline(scripts ? QDeadlineTimer(runBudget) : QDeadlineTimer(QDeadlineTimer::Forever));
    const orvelTools::LoadResult loaded
        = orvelTools::loadPage(part, url, wait, scripts, orvelTools::PageOpener(), deadline);
    if (loaded.failed) {
        std::fprintf(stderr, "orvel-dump: %s: %s\n", qPrintable(url.toDisplayString()), qPrintable(loaded.errorText));
        return 1;
    }
    const auto unsettled = [&](qint64 milliseconds) {
        std::fprintf(stderr, "orvel-dump: %s: unsettled: still %s after %lld ms\n", qPrintable(url.toDisplayString()),
            part.isComplete() ? "running timers" : "loading", milliseconds);
        part.closeUrl();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return 1;
    };
    if (loaded.pastDeadline)
        return unsettled(runBudget);
    DOM::DocumentImpl* document = part.xmlDocImpl();
    if (!document) {
        std::fprintf(stderr, "orvel-dump: %s: nothing to show\n", qPrintable(url.toDisplayString()));
        return 1;
    }

    QTextStream out(stdout);
    out.setCodec("UTF-8");
    if (scripts) {
        orvelTools::layOutForDump(document, part.view(), width, orvelTools::Relayout::WhenStale);
        // The page's timers get their time after the load, within the run's deadline.
        const qint64 settleBudget = qMin<qint64>(kSettleMilliseconds, deadline.remainingTime());
        if (!settle(part, QDeadlineTimer(settleBudget)))
            return unsettled(settleBudget);
        // The page may have changed since it was laid out; the tree is what the scripts left.
        document = part.xmlDocImpl();
        if (!document) {
            std::fprintf(stderr, "orvel-dump: %s: nothing to show\n", qPrintable(url.toDisplayString()));
            return 1;
        }
        printTree(out, document, 0, nullptr);
    } else if (layout) {
        if (loaded.timedOut && document->pendingSheetCount() > 0) {
            std::fprintf(stderr, "orvel-dump: %s: style sheets still loading after %d ms; laid out without them\n",
                qPrintable(url.toDisplayString()), wait);
            orvelTools::givePendingSheetsUp(document);
        }
        if (!orvelTools::layOutForDump(document, part.view(), width, orvelTools::Relayout::WhenStale)) {
            std::fprintf(stderr, "orvel-dump: %s: nothing to lay out\n", qPrintable(url.toDisplayString()));
            return 1;
        }
        orvelTools::LayoutPrinter(out).print(document->renderer());
    } else if (style) {
        if (loaded.timedOut && document->pendingSheetCount() > 0) {
            std::fprintf(stderr, "orvel-dump: %s: style sheets still loading after %d ms; styled without them\n",
                qPrintable(url.toDisplayString()), wait);
            orvelTools::givePendingSheetsUp(document);
        }
        // Offsets, text indents and sizes are read from the laid-out boxes.
        orvelTools::layOutForDump(document, part.view(), width, orvelTools::Relayout::WhenStale);
        // The printer reads query styles only: no pass from the root is made for it.
        orvelTools::PageStyles styles(document, QString(), orvelTools::PageStyles::Pass::QueriesOnly);
        StylePrinter printer(styles, document);
        printTree(out, document, 0, &printer);
    } else {
        printTree(out, document, 0, nullptr);
    }
    out.flush();
    // What still loads after the limit is cancelled before the application goes.
    part.closeUrl();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
