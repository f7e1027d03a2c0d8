#ifndef ORVEL_CORE_ABSTRACT_VIEW_IMPL_H
#define ORVEL_CORE_ABSTRACT_VIEW_IMPL_H

namespace DOM {

class DocumentImpl;

// The document's view object of UI events. Reference counted, not polymorphic.
class AbstractViewImpl {
public:
    explicit AbstractViewImpl(DocumentImpl* document)
        : m_document(document)
    {
    }
    AbstractViewImpl(const AbstractViewImpl&) = delete;
    AbstractViewImpl& operator=(const AbstractViewImpl&) = delete;

    void ref() { ++m_refCount; }
    void deref()
    {
        if (m_refCount <= 1)
            delete this;
        else
            --m_refCount;
    }
    int refCount() const { return m_refCount; }

    DocumentImpl* document() const { return m_document; }
    // The document clears it when it goes away before the view does.
    void clearDocument() { m_document = nullptr; }

private:
    int m_refCount = 0;
    DocumentImpl* m_document;
};

} // namespace DOM

#endif
