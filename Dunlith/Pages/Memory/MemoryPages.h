#pragma once

class PageRegistry;

// Adds the Memory page.
void registerMemoryPages(PageRegistry &pages);
