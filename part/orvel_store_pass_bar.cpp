/*
 * Asks the reader whether to keep a login just entered, and carries out the answer. StorePassBar
 * is only the question: a label and three buttons whose clicks it passes on as signals. StorePass
 * holds the host, key and form values while the question is open, creates the bar when first
 * needed and shows it in the part's top view bar. Each of the three answers ends in
 * slotDoNotStoreClicked(), which hides the bar and drops the held login.
 */
#include "part/orvel_store_pass_bar.h"

#include "part/orvel_part.h"
#include "platform/zconfig/zconfig_group.h"
#include "platform/zconfig/zshared_config.h"
#include "platform/zconfigwidgets/zcolor_scheme.h"
#include "platform/zi18n/zi18n.h"
#include "view/orvel_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>

namespace {

// The parent given here owns the button, so the bar never deletes one itself. An ampersand in the
// text marks the keyboard shortcut letter.
QToolButton* barButton(QWidget* parent, const char* name, const QString& text, const char* icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setText(text);
    button->setIcon(QIcon::fromTheme(QLatin1String(icon)));
    return button;
}

} // namespace

StorePassBar::StorePassBar(QWidget* parent)
    : OrvelViewBarWidget(true, parent)
{
    QWidget* content = centralWidget();
    if (content->objectName().isEmpty())
        content->setObjectName(QStringLiteral("StorePassBarBase"));
    content->resize(640, 32);
    content->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Minimum);

    auto* grid = new QGridLayout(content);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(4);
    grid->addLayout(row, 0, 0);

    m_label = new QLabel(content);
    m_label->setObjectName(QStringLiteral("m_label"));
    m_label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    row->addWidget(m_label);
    // The one expanding item in the row takes up the spare width, which keeps the label at one end
    // and the buttons at the other.
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_store = barButton(content, "m_store", zi18n("&Store"), "document-save");
    m_neverForThisSite = barButton(content, "m_neverForThisSite", zi18n("Ne&ver store for this site"), "process-stop");
    m_doNotStore = barButton(content, "m_doNotStore", zi18n("Do &not store this time"), "dialog-cancel");
    row->addWidget(m_store);
    row->addWidget(m_neverForThisSite);
    row->addWidget(m_doNotStore);
    // Fills in the question without a host name; it has to come after m_label is created, because
    // setHost() writes to it directly.
    setHost(QString());

    // Focus given to the content widget lands on the store button, the same one that receives it
    // at the end of the constructor.
    content->setFocusProxy(m_store);
    QPalette colours = palette();
    ZColorScheme::adjustBackground(colours, ZColorScheme::ActiveBackground, QPalette::Base, ZColorScheme::View);
    setPalette(colours);
    setBackgroundRole(QPalette::Base);
    // A child widget does not paint its background role unless this is on, so the adjusted colour
    // would not show without it.
    setAutoFillBackground(true);

    connect(m_store, &QToolButton::clicked, this, &StorePassBar::storeClicked);
    connect(m_neverForThisSite, &QToolButton::clicked, this, &StorePassBar::neverForThisSiteClicked);
    connect(m_doNotStore, &QToolButton::clicked, this, &StorePassBar::doNotStoreClicked);
    m_store->setFocus();
}

StorePassBar::~StorePassBar() = default;

void StorePassBar::setHost(const QString& host)
{
    if (host.isEmpty())
        m_label->setText(zi18n("Do you want to store this password?"));
    else
        m_label->setText(zi18n("Do you want to store this password for %1?", host));
}

QString StorePassBar::text() const
{
    return m_label->text();
}

StorePass::StorePass(OrvelPart* part)
    : m_part(part)
{
}

StorePass::~StorePass()
{
    // The bar is created without a parent, so it is deleted here; if none was ever made, deleting
    // null does nothing.
    delete m_bar.data();
}

StorePassBar* StorePass::ensureBar()
{
    if (!m_bar) {
        m_bar = new StorePassBar();
        // A new bar is not in the view bar yet, so the flag has to be reset together with the
        // pointer, or saveLoginInformation() would show a bar that was never added.
        m_barAdded = false;
        connect(m_bar, &StorePassBar::storeClicked, this, &StorePass::slotStoreClicked);
        connect(m_bar, &StorePassBar::neverForThisSiteClicked, this, &StorePass::slotNeverForThisSiteClicked);
        connect(m_bar, &StorePassBar::doNotStoreClicked, this, &StorePass::slotDoNotStoreClicked);
    }
    return m_bar;
}

void StorePass::saveLoginInformation(const QString& host, const QString& key, const QMap<QString, QString>& values)
{
    ZConfigGroup group(ZSharedConfig::openConfig(), "HTML Settings");
    if (!group.readEntry("OfferToSaveWebsitePassword", true))
        return;
    // There is room for one login: a second call while the question is open replaces the first,
    // and the same bar then asks about the new host.
    m_host = host;
    m_key = key;
    m_values = values;

    StorePassBar* bar = ensureBar();
    bar->setHost(host);
    OrvelViewBar* viewBar = m_part->pTopViewBar();
    if (!viewBar)
        return;
    // The bar is added once and only hidden after an answer, so later questions just show it
    // again.
    if (!m_barAdded) {
        viewBar->addBarWidget(bar);
        m_barAdded = true;
    }
    viewBar->showBarWidget(bar);
}

void StorePass::slotStoreClicked()
{
    // Saving has to come first, because the call after it clears the key and the values.
    m_part->saveToWallet(m_key, m_values);
    slotDoNotStoreClicked();
}

void StorePass::slotNeverForThisSiteClicked()
{
    // The host must be read before the shared ending empties it. Without a view the site is not
    // recorded, but the question still closes.
    if (OrvelView* view = m_part->view())
        view->addNonPasswordStorableSite(m_host);
    slotDoNotStoreClicked();
}

void StorePass::slotDoNotStoreClicked()
{
    if (OrvelViewBar* viewBar = m_part->pTopViewBar())
        viewBar->hideCurrentBarWidget();
    // The form values can include the password, so they are not held once the question is
    // answered.
    m_values.clear();
    m_host = QString();
    m_key = QString();
    if (m_bar)
        m_bar->setHost(QString());
}
