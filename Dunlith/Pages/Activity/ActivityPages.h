#pragma once

class PageRegistry;

// Adds the AI Activity page.
void registerActivityPages(PageRegistry &pages);
