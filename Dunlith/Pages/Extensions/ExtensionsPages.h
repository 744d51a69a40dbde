#pragma once

class PageRegistry;

// The Extensions and Skills pages and the MCP Servers page.
void registerExtensionsPages(PageRegistry &pages);
