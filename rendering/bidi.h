#ifndef ORVEL_RENDERING_BIDI_H
#define ORVEL_RENDERING_BIDI_H

// The engine's own direction resolver: for each line of a block's inline content it keeps the
// explicit embedding stack (unicode-bidi of inline elements, embedding controls in text), resolves
// weak and neutral characters against their neighbours with the directions Qt reports, cuts the
// line into runs (one object's range at one embedding level), leaves out collapsed white space and
// reorders the runs visually. Line layout keeps this working state process-wide and runs one
// block's lines at a time, on the GUI thread.

#include <QChar>
#include <QVector>
#include <QtGlobal>

#include <cstddef>

namespace orvel {

class InlineBox;
class RenderArena;
class RenderObject;
class LineDirectionState;

// One object's range [start, stop) at one level (odd: right to left). Arena objects, freed per line.
struct DirectionRun {
    // A run lives for one line: its memory goes back to a list of spare runs that the next lines
    // take from, the heap's rather than a document's arena, so that it outlives any document.
    static void* operator new(std::size_t size);
    static void operator delete(void* pointer, std::size_t size);

    DirectionRun(RenderObject* object, int start, int stop, int level);

    qint32 start;
    qint32 stop;
    RenderObject* object;
    InlineBox* box = nullptr;
    quint8 level;
    quint8 flags = 0;
    DirectionRun* next = nullptr;
};

// A level of the embedding stack; counted, released with its children. An embedding too deep to
// raise the level still takes a frame, with its parent's level and direction, so that the end of
// it closes it and not an embedding around it.
class EmbeddingFrame {
public:
    EmbeddingFrame(int level, QChar::Direction direction, bool override, EmbeddingFrame* parent, bool ignored = false);
    EmbeddingFrame(const EmbeddingFrame&) = delete;
    EmbeddingFrame& operator=(const EmbeddingFrame&) = delete;

    void ref() { ++m_refCount; }
    void deref();

    int level() const { return m_level; }
    bool isOverride() const { return m_packed & 1; }
    QChar::Direction direction() const { return QChar::Direction((m_packed >> 1) & 31); }
    QChar::Direction baseDirection() const { return QChar::Direction((m_packed >> 6) & 31); }
    // Stands for an embedding past the deepest level, which changes nothing.
    bool isIgnored() const { return m_packed & (1 << 11); }
    EmbeddingFrame* parent() const { return m_parent; }
    int refCount() const { return m_refCount; }

    // The base frame of a block: level 1 right to left, else level 0 left to right. One frame of
    // each is shared by all blocks; a holder takes its own reference.
    static EmbeddingFrame* baseFrameFor(const RenderObject* block);

private:
    ~EmbeddingFrame();

    quint8 m_level;
    quint16 m_packed;
    EmbeddingFrame* m_parent;
    qint32 m_refCount = 0;
};

// A position in a block's inline content; object null at the end of the content.
struct FlowPosition {
    FlowPosition() = default;
    FlowPosition(RenderObject* block, RenderObject* object, int offset)
        : block(block)
        , object(object)
        , offset(offset)
    {
    }
    bool operator==(const FlowPosition& o) const { return object == o.object && offset == o.offset; }
    bool operator!=(const FlowPosition& o) const { return !(*this == o); }
    // The character here; U+00A0 for an object that is not text or has none.
    QChar currentChar() const;
    // One character on in text, else the next leaf at offset 0. With a state, the embedding codes
    // of the elements crossed are applied.
    void increment(LineDirectionState* state);

    RenderObject* block = nullptr;
    RenderObject* object = nullptr;
    qint32 offset = 0;
    quint8 endOfInline = 0;
};

struct DirectionStatus {
    QChar::Direction end = QChar::DirON;
    QChar::Direction lastStrong = QChar::DirON;
    QChar::Direction last = QChar::DirON;
};

// What carries from line to line during one block's line layout.
class LineDirectionState {
public:
    explicit LineDirectionState(EmbeddingFrame* base = nullptr);
    ~LineDirectionState();
    LineDirectionState(const LineDirectionState&) = delete;
    LineDirectionState& operator=(const LineDirectionState&) = delete;

    void applyEmbeddingCode(QChar::Direction code);
    void closeRun();
    void addRunsFor(int start, int stop, RenderObject* object);
    EmbeddingFrame* frame() const { return m_frame; }
    void setFrame(EmbeddingFrame* frame);

    FlowPosition runStart;
    FlowPosition runEnd;
    FlowPosition lastPos;
    FlowPosition currentPos;
    DirectionStatus status;

private:
    void closeRunsUpToLast();

    EmbeddingFrame* m_frame = nullptr;
};

// The line's runs and the flags of the one being built (valid during one block's line layout).
struct LineRuns {
    DirectionRun* first = nullptr;
    DirectionRun* last = nullptr;
    int count = 0;
    QChar::Direction runDirection = QChar::DirON;
    bool runOpen = false;
    int spaceCount = 0;
};
LineRuns& lineRuns();
// Gives every run of the line back.
void releaseLineRuns();

// Collapse marks written by the line breaker: they alternate between a mark after which
// characters are collapsed and one from which they are kept again.
void addCollapseMark(const FlowPosition& position);
void clearCollapseMarks();
int collapseMarkCount();
// The marks themselves, for the line breaker's repair at the line end.
QVector<FlowPosition>& collapseMarkList();

// The next leaf of the block's inline content after object (null at its end). With a state and
// an open run, the embedding codes of elements entered and left are applied. endOfInline (in/out,
// may be null) marks a position on the end of an inline flow.
RenderObject* nextLeafObject(
    RenderObject* block, RenderObject* object, LineDirectionState* state, bool skipInlineFlows, quint8* endOfInline);

// Builds the run list of the line [start, end) in visual order (see lineRuns()).
void resolveLineDirections(
    RenderObject* block, const FlowPosition& start, const FlowPosition& end, LineDirectionState& state);
// Whether a plain left-to-right line is made one run from a walk that only classifies its
// characters (the default). Off, every line goes through the resolver position by position, which
// is what the walk must agree with.
void setPlainLineShortcut(bool enabled);

} // namespace orvel

#endif
