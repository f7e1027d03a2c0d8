#include "rendering/bidi.h"

#include "core/memory_poisoning.h"
#include "rendering/leaf_walk.h"
#include "rendering/render_arena.h"
#include "rendering/render_block.h"
#include "rendering/render_object.h"
#include "rendering/render_text.h"
#include "style/render_style.h"

#include <QVarLengthArray>
#include <QVector>

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace orvel {

namespace {

// Embeddings deeper than this are ignored.
const int maxEmbeddingLevel = 60;

LineRuns s_runs;

// The memory of runs given back, for the next ones.
struct SpareRun {
    SpareRun* next;
};
static_assert(sizeof(SpareRun) <= sizeof(DirectionRun), "a spare run holds its link in a run's memory");
SpareRun* s_spareRuns = nullptr;

struct CollapseMarks {
    QVector<FlowPosition> marks;
    int readIndex = 0;
    bool inCollapsedSpan = false;
};
CollapseMarks s_marks;

bool isFloating(const RenderObject* o)
{
    return o->flag(RenderObject::IsFloatingBox);
}

bool isPositioned(const RenderObject* o)
{
    return o->flag(RenderObject::IsOutOfFlowPositioned);
}

// Directions and space separators of the Latin-1 characters, asked of Qt once: the resolver
// looks at every character of every line, and nearly all of them are Latin-1.
struct Latin1Properties {
    quint8 direction[256];
    bool spaceSeparator[256];
};

Latin1Properties latin1PropertiesFromQt()
{
    Latin1Properties table;
    for (uint u = 0; u < 256; ++u) {
        table.direction[u] = quint8(QChar::direction(u));
        table.spaceSeparator[u] = QChar::category(u) == QChar::Separator_Space;
    }
    return table;
}

const Latin1Properties s_latin1 = latin1PropertiesFromQt();

QChar::Direction directionOf(QChar c)
{
    const ushort u = c.unicode();
    return u < 0x100 ? QChar::Direction(s_latin1.direction[u]) : c.direction();
}

bool isSpaceSeparator(QChar c)
{
    const ushort u = c.unicode();
    return u < 0x100 ? s_latin1.spaceSeparator[u] : c.category() == QChar::Separator_Space;
}

int lengthOf(const RenderObject* o)
{
    return o ? o->characterCount() : 0;
}

const QChar* charsOf(const RenderObject* o)
{
    return o && o->isTextObject() ? static_cast<const RenderText*>(o)->text().unicode() : nullptr;
}

// The direction of a text position inside its text; ON for anything else.
bool textDirection(const FlowPosition& p, QChar::Direction& d)
{
    if (!p.object || !p.object->isTextObject())
        return false;
    const RenderText* text = static_cast<const RenderText*>(p.object);
    if (p.offset < 0 || p.offset >= int(text->text().length()))
        return false;
    d = directionOf(text->text().unicode()[p.offset]);
    return true;
}

bool isNeutralOrWeakSeparator(QChar::Direction d)
{
    switch (d) {
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirB:
    case QChar::DirS:
    case QChar::DirWS:
    case QChar::DirON:
    case QChar::DirBN:
        return true;
    default:
        return false;
    }
}

// Neutrals and separators a left-to-right run passes over when a left-to-right letter follows
// them: they change no run and leave the status as the letter after them sets it.
bool passesBetweenLetters(QChar::Direction d)
{
    switch (d) {
    case QChar::DirWS:
    case QChar::DirON:
    case QChar::DirES:
    case QChar::DirCS:
    case QChar::DirS:
    case QChar::DirET:
        return true;
    default:
        return false;
    }
}

bool isEmbeddingCode(QChar::Direction d)
{
    return d == QChar::DirLRE || d == QChar::DirLRO || d == QChar::DirRLE || d == QChar::DirRLO || d == QChar::DirPDF;
}

void appendRun(DirectionRun* run)
{
    if (!s_runs.first)
        s_runs.first = run;
    else
        s_runs.last->next = run;
    s_runs.last = run;
    ++s_runs.count;
}

// The spaces and line feeds of the line's text runs: the shares a justified line stretches.
int justificationOpportunities()
{
    int count = 0;
    for (const DirectionRun* run = s_runs.first; run; run = run->next) {
        const QChar* chars = charsOf(run->object);
        if (!chars)
            continue;
        const int end = std::min(run->stop, lengthOf(run->object));
        for (int i = std::max(run->start, 0); i < end; ++i) {
            if (chars[i] == QLatin1Char('\n') || isSpaceSeparator(chars[i]))
                ++count;
        }
    }
    return count;
}

// Levels reversed from the highest down to the lowest odd one; runs stay in content order
// when the style says the text is stored visually.
void reorderRuns(const RenderObject* block)
{
    if (s_runs.count < 2 || (block->style() && block->style()->visuallyOrdered()))
        return;
    QVarLengthArray<DirectionRun*, 32> runs;
    int maxLevel = 0;
    int minLevel = 255;
    for (DirectionRun* r = s_runs.first; r; r = r->next) {
        runs.append(r);
        maxLevel = std::max(maxLevel, int(r->level));
        minLevel = std::min(minLevel, int(r->level));
    }
    const int lowestOdd = (minLevel & 1) ? minLevel : minLevel + 1;
    for (int level = maxLevel; level >= lowestOdd; --level) {
        int i = 0;
        while (i < runs.size()) {
            if (runs[i]->level < level) {
                ++i;
                continue;
            }
            int j = i;
            while (j < runs.size() && runs[j]->level >= level)
                ++j;
            if (j - i >= 2)
                std::reverse(runs.begin() + i, runs.begin() + j);
            i = j;
        }
    }
    for (int i = 0; i < runs.size(); ++i)
        runs[i]->next = i + 1 < runs.size() ? runs[i + 1] : nullptr;
    s_runs.first = runs.first();
    s_runs.last = runs.last();
}

// What the status's last direction becomes after a neutral or a separator d (the resolver's rule).
QChar::Direction lastAfterNeutral(QChar::Direction last, QChar::Direction d)
{
    switch (last) {
    case QChar::DirL:
    case QChar::DirR:
    case QChar::DirEN:
    case QChar::DirAN:
    case QChar::DirAL:
        return d;
    default:
        return QChar::DirON;
    }
}

// Whether the walk from or to o may apply an embedding: o or an inline flow around it inside the
// block asks for one. checkedParent is a parent whose chain was found clean before.
bool embeddingAround(const RenderObject* block, const RenderObject* o, const RenderObject*& checkedParent)
{
    const RenderObject* parent = o->parent();
    for (const RenderObject* a = o; a && a != block; a = a->parent()) {
        if (a->style() && a->style()->unicodeBidi())
            return true;
        if (a->parent() == checkedParent)
            break;
    }
    checkedParent = parent;
    return false;
}

bool isAsciiLetter(QChar c)
{
    return ushort((c.unicode() | 0x20) - 'a') < 26;
}

#ifdef __SSE2__
// Which of chars[0, 8) are ASCII letters, two bits each as the byte mask gives them; -1 when one
// of them is a digit, a control or not ASCII.
int asciiLetterMask(const QChar* chars)
{
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars));
    const __m128i zero = _mm_setzero_si128();
    // Saturating subtraction leaves zero exactly for the units at or below the bound.
    const __m128i printable
        = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(block, _mm_set1_epi16(0x20)), _mm_set1_epi16(0x5E)), zero);
    const __m128i digit
        = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(block, _mm_set1_epi16('0')), _mm_set1_epi16(9)), zero);
    if (_mm_movemask_epi8(printable) != 0xFFFF || _mm_movemask_epi8(digit))
        return -1;
    const __m128i folded = _mm_sub_epi16(_mm_or_si128(block, _mm_set1_epi16(0x20)), _mm_set1_epi16('a'));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(folded, _mm_set1_epi16(25)), zero));
}
#endif

} // namespace

