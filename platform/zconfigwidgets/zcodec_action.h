#ifndef ORVEL_PLATFORM_ZCONFIGWIDGETS_ZCODEC_ACTION_H
#define ORVEL_PLATFORM_ZCONFIGWIDGETS_ZCODEC_ACTION_H

#include "platform/zconfigwidgets/zencoding_prober.h"
#include "platform/zwidgetsaddons/zselect_action.h"

class ZActionMenu;

// The encoding menu: every character set the text codecs know, and, with automatic options, a
// "Default" entry and an "Autodetect" submenu of the detection language groups. Choosing a
// character set emits codecNameTriggered (and the selection's textTriggered) with its name;
// choosing a group emits encodingProberTriggered and never textTriggered.
class ZCodecAction : public ZSelectAction {
    Q_OBJECT
public:
    explicit ZCodecAction(QObject* parent, bool showAutoOptions = false);
    ZCodecAction(const QString& text, QObject* parent, bool showAutoOptions = false);
    ZCodecAction(const QIcon& icon, const QString& text, QObject* parent, bool showAutoOptions = false);
    ~ZCodecAction() override;

    QString currentCodecName() const;
    // Checks the entry of the character set (names compare without regard to case and to the
    // codec's aliases); false when there is none.
    bool setCurrentCodec(const QString& name);

    ZEncodingProber::ProberType currentProberType() const { return m_proberType; }
    // Checks the group's entry in the submenu; false without automatic options or for None.
    bool setCurrentProberType(ZEncodingProber::ProberType type);
    QList<QAction*> proberActions() const;
    QAction* defaultAction() const { return m_defaultAction; }

Q_SIGNALS:
    void codecNameTriggered(const QString& name);
    void encodingProberTriggered(ZEncodingProber::ProberType type);
    void defaultItemTriggered();

private:
    void slotProberTriggered(QAction* action);

    ZActionMenu* m_proberMenu = nullptr;
    QActionGroup* m_proberGroup = nullptr;
    QAction* m_defaultAction = nullptr;
    ZEncodingProber::ProberType m_proberType = ZEncodingProber::None;
};

#endif
