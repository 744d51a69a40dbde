#pragma once

class PageRegistry;

// Adds the dashboard page to the main window's pages.
void registerDashboardPages(PageRegistry &pages);