// ---- DirectionRun ----

void* DirectionRun::operator new(std::size_t size)
{
    Q_ASSERT(size == sizeof(DirectionRun));
    if (SpareRun* spare = s_spareRuns) {
        ORVEL_UNPOISON_MEMORY(spare + 1, sizeof(DirectionRun) - sizeof(SpareRun));
        s_spareRuns = spare->next;
        return spare;
    }
    return ::operator new(size);
}

void DirectionRun::operator delete(void* pointer, std::size_t)
{
    auto* spare = static_cast<SpareRun*>(pointer);
    spare->next = s_spareRuns;
    s_spareRuns = spare;
    // The link stays readable: the leak checker follows no pointer kept in poisoned memory, and
    // would take the spare runs behind the first for lost.
    ORVEL_POISON_MEMORY(spare + 1, sizeof(DirectionRun) - sizeof(SpareRun));
}

DirectionRun::DirectionRun(RenderObject* object, int start, int stop, int level)
    : start(start)
    , stop(stop)
    , object(object)
    , level(quint8(level))
{
}

// ---- EmbeddingFrame ----

EmbeddingFrame::EmbeddingFrame(
    int level, QChar::Direction direction, bool override, EmbeddingFrame* parent, bool ignored)
    : m_level(quint8(level))
    , m_packed(quint16((override ? 1 : 0) | (int(direction) << 1)
          | (int(parent ? parent->baseDirection() : direction) << 6) | (ignored ? 1 << 11 : 0)))
    , m_parent(parent)
{
    if (m_parent)
        m_parent->ref();
}

