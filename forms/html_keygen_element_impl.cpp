#include "forms/html_keygen_element_impl.h"

#include "core/character_data_impl.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "core/node_ref.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_option_element_impl.h"
#include "forms/zssl_key_gen.h"
#include "platform/zi18n/zi18n.h"
#include "rendering/render_widget.h"

namespace DOM {

// Attributes of HTML elements live in the empty namespace.
inline quint32 attr(quint16 localId)
{
    return makeCombinedId(emptyNamespace, localId);
}

namespace {

int runModally(ZSSLKeyGen& wizard)
{
    return wizard.exec();
}

HTMLKeygenElementImpl::WizardRunner s_wizardRunner = &runModally;

} // namespace

HTMLKeygenElementImpl::HTMLKeygenElementImpl(DocumentImpl* document, HTMLFormElementImpl* form)
    : HTMLSelectElementImpl(document, form)
{
    // The children are added while nobody holds the element yet.
    ref();
    const QStringList sizes = ZSSLKeyGen::supportedKeySizes();
    for (int row = 0; row < sizes.size(); ++row) {
        // Sizes the generator refuses are not offered: a choice that can only fail helps nobody.
        if (ZSSLKeyGen::keySizeBits(row) < ZSSLKeyGen::minimumKeyBits)
            continue;
        auto* option = new HTMLOptionElementImpl(document, this->form());
        addChild(option);
        option->addChild(new TextImpl(document, DOMString(sizes.at(row))));
        m_keySizeRows.append(row);
    }
    derefWithoutDeleting();
}

HTMLKeygenElementImpl::~HTMLKeygenElementImpl() = default;

quint32 HTMLKeygenElementImpl::id() const
{
    return ID_KEYGEN;
}

void HTMLKeygenElementImpl::handleAttribute(AttributeEntry* entry)
{
    // The challenge is read when the form is submitted; the select's own attributes (multiple,
    // size and the like) mean nothing to a keygen.
    if (entry->namespaceId() == emptyNamespace && entry->localNameId() == ATTR_CHALLENGE)
        return;
    handleControlAttribute(entry);
}

int HTMLKeygenElementImpl::selectedKeySizeIndex() const
{
    const long option = selectedIndex();
    if (option >= 0 && option < m_keySizeRows.size())
        return m_keySizeRows.at(int(option));
    return m_keySizeRows.isEmpty() ? 0 : m_keySizeRows.first();
}

HTMLKeygenElementImpl::WizardRunner HTMLKeygenElementImpl::setWizardRunner(WizardRunner runner)
{
    WizardRunner previous = s_wizardRunner;
    s_wizardRunner = runner ? runner : &runModally;
    return previous;
}

bool HTMLKeygenElementImpl::appendFormData(QTextCodec* codec, FormDataEntries& entries, bool)
{
    // The wizard's loop runs timers and scripts that may drop the last reference to the element.
    NodeRef keepSelf(this);
    entries << HTMLFormElementImpl::encodeWithCodec(codec, name().string());

    QWidget* parent = widget();
    ZSSLKeyGen wizard(parent);
    wizard.setWindowTitle(zi18n("Key Generator"));
    wizard.setModal(true);
    wizard.setKeySize(selectedKeySizeIndex());
    wizard.setChallenge(getAttribute(attr(ATTR_CHALLENGE)).string());
    const bool accepted = s_wizardRunner(wizard) == QDialog::Accepted;
    const QByteArray signedKey = wizard.signedPublicKeyAndChallenge();
    if (!accepted || signedKey.isEmpty())
        return false;
    // The server needs the public key, signed with the new private key over its challenge, to
    // issue the certificate; SPKAC is base64 text already.
    entries << signedKey;
    return true;
}

} // namespace DOM
