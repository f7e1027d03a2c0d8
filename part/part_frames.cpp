// Frame lookup across the tree of nested parts, and who may navigate whom.

#include "core/document_impl.h"
#include "core/page_origin.h"
#include "part/child_frame.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"

// Finds frames by name in the tree of nested parts and decides which part may navigate which. The
// public find methods start a search at their own part, and lookupFrame carries it down through
// the child parts' internals. sameOrigin underlies both the search and the navigation rules, and
// answers false as soon as a part, document or origin is missing. The search reads the d->frames
// list that addChildFrame fills, so embedded objects, kept in d->objects, are not found by name.
bool PartInternals::sameOrigin(const OrvelPart* first, const OrvelPart* second)
{
    if (!first || !second || !first->internals() || !second->internals())
        return false;
    DOM::DocumentImpl* firstDocument = first->xmlDocImpl();
    DOM::DocumentImpl* secondDocument = second->xmlDocImpl();
    if (!firstDocument || !secondDocument)
        return false;
    DOM::PageOrigin* firstOrigin = firstDocument->origin();
    DOM::PageOrigin* secondOrigin = secondDocument->origin();
    return firstOrigin && secondOrigin && firstOrigin->isSameOrigin(*secondOrigin);
}

// Returns the part that holds the matching frame, not the frame itself, which comes back through
// record. On failure record is left untouched, so callers start it at null.
OrvelPart* PartInternals::lookupFrame(
    QObject* callingObject, const QString& name, orvel::ChildFrame** record, bool navigationTest)
{
    auto* callingPart = qobject_cast<OrvelPart*>(callingObject);
    if (!callingPart)
        return nullptr;
    // A plain search stops at a part of another origin, and its whole subtree stays hidden. With
    // navigationTest set, each match is judged by mayNavigate instead.
    if (!navigationTest && callingPart != ownerPart && !sameOrigin(callingPart, ownerPart))
        return nullptr;
    // Only the host's search (no record asked for) finds the top-level part by its own name.
    if (!record && !ownerPart->parentPart() && ownerPart->objectName() == name
        && (!navigationTest || mayNavigate(callingPart, ownerPart)))
        return ownerPart;
    for (orvel::ChildFrame* frame : qAsConst(frames)) {
        // A frame rebuilt from history is nobody's target until its element takes it back, so
        // that element keeps the frame's name.
        if (frame->frameName != name || frame->restoredFromHistory)
            continue;
        // A refused match ends the scan of this list, so a later frame of the same name here is
        // not tried; the nested parts below still are.
        if (navigationTest && !mayNavigate(callingPart, frame->childPart))
            break;
        if (record)
            *record = frame;
        return ownerPart;
    }
    // Runs after the part's own frames, so a direct child named "x" wins over an "x" nested inside
    // an earlier sibling.
    for (orvel::ChildFrame* frame : qAsConst(frames)) {
        auto* child = qobject_cast<OrvelPart*>(frame->childPart.data());
        if (!child || !child->internals())
            continue;
        if (OrvelPart* found = child->internals()->lookupFrame(callingPart, name, record, navigationTest))
            return found;
    }
    return nullptr;
}