EmbeddingFrame::~EmbeddingFrame() = default;

void EmbeddingFrame::deref()
{
    // A frame lets go of its parent here, not in its destructor: a text of many thousand embedding
    // codes makes a chain that long, and releasing it recursively would exhaust the stack.
    EmbeddingFrame* frame = this;
    while (frame && --frame->m_refCount <= 0) {
        EmbeddingFrame* parent = frame->m_parent;
        delete frame;
        frame = parent;
    }
}

EmbeddingFrame* EmbeddingFrame::baseFrameFor(const RenderObject* block)
{
    // Every block's lines start from one of two frames that never change: they are shared, and
    // held for the life of the process, instead of made again for each line layout of each block.
    const auto held = [](int level, QChar::Direction direction) {
        auto* frame = new EmbeddingFrame(level, direction, false, nullptr);
        frame->ref();
        return frame;
    };
    static EmbeddingFrame* const s_base[2] = {held(0, QChar::DirL), held(1, QChar::DirR)};
    const bool rtl = block && block->style() && block->style()->rightToLeft();
    return s_base[rtl ? 1 : 0];
}

// ---- FlowPosition ----

QChar FlowPosition::currentChar() const
{
    const QChar* chars = charsOf(object);
    if (!chars || offset < 0 || offset >= lengthOf(object))
        return QChar(0xA0);
    return chars[offset];
}

namespace {

// FlowPosition::increment, inline for the plain-line walk, which takes it once a leaf.
inline void incrementPosition(FlowPosition& p, LineDirectionState* state)
{
    if (!p.object)
        return;
    if (p.object->isTextObject()) {
        ++p.offset;
        if (p.offset < lengthOf(p.object))
            return;
        p.object = stepToNextLeafObject(p.block, p.object, state, true, nullptr);
    } else {
        p.object = stepToNextLeafObject(p.block, p.object, state, true, &p.endOfInline);
        p.endOfInline = 0;
    }
    p.offset = 0;
}

} // namespace

void FlowPosition::increment(LineDirectionState* state)
{
    incrementPosition(*this, state);
}

// ---- LineDirectionState ----

LineDirectionState::LineDirectionState(EmbeddingFrame* base)
{
    setFrame(base);
}

LineDirectionState::~LineDirectionState()
{
    setFrame(nullptr);
}

void LineDirectionState::setFrame(EmbeddingFrame* frame)
{
    if (frame)
        frame->ref();
    if (m_frame)
        m_frame->deref();
    m_frame = frame;
}

void LineDirectionState::applyEmbeddingCode(QChar::Direction code)
{
    if (!m_frame)
        return;
    if (code == QChar::DirPDF) {
        EmbeddingFrame* parent = m_frame->parent();
        if (!parent)
            return;
        if (m_frame->isIgnored()) {
            setFrame(parent);
            return;
        }
        closeRunsUpToLast();
        status.last = m_frame->direction();
        setFrame(parent);
        s_runs.runDirection = parent->isOverride() ? parent->direction() : QChar::DirON;
        status.lastStrong = parent->direction();
        return;
    }
    const bool rtl = code == QChar::DirRLE || code == QChar::DirRLO;
    const int current = m_frame->level();
    const int level = rtl ? (current & 1 ? current + 2 : current + 1) : (current & 1 ? current + 1 : current + 2);
    if (level > maxEmbeddingLevel) {
        // Its characters keep the current level; the frame only pairs it with its end.
        setFrame(new EmbeddingFrame(current, m_frame->direction(), m_frame->isOverride(), m_frame, true));
        return;
    }
    closeRunsUpToLast();
    const QChar::Direction direction = rtl ? QChar::DirR : QChar::DirL;
    setFrame(new EmbeddingFrame(level, direction, code == QChar::DirLRO || code == QChar::DirRLO, m_frame));
    s_runs.runDirection = direction;
    status.end = status.lastStrong = status.last = direction;
}

// An embedding code ends the runs before it: the open one up to the last character seen, then
// that character's own.
void LineDirectionState::closeRunsUpToLast()
{
    if (runEnd != lastPos) {
        closeRun();
        runEnd = lastPos;
    }
    closeRun();
    s_runs.runOpen = false;
}

