#ifndef ORVEL_PART_ORVEL_PART_IFACE_H
#define ORVEL_PART_ORVEL_PART_IFACE_H

// The part on the session bus: other programs read and switch its settings, move through its
// links, print it, save it and run script in it. Running script and saving files are off unless
// the host switches them on (group "HTML Settings", "AllowBusScriptingAndSaving"), since any
// program on the bus may call them; and a save never overwrites an existing local file.

#include <QDBusAbstractAdaptor>
#include <QMap>
#include <QString>
#include <QUrl>

class OrvelPart;

class OrvelPartIface : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.fenwa.OrvelPart")
    Q_PROPERTY(bool autoloadImages READ autoloadImages WRITE setAutoloadImages)
    Q_PROPERTY(bool dndEnabled READ dndEnabled WRITE setDndEnabled)
    Q_PROPERTY(QString encoding READ encoding WRITE setEncodingProperty)
    Q_PROPERTY(bool jScriptEnabled READ jScriptEnabled WRITE setJScriptEnabled)
    Q_PROPERTY(bool javaEnabled READ javaEnabled WRITE setJavaEnabled)
    Q_PROPERTY(bool metaRefreshEnabled READ metaRefreshEnabled WRITE setMetaRefreshEnabled)
    Q_PROPERTY(bool onlyLocalReferences READ onlyLocalReferences WRITE setOnlyLocalReferences)
    Q_PROPERTY(bool pluginsEnabled READ pluginsEnabled WRITE setPluginsEnabled)
    Q_PROPERTY(QString lastModified READ lastModified)
    Q_PROPERTY(QString url READ url)
public:
    explicit OrvelPartIface(OrvelPart* part);
    ~OrvelPartIface() override;

Q_SIGNALS:
    void configurationChanged();

public Q_SLOTS:
    QString url() const;
    bool closeUrl();
    void setJScriptEnabled(bool enable);
    bool jScriptEnabled() const;
    void setMetaRefreshEnabled(bool enable);
    bool metaRefreshEnabled() const;
    void setDndEnabled(bool b);
    bool dndEnabled() const;
    void setJavaEnabled(bool enable);
    bool javaEnabled() const;
    void setPluginsEnabled(bool enable);
    bool pluginsEnabled() const;
    void setAutoloadImages(bool enable);
    bool autoloadImages() const;
    void setOnlyLocalReferences(bool enable);
    bool onlyLocalReferences() const;
    bool setEncoding(const QString& name);
    QString encoding() const;
    void setUserStyleSheet(const QString& styleSheet);
    void setFixedFont(const QString& name);
    bool gotoAnchor(const QString& name);
    bool nextAnchor();
    bool prevAnchor();
    void activateNode();
    QString selectedText() const;
    void selectAll();
    QString lastModified() const;
    void print(bool quick);
    void debugRenderTree();
    void debugDOMTree();
    void viewDocumentSource();
    void viewFrameSource();
    void saveBackground(const QString& url);
    void saveDocument(const QString& url);
    QString evalJS(const QString& script);
    void stopAnimations();

private:
    void setEncodingProperty(const QString& name) { setEncoding(name); }
    // Whether the host let bus callers run script and save; a refusal is logged once per call name.
    bool allowed(bool& logged, const char* call) const;
    // Copies the source to the destination; refuses an existing local destination.
    void save(const QUrl& source, const QUrl& destination, const QMap<QString, QString>& metaData, qint64 cacheId);

    OrvelPart* m_part;
    mutable bool m_scriptRefusalLogged = false;
    mutable bool m_documentRefusalLogged = false;
    mutable bool m_backgroundRefusalLogged = false;
};

#endif
