#pragma once

class PageRegistry;

// Adds the Knowledge Graph page.
void registerKnowledgeGraphPages(PageRegistry &pages);
