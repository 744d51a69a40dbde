#pragma once

class PageRegistry;

// Adds the Analytics page.
void registerAnalyticsPages(PageRegistry &pages);
