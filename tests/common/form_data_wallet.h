#pragma once

// Opens the network wallet at its form-data folder, making the folder when it is missing: where
// stored logins live. Null when no wallet can be opened.

#include "platform/purso/wallet.h"

#include <memory>

inline std::unique_ptr<Purso::Wallet> openFormDataWallet()
{
    std::unique_ptr<Purso::Wallet> wallet(Purso::Wallet::openWallet(Purso::Wallet::NetworkWallet(), 0));
    if (!wallet)
        return wallet;
    if (!wallet->hasFolder(Purso::Wallet::FormDataFolder()))
        wallet->createFolder(Purso::Wallet::FormDataFolder());
    wallet->setFolder(Purso::Wallet::FormDataFolder());
    return wallet;
}
