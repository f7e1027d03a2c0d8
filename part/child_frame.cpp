/*
 * Ends a record's MIME run with the record and prints the frame tree as debug output. The tree
 * walk is mutually nested: each record prints its own line, then a child part of the engine's own
 * type is walked the same way, while other parts end the branch.
 */
#include "part/child_frame.h"

#include "html/html_part_container_element_impl.h"
#include "part/orvel_part.h"
#include "part/orvel_run.h"
#include "bindings/script_proxy.h"
#include "platform/vessa/part.h"

#include <QDebug>

namespace orvel {

namespace {
// The frame-tree dump nests through parts; one indent serves the whole walk.
int dumpIndent = 0;
} // namespace

ChildFrame::ChildFrame(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("orvel_child_frame"));
}

ChildFrame::~ChildFrame()
{
    // The guarded pointer is null once the run has been destroyed, so only a run that still exists
    // is aborted.
    if (mimeRun)
        mimeRun->abort();
}

const char* ChildFrame::typeString() const
{
    switch (kind) {
    case KindFrame:
        return "frame";
    case KindIFrame:
        return "iframe";
    case KindObject:
        return "object";
    // Reached by a kind outside the enum, such as 7 read from a damaged history stream.
    default:
        return "HUH???";
    }
}

void ChildFrame::dump(int indent) const
{
    const QString url = childPart ? childPart->url().toString() : QString();
    const QString elementId = element ? QStringLiteral("0x%1").arg(element->id(), 0, 16) : QString();
    qDebug().noquote() << QString(indent, QLatin1Char(' ')) + QLatin1String(typeString()) << frameName << this
                       << childPart.data() << "url:" << url << "el:" << elementId << "sn:" << componentName
                       << "st:" << contentType << "kr:" << mimeRun.data() << "comp:" << (complete ? "true" : "false");
}

void ChildFrame::dumpFrameTree(OrvelPart* part)
{
    // Every increase of the shared indent is undone on the way out, so it is back at 0 after the
    // outermost call. With a heading at column 0, records stand at 4 and the headings of a child
    // part at 8.
    const auto dumpList = [](const char* heading, const QList<ChildFrame*>& records) {
        qDebug().noquote() << QString(dumpIndent, QLatin1Char(' ')) + QLatin1String(heading);
        dumpIndent += 4;
        for (ChildFrame* record : records) {
            record->dump(dumpIndent);
            if (auto* child = qobject_cast<OrvelPart*>(record->childPart.data())) {
                dumpIndent += 4;
                dumpFrameTree(child);
                dumpIndent -= 4;
            }
        }
        dumpIndent -= 4;
    };
    if (!part)
        return;
    dumpList("objects:", part->objectRecords());
    dumpList("frames:", part->frameRecords());
}

} // namespace orvel
