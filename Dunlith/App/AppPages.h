#pragma once

class PageRegistry;

// Registers the page widget of every destination whose page exists.
void registerPages(PageRegistry &pages);
