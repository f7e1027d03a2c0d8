#ifndef ORVEL_PLATFORM_ZICONTHEMES_ZICON_LOADER_H
#define ORVEL_PLATFORM_ZICONTHEMES_ZICON_LOADER_H

#include <QObject>
#include <QPixmap>
#include <QStringList>

// Finds named icons: an absolute file name is loaded as it is; otherwise the loader's extra
// search folders are tried (name.png), then the application's icon folder in the generic data
// location ("<application>/icons/name.png"), then the desktop icon theme. When nothing is found
// the result is a built-in "missing" picture of the asked size, unless null was allowed.
// Needs a GUI application, as every pixmap does.
class ZIconLoader : public QObject {
    Q_OBJECT
public:
    enum Group {
        NoGroup = -1,
        Desktop = 0,
        FirstGroup = 0,
        Toolbar,
        MainToolbar,
        Small,
        Panel,
        Dialog,
        LastGroup,
        User
    };
    enum States { DefaultState = 0, ActiveState = 1, DisabledState = 2, SelectedState = 3, LastState };

    explicit ZIconLoader(const QString& appName = QString(), const QStringList& extraSearchPaths = QStringList(),
        QObject* parent = nullptr);
    ~ZIconLoader() override;

    // `size` 0 takes the group's usual size. Overlays are not drawn. `pathStore`, when given,
    // receives the file the icon came from (empty for theme and built-in icons).
    QPixmap loadIcon(const QString& name, Group group, int size = 0, int state = DefaultState,
        const QStringList& overlays = QStringList(), QString* pathStore = nullptr, bool canReturnNull = false) const;

    static int defaultSize(Group group);
    QString appName() const { return m_appName; }

private:
    QString findFile(const QString& name) const;

    QString m_appName;
    QStringList m_searchPaths;
};

#endif