void LineDirectionState::closeRun()
{
    if (!s_runs.runOpen)
        return;
    RenderObject* first = runStart.object;
    RenderObject* last = runEnd.object;
    if (first) {
        if (first == last) {
            addRunsFor(runStart.offset, runEnd.offset + 1, first);
        } else {
            addRunsFor(runStart.offset, lengthOf(first), first);
            for (RenderObject* o = nextLeafObject(runStart.block, first, nullptr, true, nullptr); o && o != last;
                 o = nextLeafObject(runStart.block, o, nullptr, true, nullptr))
                addRunsFor(0, lengthOf(o), o);
            if (last)
                addRunsFor(0, runEnd.offset + 1, last);
        }
    }
    runEnd.increment(nullptr);
    runStart = runEnd;
    s_runs.runDirection = QChar::DirON;
    status.end = QChar::DirON;
}

void LineDirectionState::addRunsFor(int start, int stop, RenderObject* object)
{
    if (!object || isFloating(object))
        return;
    if (isPositioned(object) && object->style()) {
        const RenderStyle* s = object->style();
        const bool horizontal = !s->left().isAuto() || !s->right().isAuto();
        const bool vertical = !s->top().isAuto() || !s->bottom().isAuto();
        if (horizontal && vertical)
            return;
    }
    RenderArena* arena = object->renderArena();
    if (!arena)
        return;
    auto addRun = [&](int from, int to) {
        int level = m_frame ? m_frame->level() : 0;
        QChar::Direction direction = s_runs.runDirection;
        if (direction == QChar::DirON)
            direction = m_frame ? m_frame->direction() : QChar::DirL;
        if (level & 1) {
            if (direction == QChar::DirL || direction == QChar::DirEN || direction == QChar::DirAN)
                ++level;
        } else if (direction == QChar::DirR) {
            ++level;
        } else if (direction == QChar::DirEN || direction == QChar::DirAN) {
            level += 2;
        }
        appendRun(new DirectionRun(object, from, to, level));
    };
    QVector<FlowPosition>& marks = s_marks.marks;
    for (;;) {
        const bool markHere = s_marks.readIndex < marks.size() && marks[s_marks.readIndex].object == object;
        if (!s_marks.inCollapsedSpan) {
            if (!markHere) {
                if (start <= stop)
                    addRun(start, stop);
                return;
            }
            const FlowPosition& mark = marks[s_marks.readIndex];
            const int p = mark.offset;
            if (stop < p + 1) {
                addRun(start, stop);
                return;
            }
            ++s_marks.readIndex;
            s_marks.inCollapsedSpan = true;
            if (p == -1)
                return;
            // A mark moved onto the start of the next leaf keeps nothing here.
            if (!mark.endOfInline)
                addRun(start, p + 1);
            start = p + 1;
        } else {
            if (!markHere)
                return;
            const int p = marks[s_marks.readIndex].offset;
            ++s_marks.readIndex;
            s_marks.inCollapsedSpan = false;
            if (p >= stop)
                return;
            start = p;
        }
    }
}

// ---- Working state ----

LineRuns& lineRuns()
{
    return s_runs;
}

void releaseLineRuns()
{
    DirectionRun* run = s_runs.first;
    while (run) {
        DirectionRun* next = run->next;
        delete run;
        run = next;
    }
    s_runs.first = s_runs.last = nullptr;
    s_runs.count = 0;
}

void addCollapseMark(const FlowPosition& position)
{
    QVector<FlowPosition>& marks = s_marks.marks;
    if (marks.size() == marks.capacity())
        marks.reserve(marks.size() + 10);
    FlowPosition mark = position;
    mark.endOfInline = 0;
    RenderObject* o = position.object;
    if (o && ((isInlineFlowByClass(o) && firstChildOfFlow(o)) || position.endOfInline)) {
        mark.object = nextLeafObject(position.block, o, nullptr, false, nullptr);
        mark.offset = 0;
        mark.endOfInline = 1;
    }
    marks.append(mark);
}

void clearCollapseMarks()
{
    s_marks.marks.clear();
    s_marks.readIndex = 0;
    s_marks.inCollapsedSpan = false;
}

int collapseMarkCount()
{
    return s_marks.marks.size();
}

QVector<FlowPosition>& collapseMarkList()
{
    return s_marks.marks;
}

// ---- Leaf walk ----

RenderObject* nextLeafObject(
    RenderObject* block, RenderObject* object, LineDirectionState* state, bool skipInlineFlows, quint8* endOfInline)
{
    return stepToNextLeafObject(block, object, state, skipInlineFlows, endOfInline);
}

// ---- Resolving a line ----