namespace {

// Openers may form a ring (a page can be given any opener), so the walk through them is bounded.
const int s_openerDepthLimit = 32;

// Grants access at the first rule that fits. The actor must not be null, because its parent is
// read; lookupFrame rejects a null caller beforehand.
bool mayNavigateWithin(OrvelPart* actor, QObject* candidateObject, int openerDepth)
{
    // A frame with no part yet has no content to guard, whereas a part of another kind has no
    // origin to compare and is refused.
    if (!candidateObject)
        return true;
    auto* candidate = qobject_cast<OrvelPart*>(candidateObject);
    if (!candidate)
        return false;
    if (candidate == actor)
        return true;
    if (PartInternals::sameOrigin(actor, candidate))
        return true;
    // A nested actor may replace the page it sits in, whatever that page's origin, but this rule
    // does not extend to the parts in between.
    if (actor->parentPart()) {
        OrvelPart* top = actor;
        while (OrvelPart* up = top->parentPart())
            top = up;
        if (candidate == top)
            return true;
    }
    if (OrvelPart* opener = candidate->opener()) {
        // Whoever may navigate the opener may navigate what it opened. Depth starts at 0, so at
        // most 32 openers are followed; in a ring of two the walk alternates until then and falls
        // through to the ancestor test.
        if (openerDepth < s_openerDepthLimit && mayNavigateWithin(actor, opener, openerDepth + 1))
            return true;
    }
    // A page controls everything nested below it, and so does a part sharing an origin with one of
    // those ancestors.
    for (OrvelPart* up = candidate->parentPart(); up; up = up->parentPart()) {
        if (up == actor || PartInternals::sameOrigin(actor, up))
            return true;
    }
    return false;
}

} // namespace

bool PartInternals::mayNavigate(OrvelPart* actor, QObject* candidate)
{
    return mayNavigateWithin(actor, candidate, 0);
}

// Matches by identity, frames before objects. A null argument matches the first record that has no
// part. The record stays in its list.
orvel::ChildFrame* OrvelPart::frame(const QObject* object) const
{
    for (orvel::ChildFrame* record : qAsConst(d->frames)) {
        if (record->childPart == object)
            return record;
    }
    for (orvel::ChildFrame* record : qAsConst(d->objects)) {
        if (record->childPart == object)
            return record;
    }
    return nullptr;
}

OrvelPart* OrvelPart::findFrameParent(Vessa::ReadOnlyPart* callingPart, const QString& name, orvel::ChildFrame** record)
{
    return d->lookupFrame(callingPart, name, record, false);
}

Vessa::ReadOnlyPart* OrvelPart::findFramePart(const QString& name)
{
    orvel::ChildFrame* record = nullptr;
    // The part is its own caller, so its direct frames are visible whatever their origin; deeper
    // ones need a same-origin parent. Passing record also keeps the part's own name from matching.
    findFrameParent(this, name, &record);
    return record ? record->childPart.data() : nullptr;
}

OrvelPart* OrvelPart::findFrame(const QString& name)
{
    // Asked on every read of a document property; a part without frames has nothing to search.
    if (d->frames.isEmpty())
        return nullptr;
    orvel::ChildFrame* record = nullptr;
    findFrameParent(this, name, &record);
    // Unlike findFramePart, gives null when the frame shows something other than an OrvelPart.
    return record ? qobject_cast<OrvelPart*>(record->childPart.data()) : nullptr;
}

OrvelPart* OrvelPart::opener() const
{
    return d->openerRef;
}

void OrvelPart::setOpener(OrvelPart* opener)
{
    d->openerRef = opener;
}

void OrvelPart::setOpenedByJS(bool byScript)
{
    d->openedByScript = byScript;
}

bool OrvelPart::openedByJS() const
{
    return d->openedByScript;
}

// Refers to the live list, so adding a frame while iterating over it can invalidate the iterators.
const QList<orvel::ChildFrame*>& OrvelPart::frameRecords() const
{
    return d->frames;
}

const QList<orvel::ChildFrame*>& OrvelPart::objectRecords() const
{
    return d->objects;
}

// The list and the caller share one record, so the caller must not delete it while it is listed.
// It starts out complete, as its part is supplied ready-made.
orvel::ChildFrame* OrvelPart::addChildFrame(
    orvel::ChildFrame::Kind kind, const QString& name, Vessa::ReadOnlyPart* child)
{
    auto* record = new orvel::ChildFrame;
    record->kind = kind;
    record->frameName = name;
    record->complete = true;
    record->childPart = child;
    (kind == orvel::ChildFrame::KindObject ? d->objects : d->frames).append(record);
    return record;
}
