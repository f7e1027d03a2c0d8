// Paged layout before printing: runs of siblings that must not be separated by a page break go into
// keep-together blocks, which block layout then moves to a new page as a whole.

#include "rendering/render_block.h"

#include "style/render_style.h"

namespace orvel {

namespace {

constexpr int pageBreakAuto = 0;
constexpr int pageBreakAvoid = 2;

bool isBlockWithBlockChildren(const RenderObject* o)
{
    return o && o->isBlockObject() && !o->holdsInlineChildren();
}

// (avoid, avoid), (avoid, auto) and (auto, avoid) keep two neighbours on one page.
bool belongTogether(const RenderObject* first, const RenderObject* second)
{
    if (!first->style() || !second->style())
        return false;
    const int after = first->style()->pageBreakAfter();
    const int before = second->style()->pageBreakBefore();
    return (after == pageBreakAvoid && (before == pageBreakAvoid || before == pageBreakAuto))
        || (after == pageBreakAuto && before == pageBreakAvoid);
}

} // namespace

void RenderBlock::groupPageBreakAvoiders()
{
    RenderObject* child = firstChildRenderer();
    while (child) {
        if (isBlockWithBlockChildren(child))
            static_cast<RenderBlock*>(child)->groupPageBreakAvoiders();
        RenderObject* last = child;
        while (last->nextSibling() && belongTogether(last, last->nextSibling()))
            last = last->nextSibling();
        RenderObject* after = last->nextSibling();
        // A block made by an earlier pass holds exactly its run: printing again must not wrap it once more.
        const bool alreadyGrouped
            = child == firstChildRenderer() && !after && isAnonymous() && blockFlag(AvoidPageBreak);
        if (last != child && !alreadyGrouped) {
            RenderBlock* group = makeAnonymousBlock();
            if (!group)
                return;
            group->setBlockFlag(AvoidPageBreak, true);
            group->setChildrenInline(false);
            linkChildBefore(group, child);
            for (RenderObject* o = child; o != after;) {
                RenderObject* next = o->nextSibling();
                // Later members of the run are grouped inside as well as it is walked.
                if (o != child && isBlockWithBlockChildren(o))
                    static_cast<RenderBlock*>(o)->groupPageBreakAvoiders();
                detachChildLink(o);
                group->linkChildBefore(o, nullptr);
                o = next;
            }
            group->markWidthBoundsStale();
        }
        child = after;
    }
    if (const QVector<RenderObject*>* list = outOfFlowList()) {
        for (RenderObject* o : *list) {
            if (isBlockWithBlockChildren(o))
                static_cast<RenderBlock*>(o)->groupPageBreakAvoiders();
        }
    }
    if (m_floatList) {
        for (const FloatEntry* entry : *m_floatList) {
            if (isBlockWithBlockChildren(entry->floatBox))
                static_cast<RenderBlock*>(entry->floatBox)->groupPageBreakAvoiders();
        }
    }
}

} // namespace orvel
