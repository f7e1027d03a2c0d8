#ifndef ORVEL_HTML_HTML_COLLECTION_IMPL_H
#define ORVEL_HTML_HTML_COLLECTION_IMPL_H

#include "core/node_list_impl.h"

#include <QHash>
#include <QList>
#include <QString>

namespace DOM {

class ElementImpl;

// The cache that collections of one root and type share: the position and length of the node list
// cache plus the elements found per name since the tree or an id, name or link target last changed.
class CollectionCache : public DynamicNodeListImpl::Cache {
public:
    CollectionCache();
    ~CollectionCache() override;
    void clear(DocumentImpl* document) override;

    QHash<QString, QList<ElementImpl*>*> namedItems;
    // Form controls: where in the form's control list the cached item sits.
    int listPosition = 0;
};

// A live view of the elements below a root chosen by a type; each question walks the tree, helped
// by the shared cache.
class HTMLCollectionImpl : public DynamicNodeListImpl {
public:
    // The numbers are fixed: the public interface passes them through.
    enum Type {
        DocumentImages = 2,
        DocumentApplets = 3,
        DocumentForms = 4,
        DocumentLayers = 5,
        DocumentLinks = 6,
        DocumentAnchors = 7,
        DocumentScripts = 8,
        TableRows = 9,
        TableBodies = 10,
        SectionRows = 11,
        RowCells = 12,
        SelectOptions = 13,
        MapAreas = 14,
        InputsWithoutForm = 15,
        AllElements = 16,
        ElementChildren = 17,
        FormControls = 18,
        NamedItems = 20
    };

    HTMLCollectionImpl(NodeImpl* root, int type);
    ~HTMLCollectionImpl() override;

    unsigned long length() const override;
    NodeImpl* item(unsigned long index) const override;
    unsigned long calcLength(NodeImpl* start) const override;
    bool nodeMatches(NodeImpl* node, bool& descend) const override;

    virtual NodeImpl* firstItem() const;
    virtual NodeImpl* nextItem() const;
    virtual NodeImpl* namedItem(const DOMString& name) const;
    virtual NodeImpl* nextNamedItem(const DOMString& name) const;

    // Every member matching the name, in order; remembered in the shared cache.
    QList<ElementImpl*> namedItems(const DOMString& name) const;
    int type() const { return m_type; }

protected:
    // Cache key 0 keeps the cache private to this collection.
    HTMLCollectionImpl(NodeImpl* root, int type, int cacheKey);
    bool checkForNameMatch(NodeImpl* node, const DOMString& name) const;
    CollectionCache* collectionCache() const { return static_cast<CollectionCache*>(cache()); }
    void validate() const;

private:
    quint8 m_type;
};

// What the form-controls collection reads of its form: the controls in the order they joined it and the
// images that belong to it. The form element answers for itself.
class FormControlLists {
public:
    virtual ~FormControlLists() = default;
    virtual int controlCount() const = 0;
    virtual ElementImpl* control(int index) const = 0;
    // Buttons, selects, text areas and inputs other than image inputs are listed; fieldsets, labels,
    // legends, options and keygens are not.
    virtual bool isListedControl(int index) const = 0;
    virtual int imageCount() const = 0;
    virtual ElementImpl* image(int index) const = 0;
};

// A form's controls, read from the form's own lists rather than the tree. Named access offers the
// form's images only when no control carries the name.
class HTMLFormCollectionImpl : public HTMLCollectionImpl {
public:
    // form is the collection's root; lists belongs to it and outlives the collection.
    HTMLFormCollectionImpl(NodeImpl* form, const FormControlLists* lists);

    NodeImpl* item(unsigned long index) const override;
    unsigned long calcLength(NodeImpl* start) const override;
    bool nodeMatches(NodeImpl*, bool& descend) const override
    {
        descend = false;
        return false;
    }
    NodeImpl* namedItem(const DOMString& name) const override;
    NodeImpl* nextNamedItem(const DOMString& name) const override;

private:
    const FormControlLists* m_lists;
    mutable int m_controlIndex = 0;
    mutable int m_imageIndex = 0;
    mutable bool m_foundInControls = false;
};

// The elements that document and window expose by name: embeds, objects, applets and layers by name
// or id, forms and images only when they carry a name.
class HTMLMappedNameCollectionImpl : public HTMLCollectionImpl {
public:
    HTMLMappedNameCollectionImpl(NodeImpl* root, int type, const DOMString& name);

    bool nodeMatches(NodeImpl* node, bool& descend) const override;
    static bool matchesName(ElementImpl* element, int type, const DOMString& name);

private:
    DOMString m_name;
};

} // namespace DOM

#endif
