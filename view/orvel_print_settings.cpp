/*
 * Builds a page of three check boxes, each with its own help text, and answers for them through
 * getters that read the boxes directly. No separate copy of a state is kept, so an answer is
 * always as current as the widget, and the page must still exist when the getters are called.
 */
#include "view/orvel_print_settings.h"

#include "platform/zi18n/zi18n.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

// Appends one box below those already in the layout, ticked from the start. The box is a child of
// the page, so Qt deletes it together with the page and the pointers kept by the caller need no
// cleanup.
QCheckBox* addOption(QVBoxLayout* layout, QWidget* page, const QString& label, const QString& whatsThis)
{
    auto* box = new QCheckBox(label, page);
    box->setWhatsThis(whatsThis);
    box->setChecked(true);
    layout->addWidget(box);
    return box;
}

} // namespace

OrvelPrintSettings::OrvelPrintSettings(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(zi18n("HTML Settings"));
    // Constructing the layout with the page as parent installs it there, so the boxes appear from
    // top to bottom in the order of the calls below.
    auto* layout = new QVBoxLayout(this);
    m_friendlyMode = addOption(layout, this, zi18n("Printer friendly mode (black text, no background)"),
        zi18n("<qt><p><strong>'Printerfriendly mode'</strong></p><p>If this checkbox is enabled, the printout of the "
              "HTML document will be black and white only, and all colored background will be converted into "
              "white. Printout will be faster and use less ink or toner.</p><p>If this checkbox is disabled, the "
              "printout of the HTML document will happen in the original color settings as you see in your "
              "application. This may result in areas of full-page color (or grayscale, if you use a black+white "
              "printer). Printout will possibly happen more slowly and will probably use more toner or ink.</p> "
              "</qt>"));
    m_printImages = addOption(layout, this, zi18n("Print images"),
        zi18n("<qt><p><strong>'Print images'</strong></p><p>If this checkbox is enabled, images contained in the "
              "HTML page will be printed. Printing may take longer and use more ink or toner.</p><p>If this "
              "checkbox is disabled, only the text of the HTML page will be printed, without the included images. "
              "Printing will be faster and use less ink or toner.</p> </qt>"));
    m_printHeader = addOption(layout, this, zi18n("Print header"),
        zi18n("<qt><p><strong>'Print header'</strong></p><p>If this checkbox is enabled, the printout of the HTML "
              "document will contain a header line at the top of each page. This header contains the current "
              "date, the location URL of the printed page and the page number.</p><p>If this checkbox is "
              "disabled, the printout of the HTML document will not contain such a header line.</p> </qt>"));
    // The stretch takes up any spare height, which keeps the boxes together at the top when the
    // dialog gives the page more room.
    layout->addStretch();
}

OrvelPrintSettings::~OrvelPrintSettings() = default;

bool OrvelPrintSettings::friendlyModeChecked() const
{
    return m_friendlyMode->isChecked();
}

bool OrvelPrintSettings::printImagesChecked() const
{
    return m_printImages->isChecked();
}

bool OrvelPrintSettings::printHeaderChecked() const
{
    return m_printHeader->isChecked();
}
