/*
 * Ties the aiAccounts destination to a factory that builds an AccountsPage under the given parent.
 */
#include "Pages/Accounts/AccountsPages.h"

#include "Pages/Accounts/AccountsPage.h"
#include "Shell/Model/PageRegistry.h"

void registerAccountsPages(PageRegistry &pages)
{
    pages.add(AppDestination::aiAccounts, [](const AppEnvironment &environment, QWidget *parent) {
        return new AccountsPage(environment, parent);
    });
}