namespace {

bool s_plainLineShortcut = true;

// A leaf's part of the one run of a plain line, at level 0 as LineDirectionState::addRunsFor would
// put it there: made here at once for a leaf in flow that no collapse mark falls on, which is
// nearly every leaf of a line.
void addPlainLineRun(LineDirectionState& state, RenderArena* arena, RenderObject* o, int start, int stop)
{
    const QVector<FlowPosition>& marks = s_marks.marks;
    if (!arena || s_marks.inCollapsedSpan || (s_marks.readIndex < marks.size() && marks[s_marks.readIndex].object == o)
        || (o->flags() & (RenderObject::IsFloatingBox | RenderObject::IsOutOfFlowPositioned))) {
        state.addRunsFor(start, stop, o);
        return;
    }
    if (start <= stop)
        appendRun(new DirectionRun(o, start, stop, 0));
}

// The walk of resolveLeftToRightLine. It adds each leaf's run as it leaves the leaf, unless the
// line starts on the end of an inline flow; on false the caller takes the runs back.
bool walkLeftToRightLine(
    RenderObject* block, const FlowPosition& start, const FlowPosition& end, LineDirectionState& state)
{
    const EmbeddingFrame* frame = state.frame();
    DirectionStatus& status = state.status;
    if (!frame || frame->parent() || frame->isOverride() || frame->level() != 0 || frame->direction() != QChar::DirL
        || !start.object || (status.end != QChar::DirON && status.end != QChar::DirL))
        return false;
    QChar::Direction last = status.last;
    QChar::Direction lastStrong = status.lastStrong;
    // The walk goes on from a letter, a number, or a neutral or separator other than a boundary neutral.
    if (last != QChar::DirL && last != QChar::DirEN && (last == QChar::DirBN || !isNeutralOrWeakSeparator(last)))
        return false;
    const RenderObject* checkedParent = nullptr;
    FlowPosition current = start;
    FlowPosition lastPos = start;
    // Whether the last position ended the run so far (a letter or a number does).
    bool runEndsAtLast = false;
    // The leaf being passed and where its run starts: its run is added once the walk leaves it.
    RenderArena* arena = block->renderArena();
    const bool runsAsPassed = !start.endOfInline;
    RenderObject* leaf = nullptr;
    int leafStart = start.offset;
    // The leaf's characterCount: its text's length, 1 for any other leaf.
    int leafLength = 0;
    while (!(current == end) && current.object) {
        RenderObject* o = current.object;
        if (o != leaf) {
            if (leaf && runsAsPassed) {
                Q_ASSERT(leafLength == lengthOf(leaf));
                addPlainLineRun(state, arena, leaf, leafStart, leafLength);
                leafStart = 0;
            }
            leaf = o;
        }
        if (embeddingAround(block, o, checkedParent))
            return false;
        const int length = o->isTextObject() ? int(static_cast<const RenderText*>(o)->text().length()) : 0;
        leafLength = o->isTextObject() ? length : 1;
        if (!o->isTextObject() || current.offset < 0 || current.offset >= length) {
            // No text direction here: a neutral that changes nothing but the last direction.
            last = lastAfterNeutral(last, QChar::DirON);
            runEndsAtLast = false;
            lastPos = current;
            if (o->isTextObject() && current.offset + 1 < length)
                ++current.offset;
            else
                incrementPosition(current, nullptr);
            continue;
        }
        const QChar* chars = static_cast<const RenderText*>(o)->text().unicode();
        const bool endsHere = end.object == o && end.offset >= current.offset && end.offset < length;
        const int stop = endsHere ? end.offset : length;
        int i = current.offset;
        if (last != QChar::DirEN && i < stop && static_cast<const RenderText*>(o)->asciiLettersAndPunctuation()) {
            // Letters and neutrals alone, as the width bounds found: the last letter and what
            // follows it tell the last direction, as the blocks of eight below would.
            int letter = stop - 1;
            while (letter >= i && !isAsciiLetter(chars[letter]))
                --letter;
            const int trailing = stop - 1 - letter;
            if (letter >= i)
                lastStrong = QChar::DirL;
            if (letter >= i && trailing == 0)
                last = QChar::DirL;
            else if (trailing == 1)
                last = lastAfterNeutral(letter >= i ? QChar::DirL : last, directionOf(chars[stop - 1]));
            else
                last = QChar::DirON;
            runEndsAtLast = trailing == 0;
            i = stop;
        }
        for (; i < stop; ++i) {
#ifdef __SSE2__
            // Eight at a time while they are ASCII letters, spaces and punctuation: each is a letter
            // or a neutral, and only the last letter and what follows it tell the last direction.
            if (last != QChar::DirEN && i + 8 <= stop) {
                const int letters = asciiLetterMask(chars + i);
                if (letters >= 0) {
                    const int trailing = letters ? 7 - (31 - __builtin_clz(unsigned(letters))) / 2 : 8;
                    if (letters)
                        lastStrong = QChar::DirL;
                    if (trailing == 0)
                        last = QChar::DirL;
                    else if (trailing == 1)
                        last = directionOf(chars[i + 7]);
                    else
                        last = QChar::DirON;
                    runEndsAtLast = trailing == 0;
                    i += 7;
                    continue;
                }
            }
#endif
            const QChar::Direction d = directionOf(chars[i]);
            runEndsAtLast = d == QChar::DirL || d == QChar::DirEN || (d == QChar::DirET && last == QChar::DirEN);
            switch (d) {
            case QChar::DirL:
                // A letter right after a number that followed no letter starts a run of its own.
                if (last == QChar::DirEN)
                    return false;
                last = lastStrong = QChar::DirL;
                break;
            case QChar::DirEN:
                if (lastStrong == QChar::DirAL || (last == QChar::DirET && lastStrong == QChar::DirR))
                    return false;
                if (last != QChar::DirL)
                    last = QChar::DirEN;
                break;
            case QChar::DirET:
                if (last != QChar::DirEN)
                    last = lastAfterNeutral(last, d);
                break;
            case QChar::DirES:
            case QChar::DirCS:
            case QChar::DirS:
            case QChar::DirWS:
            case QChar::DirON:
                last = lastAfterNeutral(last, d);
                break;
            case QChar::DirNSM:
            case QChar::DirBN:
                break;
            case QChar::DirB:
                last = d;
                break;
            default:
                return false;
            }
        }
        lastPos = current;
        lastPos.offset = stop - 1;
        if (endsHere) {
            current.offset = stop;
        } else {
            // The step past the text's last character, whose length is known here: the step of
            // incrementPosition without asking the text for it again.
            current.object = stepToNextLeafObject(current.block, o, nullptr, true, nullptr);
            current.offset = 0;
        }
    }
    if (current.object && embeddingAround(block, current.object, checkedParent))
        return false;
    // A line that ends on a number after a neutral closes its run where the number set its end;
    // anything after the number would make a run of its own.
    if (last == QChar::DirEN && !runEndsAtLast)
        return false;

    // The resolver's end of the line: its one run closed at the last position, and the status
    // the base direction at the end leaves.
    s_runs.runOpen = true;
    s_runs.runDirection = QChar::DirL;
    state.runStart = start;
    state.runEnd = lastPos;
    state.lastPos = lastPos;
    state.currentPos = current;
    if (start.endOfInline) {
        state.closeRun();
    } else {
        // What closeRun adds, from the leaves passed instead of a second walk over them (which
        // is the same walk when no position starts on the end of an inline flow): the runs of
        // the leaves before the last are in, the last one's ends at the last position.
        if (leaf)
            addPlainLineRun(state, arena, leaf, leafStart, lastPos.offset + 1);
            // The walk stepped on from each last position as closeRun steps on from the run's end:
            // where it stopped is the position after the last one.
#ifndef QT_NO_DEBUG
        FlowPosition after = lastPos;
        incrementPosition(after, nullptr);
        Q_ASSERT_X(after == current && after.endOfInline == current.endOfInline, "walkLeftToRightLine",
            "the walk stopped elsewhere than after its last position");
#endif
        state.runEnd = current;
        state.runStart = state.runEnd;
        s_runs.runDirection = QChar::DirON;
        status.end = QChar::DirON;
    }
    status.lastStrong = QChar::DirL;
    status.last = current.object ? QChar::DirL : last;
    return true;
}

// A line in a left-to-right block without embeddings whose characters are left-to-right letters,
// neutrals and European numbers that no letter follows at once is one run at level 0: what the
// resolver would make of it by looking at every position, made from a walk that only classifies
// them. Answers false, having changed nothing, for any line it cannot tell that of; then the
// resolver does the line.
bool resolveLeftToRightLine(
    RenderObject* block, const FlowPosition& start, const FlowPosition& end, LineDirectionState& state)
{
    Q_ASSERT(!s_runs.first && s_marks.readIndex == 0 && !s_marks.inCollapsedSpan);
    if (walkLeftToRightLine(block, start, end, state))
        return true;
    // The line came with no runs and its collapse marks unread: so it goes back to the resolver.
    releaseLineRuns();
    s_marks.readIndex = 0;
    s_marks.inCollapsedSpan = false;
    return false;
}

} // namespace

