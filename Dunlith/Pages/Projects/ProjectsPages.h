#pragma once

class PageRegistry;

// Adds the Projects page to the page switch.
void registerProjectsPages(PageRegistry &pages);
