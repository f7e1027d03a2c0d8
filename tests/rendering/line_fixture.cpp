/*
 * Lays pages out and turns the resulting line boxes into lists and strings that a test can
 * compare. linesOf walks a block's lines and boxesOf flattens one line's tree; the text and
 * geometry functions are built on these two, so they agree on which boxes exist and in what order.
 */
#include "line_fixture.h"

#include "rendering/render_text.h"

#include <functional>

void layOut(RenderPage& page)
{
    page.root()->layout();
}

void layOutFromScratch(RenderPage& page)
{
    // The lambda calls itself through the std::function it captures by reference; it could not
    // name itself if declared with auto.
    std::function<void(orvel::RenderObject*)> mark = [&](orvel::RenderObject* o) {
        o->invalidateWidthBounds();
        o->markNeedsLayout(true);
        for (orvel::RenderObject* c = o->firstChildRenderer(); c; c = c->nextSibling())
            mark(c);
    };
    mark(page.root());
    layOut(page);
}

orvel::RenderBlock* blockById(const RenderPage& page, const QString& id)
{
    // Gives null both for an unknown id and for an object that is not a block, so the cast is
    // reached only after the check.
    orvel::RenderObject* object = page.rendererById(id);
    return object && object->isBlockObject() ? static_cast<orvel::RenderBlock*>(object) : nullptr;
}

QList<orvel::RootInlineBox*> linesOf(const orvel::RenderBlock* block)
{
    QList<orvel::RootInlineBox*> lines;
    // A null block counts as one without lines, so linesText gives an empty string for it.
    if (!block)
        return lines;
    for (orvel::InlineRunBox* box = block->firstLineBox(); box; box = box->objectNextBox())
        lines << static_cast<orvel::RootInlineBox*>(box);
    return lines;
}

QList<orvel::InlineBox*> boxesOf(orvel::InlineFlowBox* line)
{
    // Parents come before their children: a line holding text A and a span around text B gives
    // line, A, span, B.
    QList<orvel::InlineBox*> boxes {line};
    for (orvel::InlineBox* child = line->firstChildBox(); child; child = child->lineNext()) {
        if (child->isFlowBox())
            boxes << boxesOf(static_cast<orvel::InlineFlowBox*>(child));
        else
            boxes << child;
    }
    return boxes;
}

QString lineText(orvel::InlineFlowBox* line)
{
    QString text;
    for (orvel::InlineBox* box : boxesOf(line)) {
        if (box->isTextBox()) {
            auto* textBox = static_cast<orvel::InlineTextBox*>(box);
            // A text box stores only a range into its object's whole text: for "one two", start 4
            // and length 3 give "two".
            text += static_cast<orvel::RenderText*>(box->object())
                        ->text()
                        .string()
                        .mid(textBox->start(), textBox->length());
        } else if (!box->isFlowBox()) {
            // Flow boxes add nothing themselves, since their children follow in the same list.
            text += QLatin1Char('#');
        }
    }
    return text;
}

QString linesText(const orvel::RenderBlock* block)
{
    QStringList lines;
    for (orvel::RootInlineBox* line : linesOf(block))
        lines << lineText(line);
    return lines.join(QLatin1Char('|'));
}

// Unlike linesText, this needs a block that is not null, because its height is read first.
QString lineGeometry(const orvel::RenderBlock* block)
{
    QStringList out;
    out << QStringLiteral("block height %1").arg(block->boxHeight());
    for (orvel::RootInlineBox* line : linesOf(block)) {
        // The break object is written as its address, so two results can match only if they come
        // from the same render objects, as when one page is laid out twice.
        out << QStringLiteral("line %1 %2 %3 %4 overflow %5..%6 break %7@%8 hard %9 after %10")
                   .arg(line->x())
                   .arg(line->y())
                   .arg(line->width())
                   .arg(line->height())
                   .arg(line->visualTop())
                   .arg(line->visualBottom())
                   .arg(line->breakObject() ? QString::number(quintptr(line->breakObject()), 16) : QStringLiteral("-"))
                   .arg(line->breakOffset())
                   .arg(line->endsAtHardBreak())
                   .arg(line->blockHeightAfter());
        for (orvel::InlineBox* box : boxesOf(line)) {
            // The line heads its own box list and has already been written above.
            if (box == line)
                continue;
            QString range;
            if (box->isTextBox()) {
                auto* textBox = static_cast<orvel::InlineTextBox*>(box);
                // The second number is the length, not an end offset: start 4 and length 3 print
                // as [4,3).
                range = QStringLiteral(" [%1,%2) +%3")
                            .arg(textBox->start())
                            .arg(textBox->length())
                            .arg(textBox->justificationExtra());
            }
            const bool flow = box->isFlowBox();
            // The range stays empty for boxes without text, and the edges, left then right, appear
            // only for flow boxes.
            out << QStringLiteral("  %1 %2 %3 %4 %5 base %6%7%8")
                       .arg(QString::fromLatin1(box->object()->debugClassName()))
                       .arg(box->x())
                       .arg(box->y())
                       .arg(box->width())
                       .arg(box->height())
                       .arg(box->baseline())
                       .arg(range)
                       .arg(flow ? QStringLiteral(" edges %1%2")
                                       .arg(static_cast<orvel::InlineFlowBox*>(box)->leftEdgeShown())
                                       .arg(static_cast<orvel::InlineFlowBox*>(box)->rightEdgeShown())
                                 : QString());
        }
    }
    return out.join(QLatin1Char('\n'));
}