void setPlainLineShortcut(bool enabled)
{
    s_plainLineShortcut = enabled;
}

void resolveLineDirections(
    RenderObject* block, const FlowPosition& start, const FlowPosition& end, LineDirectionState& state)
{
    if (start == end) {
        // An empty line of preserved text still takes a line's height.
        if (start.object && start.currentChar() == QLatin1Char('\n')) {
            // Whether this is the first line matters only to a block with a first-line style, and
            // finding out walks the block's children: once per line that would make a block of
            // many breaks quadratic.
            const bool firstLine = block->flag(RenderObject::HasFirstLineStyle) && !block->firstRootLine();
            block->assignHeight(block->boxHeight() + block->lineHeight(firstLine));
        }
        return;
    }
    releaseLineRuns();
    s_runs.runDirection = QChar::DirON;
    s_runs.runOpen = false;
    s_runs.spaceCount = 0;
    s_marks.readIndex = 0;
    s_marks.inCollapsedSpan = false;
    state.currentPos = state.lastPos = start;
    DirectionStatus& status = state.status;
    FlowPosition& current = state.currentPos;
    FlowPosition& eor = state.runEnd;
    QChar::Direction& runDirection = s_runs.runDirection;

    // A plain left-to-right line is one run; any other goes through its positions one by one.
    const bool oneRun = s_plainLineShortcut && resolveLeftToRightLine(block, start, end, state);
    while (!oneRun) {
        const bool atEnd = current == end || !current.object;
        EmbeddingFrame* frame = state.frame();
        QChar::Direction d = QChar::DirON;
        bool act = true;
        if (atEnd) {
            EmbeddingFrame* f = frame;
            if (!current.object) {
                while (f->parent())
                    f = f->parent();
            }
            d = f->direction();
        } else if (frame->isOverride()) {
            d = frame->direction();
        } else if (!textDirection(current, d)) {
            d = QChar::DirON;
            act = false;
        }

        // The neutral case of European and Arabic numbers.
        auto numberAfterNeutral = [&](QChar::Direction number) {
            if (status.end != QChar::DirL && !(status.end == number && status.lastStrong == QChar::DirL)) {
                if (status.end == QChar::DirR) {
                    eor = state.lastPos;
                    state.closeRun();
                    runDirection = number;
                    status.end = number;
                    return;
                }
                if (runDirection != QChar::DirL) {
                    state.closeRun();
                    eor = state.lastPos;
                    runDirection = QChar::DirR;
                    state.closeRun();
                    runDirection = number;
                    status.end = number;
                    return;
                }
            }
            eor = current;
            status.end = number;
        };

        // European (EN) and Arabic (AN) numbers against what came before them.
        auto resolveNumber = [&](QChar::Direction number) {
            const bool european = number == QChar::DirEN;
            const QChar::Direction other = european ? QChar::DirAN : QChar::DirEN;
            const QChar::Direction last = status.last;
            if (runDirection == QChar::DirON)
                runDirection = european ? QChar::DirL : QChar::DirAN;
            if (last == QChar::DirL || last == number) {
                eor = current;
                status.end = number;
            } else if (last == QChar::DirR || last == QChar::DirAL || last == other) {
                state.closeRun();
                runDirection = number;
                status.end = number;
            } else if (last == QChar::DirCS || (european && last == QChar::DirES)) {
                if (status.end == number)
                    eor = current;
                else
                    numberAfterNeutral(number);
            } else if (european && last == QChar::DirET) {
                if (status.lastStrong == QChar::DirR) {
                    state.closeRun();
                    runDirection = QChar::DirEN;
                }
                eor = current;
                status.end = QChar::DirEN;
            } else if (isNeutralOrWeakSeparator(last)) {
                numberAfterNeutral(number);
            }
        };

        if (act) {
            if (d == QChar::DirEN && status.lastStrong == QChar::DirAL)
                d = QChar::DirAN;
            switch (d) {
            case QChar::DirL:
                if (runDirection == QChar::DirON)
                    runDirection = QChar::DirL;
                if (isNeutralOrWeakSeparator(status.last)) {
                    if (status.end == QChar::DirL) {
                        eor = current;
                    } else if (frame->direction() == QChar::DirR && status.lastStrong != QChar::DirL) {
                        if (status.end == QChar::DirAN || status.end == QChar::DirEN) {
                            runDirection = status.end;
                            state.closeRun();
                        }
                        runDirection = QChar::DirR;
                        eor = state.lastPos;
                        state.closeRun();
                        runDirection = QChar::DirL;
                    } else {
                        if (status.end != QChar::DirEN && status.end != QChar::DirAN && status.end != QChar::DirON)
                            state.closeRun();
                        runDirection = QChar::DirL;
                        eor = current;
                    }
                    status.end = QChar::DirL;
                } else if (status.last == QChar::DirR || status.last == QChar::DirEN || status.last == QChar::DirAN
                    || status.last == QChar::DirAL) {
                    state.closeRun();
                } else if (status.last == QChar::DirL) {
                    eor = current;
                    status.end = QChar::DirL;
                }
                status.lastStrong = QChar::DirL;
                break;
            case QChar::DirR:
            case QChar::DirAL:
                if (runDirection == QChar::DirON)
                    runDirection = QChar::DirR;
                if (isNeutralOrWeakSeparator(status.last)) {
                    bool done = false;
                    if (status.end != QChar::DirR && status.end != QChar::DirAL) {
                        if (frame->direction() != QChar::DirR && status.lastStrong != QChar::DirR
                            && status.lastStrong != QChar::DirAL) {
                            runDirection = QChar::DirL;
                            eor = state.lastPos;
                            state.closeRun();
                            runDirection = QChar::DirR;
                            status.end = QChar::DirR;
                            done = true;
                        } else {
                            state.closeRun();
                            runDirection = QChar::DirR;
                        }
                    }
                    if (!done) {
                        eor = current;
                        status.end = QChar::DirR;
                    }
                } else if (status.last == QChar::DirL || status.last == QChar::DirEN || status.last == QChar::DirAN) {
                    state.closeRun();
                    runDirection = QChar::DirR;
                    eor = current;
                    status.end = QChar::DirR;
                } else if (status.last == QChar::DirR || status.last == QChar::DirAL) {
                    eor = current;
                    status.end = QChar::DirR;
                }
                status.lastStrong = d;
                break;
            case QChar::DirEN:
            case QChar::DirAN:
                resolveNumber(d);
                break;
            case QChar::DirET:
                if (status.last == QChar::DirEN) {
                    eor = current;
                    status.end = QChar::DirEN;
                    d = QChar::DirEN;
                }
                break;
            default:
                if (isEmbeddingCode(d))
                    state.applyEmbeddingCode(d);
                break;
            }
        }

        if (current.object) {
            switch (d) {
            case QChar::DirES:
            case QChar::DirET:
            case QChar::DirCS:
            case QChar::DirS:
            case QChar::DirWS:
            case QChar::DirON:
                switch (status.last) {
                case QChar::DirL:
                case QChar::DirR:
                case QChar::DirEN:
                case QChar::DirAN:
                case QChar::DirAL:
                    status.last = d;
                    break;
                default:
                    status.last = QChar::DirON;
                    break;
                }
                break;
            case QChar::DirNSM:
            case QChar::DirBN:
                break;
            case QChar::DirEN:
                if (status.last != QChar::DirL)
                    status.last = QChar::DirEN;
                break;
            default:
                status.last = d;
                break;
            }
        }

        if (atEnd) {
            if (s_runs.runOpen && state.runStart != current) {
                eor = state.lastPos;
                state.closeRun();
            }
            break;
        }
        state.lastPos = current;
        if (!s_runs.runOpen) {
            state.runStart = state.runEnd = current;
            s_runs.runOpen = true;
        }
        // In an open left-to-right run after a left-to-right character, a further left-to-right
        // character of the same text only moves the run's end and the last position on, and so
        // does one after spaces or punctuation between letters: such characters, most of a line's,
        // are taken together up to the line's end. Neutrals after the last letter are left to
        // the step, which looks at them against what follows.
        if (status.last == QChar::DirL && runDirection == QChar::DirL && current.object->isTextObject()
            && !state.frame()->isOverride()) {
            const DOM::DOMString& text = static_cast<const RenderText*>(current.object)->text();
            const QChar* chars = text.unicode();
            const int stop
                = end.object == current.object && end.offset > current.offset ? end.offset : int(text.length());
            int last = current.offset;
            bool endsLeftToRight = status.end == QChar::DirL;
            for (int probe = last + 1; probe < stop; ++probe) {
                const QChar::Direction next = directionOf(chars[probe]);
                if (next == QChar::DirL) {
                    last = probe;
                    endsLeftToRight = true;
                } else if (!endsLeftToRight || !passesBetweenLetters(next)) {
                    break;
                }
            }
            if (last != current.offset) {
                current.offset = last;
                eor = current;
                state.lastPos = current;
                status.end = QChar::DirL;
                status.lastStrong = QChar::DirL;
            }
        }
        // Inside a text the walk moves one character on; only leaving it needs the leaf walk.
        if (current.object->isTextObject()
            && current.offset + 1 < int(static_cast<const RenderText*>(current.object)->text().length()))
            ++current.offset;
        else
            current.increment(&state);
    }
    // Only justification reads the count, and counting looks at every character of the line
    // once more: a block aligned otherwise is spared it.
    if (block->style() && block->style()->textAlign() == RenderStyle::TextAlignJustify)
        s_runs.spaceCount = justificationOpportunities();
    // The runs of a plain line are all at level 0: already in visual order.
    if (!oneRun)
        reorderRuns(block);
}

void RenderBlock::resolveLineDirections(const FlowPosition& start, const FlowPosition& end, LineDirectionState& state)
{
    orvel::resolveLineDirections(this, start, end, state);
}

} // namespace orvel
