#pragma once

class PageRegistry;

// Adds the AI Accounts page to the main window's pages.
void registerAccountsPages(PageRegistry &pages);
